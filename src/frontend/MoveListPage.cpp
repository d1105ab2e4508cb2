#include "frontend/MoveListPage.h"

#include "frontend/BattleMoveTable.h"
#include "frontend/MoveListRow.h"

int32 MoveListPage::Lay(const int32* lines, int32 count, f32 lineHeight, bool cjk, Place* out) {
    const f32 bottom = cjk ? kCjkBottom : kBottom;
    int32 page = 0;
    int32 offset = 0;
    for (int32 i = 0; i < count; ++i) {
        const int32 rowLines = lines[i] > 0 ? lines[i] : 1;
        const f32 rowBottom =
            MoveListRow::LineY(offset, lineHeight, cjk) - 2.0f * MoveListRow::HalfHeight(rowLines, lineHeight);
        if (rowBottom < bottom && page < kBreakMax && offset > 0) {
            ++page;
            offset = 0;
        }
        out[i].lineOffset = offset;
        out[i].page = page;
        offset += rowLines;
    }
    return page + 1;
}

MoveListPage::MoveListPage(const Def& def) : m_cjk(def.cjk) {
    const BattleMoveTable::Record* record = BattleMoveTable::Find(def.fighter);
    if (!record) return;
    int32 lines[kRowMax] = {};
    for (int32 k = 0; k < kRowMax && def.first + k < def.count && def.first + k < BattleMoveTable::kMoveMax; ++k) {
        const BattleMoveTable::Move& move = record->moves[def.first + k];
        if (!move.name) break;
        MoveListRow::Def rowDef;
        rowDef.index = k;
        rowDef.player = def.player;
        rowDef.fighter = def.fighter;
        rowDef.lineHeight = def.lineHeight;
        rowDef.cjk = def.cjk;
        m_rows[k] = new MoveListRow(move, def.strings, rowDef);
        lines[k] = m_rows[k]->GetLineCount();
        m_rowCount = k + 1;
    }
    Place places[kRowMax];
    m_pageCount = Lay(lines, m_rowCount, def.lineHeight, def.cjk, places);
    for (int32 k = 0; k < m_rowCount; ++k) m_rows[k]->Place(places[k].lineOffset, places[k].page);
    Update(0.0f);
}

MoveListPage::~MoveListPage() {
    for (MoveListRow* row : m_rows) delete row;
}

void MoveListPage::ShowPage(int32 page) {
    for (int32 k = 0; k < m_rowCount; ++k) m_rows[k]->ShowPage(page);
}

void MoveListPage::Update(f32 dt) {
    const f32 top = m_cjk ? kCjkTop : kTop;
    const f32 bottom = m_cjk ? kCjkBottom : kBottom;
    for (int32 k = 0; k < m_rowCount; ++k) {
        MoveListRow* row = m_rows[k];
        row->Update(dt);
        const bool inside = row->GetTop() <= top && row->GetBottom() >= bottom;
        if (inside != row->IsVisible()) row->SetVisible(inside);
    }
}
