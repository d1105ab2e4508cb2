#pragma once

#include "fighters/btPlayer.h"

/// The fighter of a character without a class of its own: the whole fighter base and one plain
/// attack in its first own state. It gives the battle AI no attack table.
class btDefaultFighter final : public btPlayer {
public:
    static constexpr int32 kState_Attack = kStateFirstOwn;
    /// The permission word of the attack.
    static constexpr uint32 kAttackPermissions = 0x3C00088;

    btDefaultFighter(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing,
                     const char* animResource, int32 palette, int32 basePalette, const FighterAttributes& attributes,
                     int32 playerIndex);

    /// The plain attack is not started from the attack button; every other kind is the base's.
    bool RequestAction(int32 kind) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;
    /// The base's recoil, softened to kSoftRecoil while the flags word has kSoftRecoilFlag.
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    static constexpr uint32 kSoftRecoilFlag = 0x4000;
    static constexpr f32 kSoftRecoil = 0.6f;
};
