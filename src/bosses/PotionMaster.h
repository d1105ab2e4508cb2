#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// The potion master mini-boss (entity type 121), fought in a room closed by the screen walls.
/// He rummages in his chest for five seconds throwing bottles over his shoulder in sweeping
/// arcs, some of them lit; then he turns into a yeti that charges from wall to wall, faster
/// with every hit, until he has bumped into walls five times; exhausted, he turns back and
/// starts again. In the reaper's and the king's campaigns the lit bottle comes at a fixed throw
/// and speed, and beaten he vanishes before the room's break blocks shatter and the right wall
/// opens.
class PotionMaster final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 121;
    static constexpr const char* kBundle = "enemies/potionsMaster.anb";
    static constexpr uint16 kPalette = 55;
    static constexpr f32 kHealth = 23.0f;
    static constexpr f32 kRummageTime = 5.0f;
    static constexpr int32 kBumpsToExhaust = 5;
    static constexpr uint8 kMaxChargeHits = 6;
    static constexpr int32 kBreakBlockTypeKey = 165;
    static const AttackDef kYetiAttack;

    enum State : int32 {
        kState_Idle = 1,
        kState_Start = 15,
        kState_Rummage = 16,
        kState_Transform = 17,
        kState_TransformHold = 18,
        kState_YetiIdle = 19,
        kState_YetiCharge = 20,
        kState_Exhausted = 22,
        kState_Gone = 23,
    };

    /// The throw speed of a rummage's bottle: `t` runs from 0 to 1 over the rummage.
    static f32 ThrowSpeed(int32 pattern, bool side, f32 t, bool lit, bool altCampaign);
    /// Whether a throw on a side is lit, lowering that side's countdown either way.
    static bool TakeLitThrow(int32* countdown);
    /// The charge speed after `hits` hits in the charge.
    static f32 ChargeSpeed(int32 hits);
    /// The sequence he dies in and the pieces he bursts into, by the state he died from: the
    /// yeti from the transformation hold on, the man before it.
    static const char* DeathForm(int32 previousState, int32* pieces);

    PotionMaster(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~PotionMaster() override;

    void OnDestroy() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// In the reaper's and the king's campaigns: shatters the room's break blocks, with a shake
    /// and a crash unless `quiet`.
    void ShatterExitBlocks(bool quiet);

    int32 GetThrowPattern() const { return m_throwPattern; }
    int32 GetWallBumps() const { return m_wallBumps; }
    int32 GetChargeHits() const { return m_chargeHits; }
    int32 GetThrows() const { return m_throws; }
    int32 GetLitCountdown(bool side) const { return side ? m_litCountdownB : m_litCountdownA; }
    bool IsFlickering() const { return m_flickering; }
    int32 GetWallsHeld() const { return m_walls; }

private:
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool Playing(const char* name) const;
    tbVector3 BottleSpawnPoint() const;
    void UpdateRummage();
    void ThrowPotion();
    void ThrowTransformBottles();
    void UpdateCharge();
    void Flicker(bool exhausted);
    void StopSounds();
    void RemoveWalls(int32 sides);
    void EnterDeath();

    tbTween m_skidTween;
    uint32 m_potionFrameTag = 0;
    uint8 m_wallBumps = 0;
    uint8 m_chargeHits = 0;
    bool m_throwSide = false;
    int32 m_throwPattern = 2;
    int32 m_litCountdownB = 0;
    int32 m_litCountdownA = 0;
    f32 m_flickerTimer = 0.0f;
    int32 m_throws = 0;
    int32 m_walls = 0;
    bool m_flickering = false;
};
