#pragma once

#include <vector>

#include "core/tbSingleton.h"
#include "core/tbTypes.h"
#include "scene/tbActorRef.h"

class BlockObject;
class CombatEnv;
class gkEnvCombat;

/// The alchemist boss's block manager as its grid attack test reads it: the blocks it placed
/// in columns of 25 cells, its attack mask, its active word and its mode. The boss, and how it
/// places, moves and clears its blocks, are not built yet: the grid holds what it is given.
/// While the manager exists the gameplay screen runs HitBlocks once a frame, after its combat
/// registry.
class DevoveBlockManager : public tbSingleton<DevoveBlockManager> {
public:
    static constexpr int32 kColumnCells = 25;
    /// A block is struck this far beyond the edge of an attack box.
    static constexpr f32 kHitMargin = 1.04f;
    /// The mode in which only attacks without a player index strike the blocks.
    static constexpr int32 kMode_NoPlayerAttacks = 10;

    struct Cell {
        /// Empties itself when the block goes.
        tbActorRef block;
        /// 0: the block is skipped.
        int32 present = 0;
    };

    DevoveBlockManager() = default;

    /// The frame's attack boxes of the registry against every block of the grid.
    void HitBlocks(CombatEnv* combat);
    /// The screen's per-frame call while a manager exists.
    static void HitBlocksOfScreen(gkEnvCombat* combat);

    /// Columns of kColumnCells empty cells; `rows` is the row count the test walks.
    void SetGrid(int32 columns, int32 rows);
    /// Nothing for a cell outside the grid.
    void SetBlock(int32 column, int32 row, BlockObject* block, int32 present);
    BlockObject* GetBlock(int32 column, int32 row) const;

    void SetAttackMask(uint32 mask) { m_attackMask = mask; }
    uint32 GetAttackMask() const { return m_attackMask; }
    void SetActive(int32 active) { m_active = active; }
    int32 GetActive() const { return m_active; }
    void SetMode(int32 mode) { m_mode = mode; }
    int32 GetMode() const { return m_mode; }
    void SetRowCount(int32 rows) { m_rowCount = rows; }
    int32 GetRowCount() const { return m_rowCount; }
    int32 GetColumnCount() const { return m_columnCount; }

private:
    struct Column {
        Cell cells[kColumnCells];
    };

    uint32 m_attackMask = 0;
    int32 m_active = 0;
    int32 m_mode = 0;
    int32 m_rowCount = 0;
    int32 m_columnCount = 0;
    std::vector<Column> m_columns;
};
