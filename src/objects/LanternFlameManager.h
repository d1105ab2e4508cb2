#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class AttackData;
class LanternFlame;
class tbActor;
class tbEnv;
class tbSoundComponent;

/// The lantern flames a hero gathers around himself: the reaper (kind 0) conjures a ring of up
/// to five (ten under modifier flag 175) one after another and fires them as a volley; the king
/// (kind 1) catches three that circle him, lights them one by one and casts them to set points.
/// The hero's controller owns it and drives it from its states; every flame of one volley
/// strikes with one attack id.
class LanternFlameManager : public tbComponent {
    TB_COMPONENT_TYPE(LanternFlameManager)

public:
    static constexpr int32 kSlotCount = 15;
    static constexpr int32 kKingFlames = 3;
    static constexpr int32 kReaperFlames = 5;
    static constexpr int32 kReaperFlamesDoubled = 10;
    static constexpr int32 kSessionFlag_DoubleRing = 175;
    static constexpr f32 kSpawnInterval = 1.0f / 6.0f;
    static constexpr f32 kChargeCooldown = 0.36666667f;
    static constexpr f32 kReaperStartAngle = 1.7453293f;
    static constexpr f32 kOrbitSpeed = 7.0f;
    static constexpr f32 kKingRadius = 1.1f;
    /// Reaper flames past this slot ride the outer ring, twice as wide.
    static constexpr int32 kInnerRingLast = 4;
    static constexpr uint32 kKingMaxCharge = 3;
    static constexpr uint32 kReaperMaxCharge = 2;

    enum Phase : int32 { kPhase_Idle = 0, kPhase_Spawning = 1, kPhase_Holding = 2, kPhase_Fired = 3 };
    enum Sound : int32 {
        kSound_Spawn = 775,
        kSound_Charge = 777,
        kSound_FireSmall = 776,
        kSound_FireLarge = 271,
        kSound_FireBats = 176,
    };

    LanternFlameManager(tbEnv* env, tbActor* hero, int32 kind);
    ~LanternFlameManager() override;

    bool IsActive() const { return m_phase != kPhase_Idle; }
    /// Flames are gathered and not yet fired, cast or released.
    bool IsHolding() const { return m_phase == kPhase_Spawning || m_phase == kPhase_Holding; }
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    /// Ignored unless idle.
    void Start(f32 facing, int32 variant, int32 palette);
    void Update(float dt) override;
    void AddCharge();
    /// Every fired flame of that volley goes to its outro.
    void EndVolley(int32 attackId);
    void Fire(f32 direction, f32 speed);
    /// The king's placement of his lit flames; with none lit it releases the formation.
    void Cast();
    void Release(bool keepLit);
    /// A flame absorbed a projectile: the hero is not struck by the same attack.
    void OnFlameAbsorbedHit(const AttackData& attack);
    /// A flame is being deleted.
    void OnFlameGone(LanternFlame* flame);

    /// The anchor the flames circle: the hero's position plus the offset.
    tbVector3 GetAnchor() const;
    int32 GetPhase() const { return m_phase; }
    uint32 GetCharge() const { return m_charge; }
    int32 GetMaxFlames() const { return m_maxFlames; }
    int32 GetSpawned() const { return m_spawned; }
    int32 GetKind() const { return m_kind; }
    int32 GetAttackId() const { return m_attackId; }
    f32 GetFacing() const { return m_facing; }
    LanternFlame* GetFlame(int32 slot) const { return slot >= 0 && slot < kSlotCount ? m_slots[slot] : nullptr; }
    tbActor* GetHero() const { return m_pOwner; }

private:
    LanternFlame* SpawnFlame(int32 slot);
    void PlayHeroSound(int32 event, bool restart);
    int32 HeroPlayerIndex() const;

    tbEnv* m_pEnv;
    tbActor* m_pOwner;
    tbVector3 m_offset;
    f32 m_facing = 1.0f;
    f32 m_time = 0.0f;
    f32 m_spawnTimer = 0.0f;
    f32 m_cooldown = 0.0f;
    int32 m_spawned = 0;
    int32 m_maxFlames;
    int32 m_phase = kPhase_Idle;
    int32 m_attackId = 0;
    uint32 m_charge = 0;
    int32 m_variant = 0;
    int32 m_palette = 0;
    int32 m_kind;
    LanternFlame* m_slots[kSlotCount] = {};
    tbSoundComponent* m_pSound = nullptr;
};
