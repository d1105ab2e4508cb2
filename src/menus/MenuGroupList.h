#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class MenuVScrollBar;
class tbMenuItem;
class tbMenuManager;
class tbRenderPass;
class tbShapeDraw;

/// Keeps the items of one group of a menu manager in a window of rows and scrolls the group
/// row by row when the selection comes near the window's edges: in count mode a number of
/// rows show, in position mode the rows inside the window do. Items belong to the list when
/// their group is this list.
class MenuGroupList : public tbComponent {
    TB_COMPONENT_TYPE(MenuGroupList)

public:
    static constexpr f32 kInputLockTime = 0.05f;
    static constexpr f32 kScrollTime = 0.05f;
    static constexpr uint32 kBandColour = 0xFF000000u;

    MenuGroupList(tbMenuManager* menuManager, f32 spacing);
    ~MenuGroupList() override;

    void Update(float dt) override;
    void EnableEdgeBands(tbRenderPass* pass, f32 bandHalfWidth);
    /// Shows the rows of the window and places the cursor and the scroll bar.
    void RefreshItems();
    bool IsScrolling() const { return !m_tween.IsDone(); }
    /// The group's items before the first shown one, at the last refresh.
    int32 GetItemsBefore() const { return m_before; }
    int32 GetGroupSize() const { return m_groupSize; }

    tbMenuManager* m_menuManager;
    f32 m_spacing;
    f32 m_top = 10.0f;
    f32 m_bottom = -10.0f;
    int32 m_visibleCount = 4;
    f32 m_clipTop = 0.0f;
    f32 m_cursorLimit = 0.0f;
    tbMenuItem* m_firstItem = nullptr;
    tbMenuItem* m_lastItem = nullptr;
    bool m_firstMoved = false;
    tbTween m_tween;
    f32 m_scrollStep = 0.0f;
    bool m_scrollingUp = false;
    bool m_proportional = true;
    f32 m_inputLock = 0.0f;
    tbShapeDraw* m_drawer = nullptr;
    bool m_drawBands = true;
    f32 m_bandHalfWidth = 1000.0f;
    f32 m_bandX = 0.0f;
    f32 m_topBandOffset = 0.0f;
    f32 m_bottomBandOffset = 0.0f;
    f32 m_topBandScale = 0.6f;
    f32 m_bottomBandScale = 0.6f;
    MenuVScrollBar* m_scrollBar = nullptr;

private:
    bool IsCountMode() const { return m_clipTop == 0.0f; }
    bool InGroup(const tbMenuItem* item) const;
    void DrawBands();
    void StartScroll(f32 y);
    void StepScroll(f32 dt);

    int32 m_before = 0;
    int32 m_groupSize = 0;
    bool m_reportedSpacing = false;
};
