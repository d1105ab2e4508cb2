#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// A small prop a scene or a hero tosses into the world: a coin, a fishing bomb, a money sack
/// or a key, by its kind. It flies off with the velocity it is given, bounces three times with
/// damped speed and then lies still, blinks out or vanishes, as its kind says. The key flies
/// through the level and bounces on the bottom edge of the view instead.
class CoinFlip : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 443;
    enum Kind : int32 {
        kKind_Coin = 0,
        kKind_Bomb = 1,
        kKind_Sack = 2,
        kKind_DelayedCoin = 3,
        kKind_Key = 4,
        kKind_HeroCoin = 5,
        kKind_SoundCoin = 6,
        kKindCount = 7,
    };
    enum State : int32 {
        kState_Flying = 0,
        kState_Resting = 1,
        kState_BlinkingOut = 2,
        kState_DelayedFlight = 3,
    };
    /// The fall acceleration, units per second squared.
    static constexpr f32 kGravity = 32.0f;
    /// The bounce after which the prop stops.
    static constexpr uint32 kLastBounce = 3;
    /// After a bounce the next one counts only after this long, so that one landing counts once
    /// while the body still touches the ground.
    static constexpr f32 kBounceCooldown = 0.1f;
    static constexpr f32 kBlinkTime = 0.2f;
    static constexpr int32 kBounceSound = 292;

    /// Kinds outside 0..6 behave as a plain coin.
    CoinFlip(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind);
    ~CoinFlip() override;

    void OnEnterState() override;
    void UpdateState() override;

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    /// The delayed coin waits this long, unseen and still, before it flies.
    void SetStartDelay(f32 seconds) { m_delay = seconds; }
    f32 GetStartDelay() const { return m_delay; }
    uint32 GetBounces() const { return m_bounces; }
    f32 GetCooldown() const { return m_cooldown; }
    tbVector3 GetVelocity() const;
    /// The velocity it gave its body at its last update, which a landing damps and turns up.
    const tbVector3& GetLastVelocity() const { return m_lastVelocity; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    void SetVelocity(const tbVector3& v);
    void Bounce();
    /// The steps every flying state starts with: the cooldown runs out, walls turn it back.
    void FlyStep(f32 dt);
    void UpdateFlying(f32 dt);
    void UpdateDelayed(f32 dt);

    tbPhysicsCharacterBox2D* m_body = nullptr;
    f32 m_delay = 0.0f;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    uint32 m_bounces = 0;
    tbVector3 m_lastVelocity;
    f32 m_cooldown = 0.0f;
    int32 m_kind = kKind_Coin;
    tbSoundComponent m_sound;
    /// The delayed coin has been given its thrown velocity.
    uint8 m_launched = 0;
};
