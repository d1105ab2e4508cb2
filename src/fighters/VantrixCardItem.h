#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"
#include "scene/tbActorRef.h"

/// The card thrown at the leading opponent (null: no target). Its combat core acts for the
/// fighter that threw it, so whatever it strikes counts as that fighter's hit. It homes in on its
/// target and strikes it; without one it flies off upward.
class VantrixCardItem : public BattleItemObject, public CombatListener {
public:
    static constexpr int32 kEndState = kNoEndState;
    static constexpr f32 kSpeed = 16.0f, kLifetime = 4.0f, kReach = 1.0f;
    static constexpr f32 kDamage = 2.0f, kForce = 25.0f, kLift = 0.8f;

    VantrixCardItem(tbEnv* env, tbActor* owner, const tbVector3& position, tbActor* target);
    ~VantrixCardItem() override;
    tbActor* GetTarget() const { return m_target.Get(); }
    CombatCore& GetCombat() { return m_combat; }

protected:
    void UpdateItem(f32 dt) override;

private:
    tbActorRef m_target;
    CombatCore m_combat;
};
