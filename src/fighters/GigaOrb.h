#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The giga orb a fighter releases: it drifts after the nearest opponent for a while, striking
/// each opponent it rolls through, then bursts.
class GigaOrb : public BattleItemObject {
public:
    static constexpr int32 kEndState = kNoEndState;
    static constexpr f32 kLifetime = 6.0f, kSpeed = 5.0f, kRadius = 1.6f;
    static constexpr f32 kDamage = 2.0f, kForce = 20.0f, kLift = 0.6f;

    GigaOrb(tbEnv* env, tbActor* owner, const tbVector3& position);

protected:
    void UpdateItem(f32 dt) override;
};
