#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;

/// The lizard man's sword thrown like a boomerang: it spins straight out, slows, hangs a moment
/// at the far end and comes back through walls, until its owner catches it. Let go by a fallen
/// owner, it leaves the way it came. It never removes itself.
class LizardManSword final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 159;
    static constexpr const char* kBundle = "enemies/lizardMan.anb";
    enum State : int32 { kSwordState_Thrown = 0, kSwordState_Dropped = 1 };
    static constexpr f32 kThrowSpeed = 26.0f;
    static constexpr f32 kCruiseTime = 0.25f, kTurnRate = 80.0f;
    static constexpr f32 kReturnHold = 0.2666667f;
    static constexpr f32 kThrownLimit = 5.0f;
    static constexpr f32 kDropSpeed = 16.0f, kDropSpeedUp = 5.0f, kDropRampTime = 0.2f, kDropCullAfter = 1.5f;
    /// The sword's box is centred this far below the hand it leaves.
    static constexpr f32 kBodyDrop = 1.2f;
    static const AttackDef kLizardSwordAttack;

    LizardManSword(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& direction,
                   int32 paletteIndex);
    ~LizardManSword() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// The owner lets go: the sword flies off the way it came.
    void Release();

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbActor* GetOwner() const { return m_owner.Get(); }
    tbVector3 GetVelocity() const;
    f32 GetReturnHold() const { return m_returnHold; }
    CombatCore& GetCombat() { return m_combatCore; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }

private:
    void SetVelocity(const tbVector3& velocity);

    tbPhysicsComponentBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore m_combatCore;
    tbVector3 m_direction;
    tbActorRef m_owner;
    f32 m_returnHold = kReturnHold;
};
