#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The crow bomber's bottle, also placed by levels and thrown by endless spawners: it falls
/// once launched and bursts where it lands, explodes on a hero or a wall, flies up when batted,
/// and a water belt shatters it into cascades. It is gone 5 s after its last launch or bat.
class CrowBomberPotion final : public EnemyShot {
public:
    static constexpr int32 kTypeKey = 288;
    static constexpr const char* kBundle = "enemies/crowBomber.anb";
    /// The level where bottles are juggled.
    static constexpr int32 kJuggleState = 352;
    static constexpr f32 kLifetime = 5.0f;
    static constexpr f32 kJuggleArmAge = 0.15f;
    static constexpr f32 kGravity = -70.4f;
    static constexpr int32 kExplosionType = 3, kJuggleExplosionType = 29;
    static constexpr f32 kBatSpeed = 34.0f, kFuseBatSpeed = 38.0f, kFuseBatTime = 0.2f;
    static constexpr uint32 kBattedFlag = 0x80000;
    static constexpr int32 kConveyorTypeKey = 113;
    static const AttackDef kPotionAttack;

    /// How a shattering bottle reads the belt under it; the level objects install it, as the
    /// belts are theirs. Without it a belt counts as running right.
    using BeltSpeedFn = f32 (*)(tbActor* belt);
    static void SetBeltSpeedHook(BeltSpeedFn fn) { s_beltSpeed = fn; }

    CrowBomberPotion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~CrowBomberPotion() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    /// Sets it falling: its velocity, gravity and wind.
    void Launch(f32 vx, f32 vy, f32 vz);
    /// Bursts into an explosion; a harmless one cannot hurt heroes.
    void Burst(bool harmful);
    /// The explosion of a touch: a hero, a wall or the ceiling.
    void Explode();
    /// A water belt breaks it: an explosion and a cascade each way the level lets water run,
    /// `stopSide` (+1 or -1) being the side where the water needs ground to run on.
    void Shatter(int32 stopSide);

    f32 GetAge() const { return m_age; }
    f32 GetFuse() const { return m_fuse; }
    bool IsJuggleMode() const { return m_juggleMode; }
    bool IsLaunched() const { return m_launched; }
    tbVector3 GetVelocity() const;
    void SetVelocity(const tbVector3& velocity);
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    const WindReceiver& GetWind() const { return m_wind; }

private:
    void AddExplosion(int32 type, bool harmful);
    /// The sign of the surface speed of the first belt under the bottle; 0 without one.
    int32 BeltDirectionBelow() const;
    bool IsGroundAt(const tbVector3& centre) const;
    void AddCascade(f32 direction);

    WindReceiver m_wind;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    f32 m_fuse = 0.0f;
    f32 m_age = 0.0f;
    bool m_juggleMode = false;
    bool m_launched = false;

    static inline BeltSpeedFn s_beltSpeed = nullptr;
};
