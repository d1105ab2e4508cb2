#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "player/WindReceiver.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The bomb the attack courtier throws: it bounces along (28, 22, then 19 high), lights its
/// fuse on its third landing or when it strikes something, and 0.8666667 s later bursts into
/// five explosions for its thrower. Entity type 338.
class DoroDoduzuFollowerBomb : public tbActor,
                               public CombatListener,
                               public tbStateListener,
                               public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 338;
    static constexpr const char* kBundle = "playerZova/decreeAttack.anb";
    enum State : int32 { kState_Bounce = 0, kState_Burst = 1 };
    static constexpr f32 kFuse = 0.8666667f;
    static constexpr f32 kGravity = -64.0f;
    static constexpr int32 kBouncesToLight = 3;
    static const AttackDef kAttack;

    DoroDoduzuFollowerBomb(tbEnv* env, const tbVector3& position, int32 playerIndex);
    ~DoroDoduzuFollowerBomb() override;

    void Launch(const tbVector3& velocity);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    /// The answer to a hit of that attack type and flags, `age` seconds into its life, and
    /// whether it is bursting.
    static uint32 HitFlagsFor(int32 type, uint64 flags, f32 age, bool bursting);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetBounceCount() const { return m_bounces; }
    f32 GetFuse() const { return m_fuse; }
    bool IsLit() const { return m_fuse > 0.0f; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() { return m_combat; }
    WindReceiver& GetWind() { return m_wind; }

private:
    void LightFuse();

    tbStateComponent m_state;
    CombatCore m_combat;
    WindReceiver m_wind;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    int32 m_bounces = 0;
    f32 m_fuse = 0.0f;
    f32 m_age = 0.0f;
    bool m_wasGrounded = false;
};
