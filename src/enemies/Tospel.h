#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

class WaterListener;
class tbAnimComponent;
class tbTexture;
struct ProjectileParams;

/// The tospel: at rest a blob that creeps along floors, ceilings and walls; near a
/// player it rises into a bow, sword or claw form, fights for a few seconds and melts back.
/// Its spawn point fixes which forms it may take (bow, sword, claws, or a mixed samurai that
/// alternates bow and sword), and it can play short staged appearances or burst in through a
/// window. Entity type 156.
class Tospel final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 156;
    static constexpr const char* kBundle = "enemies/tospel.anb";
    static constexpr const char* kClawBundle = "enemies/tospelClaw.anb";

    enum Form : int32 { kForm_Blob = 0, kForm_Bow, kForm_Sword, kForm_Claw, kFormCount };
    enum Flag : uint32 {
        kFlag_Triggered = 0x01,
        kFlag_Bow = 0x02,
        kFlag_Sword = 0x04,
        kFlag_Claw = 0x08,
        kFlag_Patrol = 0x10,
        kFlag_CeilingClimb = 0x20,
        kFlag_Multi = 0x40,
    };
    /// The names of "TYPE" and "INIT_FORM".
    enum TypeName : int32 { kType_Bow = 0, kType_Sword, kType_Claw, kType_Multi, kTypeCount, kType_None = -1 };
    enum TospelState : int32 {
        kState_BlobIdle = 1,
        kState_BlobPatrol = 15,
        kState_BlobClimb,
        kState_CeilingIdle,
        kState_CeilingPatrol,
        kState_CeilingDrop,
        kState_WallIdle,
        kState_WallPatrol,
        kState_LongJump,
        kState_HighJump,
        kState_Fall,
        kState_FormChange,
        kState_BowIdle,
        kState_BowShoot,
        kState_BowJumpBack,
        kState_SwordIdle,
        kState_SwordDash,
        kState_SwordSlash,
        kState_SwordAdvance,
        kState_SwordRetreat,
        kState_ClawIdle,
        kState_ClawSwipe,
        kState_ClawSpin,
        kState_ClawSpinFall,
        kState_ClawSpinToCeiling,
        kState_ClawSpinToWall,
        kState_SceneRun,
        kState_SceneStand,
        kState_SceneLeap,
        kState_SceneHidden,
        kState_SceneBlobCreep,
        kState_SceneBlobStill,
        kState_SceneBowStill,
        kState_WindowWait,
        kState_WindowLeap,
    };
    /// One window of the window entrance: its extra wait, its leap and its pause after landing.
    struct WindowRow {
        f32 extraWait;
        f32 leapUp;
        f32 leapSide;
        f32 landPause;
    };
    static constexpr int32 kWindowCount = 7;
    static const WindowRow kWindows[kWindowCount];
    /// One "credits" number: its first state and palette (-1 keeps the type's).
    struct CreditsRow {
        int32 state;
        int32 palette;
    };
    static constexpr int32 kCreditsRows = 8;
    static const CreditsRow kCredits[kCreditsRows];
    /// The arrow: a plain projectile built from this record.
    static ProjectileParams ArrowParams(bool angled, bool campaign, const tbTexture* palette);

    Tospel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale, f32 rotation);
    ~Tospel() override;

    /// The index of the "TYPE" / "INIT_FORM" name that hashes like `text`; kType_None for none.
    static int32 FindTypeName(const char* text);

    /// A battle spawner adopted the samurai: it jumps in when the spawner's entry asks for it.
    void OnSpawnedBySpawner();
    void OnWaveStart() override { OnSpawnedBySpawner(); }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    bool PushesItselfWhenHit() const override { return true; }
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void ChangeForm(int32 form, bool animate);
    bool TryEngage(bool forced);
    bool TryFormSwap();
    void ResetFormTimer();
    void EnterFormIdle();
    bool CheckFalling();
    void HopToward(f32 direction);
    bool CanJumpBack();
    void FireArrow(bool angled);

    uint32 GetFlags() const { return m_flags; }
    void SetFlags(uint32 flags) { m_flags = flags; }
    int32 GetForm() const { return m_form; }
    int32 GetPrevForm() const { return m_prevForm; }
    f32 GetFormTime() const { return m_formTime; }
    void SetFormTime(f32 seconds) { m_formTime = seconds; }
    f32 GetFormTimer() const { return m_formTimer; }
    void SetFormTimer(f32 seconds) { m_formTimer = seconds; }
    f32 GetClawTimer() const { return m_clawTimer; }
    void SetClawTimer(f32 seconds) { m_clawTimer = seconds; }
    f32 GetJumpDir() const { return m_jumpDir; }
    f32 GetShotTime() const { return m_shotTime; }
    f32 GetDropRangeX() const { return m_dropRangeX; }
    uint8 GetShotsLeft() const { return m_shotsLeft; }
    int32 GetBouncesLeft() const { return m_bouncesLeft; }
    int32 GetSpinCount() const { return m_spinCount; }
    void SetSpinCount(int32 count) { m_spinCount = count; }
    bool IsHighLaunch() const { return m_highLaunch; }
    bool IsQuickShot() const { return m_quickShot; }
    bool IsClawEngaged() const { return m_clawEngaged; }
    bool IsLegacyPushable() const { return m_legacyPushable; }
    f32 GetWallDir() const { return m_wallDir.x; }
    int32 GetWindowBreakIndex() const { return m_windowBreakIndex; }
    int32 GetTypeIndex() const { return m_typeIndex; }
    int32 GetPaletteIndex() const { return m_paletteIndex; }
    bool IsAltCampaign() const { return m_altCampaign; }
    uint8 GetTurnCount() const { return m_turnCount; }
    /// How many times the window burst into glass.
    int32 GetShardBursts() const { return m_shardBursts; }
    f32 GetBowJumpCooldown() const { return m_bowJumpCooldown; }
    void SetBowJumpCooldown(f32 seconds) { m_bowJumpCooldown = seconds; }

private:
    // The constructor's steps, in the order it runs them.
    int32 ReadPlacement(const tbSpawnPoint& point);
    bool MountOnSurface(const tbVector3& scale, f32 rotation, tbVector3& at, f32& facing);
    void TakeFirstForm(int32 initForm);
    tbAnimComponent* SetupLooks();
    void SetupBody(const tbVector3& at, tbAnimComponent* anim);
    int32 FormIdleState(int32 form) const;
    int32 CreditsNumber() const;
    bool HasFlag(uint32 flag) const { return (m_flags & flag) != 0; }
    bool InWater() const;
    bool Ray(const tbVector3& offset, uint32 mask) const;
    /// The body's mask without the spike category: the wall and ceiling tests ignore spikes.
    uint32 OwnMaskWithoutSpikes() const;
    bool CeilingEnded() const;
    bool WallEnded() const;
    void Play(const char* name, int32 loops, bool restart = false, f32 speed = 1.0f);
    bool Finished() const;
    void Drive(f32 speed);
    f32 PushSign(const AttackData& attack) const;
    void HoldFallSpeed();
    void SetWallPose();
    void ResetPose();
    void SpinLanding();
    bool IsRemovedBelowView();
    void SpawnWindowShards();

    void UpdateBlobIdle();
    void UpdateBlobPatrol();
    void UpdateBlobClimb();
    void UpdateCeiling(bool patrol);
    void UpdateCeilingDrop();
    void UpdateWall(bool patrol);
    void UpdateJump();
    void UpdateFall();
    void UpdateBowIdle();
    void UpdateBowJumpBack();
    void UpdateSwordIdle();
    void UpdateSwordDash();
    void UpdateSwordSlash();
    void UpdateSwordWalk(bool advance);
    void UpdateClawIdle();
    void UpdateClawSwipe();
    void UpdateClawSpin();
    void UpdateScene();
    void EnterBowJumpBack();
    void EnterClawSpin();
    void EnterFormChange();
    /// Whether the body pushes what it meets: not while it clings to a ceiling or a wall.
    void SetPusherFor(int32 state);
    void EnterDeath();
    void EnterCeiling(int32 state);
    void EnterJump(int32 state);
    void EnterBowShoot();
    void EnterClawSwipe();
    void EnterClawSpinFall(int32 previous);
    void EnterClawSpinToCeiling();
    void EnterClawSpinToWall();
    void EnterSceneLeap();
    void EnterHidden();
    void EnterWindowLeap();

    uint32 m_flags = 0;
    f32 m_jumpDir = 0.0f;
    f32 m_formTime = 0.0f;
    KnockbackComponent m_knockback;
    WaterListener* m_waterListener = nullptr;
    LightningFlashComponent m_lightningFlash;
    int32 m_form = kForm_Blob;
    int32 m_prevForm = kForm_Blob;
    tbTween m_tween;
    uint8 m_shotsLeft = 0;
    f32 m_shotTimer = 0.0f;
    f32 m_bowJumpCooldown = 0.0f;
    f32 m_formTimer = 0.0f;
    f32 m_clawTimer = 0.0f;
    f32 m_shotTime = 0.8f;
    f32 m_dropRangeX = 1.8f;
    f32 m_dropRangeY = 14.4f;
    uint8 m_turnCount = 0;
    f32 m_turnCooldown = 0.0f;
    int32 m_bouncesLeft = 0;
    int32 m_spinCount = 0;
    bool m_highLaunch = false;
    bool m_quickShot = false;
    bool m_clawEngaged = false;
    bool m_legacyPushable = false;
    tbVector3 m_wallDir;
    f32 m_spinBlockedTime = 0.0f;
    int32 m_windowBreakIndex = 0;
    int32 m_typeIndex = kType_Bow;
    int32 m_paletteIndex = 15;
    bool m_altCampaign = false;
    bool m_hasCredits = false;
    int32 m_credits = 0;
    int32 m_shardBursts = 0;
};
