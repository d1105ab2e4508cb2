#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A harmless toy. Placed in a level it is a pile of balls that wiggles when struck and pops
/// out one ball; a ball bounces, rolls and is kicked about by blows, by the pet and by a touch
/// on the screen. A pile keeps no type key; its balls carry 319, by which the pet finds them.
class MimicBall final : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 319;
    static constexpr const char* kBundle = "objects/mimicBall.anb";
    enum State : int32 { kState_Pile = 0, kState_Wiggle = 1, kState_Ball = 2 };
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kHalfSize = 0.4f;
    /// A kick faster than this across shows the ball's hit frames.
    static constexpr f32 kHitSpeed = 12.0f;
    static constexpr f32 kPopTime = 0.4f, kWiggleTime = 0.8f;
    static constexpr tbVector3 kPopVelocity{2.0f, 18.0f, 0.0f};
    static constexpr f32 kRollDeceleration = 20.0f;
    static constexpr f32 kBounceSpeedX = 4.0f, kBounceDamping = 1.5f;
    static constexpr f32 kTouchHalf = 4.8f;
    static constexpr f32 kKnockAwaySpeed = 42.0f;
    static constexpr int32 kKickCooldown = 2;
    static constexpr uint32 kStruckAnswer = 33;

    /// With a spawn point a pile; without one a ball popping out toward the facing's sign.
    MimicBall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
              const tbVector3& facing = tbVector3(1.0f, 1.0f, 1.0f));
    ~MimicBall() override;

    void Update(float dt) override;

    /// Sends the ball off with this velocity, rolling to rest at half its speed across.
    void Kick(const tbVector3& velocity);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    bool IsPile() const { return GetSpawnPoint() != nullptr && m_pileFlag; }
    MimicBall* GetPileBall() const { return static_cast<MimicBall*>(m_ball.Get()); }
    bool IsKnockedAway() const { return m_knockedAway; }
    int32 GetBounces() const { return m_bounces; }
    f32 GetRollDeceleration() const { return m_rollDeceleration; }
    CombatCore* GetCombat() const { return m_combat; }
    tbAnimComponent* GetSprite() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbVector3 GetVelocity() const;
    void SetSmallKick(bool on) { m_smallKick = on; }

    /// The kick cooldown, in frames: while it runs the pet leaves the ball alone.
    int32 m_holdOff = 0;
    /// Raised while something goes to fetch the ball.
    bool m_fetched = false;

private:
    void SetVelocity(const tbVector3& v);
    void SetAccelerationX(f32 x);
    void MoveBall();
    bool TouchKick();
    void PopBall();

    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    int32 m_bounces = 0;
    tbVector3 m_stored;
    bool m_knockedAway = false;
    tbActorRef m_ball;
    tbVector3 m_hitKnockback;
    f32 m_rollDeceleration = kRollDeceleration;
    bool m_smallKick = false;
    bool m_pileFlag = false;
};
