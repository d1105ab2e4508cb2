#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class EndlessSpawner;
class gkEnv;
class gkEnvBattle;
class tbSpawnPoint;

/// An invisible actor that owns the managed endless spawners of its id and decides on a
/// random timer how many entities appear, at which spawners and when: it keeps its spawns
/// under a cap, rests spawners that just spawned, keeps gems away from or between the
/// fighters, slows the gem that would decide a versus match and keeps versus spawns on screen.
class EndlessSpawnerManager : public tbActor {
public:
    static constexpr int32 kTypeKey = 299;
    static constexpr int32 kEndlessSpawners_Max = 64;
    static constexpr int32 kMaxActive = 128;
    static constexpr int32 kSpawnCountLimit = kEndlessSpawners_Max - 1;
    enum Location : int32 { kLoc_Random = 0, kLoc_Far = 1, kLoc_FarEq = 2, kLoc_FarEqBoss = 3 };
    static constexpr f32 kOnScreenScale = 1.6f;
    static constexpr f32 kNearDistanceSq = 256.0f;
    static constexpr f32 kSpreadShift = 0.4f;
    static constexpr f32 kSpreadTolerance = 64.0f;
    static constexpr f32 kCloseGemRingRate = 0.55f;
    /// Target practice takes only candidates with ground this far below them, among the first few.
    static constexpr f32 kGroundProbe = 0.2f;
    static constexpr uint32 kGroundMask = 0x82C7;
    static constexpr int32 kGroundCandidates = 6;

    /// Whether the actor a spawn point names as its `CONTROLLER` lets a gem appear there now
    /// (a moving arrangement may be about to cover the place); the area that owns such
    /// controllers installs the answer. Without it every gem may appear.
    using SpawnGateFn = bool (*)(tbActor* controller, const tbSpawnPoint* point);
    static void SetSpawnGate(SpawnGateFn fn);

    EndlessSpawnerManager(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~EndlessSpawnerManager() override;

    /// Adds (`add`) or removes a spawner of this id. A 65th spawner, one of another id or a
    /// null one is refused and logged (false).
    bool RegisterSpawner(EndlessSpawner* spawner, bool add);

    void Update(float dt) override;

    int32 GetId() const { return m_id; }
    int32 GetSpawnerCount() const { return m_count; }
    EndlessSpawner* GetSpawner(int32 i) const { return (i >= 0 && i < m_count) ? m_spawners[i] : nullptr; }
    f32 GetTimeMin() const { return m_timeMin; }
    f32 GetTimeMax() const { return m_timeMax; }
    f32 GetTimer() const { return m_timer; }
    int32 GetLocation() const { return m_location; }
    int32 GetSpawnMin() const { return m_spawnMin; }
    int32 GetSpawnMax() const { return m_spawnMax; }
    f32 GetCooldown() const { return m_cooldown; }
    int32 GetPlayerCount() const { return m_playerCount; }
    int32 GetBattleMode() const { return m_battleMode; }
    int32 GetRestingCount() const { return m_restingCount; }
    bool IsResting(const EndlessSpawner* spawner) const;
    bool IsSameAllowed() const { return m_sameAllowed; }
    bool IsAllDead() const { return m_allDead; }
    f32 GetOnScreenOffset() const { return m_onScreenOffset; }
    int32 GetActiveCount() const { return m_active; }
    int32 GetMaxActive() const { return m_maxActive; }
    f32 GetCloseTimeMin() const { return m_closeTimeMin; }
    f32 GetCloseTimeMax() const { return m_closeTimeMax; }
    f32 GetCloseExtraTime() const { return m_closeExtraTime; }
    f32 GetCloseGemTime() const { return m_closeGemTime; }
    int32 GetCloseGemCount() const { return m_closeGemCount; }

    /// A player as the location modes see one: where, and whether the battle has them ahead or behind.
    struct PlayerMark {
        tbVector3 position;
        bool leading = false;
        bool trailing = false;
    };
    /// The candidate the location mode picks among `count` places (the players as
    /// `players` marks them); -1 when the mode finds none.
    static int32 ChooseLocation(int32 mode, const tbVector3* places, int32 count, const PlayerMark* players,
                                int32 playerCount);

private:
    struct Candidate {
        EndlessSpawner* spawner;
        bool gem;
    };

    void ReadKeys(tbSpawnPoint* point);
    void NewTimer();
    void RemoveResting(int32 i);
    void RemoveCandidate(Candidate* list, int32& count, int32 i) const;
    bool IsOnScreen(const tbVector3& position, const gkEnvBattle* battle) const;
    /// A treasure candidate whose spawn point names a controller that refuses it now.
    bool IsGateClosed(const EndlessSpawner* spawner) const;
    /// Target practice: a random candidate among the first few with ground below; -1 without.
    int32 ChooseGrounded(const Candidate* list, int32 count) const;
    int32 PackActive();
    /// One cycle; the timer has run out.
    void RunCycle(gkEnv* screen, gkEnvBattle* battle);
    // The steps of a cycle.
    /// The spawners that may spawn now (in a battle, where it allows and with the gate open); their count.
    int32 GatherCandidates(Candidate* candidates, gkEnvBattle* battle) const;
    /// Drops the candidates still resting and, in a battle, those off the screen.
    void DropRestingAndHidden(Candidate* candidates, int32& count, const gkEnvBattle* battle) const;
    /// Once a battle nears its gem count: waits the extra time when only gems remain, else drops the first gem.
    /// True when the cycle ends here.
    bool HoldBackCloseGem(Candidate* candidates, int32& count, int32 spawnCount, gkEnvBattle* battle);
    static int32 GatherPlayers(PlayerMark* players, const gkEnvBattle* battle);
    /// Spawns from one candidate, rests its spawner and counts what it made as active.
    void SpawnAt(const Candidate& candidate, int32 spawnCount, gkEnvBattle* battle);
    /// Spawns up to `spawnCount` at the places the location mode picks; false when it ran out of places.
    bool SpawnFromCandidates(Candidate* candidates, int32 count, int32 spawnCount, gkEnvBattle* battle);

    int32 m_id = 0;
    int32 m_count = 0;
    f32 m_timeMin = 0.001f;
    f32 m_timeMax = 0.001f;
    f32 m_timer = 0.0f;
    int32 m_location = kLoc_Random;
    int32 m_spawnMin = 1;
    int32 m_spawnMax = 1;
    f32 m_cooldown = 0.0f;
    int32 m_playerCount = -1;
    int32 m_battleMode = -1;
    EndlessSpawner* m_spawners[kEndlessSpawners_Max] = {};
    tbActorRef m_activeRefs[kMaxActive];
    EndlessSpawner* m_resting[kEndlessSpawners_Max] = {};
    f32 m_restTimes[kEndlessSpawners_Max] = {};
    int32 m_restingCount = 0;
    bool m_sameAllowed = false;
    bool m_allDead = false;
    f32 m_onScreenOffset = 0.0f;
    int32 m_active = 0;
    int32 m_maxActive = 0;
    f32 m_closeTimeMin = 2.0f;
    f32 m_closeTimeMax = 5.0f;
    f32 m_closeExtraTime = 0.0f;
    f32 m_closeGemTime = 2.0f;
    bool m_closeFlag = false;
    int32 m_closeGemCount = 0;
};
