#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"
#include "scene/tbActorRef.h"

/// The card thrown at the leading opponent (null: no target). Its combat core acts for the
/// fighter that threw it, so whatever it strikes counts as that fighter's hit.
class VantrixCardItem : public BattleItemObject, public CombatListener {
public:
    static constexpr int32 kEndState = kNoEndState;

    VantrixCardItem(tbEnv* env, tbActor* owner, const tbVector3& position, tbActor* target);
    ~VantrixCardItem() override;
    tbActor* GetTarget() const { return m_target.Get(); }
    CombatCore& GetCombat() { return m_combat; }

private:
    tbActorRef m_target;
    CombatCore m_combat;
};
