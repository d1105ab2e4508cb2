#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "player/WindReceiver.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The lizard man's ball: it arcs and drifts with wind, passes out of the wall it was thrown
/// from, and bursts where it lands or strikes a wall, still hurting while it bursts. Nothing
/// hits it.
class LizardManProjectile final : public EnemyShot {
public:
    /// It shares the potion bottle's key.
    static constexpr int32 kTypeKey = 288;
    static constexpr const char* kBundle = "enemies/lizardManBall.anb";
    static constexpr f32 kGravity = -70.4f;
    static constexpr uint32 kSolidMask = kPhysMask_Solid;
    /// What the ball must be clear of before it turns solid.
    static constexpr uint32 kClearCategories = kPhysMask_Walls;
    static constexpr uint32 kBurstFlag = 0x80000;
    static const AttackDef kLizardBallAttack;

    LizardManProjectile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction,
                        int32 paletteIndex);
    ~LizardManProjectile() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    void Launch(f32 vx, f32 vy, f32 vz);
    /// Bursts facing the surface it met: (0, 1) the floor, (-1, 0) a wall on its right,
    /// (1, 0) one on its left.
    void Burst(const tbVector3& direction);

    bool IsBursting() const { return m_bursting; }
    tbVector3 GetVelocity() const;
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    const WindReceiver& GetWind() const { return m_wind; }

private:
    WindReceiver m_wind;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    bool m_bursting = false;
};
