#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The lightning sorcerer's teleport ball: a marker that flies ahead, stops at walls, and either
/// holds while its owner teleports to it or charges up and bursts.
class btBoltTeleportOrb : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 451;
    enum : int32 { kState_Travel = 0, kState_Charged = 2, kState_Hold = 3, kState_Explode = 4 };
    static constexpr const char* kBundle = "battle/btBoltTeleportBall.anb";
    static constexpr f32 kBaseSpeed = 9.5f;
    static constexpr f32 kSpeedGain = 19.0f;
    static constexpr f32 kSpeedUpTime = 0.5f;
    static constexpr f32 kWallPullBack = 0.7f;
    static constexpr f32 kWallWait = 0.36666667f;
    static constexpr f32 kTravelTime = 1.0f;
    static constexpr f32 kChargeTime = 0.6666667f;
    static constexpr f32 kHoldTime = 1.0f;
    static constexpr f32 kBlinkTime = 1.0f / 30.0f;
    static constexpr f32 kHalfSize = 0.8f;
    static constexpr uint32 kBodyMask = 0x8227;
    /// The looks of a charged ball and of one its owner is teleporting to.
    static constexpr int32 kChargedPalette = 1365;
    static constexpr int32 kHoldPalette = 1364;
    /// The charged ball trembles about where it stopped: a shake this strong (tenths of a unit),
    /// scaled down for the sprite.
    static constexpr f32 kShakeMagnitude = 30.0f;
    static constexpr f32 kShakeScale = 0.04f;
    /// While the owner teleports to it, the held ball sprays sparks for this long.
    static constexpr f32 kHoldSparkTime = 0.85f;
    static constexpr f32 kHoldSparkLife = 0.13333334f;
    static constexpr f32 kHoldSparkDepth = -6.0f;
    static constexpr int32 kHoldSparkPiece = 125;

    btBoltTeleportOrb(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 playerIndex);
    ~btBoltTeleportOrb() override;

    void OnEnterState() override;
    void UpdateState() override;

    void RequestState(int32 state) { m_state.SetState(state, true); }
    int32 GetState() const { return m_state.GetState(); }
    const tbStateComponent& GetStateComponent() const { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    f32 GetVerticalSpeed() const { return m_velocityY; }
    void SetVerticalSpeed(f32 vy) { m_velocityY = vy; }
    void SetAnimDepth(f32 depth);
    bool IsStoppedAtWall() const { return m_stoppedAtWall; }
    tbVector3 GetVelocity() const;
    /// The battle AI's threat time, from the ball's own clock.
    f32 GetThreatTime() const;
    int32 GetHoldSparkCount() const { return m_holdSparks; }

private:
    void Blink(f32 dt);
    void ApplyTint();
    /// The sideways speed that keeps the ball in an auto-scrolling view, or `own` where the
    /// view does not drag it.
    f32 ScrollSpeed(f32 own) const;
    void SetHorizontalSpeed(f32 vx);
    void UsePalette(int32 palette);
    void ThrowHoldSpark();

    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    int32 m_ownerIndex = 0;
    tbVector3 m_anchor;
    tbCameraShakeRandom m_shake;
    f32 m_blinkTime = kBlinkTime;
    f32 m_wallTime = 0.0f;
    bool m_stoppedAtWall = false;
    f32 m_velocityY = 0.0f;
    f32 m_age = 0.0f;
    int32 m_updates = 0;
    int32 m_holdSparks = 0;
};
