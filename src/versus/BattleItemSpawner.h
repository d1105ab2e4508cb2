#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class gkEnv;
class tbSpawnManager;

/// Drops the battle items into a running match. It keeps the arena's item points (or, on a
/// stage without them, the floor over its respawners), counts down to the next drop at the set-up's
/// item frequency and, when it is due, draws one row of the battle item table among those the
/// set-up has in play; what the row becomes in the arena (a platter, a bonus bubble, a loose item)
/// is built by the maker the game installs.
class BattleItemSpawner {
public:
    /// The level markers items drop at, "ITEMPOINT1" to "ITEMPOINT8".
    static constexpr int32 kItemPointMax = 8;
    static constexpr const char* kItemPointName = "ITEMPOINT%d";
    /// Seconds between two drops at item frequency 1, 2 and 3 (frequency 0 drops nothing).
    static constexpr f32 kIntervals[3] = {24.0f, 14.0f, 7.0f};
    /// A drop waits while this many of the spawner's items are still in play.
    static constexpr int32 kLiveMax = 4;
    /// Without item points an item drops this high over a respawner, this far to either side.
    static constexpr f32 kFloorLift = 1.5f, kFloorSpread = 2.0f;

    /// Builds what a table row becomes at `position`; null when it cannot. Installed by the game.
    using ItemMaker = tbActor* (*)(gkEnv* env, int32 row, const tbVector3& position);
    static void SetItemMaker(ItemMaker maker) { s_maker = maker; }
    static ItemMaker GetItemMaker() { return s_maker; }

    /// The seconds between drops at the set-up's item frequency; 0 when no item drops (the items
    /// switch off, frequency 0, or no row in play).
    static f32 GetInterval();
    /// Whether a table row may drop: its item id's enable and availability bits are both set.
    static bool IsRowInPlay(int32 row);
    /// The row a draw `roll` in [0, 1) picks, evenly among the rows in play; -1 when none is.
    static int32 PickRow(f32 roll);

    /// The arena's item points; `floor` are the respawner points used when it has none.
    void Setup(tbSpawnManager* spawnManager, const tbVector3* floor, int32 floorCount);
    /// Counts down while the match runs (`running`) and drops an item when it is due.
    void Update(gkEnv* env, f32 dt, bool running);
    /// Where the next item would drop, drawn at random among the points.
    tbVector3 PickPoint() const;
    /// The items this spawner dropped over the match, and those still in play.
    int32 GetDropCount() const { return m_dropCount; }
    int32 GetLiveCount() const;

private:
    tbVector3 m_points[kItemPointMax];
    int32 m_pointCount = 0;
    tbVector3 m_floor[kItemPointMax];
    int32 m_floorCount = 0;
    f32 m_timeToDrop = -1.0f;
    int32 m_dropCount = 0;
    /// The items still in play: a taken or removed one frees its place.
    tbActorRef m_live[kLiveMax];
    static ItemMaker s_maker;
};
