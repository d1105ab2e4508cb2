#pragma once

#include "combat/AttackData.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EightWayDrift.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A floating enemy without a body that drifts after the nearest player in the eight compass
/// directions and lunges when one comes close. The dark kind cannot be hurt: a blow starts a
/// charge after which it dies, credited to the striker, in a ring of explosions. With
/// "HORNJUMP" it waits hidden until the player has come in from the view's left edge.
class Encroacher final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 119;
    static constexpr const char* kBundle = "enemies/encroacher.anb";
    static constexpr const char* kDarkBundle = "enemies/encroacherZova.anb";
    static constexpr int32 kDarkPalette = 625;  // "palettes/fairyDark.png"
    enum : int32 {
        kEncroacherState_Drift = EnemyEntity::kState_FirstOwn,
        kEncroacherState_Lunge,
        kEncroacherState_Hidden,
        kEncroacherState_Appear,
        kEncroacherState_Charge,
        kEncroacherState_Burst,
    };
    enum Sound : int32 {
        kSound_Appear = 171,      // "EFFECT_EEL_APPEAR"
        kSound_LungeJapan = 197,  // "EFFECT_ENEMY_BLOB_THROW"
        kSound_Burst = 200,       // "EFFECT_EXPLODE_MEDIUM"
        kSound_Lunge = 240,       // "EFFECT_IRONRUZEZE_THRUST"
        kSound_Screech = 277,     // "EFFECT_MOLER_MOLER_SCREECH"
        kSound_Charge = 449,      // "EFFECT_WIZARD_CHARGE"
    };
    static constexpr f32 kDriftSpeed = 3.0f, kChargeDriftSpeed = 1.5f, kLungeFactor = 3.5f;
    static constexpr f32 kLungeRange = 4.2f;
    static constexpr f32 kChargeTime = 1.8f;
    static constexpr uint32 kAnswer_Dark = 66;
    static const EightWayDrift::Rules kDriftRules;

    Encroacher(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~Encroacher() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsDark() const { return m_dark; }
    bool IsEntranceArmed() const { return m_entranceArmed; }
    const tbVector3& GetDriftDirection() const { return m_drift.GetDirection(); }
    const AttackData& GetFatalAttack() const { return m_fatalAttack; }

private:
    void UpdateDrift(bool charging);
    tbVector3 DirectionToTarget();

    tbVector3 m_lungeDirection;
    EightWayDrift m_drift;
    f32 m_blinkTimer = 0.0f;
    LightningFlashComponent m_lightningFlash;
    bool m_entranceArmed = false;
    bool m_dark = false;
    AttackData m_fatalAttack;
};
