#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// The fish king of the versus pond stage. While the stage's hazards are in force and the match
/// runs, he takes a turn every kTurnTime: he spits a harmless blob at a random fighter, then, the
/// turn after, sends a volley of pond fish leaping out across the arena, and so on. He keeps count
/// of the pond fish each player kills and, at one player's 50th, reports the stage's fish event for
/// that player; the pond king's spit tells him when a versus blob has landed on a fighter. The
/// event is kept per player (`GetReportedEvent`) and, for a player at the controls (not a computer
/// fighter), earns the versus feat named for the vevavuzu's dance with him.
class VevavuzuZovaBattle : public tbActor {
public:
    static constexpr int32 kPlayerCount = 8;
    static constexpr int32 kKillsForEvent = 50;
    static constexpr int32 kKillEvent = 51;
    /// The versus feat the event earns ("BT_VevavuzuTango").
    static constexpr int32 kKillFeat = 133;

    /// The live stage king, or null.
    static VevavuzuZovaBattle* s_instance;

    /// Seconds between two turns, and the volley's fish: their leap-in offsets from the king,
    /// their leap speed and the wait between two of them.
    static constexpr f32 kTurnTime = 7.0f;
    static constexpr int32 kVolleyFish = 3;
    static constexpr f32 kVolleySpread = 6.0f, kLeapSpeedY = 30.0f, kLeapSpeedX = 4.0f, kVolleyStagger = 0.3f;
    static constexpr f32 kMouthHeight = 2.0f;
    /// What the king fires, built by the game: a versus blob from `from` at `target`, and a fish
    /// leaping in at `x` with speed (vx, vy) after `delay`.
    struct Hooks {
        void (*spit)(tbEnv* env, const tbVector3& from, const tbVector3& target) = nullptr;
        void (*leap)(tbEnv* env, const tbVector3& from, f32 x, f32 vx, f32 vy, f32 delay) = nullptr;
    };
    static void SetHooks(const Hooks& hooks) { s_hooks = hooks; }
    static const Hooks& GetHooks() { return s_hooks; }

    VevavuzuZovaBattle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~VevavuzuZovaBattle() override;

    void Update(float dt) override;
    /// The turns he took: spits and volleys.
    int32 GetSpitCount() const { return m_spits; }
    int32 GetVolleyCount() const { return m_volleys; }

    void SetLanded(bool landed) { m_landed = landed; }
    bool HasLanded() const { return m_landed; }

    /// A pond fish died to `player` (its index; anything outside 0 to 7 counts for nobody).
    void OnFishKilled(int32 player);
    int32 GetKills(int32 player) const;
    /// The event this king reported for the player: kKillEvent once its 50th kill came, else -1.
    int32 GetReportedEvent(int32 player) const;

private:
    /// Whether the arena lets him act: hazards in force, the match running.
    bool IsActing() const;
    void TakeTurn();

    f32 m_turnTime = kTurnTime;
    int32 m_spits = 0;
    int32 m_volleys = 0;
    bool m_landed = false;
    static Hooks s_hooks;
    int32 m_kills[kPlayerCount] = {};
    int32 m_reported[kPlayerCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
