#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The mimic's ball: a small ball that falls, rolls to rest and flies where it is kicked. Balls
/// made at run time carry type key 319, by which the tower's pet finds them; balls that a level
/// places keep no type key and are not played with. Entity type 319.
class MimicBall final : public tbActor {
public:
    static constexpr int32 kTypeKey = 319;
    static constexpr const char* kBundle = "enemies/mimicBall.anb";
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kHalfSize = 0.5f;
    /// A kick faster than this across shows the ball's hit frames.
    static constexpr f32 kHitSpeed = 12.0f;

    MimicBall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~MimicBall() override;

    void Update(float dt) override;

    /// Throws the ball with this velocity.
    void Launch(f32 vx, f32 vy, f32 vz);
    void Launch(const tbVector3& velocity) { Launch(velocity.x, velocity.y, velocity.z); }

    tbAnimComponent* GetSprite() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbVector3 GetVelocity() const;

    /// Frames during which players' play is left alone (counted down by the ball's update).
    int32 m_holdOff = 0;
    /// Raised while something goes to fetch the ball.
    bool m_fetched = false;

private:
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
};
