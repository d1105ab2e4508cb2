#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class BlockObject;
class tbEnv;

/// The hesmalin's block floor: a grid of big breakable blocks, 25 columns by 4 rows, that her
/// arena stands on, and a second grid of the blocks she raises through it from below. A raised
/// block waits, tracks the target's column with its group, rumbles, and then peeks up or rises
/// all the way, breaking the floor blocks in its path and taking the place of the one it
/// reaches. The floor owns its blocks until it hands them to the screen to break.
class HesmalinFloor {
public:
    static constexpr int32 kColumns = 25, kRows = 4, kCells = kColumns * kRows;
    static constexpr f32 kCell = 1.6f;
    /// How far below the floor's top row a raised block starts.
    static constexpr f32 kRaiseDepth = 8.0f;
    static constexpr f32 kPeekHeight = 2.4f;
    static constexpr f32 kRiseLimit = 5.5f * 1.6f, kLowRiseLimit = 4.5f * 1.6f;
    /// The loose breakable blocks of the level that a peeking block shatters above it.
    static constexpr int32 kBreakBlockTypeKey = 165;

    /// What a raised cell does.
    enum CellState : int32 {
        kCell_Waiting = 0,
        kCell_Delayed = 1,
        kCell_Tracking = 2,
        kCell_Rumbling = 3,
        kCell_Peeking = 4,
        kCell_Rising = 5,
    };

    /// One cell of the floor or of the raised blocks under it.
    struct Cell {
        /// Raised: the base column while tracking, the height risen while rising.
        f32 height = 0.0f;
        BlockObject* block = nullptr;
        tbVector3 baseOffset;
        int32 state = kCell_Waiting;
        int32 lowRise = 0;
        f32 timer = 0.0f;
        f32 rumbleTime = 0.0f;
        f32 peekWait = 0.0f;
    };

    /// What the floor asks of the boss it belongs to.
    class Owner {
    public:
        /// The floor column under the boss's target.
        virtual int32 GetTargetColumn() = 0;
        /// A tracking group keeps the boss on its target for `seconds`.
        virtual void HoldTarget(f32 seconds) = 0;
        /// Plays a sound of the floor unless it is playing already.
        virtual void PlayFloorSound(int32 event) = 0;

    protected:
        ~Owner() = default;
    };

    explicit HesmalinFloor(Owner& owner) : m_owner(owner) {}
    ~HesmalinFloor() { Clear(); }
    HesmalinFloor(const HesmalinFloor&) = delete;
    HesmalinFloor& operator=(const HesmalinFloor&) = delete;

    /// The screen the blocks are made on, their kind, and the campaign's look: the reaper's and
    /// king's floor (`altCampaign`) raises fire blocks drawn in front, the king's rumbles its fire.
    void Configure(tbEnv* env, int32 blockKind, bool altCampaign, bool king);
    /// The centre of the top row's first cell.
    void SetOrigin(const tbVector3& origin) { m_origin = origin; }

    /// The first column a group of `width` starting at relative column 0 takes under a target
    /// column, shifted so that the whole group stays within the grid.
    static int32 GroupBase(int32 targetColumn, int32 width);
    /// The height at which a rising top block breaks floor row `row`.
    static f32 FloorBreakHeight(int32 row);

    int32 ColumnAt(f32 x) const;
    tbVector3 CellPosition(int32 row, int32 column) const;
    /// For each column the feet row and the head row of the first player standing in it (-1 none).
    void FindPlayerRows(int32* outFeetRow, int32* outHeadRow) const;

    /// Every floor cell gets a solid block.
    void Build();
    /// Each empty cell not under a player forms a block again with the given chance.
    void Rebuild(f32 chance);
    /// Raised blocks in `column` (relative to the tracked group when `width` > 0), `rows` deep
    /// (-1 all rows); a cell that holds one already keeps it.
    void RaiseBlocks(int32 column, int32 width, int32 rows, f32 peekWait, f32 rumbleExtra, int32 lowRise);
    /// The waiting and tracking raised blocks start to rumble.
    void LaunchRaisedBlocks();
    bool HasRaisedBlocks() const;
    /// The raised blocks held back by a delay rumble now.
    void WakeDelayedBlocks();
    int32 CountBlocks() const;
    void Update(f32 dt);
    void SetDefenseMask(uint32 mask);
    /// Every block breaks, harmless, and goes to the screen.
    void BreakAll();
    /// Deletes the blocks the floor still holds.
    void Clear();

    const Cell& GetFloorCell(int32 index) const { return m_floor[index]; }
    const Cell& GetRaisedCell(int32 index) const { return m_raised[index]; }
    const tbVector3& GetOrigin() const { return m_origin; }
    int32 GetBlockKind() const { return m_blockKind; }
    /// The width of the group that tracks the target (0 none, -1 a rebuild).
    int32 GetRaiseWidth() const { return m_raiseWidth; }
    void SetRaiseWidth(int32 width) { m_raiseWidth = width; }

private:
    static constexpr int32 kSound_Land = 178, kSound_Crumble = 183, kSound_Rumble = 185;
    static constexpr f32 kTrackHold = 0.5f;

    static f32 Draw01();
    void HandToScreen(Cell& cell);
    /// One raised cell's step; true when it moved its row this frame.
    bool UpdateRaisedCell(int32 r, int32 c, f32 dt, bool* rowActed, bool& groupMoved);
    void RumbleCell(Cell& cell, f32 dt);
    void PeekCell(Cell& cell, int32 r, int32 c, f32 dt);
    void RiseCell(Cell& cell, int32 r, int32 c, f32 dt);
    void UpdateFloorCells(f32 dt);
    void BreakTopColumnBlocks(int32 column, f32 before, f32 after);
    void ShiftRow(int32 row, int32 by);

    Owner& m_owner;
    tbEnv* m_env = nullptr;
    int32 m_blockKind = 11;
    bool m_altCampaign = false;
    bool m_king = false;
    tbVector3 m_origin;
    int32 m_raiseWidth = 0;
    Cell m_floor[kCells];
    Cell m_raised[kCells];
};
