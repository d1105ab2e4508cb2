#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// The character grid of the versus setup screen: which character entry stands in each of its
/// 8 x 8 cells (kept column by column: cell = row + 8 x column), where each cell is drawn, and
/// how a cursor walks over it.
///
/// The layout takes the shown entries (availability other than 0) in entry order, in rows of
/// c = floor(sqrt(n)) columns (3 to 5). Where the random-entry rules are on and the last row is
/// ragged (one cell short of full, or a single cell while c is even), a spare cell is added at
/// its end, a second cell of "random from all" (entry 21), and c is counted again; when the spare
/// fills the last row, the last of the first twenty fighters trades cells with random-from-all
/// (an even c) or random (an odd c).
class BattleCharacterGrid {
public:
    static constexpr int32 kDim = 8;
    static constexpr int32 kCellCount = kDim * kDim;
    static constexpr int32 kMinColumns = 3;
    static constexpr int32 kMaxColumns = 5;
    static constexpr int32 kRandomEntry = 20;
    static constexpr int32 kRandomAllEntry = 21;
    static constexpr f32 kCellStep = 3.4f;
    static constexpr f32 kOriginX = 0.0f, kOriginY = 4.5f, kOriginZ = -0.5f, kOffsetY = 0.3f;
    /// The lowest a row's centre may stand: half a cell above the screen border's inner edge,
    /// which runs 0.3 above the screen's foot, 12 units below its middle (a tenth of a unit to
    /// each of the game image's 240 rows).
    static constexpr f32 kLowestRowY = -12.0f + 0.3f + kCellStep * 0.5f;
    /// The highest a row's centre may stand: the top row's name tags stay under the screen's
    /// title and the start bar that takes its place.
    static constexpr f32 kHighestRowY = 5.7f;

    enum Action : int32 { kAction_Up = 1, kAction_Down = 2, kAction_Left = 3, kAction_Right = 4 };

    /// Lays the grid out from the availability list of `entryCount` entries. Entries that do not
    /// fit in 8 rows are left out (logged).
    void Build(const int32* availability, int32 entryCount, bool randomRules);

    static int32 CellIndex(int32 column, int32 row) { return row + kDim * column; }
    /// The entry in a cell, -1 for an empty cell or one outside the grid.
    int32 GetCell(int32 column, int32 row) const;
    int32 GetColumns() const { return m_columns; }
    int32 GetRows() const { return m_rows; }
    /// Cells laid out (the spare cell included).
    int32 GetPlacedCount() const { return m_placed; }
    /// Entries that were left out for want of room.
    int32 GetOverflow() const { return m_overflow; }
    bool HasSpareCell() const { return m_spareColumn >= 0; }
    int32 GetSpareColumn() const { return m_spareColumn; }
    int32 GetSpareRow() const { return m_spareRow; }
    /// The first cell holding `character`, searched column by column; false when none does.
    bool Find(int32 character, int32* column, int32* row) const;
    /// The centre of a cell in screen units.
    tbVector3 GetCellPosition(int32 column, int32 row) const;
    /// How far apart rows stand: the cell step, less when that many rows would not fit between
    /// the title and the screen's foot.
    f32 GetRowStep() const;
    /// The first row's centre: the grid's own origin, raised when its last row would otherwise
    /// stand past the screen's foot.
    f32 GetTopRowY() const;

    /// Moves a cursor at (column, row) one step: a move off the edge or onto an empty cell wraps
    /// to the far side, from where empty cells are skipped in the direction of travel until a
    /// filled cell (or the start) is reached. `previousColumn` is the column the cursor had
    /// before its last move, which a vertical move out of the spare cell continues in.
    void Move(int32 action, int32* column, int32* row, int32 previousColumn) const;

private:
    void MoveInColumn(int32 direction, int32 column, int32* row) const;
    void MoveInRow(int32 direction, int32* column, int32 row) const;

    int32 m_cells[kCellCount] = {};
    int32 m_columns = kMinColumns;
    int32 m_rows = 0;
    int32 m_placed = 0;
    int32 m_overflow = 0;
    int32 m_spareColumn = -1;
    int32 m_spareRow = -1;
};
