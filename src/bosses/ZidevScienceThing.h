#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;

/// One of the science objects that rain down while the scientist is thrown above the screen.
/// It waits for its delay, falls straight down at a constant speed, bursts in a puff on a
/// player it strikes, and goes without a puff 2.4 below its room. Nothing can hit it.
class ZidevScienceThing final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 402;
    static constexpr const char* kBundle = "enemies/zidevScienceThings.anb";
    static constexpr int32 kKinds = 9;
    enum State : int32 { kState_Waiting = 0, kState_Falling = 1, kState_Burst = 2 };
    static const AttackDef kThingAttack;

    ZidevScienceThing(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 delay);
    ~ZidevScienceThing() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    CombatCore& GetCombat() { return m_combat; }
    f32 GetDelay() const { return m_delay; }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    tbShape m_roomShape;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_combat;
    f32 m_delay = 0.0f;
};
