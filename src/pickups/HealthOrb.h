#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// The small orb that springs out of defeated enemies, chests and projectiles and homes in on
/// a hero: the leech orb (kind 0) heals, the darkness orbs (kinds 1 and 2) refill magic, and on
/// a completed king-campaign save every orb pays money. It moves by itself, without a body.
class HealthOrb : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 321;
    enum Kind : int32 { kKind_Leech = 0, kKind_SmallDarkness = 1, kKind_LargeDarkness = 2 };
    enum State : int32 {
        kState_Burst = 0,
        kState_Homing = 1,
        kState_Fading = 2,
        kState_Parked = 3,
        kState_Appearing = 4
    };
    static constexpr f32 kCaptureDistance = 1.6f;
    static constexpr f32 kHomingLimit = 120.0f;
    static constexpr f32 kDepth = -1.2f;
    static constexpr int32 kKingMoney = 300;
    enum Sound : int32 { kSound_Magic = 791, kSound_Heal = 565 };

    /// Its target is the first player of the screen, when there is one.
    HealthOrb(tbEnv* env, const tbVector3& position, int32 kind);
    ~HealthOrb() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void SetTarget(tbActor* target) { m_target.Set(target); }
    tbActor* GetTarget() const { return m_target.Get(); }
    void RequestState(int32 state) { m_state.SetState(state); }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetKind() const { return m_kind; }
    f32 GetHeading() const { return m_heading; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    tbAnimComponent* GetSprite() const { return m_sprite; }

private:
    void UpdateHoming();
    void Collect(tbActor* target);

    tbVector3 m_burstFrom;
    tbVector3 m_burstTo;
    tbVector3 m_launchDir;
    tbTween m_tween;
    f32 m_speed = 0.0f;
    f32 m_turnLimit = 0.0f;
    f32 m_heading = 0.0f;
    /// Goes null by itself when the target is deleted; the orb then keeps its heading.
    tbActorRef m_target;
    tbAnimComponent* m_sprite = nullptr;
    tbStateComponent m_state;
    tbVector3 m_velocity;
    int32 m_kind;
    f32 m_phase = 0.0f;
    f32 m_retargetTimer = 0.0f;
    tbSoundComponent* m_sound = nullptr;
};
