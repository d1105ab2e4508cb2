#pragma once

#include <vector>

#include "core/tbSingleton.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class BlockObject;
class CombatEnv;
class gkEnvCombat;
class tbAnimInstanced;
class tbEnv;

/// The alchemist boss's grid of devove blocks: 17 rows by 25 columns of 1.6-unit tiles below
/// an origin (row 0, column 0) at the top left, rows growing downward. It builds and owns a
/// floor of small blocks, places the 2 x 2 blocks bosses call up (stored at their lower-left
/// tile), answers where blocks and players stand, and in the tower and king modes sinks with
/// the camera: the top row breaks off and a fresh floor row is added at the bottom.
/// Floor blocks are not on the screen: the grid updates them and hands them over when they
/// break. Summoned blocks are on the screen from the start.
/// While the manager exists the gameplay screen runs HitBlocks once a frame, after its combat
/// registry.
class DevoveBlockManager : public tbSingleton<DevoveBlockManager> {
public:
    static constexpr int32 kColumnCells = 25;
    static constexpr int32 kTilesRow = 17;
    static constexpr int32 kTilesCol = 25;
    /// The block kinds of the three modes.
    static constexpr int32 kMode_Level = 8, kMode_Tower = 9, kMode_King = 10;
    /// The type key of every grid block.
    static constexpr int32 kBlockTypeKey = 281;
    static constexpr int32 kRendererInstances = 400;
    /// A block is struck this far beyond the edge of an attack box.
    static constexpr f32 kHitMargin = 1.04f;
    /// The mode in which only attacks without a player index strike the blocks.
    static constexpr int32 kMode_NoPlayerAttacks = 10;

    struct Cell {
        /// Empties itself when the block goes.
        tbActorRef block;
        /// 0: the block is skipped.
        int32 present = 0;
        /// 1: a summoned block covers the tile (floor blocks cover nothing).
        int32 covered = 0;
        /// The grid built the block and deletes it unless it was handed to the screen.
        bool owned = false;
    };

    DevoveBlockManager() = default;
    ~DevoveBlockManager();
    DevoveBlockManager(const DevoveBlockManager&) = delete;
    DevoveBlockManager& operator=(const DevoveBlockManager&) = delete;

    /// The whole set-up: the mode (king 10, else hesmalin tower 9, else level 8 with 9 rows of
    /// 23 columns, one row fewer in the arena), the origin from the room, the scrolling modes'
    /// instanced floor renderer, and the floor rows 4 and below (none in the arena).
    void Setup(tbEnv* env, const tbShape& room, bool arena, bool hesmalin, bool alt, bool king);
    /// Per column, the tiles from row 0 down before the first that holds a block or is covered.
    void GetColumnTops(int32 out[kTilesCol]) const;
    /// The columns a box about `position` covers (they may lie outside the grid).
    void ColumnRange(const tbVector3& position, const tbVector3& halfExtents, int32* first, int32* last) const;
    /// Per column, the rows the first active player standing in it and the box cover
    /// (`bottom` -1 where neither stands).
    void FindColumnSpans(int32 bottom[kTilesCol], int32 top[kTilesCol], const tbVector3& position,
                         const tbVector3& halfExtents) const;
    /// A summoned 2 x 2 block with its lower-left tile at (row, col); older blocks in its
    /// footprint break. With `checkFree` it is refused when a tile from one row below to two
    /// above is covered. False also for a tile outside the grid (logged).
    bool PlaceBlock(int32 row, int32 col, bool checkFree);
    /// The boss's summon: a full row when one was asked for, a scatter in the scrolling modes,
    /// else two blocks (three `inFront`) drawn in the thirds or halves of the level grid.
    void SummonBlocks(bool inFront, const tbVector3& position, const tbVector3& halfExtents);
    /// Every block breaks and leaves the grid.
    void ClearAll();
    /// Only the summoned blocks break; the rest is hidden.
    void ClearSummoned();
    void SetVisible(bool visible);
    void SetBlockDefenseMask(uint32 mask);
    bool HasChanged() const { return m_changed; }
    void RequestFullRow() { m_fullRowRequest = true; }
    bool IsFullRowRequested() const { return m_fullRowRequest; }
    int32 GetBlockCount() const { return m_blockCount; }
    int32 GetVisibleBlocks() const { return m_visibleBlocks; }
    int32 GetGridMode() const { return m_gridMode; }
    int32 GetRows() const { return m_rows; }
    int32 GetCols() const { return m_cols; }
    const tbVector3& GetOrigin() const { return m_origin; }
    const tbShape& GetRoom() const { return m_room; }
    uint32 GetDefenseMask() const { return m_defenseMask; }
    tbAnimInstanced* GetRenderer() const { return m_renderer; }
    bool IsCovered(int32 row, int32 col) const;
    /// The block of tile (row, col); null outside the grid.
    BlockObject* GetTileBlock(int32 row, int32 col) const;
    bool IsTileOwned(int32 row, int32 col) const;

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

    /// The cell of a tile, or null (logged) for one outside the grid.
    Cell* TileCell(int32 row, int32 col, const char* what);
    const Cell* TileCell(int32 row, int32 col) const;
    tbVector3 TilePosition(int32 row, int32 col) const;
    BlockObject* MakeBlock(int32 row, int32 col, bool owned);
    /// Floor blocks drawn through the renderer.
    int32 CountInstanced() const;
    void BuildFloorRow(int32 row);
    /// The cell's block breaks (with an update of 0 when `kick`) and leaves the grid.
    void ReleaseCell(int32 row, int32 col, bool kick);
    void FreeFootprint(int32 row, int32 col);
    void ScrollOneRow();
    /// The candidate row of a summon in a column, or -1 when the column is refused.
    int32 CandidateRow(const int32* tops, const int32* bottom, int32 col) const;
    void SummonLevel(int32 count, const int32* tops, const int32* bottom);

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

    tbEnv* m_env = nullptr;
    int32 m_gridMode = 0;
    tbVector3 m_origin;
    tbShape m_room;
    int32 m_rows = 0;
    int32 m_cols = 0;
    int32 m_blockCount = 0;
    int32 m_visibleBlocks = 0;
    uint32 m_defenseMask = 0;
    tbAnimInstanced* m_renderer = nullptr;
    bool m_fullRowRequest = false;
    bool m_changed = false;
    bool m_setUp = false;
    bool m_altCampaign = false;
    bool m_zovaCampaign = false;
};
