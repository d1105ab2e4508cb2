#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class gkEnvPlayer;
class tbEnv;
class tbSpawnPoint;

/// A stack of flying rats moving as one: its health is the number of rats, each point of
/// damage knocks one off, and the fewer are left the farther and faster it dives. With one
/// left it looks and dives like a plain flying rat. No body: it moves itself.
class FlyingRatZova final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 322;
    enum : int32 {
        kRatZovaState_Hover = EnemyEntity::kState_FirstOwn,
        kRatZovaState_Dive,
        kRatZovaState_Knocked,
    };
    static constexpr uint16 kPalette = 543, kDevovePalette = 544;
    /// A stack holds one to five rats: the idles and formulas go no further.
    static constexpr f32 kMinRats = 1.0f, kMaxRats = 5.0f;
    static constexpr f32 kKnockDecel = 38.0f, kFallAcceleration = -64.0f, kBodyTime = 3.0f;

    FlyingRatZova(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~FlyingRatZova() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void PlayIdle();
    void ClampSpeed();
    void ApplyDrag(f32 dragX, f32 dragY);

    // The stack's numbers for h rats.
    static f32 SpeedCap(int32 h) { return (f32(5 - h) / 5.0f) * 3.0f + 5.0f; }
    static f32 HoverTime(int32 h) { return 1.1333333f - 0.1f * f32(h); }
    static f32 BobPeriod(int32 h) { return 1.1333333f - 0.075f * f32(h); }
    static f32 DiveTime(int32 h) { return 0.5333f - 0.1f * f32(h); }
    static f32 DiveSpread(int32 h) { return 45.0f + 3.0f * f32(h - 1); }
    static f32 DiveAcceleration(int32 h) { return 5.0f * f32(h) + 10.0f; }

    /// The rats in the stack (the health as a whole number).
    int32 Rats() const;
    bool IsDevove() const { return m_devove; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    f32 GetKnockDirection() const { return m_knockDirection; }
    /// How many rats the stack threw (dead pieces, or devove rats).
    static int32 GetThrownRats() { return s_thrownRats; }

private:
    void ThrowRat(f32 speed, f32 spreadX, f32 spreadY, f32 speedFactor);
    /// A devove stack's rats are live: each is thrown as a devove rat.
    void ThrowDevoveRat(const tbVector3& at, const tbVector3& velocity);

    static int32 s_thrownRats;

    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    int32 m_ratsToDrop = 0;
    LightningFlashComponent m_lightningFlash;
    f32 m_knockDirection = 1.0f;
    tbVector3 m_diveDirection;
    f32 m_bobOffset = 0.0f;
    int32 m_lastAttackType = 0;
    bool m_devove = false;
    int32 m_lastBasher = -1;
};
