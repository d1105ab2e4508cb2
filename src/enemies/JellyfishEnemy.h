#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class EntitySplineComponent;

/// A floating jellyfish with no body of its own: it hangs where it is placed (or follows a
/// path), bobbing, and hurts on touch. An electric one switches its charge on a cycle that
/// every jellyfish takes from the screen clock, and while charged shocks a hero who strikes
/// it instead of taking the blow. Asked to chase, it drifts after its target, speeding up.
class JellyfishEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 39;
    static constexpr const char* kBundle = "enemies/jellyfish.anb";
    static constexpr const char* kSmallBundle = "enemies/jellyfishSmall.anb";
    enum : int32 { kJellyState_Float = 1, kJellyState_WindUp = EnemyEntity::kState_FirstOwn, kJellyState_Chase };
    enum PaletteIndex : uint16 {
        kPalette_Infinite = 17,
        kPalette_Electric = 102,
        kPalette_ElectricWeak = 122,
        kPalette_Plain = 156,
        kPalette_PlainWeak = 121,
    };
    static constexpr f32 kDefaultTime = 2.0f;
    static constexpr f32 kShockCooldown = 0.2f;
    static constexpr f32 kFlickerTime = 0.05f;
    static constexpr f32 kChaseSpeed = 9.75f, kChaseRampTime = 1.4f;

    JellyfishEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~JellyfishEnemy() override;

    void OffsetStoredPositions(const tbVector3& offset) override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override { EnemyEntity::PrepareHit(attack); }
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The palette of its kind and health, shown unless a hurt flash runs.
    void UpdatePalette();
    /// The palette index for the kind and a health (the table of kinds).
    uint16 PaletteFor(f32 health) const;

    bool IsZapOn() const { return m_zapOn; }
    bool IsElectric() const { return m_electric; }
    f32 GetZapTimer() const { return m_zapTimer; }
    f32 GetTimeOffset() const { return m_timeOffset; }
    int32 GetPendingShockPlayer() const { return m_pendingShockPlayer; }
    f32 GetShockCooldown() const { return m_shockCooldown; }
    f32 GetBaseY() const { return m_baseY; }
    EntitySplineComponent* GetSpline() const { return m_spline; }

private:
    void UpdateChargeCycle(f32 dt);
    void UpdateShock();
    void UpdateChase(f32 dt);
    f32 Bob(f32 dt) const;
    void PlayShockSound();

    f32 m_baseY = 0.0f;
    tbVector3 m_chaseDir;
    tbTween m_chaseTween;
    f32 m_zapTimer = -1.0f;
    f32 m_flickerTimer = 0.0f;
    f32 m_timeOn = kDefaultTime;
    f32 m_timeOff = kDefaultTime;
    f32 m_timeOffset = kDefaultTime;
    bool m_zapOn = false;
    bool m_electric = false;
    bool m_infiniteHealth = false;
    int32 m_pendingShockPlayer = -1;
    f32 m_shockCooldown = 0.0f;
    EntitySplineComponent* m_spline = nullptr;
};
