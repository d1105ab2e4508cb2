#pragma once

#include "bosses/SunfelRuzezeShot.h"

/// A dirt clod that a bursting dig pile throws: it flies in a straight line, its art turned
/// along its path, until it hits something, leaves the view or is struck.
class SunfelRuzezeDirtProjectile final : public SunfelRuzezeShot {
public:
    static constexpr const char* kBundle = "objects/flamingRock.anb";
    enum State : int32 { kState_Flying = 0, kState_Removal = 1 };

    SunfelRuzezeDirtProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity);

    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;

protected:
    int32 RemovalState() const override { return kState_Removal; }
    void OnStruck(const AttackData& attack) override;
};
