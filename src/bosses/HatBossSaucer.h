#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// The hat boss's crockery: a saucer flung level while he rises or a tea cup lobbed under
/// gravity while he floats down. Either breaks with a poof on the arena's floor line or side
/// margins, when it strikes, or when it is hit.
class HatBossSaucer final : public tbActor, public CombatListener, public tbStateListener {
public:
    enum State : int32 { kState_Flying = 0, kState_Broken = 1 };
    static constexpr const char* kBundle = "enemies/hatRuzezeTeaCup.anb";
    static constexpr f32 kCupGravity = -64.0f;
    /// It breaks this far above the arena's floor line and this far inside its sides.
    static constexpr f32 kFloorMargin = 2.4f, kSideMargin = 1.6f;
    static const AttackDef kSaucerAttack;

    HatBossSaucer(tbEnv* env, const tbVector3& position, const tbVector3& velocity, bool saucer);
    ~HatBossSaucer() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override {}

    bool IsSaucer() const { return m_isSaucer; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbShape& GetArena() const { return m_arena; }

private:
    tbStateComponent m_state;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    bool m_isSaucer;
    tbShape m_arena;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
};
