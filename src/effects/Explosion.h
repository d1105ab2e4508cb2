#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// An explosion of the 35-row explosion table at a point, with its start delay and the attack
/// it was asked for. The table, its art and its attack are not built yet: the actor keeps what
/// it was asked for, waits out its delay, logs and records the request when it goes off, draws
/// and strikes nothing and leaves after that first running update. The patterns place and time
/// their explosions as they will for real.
class Explosion : public tbActor {
public:
    /// What a creator asked of an explosion, as it stood when the explosion went off.
    struct Request {
        int32 type = 0;
        tbVector3 position;
        f32 delay = 0.0f;
        int32 playerIndex = -1;
        f32 damage = 1.0f;
        f32 damageTimeout = 0.0f;
        f32 force = 0.0f;
        f32 invulnerableTime = 0.0f;
        tbVector3 knockback;
        uint64 hitFlags = 0;
        uint32 attackMaskAdd = 0, defenseMaskAdd = 0;
        uint32 attackMaskRemove = 0;
        int32 attackId = 0;
        f32 scale = 1.0f;
        f32 rotation = 0.0f;
        f32 depthOffset = 0.0f;
        tbVector3 drift;
        bool piece = false;
        bool strikesPlayers = false;
        bool unscaledTime = false;
        int32 typeKey = 0;
    };
    /// The requests of the latest explosions to go off, oldest first (the most recent
    /// kRecentCount are kept).
    static const std::vector<Request>& GetRecent() { return s_recent; }
    static void ClearRecent() { s_recent.clear(); }
    static constexpr size_t kRecentCount = 256;

    static constexpr int32 kTypeKey = 225;
    static constexpr int32 kTypeCount = 35;
    /// The ring of a cluster and its radius; game state 327 has four and no centre.
    static constexpr int32 kClusterRing = 6;
    static constexpr int32 kClusterRingShort = 4;
    static constexpr f32 kClusterRadius = 2.56f;
    static constexpr int32 kShortClusterState = 327;

    Explosion(tbEnv* env, const tbVector3& position, int32 type, bool hasAttack, f32 delay, bool weak,
              int32 playerIndex);

    void Update(float dt) override;

    int32 GetType() const { return m_type; }
    bool HasAttack() const { return m_hasAttack; }
    bool IsWeak() const { return m_weak; }
    f32 GetDelay() const { return m_delay; }
    int32 GetPlayerIndex() const { return m_playerIndex; }
    void SetPlayerIndex(int32 index) { m_playerIndex = index; }
    void SetThreat(bool on) { m_isThreat = on; }
    bool IsThreat() const { return m_isThreat; }
    void SetBlinking(bool on) { m_blinking = on; }
    bool IsBlinking() const { return m_blinking; }

    /// The attack the creator gives it; the delay and type stay those of construction.
    Request& GetRequest() { return m_request; }
    const Request& GetRequest() const { return m_request; }

    /// Up to three explosions in a row from `start` along `direction` (+1 or -1), 2.4 apart and
    /// 4/60 s after one another.
    static void SpawnSeries(tbEnv* env, const tbVector3& start, int32 type, f32 direction, int32 playerIndex);
    /// Four explosions around `centre` at `radius`, started 2/60 s after one another.
    static void SpawnRing(tbEnv* env, const tbVector3& centre, int32 type, f32 radius, int32 playerIndex);
    /// The centre and four arms of `armLength` explosions at spacing 2, the k-th from the
    /// centre (k from 0) started (2k + 2) / 60 s late.
    static void SpawnCross(tbEnv* env, const tbVector3& centre, int32 type, int32 armLength, int32 playerIndex);
    /// A rising column of explosions from `base`, 1.6 apart and 4/60 s after one another.
    static void SpawnColumn(tbEnv* env, const tbVector3& base, int32 type, int32 playerIndex);
    /// The smoke cloud that drifts along `drift` and hides a hero inside it.
    static Explosion* SpawnSmoke(tbEnv* env, const tbVector3& position, const tbVector3& drift, int32 playerIndex);

    static constexpr int32 kSeriesCount = 3;
    static constexpr f32 kSeriesSpacing = 2.4f;
    static constexpr int32 kRingCount = 4;
    static constexpr f32 kCrossSpacing = 2.0f;
    static constexpr int32 kColumnCount = 4;
    static constexpr f32 kColumnSpacing = 1.6f;
    static constexpr int32 kSmokeType = 4;

    /// Four explosions at (+-2, +-2) started 2/60 s apart, then one at the centre at once.
    static void SpawnStaggered(tbEnv* env, const tbVector3& centre, int32 type, bool hasAttack, bool hitsEnemies,
                               int32 playerIndex, bool weak, bool hitsHeroes, bool isThreat);
    /// A ring at radius 2.56 (six, four in game state 327) with its members 2/60 s to 10/60 s
    /// late, then, except in game state 327, one at the centre at once.
    static void SpawnCluster(tbEnv* env, const tbVector3& centre, int32 type, bool hasAttack, bool hitsEnemies,
                             int32 playerIndex);

    /// How many explosions were ever made: the effect leaves no trace a caller could count.
    static uint32 GetCreatedCount() { return s_createdCount; }

    /// Made and added to the screen with an attack; null without a screen.
    static Explosion* AddToScreen(tbEnv* env, const tbVector3& position, int32 type, f32 delay, int32 playerIndex) {
        return Add(env, position, type, true, delay, false, playerIndex);
    }

private:
    void Record();

    static Explosion* Add(tbEnv* env, const tbVector3& position, int32 type, bool hasAttack, f32 delay, bool weak,
                          int32 playerIndex);

    int32 m_type;
    bool m_hasAttack;
    f32 m_delay;
    bool m_weak;
    int32 m_playerIndex;
    bool m_isThreat = false;
    bool m_blinking = false;
    bool m_recorded = false;
    Request m_request;

    static uint32 s_createdCount;
    static std::vector<Request> s_recent;
};
