#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// The make every enemy's shot shares when it flies by rules of its own rather than by
/// `Projectile`'s lifetime and outro: an actor that listens to its own combat core, with one
/// sprite and a sound component. The leaf adds them in the order its components must update in,
/// through the helpers below; the combat core leaves the actor with this base.
class EnemyShot : public tbActor, public CombatListener {
public:
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }

protected:
    EnemyShot(tbEnv* env, tbSpawnPoint* spawnPoint);
    ~EnemyShot() override;

    /// Makes the sound component and adds it, owned.
    void AddSound();
    /// Sets `attack` on the combat core with this shot as the attacker.
    void ArmAttack(const AttackDef& attack);
    /// Inits the combat core over the sprite at full health, makes this shot its owner, arms
    /// `attack` when there is one and adds the core to the components.
    void SetUpCombat(tbEnv* env, uint32 defenseMask, uint32 attackMask, const AttackDef* attack);
    /// A weightless character box of `half` standing on `bottom`, in no category and colliding
    /// with `mask`, attached as the shot's body; null (logged) without a physics world.
    tbPhysicsCharacterBox2D* AddFlyingBody(tbEnv* env, const tbVector3& bottom, const tbVector3& half, uint32 mask,
                                           uint32 priority);

    CombatCore m_combat;
    tbAnimComponent* m_pAnim = nullptr;
    tbSoundComponent* m_sound = nullptr;
};
