#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// The armoured mole soldier: it stands its ground, alternating six-shot bursts with a pole
/// thrust, and turns aside blows on its back and braced front. The fire variant ("FIRE") only
/// shoots until struck, then answers with a thrust held in its wind-up until a player comes
/// near. Entity type 75.
class MoleMinion final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 75;
    static constexpr const char* kBundle = "enemies/moleMinion.anb";
    static constexpr int32 kPalette = 41, kFirePalette = 747;
    static constexpr int32 kShotsPerBurst = 6;
    static constexpr f32 kShotInterval = 0.05f;
    enum MoleMinionState : int32 {
        kMoleState_Idle = 15,
        kMoleState_Shoot,
        kMoleState_Thrust,
        kMoleState_ReadyThrust,
    };
    /// The glance answer for a blow from behind or braced against.
    static constexpr uint32 kGlance = 70;
    static const AttackDef kPoleAttack;
    /// The ball kind of shot `index` of a burst: even shots rise, odd ones fall.
    static int32 ShotKind(int32 index) { return index % 2 == 0 ? 3 : 2; }

    MoleMinion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~MoleMinion() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsFire() const { return m_fire != 0; }
    int32 GetAttackCount() const { return m_attackCount; }
    int32 GetShots() const { return m_shots; }
    bool IsWaitingForTarget() const { return m_waitForTarget; }
    bool IsStruck() const { return m_struck; }

private:
    void Shoot();
    void UpdateThrust(int32 idleLoops);

    int32 m_fire = 0;
    uint8 m_attackCount = 0;
    uint8 m_shots = 0;
    f32 m_shotTimer = 0.0f;
    bool m_waitForTarget = false;
    bool m_struck = false;
};
