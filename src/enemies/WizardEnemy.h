#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class MagicProjectile;

/// A stationary caster repeating idle, charge and cast: while it charges, a ball of its spell
/// grows at its hand, and the cast lets the ball fly. Eight spells share the class, each a row
/// of `kWizardTypes`. The rappel level makes floating wizards without a spawn point, which wait
/// for the camera to bring them into a band below the view's top.
class WizardEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 17;
    static constexpr const char* kBundle = "enemies/wizardVask.anb";
    enum : int32 {
        kWizardState_Idle = 1,
        kWizardState_Charge = EnemyEntity::kState_FirstOwn,
        kWizardState_Cast,
        kWizardState_Wait,
    };
    enum Type : uint8 {
        kType_Fire,
        kType_Lightning,
        kType_Dirt,
        kType_Gear,
        kType_Snow,
        kType_Dark,
        kType_DarkLantern,
        kType_Gold,
        kTypeCount
    };
    struct TypeRow {
        const char* name;
        uint16 palette, paletteJapanese;
        int32 idleReps;
        f32 chargeTime, castingTime, ballSpeed;
    };
    static const TypeRow kWizardTypes[kTypeCount];

    /// One idle loop of the sprite; the idle time is reps loops, a frame short.
    static constexpr f32 kIdleLoop = 0.6666667f, kIdleShort = 0.016666668f;
    static constexpr f32 kSnowDropDelay = 0.4f;
    static constexpr f32 kAimReach = 4.16f, kAimDrop = 1.6f, kAimArc = 1.6f;
    /// The aimed charge eases toward the aim point after this, over the charge time less 0.3 s.
    static constexpr f32 kAimDelay = 0.31666666f, kAimShorten = 0.3f;
    /// The gold wizard casts once, then idles for good.
    static constexpr int32 kGoldIdleReps = 1000;
    static constexpr f32 kGoldIdleTime = 100.0f;
    static constexpr f32 kMarkerIdleTime = 2.5f;
    static constexpr int32 kMarkerIdleReps = 8;
    /// A floating wizard starts once it is this far below the view's top.
    static constexpr f32 kFloatBandNear = 3.2f, kFloatBandFar = 9.6f;
    static constexpr f32 kFloatRappelDamage = 3.0f;
    static constexpr int32 kRappelSubKind = 5;

    /// `floating` for the rappel level's wizards, which come without a spawn point.
    WizardEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 floating);
    ~WizardEnemy() override;

    void PrepareHit(AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    tbVector3 GetCastPoint() const;
    /// Where an aimed charge carries the ball: ahead along the facing for a slanted or level cast
    /// direction, else just below (or above) the wizard.
    tbVector3 GetAimPoint() const;

    /// The row named `name`, or -1.
    static int32 FindType(const char* name);
    /// `offset` wrapped into one cycle of `period`; a period of 0 or less is no cycle.
    static f32 WrapOffset(f32 offset, f32 period);

    int32 GetType() const { return m_type; }
    int32 GetIdleReps() const { return m_idleReps; }
    f32 GetIdleTime() const { return m_idleTime; }
    f32 GetChargeTime() const { return m_chargeTime; }
    f32 GetCastingTime() const { return m_castingTime; }
    f32 GetTimeOffset() const { return m_timeOffset; }
    f32 GetCastDirX() const { return m_castDirX; }
    f32 GetCastDirY() const { return m_castDirY; }
    int32 GetCastCount() const { return m_castCount; }
    bool IsQuickCast() const { return m_quickCast; }
    bool IsFacingFixed() const { return m_facingFixed; }
    uint16 GetPaletteIndex() const { return m_paletteIndex; }
    MagicProjectile* GetHeldBall() const;

private:
    void ReadKeys(const tbSpawnPoint& point);
    void ApplyTimeOffset();
    void EnterCharge();
    void UpdateCharge();
    void EnterCast();
    void UpdateFloatingIdle();
    MagicProjectile* MakeBall(const tbVector3& at, const tbVector3& velocity);
    tbVector3 GoldVelocity(f32 speed) const;
    bool HasCastDir() const { return m_castDirX != 0.0f || m_castDirY != 0.0f; }

    tbActorRef m_ball;
    tbVector3 m_ballOffset;
    f32 m_castDirX = 0.0f, m_castDirY = 0.0f;
    int32 m_floating;
    uint8 m_type = kType_Fire;
    bool m_facingFixed = false;
    bool m_quickCast = false;
    bool m_room = false;
    bool m_started = false;
    int32 m_idleReps = 3;
    f32 m_idleTime = 0.0f, m_chargeTime = 0.0f, m_castingTime = 0.0f, m_timeOffset = 0.0f;
    int32 m_castCount = 0;
    uint16 m_paletteIndex = 0;
    LightningFlashComponent m_lightningFlash;
    tbTween m_aim;
};
