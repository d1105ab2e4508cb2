#pragma once

#include "core/tbTypes.h"

class tbMenuItem;

/// Follows a menu's selection (the menu cursor). The item may be null.
class tbMenuListener {
public:
    virtual ~tbMenuListener() = default;
    /// Shows or hides the cursor (SetListenerVisible).
    virtual void SetVisible(bool visible) = 0;
    /// An extra offset of the cursor's drawing.
    virtual void SetOffset(f32 x, f32 y, f32 z) {
        (void)x;
        (void)y;
        (void)z;
    }
    /// Brings the cursor's visuals to their target at once.
    virtual void Snap() {}
    /// The selection moved to `item` (null when the page holding it went); `immediate` asks
    /// for no move sound (page loads and removals, and silent selection changes).
    virtual void OnSelectionChanged(tbMenuItem* item, bool immediate) = 0;
    /// Select (OnItemSecondary: the secondary button) went to item; null with nothing selected.
    virtual void OnItemSelected(tbMenuItem* item) { (void)item; }
    virtual void OnItemSecondary(tbMenuItem* item) { (void)item; }
};
