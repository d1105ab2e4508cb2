#include "frontend/BattleCharacterGrid.h"

#include <cmath>

#include "core/tbAssert.h"

namespace {

int32 GridColumnsFor(int32 count) {
    const int32 c = int32(std::floor(std::sqrt(f32(count))));
    return c < BattleCharacterGrid::kMinColumns
               ? BattleCharacterGrid::kMinColumns
               : (c > BattleCharacterGrid::kMaxColumns ? BattleCharacterGrid::kMaxColumns : c);
}

}  // namespace

void BattleCharacterGrid::Build(const int32* availability, int32 entryCount, bool randomRules) {
    for (int32& cell : m_cells) cell = -1;
    m_spareColumn = m_spareRow = -1;
    m_overflow = 0;
    int32 list[kCellCount];
    int32 n = 0;
    const auto shown = [&](int32 entry) { return entry < entryCount && availability && availability[entry] != 0; };
    for (int32 entry = 0; entry < entryCount; ++entry) {
        if (!shown(entry)) continue;
        if (n == kCellCount) {
            ++m_overflow;
            continue;
        }
        list[n++] = entry;
    }
    m_columns = GridColumnsFor(n);
    // A ragged last row takes a spare cell: one cell short of full, or a single cell in an even
    // row. The spare is a second way to random-from-all, at the row's end.
    const int32 ragged = n % m_columns;
    bool spare = randomRules && shown(kRandomAllEntry) && n < kCellCount &&
                 (ragged == m_columns - 1 || (ragged == 1 && m_columns % 2 == 0));
    if (spare) {
        list[n++] = kRandomAllEntry;
        m_columns = GridColumnsFor(n);
    }
    const int32 room = m_columns * kDim;
    if (n > room) {
        // The spare went with the entries cut from the end.
        m_overflow += n - room - (spare ? 1 : 0);
        n = room;
        spare = false;
    }
    if (m_overflow > 0) {
        tbLog("BattleCharacterGrid: %d character entries do not fit in %d x %d cells; they are not shown\n", m_overflow,
              m_columns, kDim);
    }
    m_placed = n;
    m_rows = (n + m_columns - 1) / m_columns;
    const int32 left = n % m_columns;
    if (spare && left == 0) {
        // A last row the spare fills keeps a random entry beside it: the last fighter of the
        // first twenty trades cells with random-from-all (an even row) or random (an odd one).
        const int32 partner = m_columns % 2 == 0 ? kRandomAllEntry : kRandomEntry;
        int32 last = -1, random = -1;
        for (int32 k = 0; k < n - 1; ++k) {
            if (list[k] < kRandomEntry) last = k;
            if (list[k] == partner && random < 0) random = k;
        }
        if (last >= 0 && random >= 0) {
            const int32 t = list[last];
            list[last] = list[random];
            list[random] = t;
        }
    }
    int32 shift = m_columns / 2 - (m_columns % 2 == 0 ? 1 : 0);
    if (!randomRules && ((m_columns == 3 && left == 2) || (m_columns == 4 && left != 2))) shift = 0;
    // A long last row is shifted no further than keeps it inside the grid's columns.
    if (left != 0 && shift > m_columns - left) shift = m_columns - left;
    for (int32 k = 0; k < n; ++k) {
        const int32 row = k / m_columns;
        int32 column = k % m_columns;
        if (left != 0 && row == m_rows - 1) column += shift;
        TB_ASSERT(column < kDim, "nX < kCharacterGridDimMax");
        TB_ASSERT(row < kDim, "nY < kCharacterGridDimMax");
        if (column >= kDim || row >= kDim) continue;
        m_cells[CellIndex(column, row)] = list[k];
        if (spare && k == n - 1) {
            m_spareColumn = column;
            m_spareRow = row;
        }
    }
}

int32 BattleCharacterGrid::GetCell(int32 column, int32 row) const {
    if (column < 0 || column >= kDim || row < 0 || row >= kDim) return -1;
    return m_cells[CellIndex(column, row)];
}

bool BattleCharacterGrid::Find(int32 character, int32* column, int32* row) const {
    for (int32 c = 0; c < kDim; ++c) {
        for (int32 r = 0; r < kDim; ++r) {
            if (m_cells[CellIndex(c, r)] != character) continue;
            if (column) *column = c;
            if (row) *row = r;
            return true;
        }
    }
    return false;
}

f32 BattleCharacterGrid::GetRowStep() const {
    if (m_rows <= 1) return kCellStep;
    const f32 room = (kHighestRowY - kLowestRowY) / f32(m_rows - 1);
    return room < kCellStep ? room : kCellStep;
}

f32 BattleCharacterGrid::GetTopRowY() const {
    const f32 top = kOriginY + kOffsetY;
    const f32 fits = kLowestRowY + f32(m_rows > 1 ? m_rows - 1 : 0) * GetRowStep();
    return fits > top ? fits : top;
}

tbVector3 BattleCharacterGrid::GetCellPosition(int32 column, int32 row) const {
    return tbVector3(kOriginX + (f32(column) - f32(m_columns - 1) * 0.5f) * kCellStep,
                     GetTopRowY() - f32(row) * GetRowStep(), kOriginZ);
}

void BattleCharacterGrid::MoveInColumn(int32 direction, int32 column, int32* row) const {
    const int32 start = *row;
    int32 r = start + direction;
    if (r < 0 || r >= kDim || GetCell(column, r) < 0) r = direction < 0 ? kDim - 1 : 0;
    while (GetCell(column, r) < 0 && r != start) r = (r + direction + kDim) % kDim;
    if (GetCell(column, r) >= 0) *row = r;
}

void BattleCharacterGrid::MoveInRow(int32 direction, int32* column, int32 row) const {
    const int32 start = *column;
    int32 c = start + direction;
    if (c < 0 || c >= kDim || GetCell(c, row) < 0) c = direction < 0 ? kDim - 1 : 0;
    while (GetCell(c, row) < 0 && c != start) c = (c + direction + kDim) % kDim;
    if (GetCell(c, row) >= 0) *column = c;
}

void BattleCharacterGrid::Move(int32 action, int32* column, int32* row, int32 previousColumn) const {
    if (!column || !row) return;
    if (action == kAction_Left || action == kAction_Right) {
        MoveInRow(action == kAction_Left ? -1 : 1, column, *row);
        return;
    }
    if (action != kAction_Up && action != kAction_Down) return;
    const int32 direction = action == kAction_Up ? -1 : 1;
    if (HasSpareCell() && *column == m_spareColumn && *row == m_spareRow) {
        // Out of the spare cell the cursor goes back to the column it came from.
        const int32 back = (previousColumn >= 0 && previousColumn < kDim) ? previousColumn : *column;
        int32 r = m_spareRow;
        MoveInColumn(direction, back, &r);
        if (GetCell(back, r) >= 0) {
            *column = back;
            *row = r;
        }
        return;
    }
    const int32 next = *row + direction;
    const bool wraps = next < 0 || next >= kDim || GetCell(*column, next) < 0;
    if (wraps && HasSpareCell() && *column == m_spareColumn - 1) {
        *column = m_spareColumn;
        *row = m_spareRow;
        return;
    }
    MoveInColumn(direction, *column, row);
}
