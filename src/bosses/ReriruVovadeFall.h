#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The reriru vovade falling from the sky in the camp-fire scene: a body with one looping
/// "fall" sequence that the scene shows, drops, stops, lifts and hides by requesting its
/// states. It never fights and cannot be hit.
class ReriruVovadeFall final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kBundleEntry = 16;
    static constexpr const char* kBundle = "NPCs/reriruVovadeActor.anb";
    static const AttackDef kFallAttack;
    enum State : int32 {
        kState_Hidden = 0,
        kState_Drop = 1,
        kState_Stop = 2,
        kState_Lift = 3,
        kState_Fall = 4,
        kState_Slow = 5,
        kState_Land = 6,
        kState_Gone = 7,
    };
    static constexpr f32 kLiftTime = 2.0f;
    static constexpr f32 kTrembleMagnitude = 36.0f;
    static constexpr f32 kTrembleScale = 0.02f;

    ReriruVovadeFall(tbEnv* env, const tbVector3& position);
    ~ReriruVovadeFall() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    CombatCore& GetCombat() { return m_combat; }
    const tbVector3& GetBaseOffset() const { return m_baseOffset; }

private:
    void SetVelocityY(f32 y);

    tbStateComponent m_state;
    CombatCore m_combat;
    tbCameraShakeRandom m_tremble;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbVector3 m_baseOffset;
};
