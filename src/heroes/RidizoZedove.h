#pragma once

#include "core/tbTypes.h"
#include "anim/tbTween.h"
#include "heroes/MobilityBehaviors.h"
#include "math/tbVector3.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"

class DevoveBombManager;
class PaletteFlashComponent;
class PickupMagnetComponent;
class tbEnv;
class tbSpawnPoint;
struct AttackDef;

/// The alchemist: a hero on the player base whose attack button throws a bomb assembled from
/// the equipped casing, fuse and powder, and whose held-and-released attack button sets off a
/// burst under him that carries him up and sideways. He keeps a magic meter that refills by
/// itself, wears one of six armours, and watches his live bombs through a bomb manager.
class RidizoZedove : public Player {
public:
    enum State : int32 {
        kState_BurstStart = 90,
        kState_Launched = 91,
        kState_BurstJet = 92,
        kState_BurstFloat = 93,
        kState_CaneAttack = 94,
        kState_ThrowStanding = 95,
        kState_ThrowAir = 96,
        kState_ThrowLadder = 97,
        kState_Vanish = 98,
        kState_Reappear = 99,
        kState_BigBomb = 100,
        kState_SmokeBomb = 101,
        kState_FishBomb = 102,
        kState_Shine = 103,
        kState_Berserker = 104,
        kState_Leech = 105,
        kState_Vat = 106,
        kState_SurgingStaff = 107,
        kState_BladedStaff = 108,
        kState_BladedStaffAir = 109,
        kState_ScriptHold = 110,
    };
    enum Armour : int32 {
        kArmour_Normal = 1,
        kArmour_Heavy = 2,
        kArmour_Retrieval = 3,
        kArmour_Goo = 4,
        kArmour_Ornate = 5,
        kArmour_Pandemonium = 6,
    };
    /// Detonation kinds of a burst (the equipped detonation's component index); kind 2 has no
    /// item and comes only from the goo wall bounce.
    enum Burst : int32 {
        kBurst_Standard = 0,
        kBurst_Attack = 1,
        kBurst_Goo = 2,
        kBurst_Sparkler = 3,
        kBurst_Float = 4,
        kBurst_Cloud = 5,
    };
    /// Component indices of the casings and powders with rules of their own.
    enum Casing : int32 { kCasing_Bounce, kCasing_Float, kCasing_Lob, kCasing_Orbit, kCasing_Drop, kCasing_Wire };
    enum Powder : int32 {
        kPowder_Black,
        kPowder_Cascade,
        kPowder_Cluster,
        kPowder_Component,
        kPowder_Sparkler,
        kPowder_Tracer,
    };
    static constexpr int32 kFuse_Remote = 4;

    static constexpr int32 kHeroType = 1;
    static constexpr int32 kDefaultPalette = 236;
    static constexpr int32 kFlashPalette = 237;
    static constexpr int32 kOrnateGlowPalette = 242;
    static constexpr int32 kPandemoniumFirst = 243;
    static constexpr int32 kPandemoniumCount = 16;
    static constexpr int32 kGooRefreshPalette = 678;
    static constexpr f32 kBurstSpeed = 20.0f;
    static constexpr f32 kChargeTime = 0.8f;
    static constexpr f32 kQuickChargeTime = 0.2f;
    static constexpr f32 kRefillSeconds = 12.2f;
    static constexpr f32 kRegenStep = 1.0f / 15.0f;
    static constexpr f32 kAirTimeForAchievement = 10.0f;
    static constexpr int32 kAirTimeAchievement = 58;
    static constexpr uint8 kGooCountdownStart = 18;

    static const PlayerMovement kNormalMovement;
    static const PlayerMovement kHeavyMovement;

    /// Where a throw of a casing starts and how fast it leaves (x along the facing).
    struct ThrowSpec {
        enum Spawn : int32 { kSpawn_Release, kSpawn_ReleaseBack, kSpawn_AheadBelow, kSpawn_HeroHeight };
        Spawn spawn;
        tbVector3 ground;
        tbVector3 air;
    };
    static const ThrowSpec& GetThrowSpec(int32 casing);
    /// How many bombs of the powder may be alive at once under the armour.
    static uint8 GetLiveLimit(int32 powder, int32 armour);
    /// Where a thrown bomb starts and how fast it flies.
    struct Throw {
        tbVector3 spawn;
        tbVector3 velocity;
    };
    /// The throw of a casing: `release` the anim's release point, `hero` the hero's position,
    /// `facing` +1 or -1.
    static Throw ComputeThrow(int32 casing, bool airborne, bool doubled, const tbVector3& release,
                              const tbVector3& hero, f32 facing);
    /// The component index of the slot's equipment entry (0 casing, 1 powder, 2 fuse, 3
    /// detonation); an id outside the entry's category reads the category's first row.
    static int32 GetEquippedVariant(int32 entry);
    /// The burst kind of a drawn or equipped detonation: a 2 becomes 1.
    static int32 ToBurstKind(int32 variant) { return variant == kBurst_Goo ? kBurst_Attack : variant; }
    /// The pandemonium shuffle's loadout from five draws: casing, powder, fuse, detonation, arcana.
    static void ShuffleLoadout(uint32 casing, uint32 powder, uint32 fuse, uint32 detonation, uint32 arcana,
                               uint32 out[5]);

    /// `copy` builds a stand-in that keeps its defaults and skips the hero's own set-up.
    RidizoZedove(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, int32 playerIndex,
                 bool copy = false);
    ~RidizoZedove() override;

    /// The creator the entity factory calls for the alchemist's player type.
    static gkEnvPlayer* Create(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3& extents,
                               int32 playerIndex);

    // The magic meter (the HUD asks for these two).
    /// 50, 75 or 100 by the slot's magic upgrades (a count above 2 is stored back as 2).
    int32 ComputeMaxMagic(bool updateHud);
    void UpdateMagic(f32 dt);
    void StartRefill() { m_magicRefilling = 1; }

    // The player base's operations.
    void ApplyEquipment() override;
    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) override;
    uint32 ComputeHitFlags(const AttackData& attack) override;
    int32 GetSubWeapon(bool fromSave) const override;
    void SetSubWeapon(int32 type, bool check, bool clear, bool notify) override;
    bool HasAnySubWeapon(bool fromSave) const override;
    bool HasSubWeapon(int32 type) const override;
    bool IsOnLadder() const override;
    void StartAttack() override { OnAttackPressed(); }
    bool TryChargedAttack(f32 heldTime) override { return OnChargeReleased(heldTime); }
    void ClearContactFlags() override;
    bool IsAttackStarting() const override;
    bool IsArmorFiveWorn() const override { return HasOrnateArmor(); }
    tbVector3 GetThrowVelocity(bool strong) const override;
    void OnLand() override;
    void ResetAirActions() override { ClearAirCounters(); }

    // --- Arcana (RidizoZedoveArcana.cpp) ------------------------------------------------------
    /// One arcana of the relic slot: its item, cost, the session flag that makes it free and
    /// the state it enters (the bladed staff enters its air state off the ground).
    struct ArcanaRow {
        int32 item;
        const char* key;
        int32 cost;
        int32 freeFlag;
        int32 state;
    };
    static constexpr int32 kArcanaCount = 9;
    static constexpr int32 kArcanaCostCap = 25;
    static constexpr f32 kArcanaRegenDelay = 1.8f;
    static constexpr f32 kSmokeCoverTime = 1.5f;
    static constexpr f32 kDrinkEffectTime = 7.5f;
    static constexpr int32 kSound_ArcanaRefused = 316;
    /// The row of an arcana item; null for any other id.
    static const ArcanaRow* FindArcana(int32 item);
    static const ArcanaRow& GetArcanaRow(int32 index);
    /// The magic the equipped arcana costs now: 0 when free by the session or the no-cost byte,
    /// at most 25 in the pandemonium armour.
    int32 GetArcanaCost() const;
    /// The HUD's question: would the equipped arcana use up what is left of the meter.
    bool CanArcanaEmptyMagic() const { return GetArcanaCost() >= m_magic; }
    void UseSubWeapon(int32 kind) override;
    /// The smoke bubble's cover: the hero cannot be hit for a while.
    void StartSmokeCover();
    /// On a hurt or a death while the berserker drink runs: the hero strikes back at whatever
    /// is in reach.
    void BerserkerCounter();
    f32 GetSmokeTimer() const { return m_smokeTimer; }
    f32 GetBerserkerTime() const { return m_berserkerTime; }
    f32 GetLeechTime() const { return m_leechTime; }
    bool IsLeeching() const { return m_leechActive; }
    uint8 GetBladedStaffStep() const { return m_bladedStaffStep; }
    f32 GetStaffRiseDelay() const { return m_staffRiseDelay; }
    int32 GetStaffSparkCount() const { return m_staffSparkCount; }
    bool IsStaffFinished() const { return m_staffFinished != 0; }
    bool IsDashing() const { return m_dash; }
    f32 GetDashTimer() const { return m_burstTimer; }

    // Combat listener.
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnSpecialHit(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // State listener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Starts a throw pose (standing, in the air or on a ladder).
    void OnAttackPressed();
    /// The burst jump after a hold longer than the charge time; false when nothing started.
    bool OnChargeReleased(f32 heldSeconds);
    /// The remote fuse's bombs wait for a second press: the throw pose becomes the detonate pose.
    bool IsRemoteLimitReached() const;
    /// Throws the assembled bomb from `release` (the anim's node, relative to the hero).
    void ThrowBomb(const tbVector3& release, bool airborne);
    void LandingDecision();
    void ClearAirCounters();
    bool HasOrnateArmor() const { return m_armor == kArmour_Ornate; }
    f32 GetThrowAnimSpeed() const;
    f32 GetChargeTime() const;
    void RestorePalette();
    int32 ComputePaletteIndex() const;
    void StepGooCountdown();
    bool IsInDownPose() const;
    bool TryGooWallBounce();

    // Scripted entry points.
    void ScriptVanish();
    void ScriptReappearAt(const tbVector3& at);
    void ScriptForceBurst();
    void ScriptHold();

    // What tests and the HUD read back.
    f32 GetBurstSpeed() const { return m_burstSpeed; }
    f32 GetBurstMomentum() const { return m_burstMomentum; }
    void SetBurstMomentum(f32 momentum) { m_burstMomentum = momentum; }
    f32 GetBurstRiseTime() const { return m_burstRiseTime; }
    int32 GetBurstKind() const { return m_burstKind; }
    uint8 GetLiveBombLimit() const { return m_liveBombLimit; }
    uint8 GetStandingThrowCount() const { return m_standingThrowCount; }
    uint8 GetAirThrowCount() const { return m_airThrowCount; }
    uint8 GetWallBounceCount() const { return m_wallBounceCount; }
    bool IsRefilling() const { return m_magicRefilling != 0; }
    f32 GetMagicRegenTimer() const { return m_magicRegenTimer; }
    f32 GetAirTime() const { return m_airTime; }
    int32 GetCurrentPalette() const { return m_currentPalette; }
    uint8 GetGooCountdown() const { return m_gooCountdown; }
    DevoveBombManager* GetBombManager() const { return m_bombManager; }
    PaletteFlashComponent* GetPaletteFlash() const { return m_paletteFlash; }
    PickupMagnetComponent* GetPickupMagnet() const { return m_pickupMagnet; }
    f32 GetAttackHoldTime() const { return m_attackHeldTime; }
    void SetAttackHoldTime(f32 seconds) { m_attackHeldTime = seconds; }
    f32 GetFrostDropTimer() const { return m_frostDropTimer; }
    const MobilityBehaviors& GetRunningWave() const { return m_runningWave; }
    void SetDashTimer(f32 seconds) { m_burstTimer = seconds; }
    f32 GetPandemoniumTimer() const { return m_pandemoniumTimer; }
    f32 GetGravityNow() const { return m_bodyGravity; }
    f32 GetAnimPaletteTime() const { return m_animPaletteTime; }

private:
    f32 Facing() const { return IsFacingRight() ? 1.0f : -1.0f; }
    void RecomputeBurstSpeed();
    void SetGravityNow(f32 gravity);
    void AddMomentumToMovement();
    bool WallOnSide(f32 direction) const;
    void UpdateChargeGlow();
    void UpdateAirTime(f32 dt);
    void SetPaletteNow(int32 index);
    void UpdateFrostDrops(f32 dt);
    void UpdateStunned(f32 t);
    void UpdateIdleDance();
    void UpdateArmorEffects(f32 dt);
    void ShufflePandemonium();
    f32 SpriteHeight() const;

    void EnterSharedState(int32 state, int32 from);
    void EnterSharedFall(int32 from);
    void EnterBurstStart();
    void SpawnBurstBlast();
    void SpawnCloudShot();
    void SpawnTeleportEffect();
    void EnterBurstJet();
    void UpdateBurstJet(f32 t, f32 dt);
    void EnterBurstFloat();
    void UpdateBurstFloat(f32 t, f32 dt);
    void UpdateFallMomentum(f32 t, f32 dt);
    void UpdateJumpMomentum(f32 dt);
    void UpdateTeleportIn(f32 t, f32 dt);
    void UpdateVanish();
    void EnterThrowStanding();
    void UpdateThrowStanding(f32 dt);
    void EnterThrowAir(int32 from);
    void UpdateThrowAir(f32 dt);
    void EnterThrowLadder();
    void UpdateThrowLadder();
    /// The burst's momentum step between the pose states; true when a goo wall bounce took over.
    bool StepBurstMomentum(f32 dt);
    bool ReachedThrowNode();

    // Arcana states and their lasting effects (RidizoZedoveArcana.cpp).
    void EnterArcanaState(int32 state, int32 from);
    void UpdateArcanaState(int32 state, f32 t, f32 dt);
    void ExitArcanaState(int32 left, int32 next);
    void UpdateDrinkEffects(f32 dt);
    void EndLeech();
    void EndBerserker();
    void SetArcanaPoseFlags(int32 from);
    void EndArcanaPose(f32 dt);
    void UpdateSpecialBomb(int32 state, f32 dt);
    void UpdateDrink(int32 state, f32 t, f32 dt);
    void UpdateVat(f32 t);
    void EnterSurgingStaff();
    void UpdateSurgingStaff(f32 t, f32 dt);
    void SpawnStaffSpark();
    void EnterBladedStaff(int32 state, int32 from);
    void UpdateBladedStaff(int32 state, f32 dt);
    bool IsGroundWithin(f32 depth) const;
    /// The staves' part of a landed hit; true when the recoil stays unscaled.
    bool OnArcanaAttackLanded(uint32 flags);
    bool IsArcanaStateNow() const;
    static int32 EquippedArcana();
    void RenewBufferedPress();

    f32 m_burstSpeed = kBurstSpeed;
    f32 m_burstMomentum = 0.0f;
    f32 m_burstRiseTime = 0.0f;
    f32 m_frostDropTimer = 0.0f;
    uint8 m_throwReleased = 0;
    uint8 m_poseOnGround = 0;
    uint8 m_liveBombLimit = 3;
    uint8 m_standingThrowCount = 0;
    uint8 m_airThrowCount = 0;
    PaletteFlashComponent* m_paletteFlash = nullptr;
    tbVector3 m_lastVelocity;
    f32 m_magicRegenTimer = 0.0f;
    f32 m_burstPaletteTime = 0.0f;
    f32 m_afterimageTimer = 0.05f;
    f32 m_burstHoverTime = 0.0f;
    f32 m_wallBounceTimer = 0.0f;
    uint8 m_wallBounceCount = 0;
    uint8 m_gooLandingBounce = 0;
    uint8 m_magicRefilling = 0;
    int32 m_burstKind = 0;
    DevoveBombManager* m_bombManager = nullptr;
    f32 m_airTime = 0.0f;
    PickupMagnetComponent* m_pickupMagnet = nullptr;
    MobilityBehaviors m_runningWave;
    uint8 m_gooCountdown = kGooCountdownStart;
    f32 m_pandemoniumTimer = 6.0f;
    /// The flicker before a shuffle: its time left, and the frames it has run.
    f32 m_pandemoniumFlicker = 0.0f;
    int32 m_pandemoniumFrames = 0;
    uint8 m_ornateJumpToggle = 0;
    /// The idle dance has been seen: with the dialogue's dance mark it comes back by itself.
    uint8 m_danceSeen = 0;
    int32 m_currentPalette = kDefaultPalette;
    /// The shine drink's dash and its burst timer, which counts it down.
    bool m_dash = false;
    f32 m_burstTimer = 0.0f;
    /// The gravity last handed to the body.
    f32 m_bodyGravity = kGravity;
    /// The palette time the jet's glow runs on: the sprite's palette cycle phase, 0 outside
    /// the burst states.
    f32 m_animPaletteTime = 0.0f;
    bool m_heavyFlag = false;

    // Arcana.
    f32 m_smokeTimer = 0.0f;
    bool m_smokeSoundPlayed = false;
    f32 m_berserkerTime = 0.0f;
    f32 m_leechTime = 0.0f;
    bool m_leechActive = false;
    /// Paces the berserker particles and the leech's pieces.
    f32 m_effectParticleTimer = 0.0f;
    f32 m_staffRiseDelay = 0.0f;
    f32 m_staffSparkTimer = 0.0f;
    int32 m_staffSparkCount = 0;
    uint8 m_staffFinished = 0;
    f32 m_staffFallTime = 0.0f;
    uint8 m_bladedStaffStep = 3;
    bool m_bladedSlashMade = false;
    tbTween m_staffTween;
};
