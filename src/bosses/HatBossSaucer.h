#pragma once

#include "bosses/HatBossThrown.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// The hat boss's crockery: a saucer flung level while he rises or a tea cup lobbed under
/// gravity while he floats down. Either breaks with a poof on the arena's floor line or side
/// margins, when it strikes, or when it is hit.
class HatBossSaucer final : public HatBossThrown {
public:
    enum State : int32 { kState_Flying = 0, kState_Broken = 1 };
    static constexpr const char* kBundle = "enemies/hatRuzezeTeaCup.anb";
    static constexpr f32 kCupGravity = -64.0f;
    /// It breaks this far above the arena's floor line and this far inside its sides.
    static constexpr f32 kFloorMargin = 2.4f, kSideMargin = 1.6f;
    static const AttackDef kSaucerAttack;

    HatBossSaucer(tbEnv* env, const tbVector3& position, const tbVector3& velocity, bool saucer);

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override {}

    bool IsSaucer() const { return m_isSaucer; }

private:
    bool m_isSaucer;
};
