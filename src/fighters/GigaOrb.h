#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The giga orb a fighter releases.
class GigaOrb : public BattleItemObject {
public:
    static constexpr int32 kEndState = kNoEndState;

    GigaOrb(tbEnv* env, tbActor* owner, const tbVector3& position);
};
