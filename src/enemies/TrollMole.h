#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// The small mole thrown out of a dig pile: it flies out backwards, unhittable until it lands,
/// screeches and runs along the ground, turning at walls, until it is struck.
class TrollMole final : public EnemyEntity {
public:
    static constexpr const char* kBundle = "enemies/trollMole.anb";
    enum TrollMoleState : int32 { kTrollState_Thrown = 15, kTrollState_Run };
    static constexpr f32 kRunSpeed = 16.0f, kThrowUp = 18.0f, kThrowBack = 10.0f, kThrowBackStrong = 12.0f;

    /// Faces left when `launch` points right: it leaves the pile backwards.
    TrollMole(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& launch, bool strong);
    ~TrollMole() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsStrong() const { return m_strong; }

private:
    LightningFlashComponent m_lightningFlash;
    bool m_strong = false;
};
