#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbPhysicsCharacterBox2D;

/// A runner that slides along the floor at a fixed speed leaving a trail of explosions that
/// hurt heroes only. Dropping onto lower ground it sends a second runner back the way it came
/// (in the alchemy-lab battle a belt running against it turns it round instead); it vanishes at
/// walls, off screen, when stuck, and, while it needs one, off a conveyor belt.
class WaterCascadeExplosion : public tbActor {
public:
    static constexpr int32 kTypeKey = 290;
    static constexpr f32 kRunSpeed = 15.0f;
    static constexpr f32 kExplodeInterval = 0.1f;
    static constexpr int32 kAlchemyLabState = 352;

    WaterCascadeExplosion(tbEnv* env, const tbVector3& position, const tbVector3& direction);

    void Update(float dt) override;

    /// A belt touching the runner, with its direction +1 or -1.
    void OnConveyor(int32 direction);
    void GetVelocity(tbVector3* out) const;

    /// Cleared by the potion master's bottles: the runner lives on any ground.
    bool m_needsConveyor = true;

    f32 GetSpeed() const { return m_speed; }
    int32 GetAttackId() const { return m_attackId; }
    bool IsOnConveyor() const { return m_onConveyor; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    void SpawnExplosion();
    bool IsSolid(const tbVector3& centre, const tbVector3& half) const;

    bool m_started = false;
    bool m_onConveyor = false;
    tbVector3 m_direction;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    f32 m_speed;
    tbVector3 m_lastPos;
    f32 m_stuckTime = 0.0f;
    f32 m_explodeTimer = kExplodeInterval;
    int32 m_attackId = 0;
    f32 m_grace = 1.0f / 60.0f;
    bool m_alchemyLab;
};
