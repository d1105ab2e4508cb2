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
    /// A rat's bomb going off: where, which way, whose, and the masks of the bomb's combat core
    /// that a versus battle's explosion adds to its own.
    struct BlastDef {
        tbVector3 at;
        f32 direction = 1.0f;
        int32 playerIndex = -1;
        bool battle = false;
        uint32 attackMask = 0;
        uint32 defenseMask = 0;
        bool unscaledTime = false;
    };
    /// The bomb's sound on `sound`, then in a versus battle one explosion with the blast's
    /// masks, elsewhere a camera shake and a row of explosions along its direction.
    static void Explode(tbEnv* env, tbSoundComponent* sound, const BlastDef& blast);
    /// The blast of a bomb carried by `core`.
    static BlastDef MakeBlast(const tbVector3& at, f32 direction, int32 playerIndex, bool battle,
                              const CombatCore& core);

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
