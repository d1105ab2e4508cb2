#pragma once

#include "core/tbTypes.h"
#include "fighters/BattleAIAttacks.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class Bomb;
class BattleNavGraph;

/// What each row of a fighter's table does to a battle bomb it strikes, as its computer brain
/// has seen it: the speed it sends the bomb off with (across, in the way the row faced, and up),
/// and whether the strike lit an unlit bomb. A kicked bomb flies on its own gravity and stops
/// where it comes down, so the speed says where it will lie; from it the brain picks the row that
/// sends a bomb by its target, and it stops lighting bombs with a row it has seen fail to.
class BattleAIBombKicks {
public:
    /// A bomb's speed has changed by more than this when a strike has sent it off.
    static constexpr f32 kStruckSpeed = 6.0f;
    /// A row is watched this long past its press for the strike to land.
    static constexpr f32 kWatchLate = 0.3f;
    /// A row that struck an unlit bomb this many times without lighting it lights none.
    static constexpr int32 kUnlitLimit = 2;
    /// A row pressed at a bomb this many times in a row without striking it is not tried on one
    /// again until it strikes one.
    static constexpr int32 kMissLimit = 2;

    struct Kick {
        /// The speed a strike sends a plain bomb off with (across is along the row's facing).
        f32 across = 0.0f;
        f32 up = 0.0f;
        int32 seen = 0;
        int32 lit = 0;
        int32 unlit = 0;
        int32 missed = 0;
    };

    /// Watches `bomb` for the strike of `row`, pressed toward `direction` for `pressTime`; a
    /// watch still open that saw no strike counts as a miss.
    void Watch(Bomb* bomb, int32 row, int32 direction, f32 pressTime);
    /// One update of the watch: a bomb sent off records the row's kick.
    void Update(f32 dt);
    /// Where a bomb struck by `row` toward `direction` comes down (across, from the bomb) and
    /// after how long; false for a row not yet seen striking one, or one that sends it downward.
    bool Landing(int32 row, const Bomb* bomb, int32 direction, f32* across, f32* time) const;
    /// Where a bomb struck by `row` toward `direction` comes to rest on the grounds of `graph`:
    /// the first surface whose top its bottom comes down onto within the surface's run (a kick
    /// under a platform may carry it up onto it), the bomb's middle then in `at`, after `time`;
    /// false for a row not yet seen striking one, or a flight that comes down on no ground.
    bool LandingOn(int32 row, const Bomb* bomb, int32 direction, const BattleNavGraph& graph, tbVector3* at,
                   f32* time) const;
    /// Whether `row` lights an unlit bomb: seen to, or not yet seen to fail often enough to
    /// tell (a row not seen at all may).
    bool MayLight(int32 row) const;
    /// Whether `row` is worth a try at a bomb to see what it does: not seen striking one yet,
    /// and not missing one over and over.
    bool IsWorthTrying(int32 row) const;
    bool HasSeen(int32 row) const { return Get(row).seen > 0; }
    const Kick& Get(int32 row) const;

private:
    Kick m_kicks[BattleAIAttacks::kMaxRows];
    tbActorRef m_bomb;
    int32 m_row = -1;
    int32 m_direction = 1;
    f32 m_timeLeft = 0.0f;
    tbVector3 m_velocity;
    bool m_wasLit = false;
};
