#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"
#include "scene/tbActorRef.h"

/// The card thrown at the leading opponent (null: no target).
class VantrixCardItem : public BattleItemObject {
public:
    static constexpr int32 kEndState = kNoEndState;

    VantrixCardItem(tbEnv* env, tbActor* owner, const tbVector3& position, tbActor* target);
    tbActor* GetTarget() const { return m_target.Get(); }

private:
    static bool s_told;
    tbActorRef m_target;
};
