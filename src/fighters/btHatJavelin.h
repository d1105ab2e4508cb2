#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The hat knight's javelin: it flies in an arc and sticks in the ground. Its owner's slash
/// makes it rise, hover and shoot down at the nearest opponent; any other hit knocks it away
/// harmless; a hat swap breaks it into a rising column of explosions.
class btHatJavelin : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 436;
    enum : int32 {
        kState_Flying = 0,
        kState_Stuck = 1,
        kState_Rise = 2,
        kState_Hover = 3,
        kState_Launch = 4,
        kState_FallAway = 6,
        kState_Break = 8,
        kState_OwnerGone = 9,
        kState_Remove = 10,
    };
    static constexpr const char* kBundle = "battle/btHatRuzezeJavelin.anb";
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kRiseHeight = 8.0f;
    static constexpr f32 kRiseTime = 0.5f;
    static constexpr f32 kHoverTime = 0.2f;
    static constexpr f32 kLaunchSpeed = 22.0f;
    static constexpr f32 kKnockAwayX = 6.0f;
    static constexpr f32 kKnockAwayY = 24.0f;
    static constexpr f32 kFallAwayTime = 0.75f;
    static constexpr f32 kBreakTime = 0.25f;
    static constexpr f32 kQuarterTurn = 1.5707964f;
    static const AttackDef kAttack;

    /// `fallback` is used when `position` lies inside level geometry.
    btHatJavelin(tbEnv* env, const tbVector3& position, const tbVector3& fallback, const tbVector3& velocity);
    ~btHatJavelin() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// The frame and turn (0 or a quarter) that point the shaft along a velocity.
    static void PoseFor(const tbVector3& velocity, int32* frame, f32* rotation);
    /// The hat swap: every state but falling away becomes breaking.
    void Break();
    void SetOwner(tbActor* owner) { m_owner.Set(owner); }
    tbActor* GetOwner() const { return m_owner.Get(); }
    void SetLaunchFlag() { m_launch = true; }
    void RequestState(int32 state) { m_state.SetState(state, true); }
    int32 GetState() const { return m_state.GetState(); }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    const tbVector3& GetRiseStart() const { return m_riseStart; }
    tbVector3 GetThreatVelocity() const;
    f32 GetThreatTime() const;

private:
    void UpdateFlying();
    void UpdateStuck(f32 t, f32 dt);
    void UpdateBreak(f32 t);
    void EnterStuck();
    void EnterRise();
    /// Launched toward the nearest foe of its thrower, or ahead.
    void EnterLaunch();
    void EnterOwnerGone();
    void ApplyPose(int32 frame, f32 rotation);
    void Spin(f32 dt);
    void KnockAway(f32 vx, f32 vy);
    void SetDepth(f32 z);
    bool IsOffView(f32 margin) const;

    tbVector3 m_riseStart;
    tbVector3 m_riseTarget;
    tbTween m_rise;
    tbVector3 m_stuckOffset;
    tbCameraShakeRandom m_stuckShake;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_core;
    bool m_launch = false;
    tbActorRef m_owner;
    tbVector3 m_previousPosition;
    int32 m_spinCounter = 0;
    f32 m_spinTime = 0.0f;
    f32 m_blinkTime = 1.0f / 30.0f;
    int32 m_breakUpdates = 0;
};
