#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// The pole the mole minion boss rams into the ground. It stands (a ledge players can use),
/// wobbles when struck from the side, and sinks away when hit from above, by a ground pound or
/// a heavy blow, or once it has stood 30 s. It takes no damage.
class MoleMinionBlade final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 392;
    static constexpr const char* kBundle = "enemies/moleMinionEX.anb";
    static constexpr f32 kLifetime = 30.0f;
    enum State : int32 { kState_Standing = 0, kState_Wobble = 1, kState_Sinking = 2 };

    /// A struck pole starts wobbling.
    MoleMinionBlade(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool struck);
    ~MoleMinionBlade() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData&) override { return 65; }
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    tbStateComponent m_state;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    f32 m_life = 0.0f;
    tbVector3 m_restOffset;
};
