#pragma once

#include "fighters/btPlayer.h"

/// The fighter of a character without a class of its own: the whole fighter base and one plain
/// attack in its first own state, started with the attack button on the ground and over once
/// its animation has played. The battle AI gets one row for it.
class btDefaultFighter final : public btPlayer {
public:
    static constexpr int32 kState_Attack = kStateFirstOwn;
    /// The permission word of the attack.
    static constexpr uint32 kAttackPermissions = 0x3C00088;
    static constexpr int32 kAttackRowCount = 1;
    /// How long the attack lasts in a bundle without an "attack" sequence.
    static constexpr f32 kAttackTimeWithoutAnim = 0.3f;
    /// The plain attack's row: a tap of attack that strikes the box in front of the body.
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btDefaultFighter(tbEnv* env, const FighterDef& def);

    /// The attack button starts the plain attack on the ground; every other kind is the base's.
    bool RequestAction(int32 kind) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;
    /// The base's recoil, softened to kSoftRecoil while the flags word has kSoftRecoilFlag.
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    static constexpr uint32 kSoftRecoilFlag = 0x4000;
    static constexpr f32 kSoftRecoil = 0.6f;
};
