#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "player/WindReceiver.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The bomb orb a struck bomb rat drops: it flies off, flashing, and bursts on whatever it
/// touches or whatever touches it. Entity type 447.
class DoroDoduzuBombRatOrb : public tbActor, public CombatListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 447;
    static constexpr f32 kGravity = -70.4f;

    DoroDoduzuBombRatOrb(tbEnv* env, const tbVector3& position, int32 playerIndex, bool battle);
    ~DoroDoduzuBombRatOrb() override;

    void Update(float dt) override;
    void Launch(const tbVector3& velocity);
    /// The body's velocity as it stood at the last update.
    const tbVector3& GetLastVelocity() const { return m_lastVelocity; }
    tbVector3 GetGravity() const;
    /// Goes off once, at its place.
    void Burst();
    /// The burst of a rat's bomb at `at`: in a versus battle one explosion with the masks of
    /// `core`, elsewhere a camera shake and a row of explosions along `direction`.
    static void Explode(tbEnv* env, tbSoundComponent* sound, const tbVector3& at, f32 direction, int32 playerIndex,
                        bool battle, const CombatCore& core, bool unscaledTime);

    /// The hit flags a hit of that attack type gets from `attackerIndex` (own player `ownIndex`).
    static uint32 HitFlagsFor(int32 type, int32 attackerIndex, int32 ownIndex, bool battle);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    WindReceiver m_wind;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbVector3 m_lastVelocity;
    bool m_battle = false;
};
