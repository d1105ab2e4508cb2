#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The laser cube that circles a fighter.
class WaistLaser : public BattleItemObject {
public:
    static constexpr int32 kEndState = 2;

    WaistLaser(tbEnv* env, tbActor* owner, const tbVector3& position);
};
