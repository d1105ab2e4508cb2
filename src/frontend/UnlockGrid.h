#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class MenuVScrollBar;
class UnlockCell;
class tbStringTable;

/// One page of the versus unlocks list: up to four cells and the scroll bar. A page comes and
/// goes by sliding at 300 units a second; a cell shows only while it lies inside the list.
class UnlockGrid : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Shown = 0,
        kState_Finished = 1,
        kState_OutLeft = 2,
        kState_OutRight = 3,
        kState_InFromLeft = 4,
        kState_InFromRight = 5,
        kState_OutUp = 6,
        kState_OutDown = 7,
        kState_InFromAbove = 8,
        kState_InFromBelow = 9,
    };
    static constexpr f32 kSlideSpeed = 300.0f;
    static constexpr f32 kLeft = -16.0f;
    /// How far beyond its place a page that slides in starts.
    static constexpr f32 kSlideDistance = 13.2f;

    struct Def {
        int32 page = 0;
        int32 pageCount = 0;
        bool singleList = false;
        int32 state = 0;
        int32 cellsPerPage = 0;
    };
    /// `order` the entries in list order; the page holds the shown ones after `page` full pages.
    UnlockGrid(tbEnv* env, const tbStringTable* strings, const std::vector<int32>& order, const Def& def);

    void OnEnterState() override {}
    void UpdateState() override;
    void OnExitState() override {}

    void SetState(int32 state) { m_state.SetState(state); }
    int32 GetState() const { return m_state.GetState(); }
    void Refresh(bool singleList);
    int32 GetPage() const { return m_page; }
    int32 GetCellCount() const { return int32(m_cells.size()); }
    UnlockCell* GetCell(int32 k) const { return (k >= 0 && k < GetCellCount()) ? m_cells[size_t(k)] : nullptr; }
    MenuVScrollBar* GetScrollBar() const { return m_scrollBar; }
    const tbVector3& GetOffset() const { return m_offset; }
    static f32 GetGridTop();

private:
    void PlaceCells(bool vertical);

    tbStateComponent m_state;
    int32 m_page;
    int32 m_cellsPerPage;
    std::vector<UnlockCell*> m_cells;
    MenuVScrollBar* m_scrollBar = nullptr;
    tbVector3 m_offset;
};
