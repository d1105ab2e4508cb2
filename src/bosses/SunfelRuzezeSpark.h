#pragma once

#include "bosses/SunfelRuzezeShot.h"

/// A spark that the sliding sunfel boss kicks up behind it: it arcs down under its own gravity.
/// Struck back it flies back along its path and hurts enemies until it lands a hit or leaves
/// the view.
class SunfelRuzezeSpark final : public SunfelRuzezeShot {
public:
    static constexpr const char* kBundle = "enemies/sunfelRuzezeSlideSpark.anb";
    static constexpr f32 kGravity = 40.0f;
    enum State : int32 { kState_Flying = 0, kState_StruckBack = 1, kState_Removal = 2 };

    SunfelRuzezeSpark(tbEnv* env, const tbVector3& position, const tbVector3& velocity);

    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;

protected:
    int32 RemovalState() const override { return kState_Removal; }
    void OnStruck(const AttackData& attack) override;
};
