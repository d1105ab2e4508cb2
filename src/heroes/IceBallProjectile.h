#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The ice ball a frost enemy drops, and the alchemist's frost burst with it. The ball itself
/// is not built: the actor keeps what its creator gave it (its velocity, kind, lifetime,
/// whether a player made it and its attack), drifts along its velocity and leaves when its
/// time is up, drawing and striking nothing.
class IceBallProjectile : public tbActor {
public:
    static constexpr int32 kTypeKey = 556;

    IceBallProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 type, f32 time);

    void Update(float dt) override;

    void SetPlayerMade(bool on) { m_playerMade = on ? 1 : 0; }
    bool IsPlayerMade() const { return m_playerMade != 0; }
    AttackDef& GetAttack() { return m_attack; }
    const AttackDef& GetAttack() const { return m_attack; }
    void SetAttackPlayerIndex(int32 index) { m_attackPlayerIndex = index; }
    int32 GetAttackPlayerIndex() const { return m_attackPlayerIndex; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    int32 GetType() const { return m_type; }
    f32 GetTimeLeft() const { return m_time; }

private:
    tbVector3 m_velocity;
    int32 m_type;
    f32 m_time;
    uint8 m_playerMade = 0;
    AttackDef m_attack;
    int32 m_attackPlayerIndex = -1;
};
