#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "versus/BattleStageTable.h"

/// The layout of the setup screen's stage grid and the walk of its cursor: the available stages
/// in table order, in rows of at most four (three in demo mode), with a partial last row
/// centred.
class BattleStageGrid {
public:
    static constexpr int32 kMaxIcons = BattleStageTable::kStageCount;
    static constexpr int32 kRows = 4;
    static constexpr int32 kDemoRows = 3;
    enum Direction : int32 { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

    /// `status`: one word per stage of the table (above 0 counted, 1 available).
    void Build(const int32* status, bool demo);
    int32 GetCount() const { return m_count; }
    int32 GetColumns() const { return m_columns; }
    int32 GetRows() const { return m_rows; }
    /// The partial last row: its first cell's column and its row; -1 when the last row is full.
    int32 GetLastRowOffset() const { return m_lastRowOffset; }
    int32 GetLastRowIndex() const { return m_lastRowIndex; }
    /// Every counted stage is available.
    bool AreAllStagesAvailable() const { return m_allAvailable; }
    /// The stage of a grid index (-1 outside the grid).
    int32 GetStage(int32 index) const;
    /// The grid index of a stage, 0 when it is not on the grid.
    int32 FindIndex(int32 stage) const;
    int32 GetRow(int32 index) const;
    /// The cell column an index stands in (the last row counts its shift).
    int32 GetColumn(int32 index) const;
    /// The icon's place, rounded to tenths, z 0.01 per index.
    tbVector3 GetIconPosition(int32 index) const;
    /// Where the cursor goes from `index` by one direction (unchanged at an edge).
    int32 Move(int32 index, int32 direction) const;

private:
    int32 IndexAt(int32 row, int32 column) const;

    int32 m_stages[kMaxIcons] = {};
    int32 m_count = 0;
    int32 m_columns = 1;
    int32 m_rows = 1;
    int32 m_lastRowOffset = 0;
    int32 m_lastRowIndex = -1;
    bool m_allAvailable = false;
};
