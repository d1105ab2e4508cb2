#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class GigaDevoveBoss;

/// The giant alchemist's phantom bomb: after its launch delay it blinks into view and flies
/// to its grid cell, hovers there armed, bobbing, warns and blows up after a fuse; struck or
/// touching a player on the way it pops at once. A bomb whose summoning ends before its delay
/// has passed is never shown.
class GigaDevoveVudi final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    static constexpr const char* kBundle = "enemies/phantomVudiBomb.anb";
    enum State : int32 {
        kState_Wait = 0,
        kState_Fly = 1,
        kState_Warn = 2,
        kState_Armed = 3,
        kState_Pop = 4,
        kState_Blow = 5
    };
    static const AttackDef kAttack;

    GigaDevoveVudi(tbEnv* env, const tbVector3& start, const tbVector3& target, GigaDevoveBoss* boss, f32 delay);
    ~GigaDevoveVudi() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    f32 GetDelay() const { return m_delay; }
    const tbVector3& GetTarget() const { return m_target; }

private:
    void Pop();
    void Burst(bool many);

    tbActorRef m_boss;
    f32 m_delay = 0.0f;
    tbVector3 m_target, m_start;
    tbTween m_flight;
    f32 m_blinkTimer = 0.0f;
    tbStateComponent m_state;
    LightningFlashComponent m_lightning;
};
