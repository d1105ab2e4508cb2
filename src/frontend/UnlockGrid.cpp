#include "frontend/UnlockGrid.h"

#include "frontend/UnlockCell.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"

namespace {
constexpr f32 kUnlockGridOutLeft = -55.2f, kUnlockGridOutRight = 20.0f;
constexpr f32 kUnlockGridOutTop = 20.64f, kUnlockGridOutBottom = -4.96f;
constexpr f32 kUnlockGridTopSeen = 7.9f, kUnlockGridBottomSeen = -9.3f;
constexpr f32 kUnlockGridLeftSeen = -50.0f, kUnlockGridRightSeen = 20.0f;
}  // namespace

f32 UnlockGrid::GetGridTop() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (language == 5) return 7.22f;
    if (language >= 9 && language <= 11) return 7.42f;
    return 7.52f;
}

UnlockGrid::UnlockGrid(tbEnv* env, const tbStringTable* strings, const std::vector<int32>& order, const Def& def)
    : tbActor(env, nullptr), m_state(this), m_page(def.page), m_cellsPerPage(def.cellsPerPage) {
    AddComponent(&m_state, false);
    int32 skip = def.page * def.cellsPerPage;
    int32 row = def.page * def.cellsPerPage;
    for (int32 entry : order) {
        if (!BattleUnlocks::IsListed(entry)) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (int32(m_cells.size()) >= def.cellsPerPage) break;
        UnlockCell* cell = new UnlockCell(env, strings, ++row, entry);
        cell->Refresh(def.singleList);
        AddChild(cell);
        m_cells.push_back(cell);
    }
    m_scrollBar = new MenuVScrollBar(env, &passMenu, 8.0f);
    AddChild(m_scrollBar);
    if (def.pageCount < 2) {
        m_scrollBar->SetPosition(tbVector3(-33.6f, 4.8f, 1000.0f));
    } else {
        m_scrollBar->SetPosition(tbVector3(-18.4f, 4.3f, 0.0f));
        m_scrollBar->SetScrollFraction(f32(def.page) / f32(def.pageCount - 1));
    }
    // A page that slides in starts beyond the list on its side.
    const f32 top = GetGridTop() - 0.5f;
    switch (def.state) {
        case kState_InFromLeft: m_offset = tbVector3(kUnlockGridOutLeft, top, 0.0f); break;
        case kState_InFromRight: m_offset = tbVector3(kUnlockGridOutRight, top, 0.0f); break;
        case kState_InFromBelow: m_offset = tbVector3(kLeft, top - kSlideDistance, 0.0f); break;
        case kState_InFromAbove: m_offset = tbVector3(kLeft, top + kSlideDistance, 0.0f); break;
        default: m_offset = tbVector3(kLeft, top, 0.0f); break;
    }
    m_state.SetState(def.state, true);
    PlaceCells(true);
}

void UnlockGrid::Refresh(bool singleList) {
    for (UnlockCell* cell : m_cells) cell->Refresh(singleList);
}

void UnlockGrid::PlaceCells(bool vertical) {
    const f32 step = m_cellsPerPage == 3 ? 5.0f : 4.0f;
    const int32 state = GetState();
    for (size_t k = 0; k < m_cells.size(); ++k) {
        const tbVector3 at = m_offset - tbVector3(0.0f, f32(k) * step, 0.0f);
        m_cells[k]->SetPosition(at);
        bool seen = state != kState_Finished;
        if (state >= kState_OutLeft) {
            seen = vertical ? (at.y >= kUnlockGridBottomSeen && at.y <= kUnlockGridTopSeen)
                            : (at.x >= kUnlockGridLeftSeen && at.x <= kUnlockGridRightSeen);
        }
        m_cells[k]->SetVisible(seen);
    }
}

void UnlockGrid::UpdateState() {
    const f32 move = kSlideSpeed * m_state.GetDeltaTime();
    const f32 top = GetGridTop() - 0.5f;
    const int32 state = GetState();
    switch (state) {
        case kState_OutLeft:
        case kState_OutRight:
            m_offset.x += state == kState_OutLeft ? -move : move;
            if (m_offset.x < kUnlockGridOutLeft || m_offset.x > kUnlockGridOutRight) m_state.SetState(kState_Finished);
            break;
        case kState_InFromLeft:
        case kState_InFromRight: {
            const bool right = state == kState_InFromLeft;
            m_offset.x += right ? move : -move;
            if ((right && m_offset.x >= kLeft) || (!right && m_offset.x <= kLeft)) {
                m_offset.x = kLeft;
                m_state.SetState(kState_Shown);
            }
            break;
        }
        case kState_OutUp:
        case kState_OutDown:
            m_offset.y += state == kState_OutUp ? move : -move;
            if (m_offset.y > kUnlockGridOutTop || m_offset.y < kUnlockGridOutBottom) m_state.SetState(kState_Finished);
            break;
        case kState_InFromBelow:
        case kState_InFromAbove: {
            const bool up = state == kState_InFromBelow;
            m_offset.y += up ? move : -move;
            if ((up && m_offset.y >= top) || (!up && m_offset.y <= top)) {
                m_offset.y = top;
                m_state.SetState(kState_Shown);
            }
            break;
        }
        default: break;
    }
    PlaceCells(state < kState_OutLeft || state > kState_InFromRight);
}
