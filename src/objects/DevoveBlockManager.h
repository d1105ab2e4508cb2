#pragma once

#include <vector>

#include "core/tbSingleton.h"
#include "core/tbTypes.h"
#include "scene/tbActorRef.h"

class BlockObject;
class CombatEnv;
class gkEnvCombat;
class tbShape;
struct tbVector3;

/// The alchemist boss's block manager as its grid attack test reads it: the blocks it placed
/// in columns of 25 cells, its attack mask, its active word and its mode. No boss places, moves
/// or clears its blocks: the grid holds what it is given.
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

    // What the first hero's double reads of the laboratory's grid.
    static constexpr int32 kDepthColumns = 25;
    static constexpr f32 kCellSize = 1.6f;
    /// The grid over a room: its origin at the room's lower left corner; whether the owner is
    /// in the round-table arena or an actor variant (neither places blocks).
    void Setup(const tbShape& room, bool roundTable, bool actorVariant);
    /// Notes a block of the grid that has gone since the last update.
    void Update(f32 dt);
    /// Per column, the empty cells from the top row down to the first block (the row count
    /// for an empty column or one past the grid).
    void GetColumnDepths(int32 out[kDepthColumns]) const;
    /// The columns a box about `position` covers (they may lie outside the grid).
    void GetColumnRange(const tbVector3& position, const tbVector3& halfExtents, int32* first, int32* last) const;
    /// A block of the grid has been destroyed since the set-up.
    bool WasBlockDestroyed() const;
    /// Removes every block of the grid; that does not count as destroying one.
    void ClearAllBlocks();
    void SetBlocksVisible(bool visible);
    bool AreBlocksVisible() const { return m_blocksVisible; }
    f32 GetOriginX() const { return m_originX; }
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
    f32 m_originX = 0.0f;
    bool m_destroyed = false;
    bool m_blocksVisible = true;
    bool m_roundTable = false;
    bool m_actorVariant = false;
};
