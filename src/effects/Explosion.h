#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// An explosion of the 35-row explosion table at a point, with its start delay and the attack
/// it was asked for. The table, its art and its attack are not built yet: the actor keeps what
/// it was asked for, waits out its delay, draws and strikes nothing and leaves after its first
/// running update. The patterns place and time their explosions as they will for real.
class Explosion : public tbActor {
public:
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

    /// Four explosions at (+-2, +-2) started 2/60 s apart, then one at the centre at once.
    static void SpawnStaggered(tbEnv* env, const tbVector3& centre, int32 type, bool hasAttack, bool hitsEnemies,
                               int32 playerIndex, bool weak, bool hitsHeroes, bool isThreat);
    /// A ring at radius 2.56 (six, four in game state 327) with its members 2/60 s to 10/60 s
    /// late, then, except in game state 327, one at the centre at once.
    static void SpawnCluster(tbEnv* env, const tbVector3& centre, int32 type, bool hasAttack, bool hitsEnemies,
                             int32 playerIndex);

    /// How many explosions were ever made: the effect leaves no trace a caller could count.
    static uint32 GetCreatedCount() { return s_createdCount; }

private:
    static Explosion* Add(tbEnv* env, const tbVector3& position, int32 type, bool hasAttack, f32 delay, bool weak,
                          int32 playerIndex);

    int32 m_type;
    bool m_hasAttack;
    f32 m_delay;
    bool m_weak;
    int32 m_playerIndex;
    bool m_isThreat = false;
    bool m_blinking = false;

    static uint32 s_createdCount;
};
