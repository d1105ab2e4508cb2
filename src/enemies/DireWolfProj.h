#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "player/WindReceiver.h"
#include "scene/tbActorRef.h"

class tbPhysicsCharacterBox2D;

/// The fire wolf's fireball: it arcs under gravity, bounces off the floor twice and off walls,
/// and bursts on its third landing, when it strikes a hero, or when something destroys it. It
/// cannot be hit.
class DireWolfProj final : public EnemyShot, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 372;
    static constexpr const char* kBundle = "objects/fireballWolf.anb";
    static constexpr int32 kBouncesBeforeBurst = 3;
    static constexpr f32 kMaxBounceSpeed = 18.5f;
    /// The bodies its touch kills outright.
    static constexpr uint32 kKilledCategory = kPhysCategory_Block;
    static const AttackDef kWolfFireballAttack;

    DireWolfProj(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                 const tbVector3& velocity);
    ~DireWolfProj() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    void Burst();
    bool IsBursting() const { return m_bursting; }
    int32 GetBounces() const { return m_bounces; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    const WindReceiver& GetWind() const { return m_wind; }

private:
    WindReceiver m_wind;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    bool m_bursting = false;
    int32 m_bounces = 0;
    /// The last actor its touch killed, so that a contact lasting several steps kills it once.
    tbActorRef m_lastKilled;
};
