#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/BattleItemObject.h"

/// The laser cube that circles a fighter and fires at the nearest opponent at its height in
/// reach, until its time is up (its end state 2).
class WaistLaser : public BattleItemObject {
public:
    static constexpr int32 kEndState = 2;
    static constexpr f32 kLifetime = 12.0f, kOrbitRadius = 1.6f, kOrbitRate = 3.0f;
    static constexpr f32 kShotTime = 0.8f, kRange = 8.0f, kLevelSpread = 1.5f;
    static constexpr f32 kDamage = 1.0f, kForce = 12.0f, kLift = 0.3f;

    WaistLaser(tbEnv* env, tbActor* owner, const tbVector3& position);
    int32 GetShotCount() const { return m_shots; }

protected:
    void UpdateItem(f32 dt) override;

private:
    f32 m_angle = 0.0f;
    f32 m_shotTime = kShotTime;
    int32 m_shots = 0;
};
