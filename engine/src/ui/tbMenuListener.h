#pragma once

class tbMenuItem;

/// Follows a menu's selection (the menu cursor). The item may be null.
class tbMenuListener {
public:
    virtual ~tbMenuListener() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void OnSelectionChanged(tbMenuItem* item, bool immediate) = 0;
    virtual void OnItemSelected(tbMenuItem* item) = 0;
    virtual void OnItemSecondary(tbMenuItem* item) = 0;
};
