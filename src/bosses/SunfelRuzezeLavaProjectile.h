#pragma once

#include "bosses/SunfelRuzezeShot.h"

/// A flaming rock that the sunfel boss spits in its lava attack: it falls under gravity, its art
/// turned by the quadrant of its flight. A player can strike it back; a reflectable rock (drawn
/// in another palette) then hurts the boss, even while it guards in its lava state.
class SunfelRuzezeLavaProjectile final : public SunfelRuzezeShot {
public:
    static constexpr const char* kBundle = "objects/flamingRock.anb";
    static constexpr int32 kTypeKey = 180;
    static constexpr uint16 kReflectPalette = 9;
    static constexpr f32 kGravity = -64.0f;
    enum State : int32 { kState_Flying = 0, kState_StruckBack = 1, kState_Removal = 2 };

    SunfelRuzezeLavaProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, bool reflectable);

    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsReflectable() const { return m_reflectable; }
    /// The art's rotation for a flight velocity.
    static f32 ArtAngle(const tbVector3& velocity);

protected:
    int32 RemovalState() const override { return kState_Removal; }
    void OnStruck(const AttackData& attack) override;

private:
    bool m_reflectable = false;
};
