#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// The reriru vovade's big shield in flight: it flies out, brakes, pauses and homes back to
/// her, or flies an arc out and back. It hurts on contact and absorbs every hit with a clank.
class ReriruVovadeDizadiBig final : public tbActor, public CombatListener, public tbStateListener {
public:
    enum State : int32 { kState_Armed = 0, kState_Caught = 1 };
    enum Mode : int32 { kMode_Out = 0, kMode_Home = 2, kMode_Pause = 3, kMode_ArcOut = 4, kMode_ArcBack = 5 };
    static constexpr int32 kPassThroughAttackType = 57;
    static const AttackDef kBigDizadiAttack;

    ReriruVovadeDizadiBig(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 mode);
    ~ReriruVovadeDizadiBig() override;

    /// Flies a two-part arc to `point` and back to the boss; the middle points lie `dip` off
    /// the straight lines.
    void FlyArcTo(const tbVector3& point, f32 dip);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetMode() const { return m_mode; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    f32 GetSpeed() const { return m_speed; }
    const tbVector3& GetArcGoal() const { return m_to; }
    CombatCore& GetCombat() { return m_combat; }

    /// Set by the thrower right after construction.
    f32 m_returnX = 0.0f;
    f32 m_pauseTime = 0.1f;
    bool m_curvedReturn = false;

private:
    void UpdateOut(f32 dt);
    void UpdateHome(f32 dt);
    void UpdateArcOut();
    void UpdateArcBack();

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore m_combat;
    tbAnimComponent* m_pAnim = nullptr;
    int32 m_mode = kMode_Out;
    tbVector3 m_velocity, m_acceleration;
    f32 m_speed = 0.0f;
    tbVector3 m_direction;
    f32 m_rampRate = 0.0f, m_rampMax = 0.0f;
    tbTween m_tweenX, m_tweenY;
    tbVector3 m_from, m_to, m_arcTarget;
    bool m_yFirstHalf = true;
    f32 m_dip = 0.0f;
    /// Seconds since the flight last changed phase (the flight's own clock).
    f32 m_modeTime = 0.0f;
};
