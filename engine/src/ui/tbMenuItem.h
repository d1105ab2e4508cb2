#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponentContainer.h"

class tbTransformComponent;

/// One item of a menu: its transform (that its anim, text and frame follow), its visuals and,
/// when it has neighbours, its tbMenuAction.
class tbMenuItem : public tbComponentContainer {
public:
    static constexpr int32 kNameLength = 32;

    /// An unnamed item with id 0, on no page, visible.
    tbMenuItem();
    ~tbMenuItem() override = default;

    /// Never sent by the manager.
    virtual void OnMenuEvent(int32, int32) {}
    /// Where a cursor should bracket the item: menu objects fill an offset from their visual
    /// and a half size; the plain item leaves both untouched.
    virtual void GetCursorPlacement(tbVector3* offset, tbVector3* halfSize) const {
        (void)offset;
        (void)halfSize;
    }

    /// The name (kept and hashed) the manager and the layout find the item by.
    void SetName(const char* name);
    const char* GetName() const { return m_name; }
    /// Sets only the hash IsNamed compares (the layout stores names hashed); the name stays.
    void SetNameHash(uint32 hash) { m_nameHash = hash; }
    uint32 GetNameHash() const { return m_nameHash; }
    /// Compares by name hash.
    bool IsNamed(const char* name) const;
    /// The id navigation and selection name the item by; 0 means none.
    void SetId(uint32 id) { m_id = id; }
    uint32 GetId() const { return m_id; }
    /// The layout page the item belongs to (kept as a hash), for RemovePage.
    void SetPage(const char* pageName);
    uint32 GetPageHash() const { return m_pageHash; }
    /// The transform the visuals follow; null before one is added.
    tbTransformComponent* GetVisual() const;
    /// The visual's position; zero without one.
    tbVector3 GetVisualPosition() const;

    /// Shows or hides every anim, text and frame of the item; update runs each once with dt 0.
    void SetVisible(bool visible, bool force, bool update);
    bool IsVisible() const { return m_visible; }
    /// The text of every text component (at most 5); null clears it.
    void SetText(const char* text);
    /// Sets the box width (world units) and colour (a tbColor) of every text component of the item.
    void SetTextBoxWidth(f32 width);
    void SetTextColor(uint32 colour);

    /// The link in the manager's item list.
    tbListNode& GetMenuNode() { return m_menuNode; }
    /// The group that lays the item out with others (a scrolling list), or null.
    void SetGroup(const void* group) { m_group = group; }
    const void* GetGroup() const { return m_group; }
    uint32 m_spare[2] = {0, 0};

private:
    tbListNode m_menuNode;
    char m_name[kNameLength] = {};
    uint32 m_id = 0;
    uint32 m_nameHash = 0;
    uint32 m_pageHash = 0;
    bool m_visible = true;
    const void* m_group = nullptr;
};
