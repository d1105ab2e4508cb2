#pragma once

#include "core/tbTypes.h"
#include "heroes/FighterData.h"
#include "anim/tbTween.h"
#include "math/tbVector3.h"
#include "player/Player.h"
#include "scene/tbActorRef.h"

class FishingLine;
class PaletteFlashComponent;
class tbTexture;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;
struct AttackDef;

/// The first campaign's hero: a knight whose blade slashes, digs and bounces him off whatever
/// he lands on blade first, who charges a heavy slash and wears one of nine armours. The player
/// base runs his body, input and shared states; he adds his states from 90 up, the routing of
/// the attack and down-thrust buttons into them, his armour rules and the pogo's bounce.
class GorvinRuzeze : public Player {
public:
    enum State : int32 {
        kState_DigSlash = 90,
        kState_AirDigSlash = 91,
        kState_Charging = 92,
        kState_ChargeRelease = 93,
        kState_DownThrust = 94,
        kState_LadderSlash = 95,
        kState_EmberBaton = 96,
        kState_RotorDagger = 97,
        kState_RotorDaggerEnd = 98,
        kState_GritKnuckles = 99,
        kState_KnuckleRise = 100,
        kState_FishingRod = 101,
        kState_FishingReel = 102,
        kState_Coin = 103,
        kState_TrundleCog = 104,
        kState_WaverBrooch = 105,
        kState_Anchor = 106,
        kState_Clarion = 107,
        kState_ChaosOrb = 108,
        kState_FirstChalice = 109,
        kState_SecondChalice = 110,
        kState_Punch = 111,
        kState_LadderPunch = 112,
        kState_ShoulderBash = 113,
        kState_Drop = 114,
        kState_Swing = 115,
        kState_ChaosLadderSlash = 116,
        kState_HeavyThrust = 117,
        kState_HeavyLanding = 118,
    };
    /// The armours with moves of their own.
    static constexpr int32 kArmour_Magic = 2;
    static constexpr int32 kArmour_Pogo = 3;
    static constexpr int32 kArmour_Heavy = 4;
    static constexpr int32 kArmour_Ornate = 5;
    static constexpr int32 kArmour_Chaos = 7;
    static constexpr int32 kArmour_Brawler = 8;
    /// Upgrade bits of the save slot.
    static constexpr uint32 kUpgrade_Charge = 0x1;
    static constexpr uint32 kUpgrade_Breaker = 0x2;
    static constexpr uint32 kUpgrade_GroundSpark = 0x4;
    /// The companion the catch scenes hand him.
    static constexpr int32 kCompanionTypeKey = 172;

    /// `copy` builds a stand-in that keeps its defaults and skips the hero's own set-up.
    GorvinRuzeze(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, int32 playerIndex,
                 bool copy = false);
    ~GorvinRuzeze() override;

    /// The creator the entity factory calls for the player type of the first campaign.
    static gkEnvPlayer* Create(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3& extents,
                               int32 playerIndex);
    /// The bundle path of a body-swap kind (0 the hero, 1 the brawler's, 2 the chaos armour's)
    /// for a player.
    static const char* GetBundlePath(int32 kind, int32 playerIndex);

    // The player base's operations.
    void ApplyEquipment() override;
    void StartAttack() override;
    bool StartDownThrust() override;
    bool TryChargedAttack(f32 heldTime) override { return (void)heldTime, false; }
    uint32 ComputeHitFlags(const AttackData& attack) override;
    bool UsesPlainDownPose() const override { return true; }
    bool StartHeroIdlePose(f32 time, bool up) override;
    void OnDownHeld(f32 time, bool up) override;
    void OnDownReleased() override;
    bool IsOnLadder() const override;
    bool IsDownThrusting() const override;
    bool IsAttackStarting() const override;
    bool IsArmorFiveWorn() const override { return m_armor == kArmour_Ornate; }
    void EnterLowGravity() override;
    void ExitLowGravity() override;
    void ResetHeroAction() override { ClearRelicEffects(); }
    void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) override;
    bool IsHornBlowing() const { return m_state.GetState() == kState_Clarion; }
    bool IsPerforming() const override { return IsHornBlowing(); }
    /// Turns a relic type (1 to 12) into its relic state, when its live objects, the ground and
    /// the chalice allow it.
    void UseSubWeapon(int32 type) override;
    /// The relic state a type enters; 0 for a type without one.
    static int32 GetRelicState(int32 type);

    // Combat listener.
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // State listener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The combat core takes the definition (its attack id kept when `keepId`), with the hit
    /// flag of the armour worn.
    void SetupAttack(const AttackDef& def, bool keepId = false);
    void ResetBounceSpeeds();
    void RefreshPalette();
    void ClearRelicEffects();
    void SelectInitialSubWeapon();
    void DecideChargeRelease() { RequestState(kState_ChargeRelease, true); }
    void UpdateStoredCharge(f32 dt);
    /// The scenes that have him catch and carry the companion.
    void SetCatchMode(bool on, bool restrictControls);
    void SetHoldingCompanion(bool holding) { m_catchHolding = holding; }
    bool IsInCatchMode() const { return m_catchMode; }
    bool IsHoldingCompanion() const { return m_catchHolding; }

    // What tests and the scenes read back.
    f32 GetBounceSpeed(int32 index) const { return m_bounceSpeeds[index < 0 ? 0 : (index > 2 ? 2 : index)]; }
    f32 GetStoredCharge() const { return m_storedCharge; }
    uint8 GetPogoChain() const { return m_pogoChain; }
    f32 GetChainLock() const { return m_chainLock; }
    uint8 GetSwingCombo() const { return m_swingCombo; }
    f32 GetSwingWindow() const { return m_swingWindow; }
    bool IsChargingInAir() const { return m_chargingInAir; }
    bool IsChargeHeld() const { return m_chargeHold; }
    bool HasLandedOnEntity() const { return m_landedOnEntity; }
    bool HasLanded() const { return m_landed; }
    bool IsHitFrozen() const { return m_hitFrozen; }
    bool ShowsSecondBundle() const { return m_secondBundle; }
    bool IsLowGravity() const { return m_lowGravity; }
    bool IsHeavyArmour() const { return m_heavyArmour; }
    bool KeepsMoney() const { return m_keepMoney; }
    bool IsSprinter() const { return m_sprinter; }
    /// A sprinter watches double taps: a second press of the same direction within the
    /// double-tap window asks his run to break into a sprint. The ask lapses with the window.
    bool HasSprintStartRequest() const { return m_sprintStartRequest; }
    void ClearSprintStartRequest() {
        m_sprintStartRequest = false;
        m_sprintStartTimer = 0.0f;
    }
    f32 GetSprint() const { return m_sprint; }
    f32 GetTuning() const { return m_tuning; }
    f32 GetDigSlashRate() const { return m_digSlashRate; }
    f32 GetRecoilSpeed() const { return m_knockback.GetSpeed(); }
    uint8 GetOrnateFlip() const { return m_flipStyle; }
    f32 GetFlipAngle() const { return m_flipAngle; }
    uint8 GetAirHops() const { return m_pogoChain; }
    uint8 GetStrikeHops() const { return m_hops; }
    FighterData& GetRelics() { return m_relics; }
    f32 GetAttackHoldTime() const { return m_attackHeldTime; }
    f32 GetWaverTimer() const { return m_waverTimer; }
    /// Money picked up while phased over ground it lets him through counts toward achievement 21.
    void AddMoney(int32 amount, bool showNumber = false, bool refund = false, bool countSound = false,
                  bool noStatistic = false, const tbVector3& offset = tbVector3(), tbActor* source = nullptr) override;
    uint8 GetPropellerKills() const { return m_propellerKills; }
    uint8 GetPropellerAirUses() const { return m_propellerAirUses; }
    int32 GetChaliceEffectKind() const { return m_chaliceEffectKind; }
    uint8 GetKnuckleChain() const { return m_knuckleChain; }
    uint8 GetHornKills() const { return m_hornKills; }
    uint8 GetHornNotes() const { return m_hornNotes; }
    FishingLine* GetFishingLine() const;
    /// The velocity a hit freeze holds back until it ends.
    const tbVector3& GetHeldVelocity() const { return m_freezeVelocity; }
    PaletteFlashComponent* GetPaletteFlash() const { return m_paletteFlash; }
    int32 ComputePaletteIndex() const;
    void SetStoredCharge(f32 seconds) { m_storedCharge = seconds; }
    void SetSprint(f32 value) { m_sprint = value; }

private:
    void SetBundle(int32 kind);
    bool IsChargingState(int32 state) const;
    f32 Facing() const { return IsFacingRight() ? 1.0f : -1.0f; }
    bool IsFading() const;
    void FallChoice();
    void ZeroBody();
    f32 VelocityY() const { return GetBodyVelocity().y; }
    void StopSound(int32 event);
    bool TargetInReach();
    bool FloorAhead(f32 extra) const;
    void ApplyCatchMode();
    void UpdateOrnateFlip(f32 dt);
    /// Turns the sprite for a flip (0 stands it up again) and sets it on the body.
    void TurnSprite(f32 angle, bool lifted);

    void EnterDigSlash(int32 state, int32 from);
    void UpdateDigSlash(int32 state, f32 t, f32 dt);
    void EnterLadderSlash(bool chaos);
    void UpdateLadderSlash(f32 t);
    void EnterDownThrust(int32 from);
    void UpdateDownThrust(f32 t);
    void UpdateAirCharge(int32 state, f32 t);
    void EnterCharging(int32 from);
    void UpdateCharging(f32 t);
    void EnterChargeRelease(int32 from);
    void UpdateChargeRelease();
    void EnterPunch();
    void UpdatePunch(f32 t, f32 dt);
    void EnterShoulderBash();
    void UpdateShoulderBash(f32 t, f32 dt);
    void EnterDrop(int32 from);
    void UpdateDrop(f32 t, f32 dt);
    void EnterSwing();
    void UpdateSwing(f32 t, f32 dt);
    void FireChargedSwingFireball();
    void UpdateHeavyThrust(f32 t);
    void UpdateHeavyLanding(f32 t);
    void UpdateHeroInput(f32 dt) override;
    void UpdateSprintStartRequest(f32 dt);
    void UpdateSprintRun(f32 dt);
    void ScaleRecoil(uint32 flags, uint32 attackFlags);
    void PlayStrikeSound();
    /// The down thrust's bounce off what it hit, into `bounce`; true when he bounced.
    bool PogoOffHit(int32 state, uint32 flags, f32& bounce);
    void CountPogoChain();
    void FreezeDigSlash();
    /// A heavy strike holds its frame for the hit's invulnerable time; a drop turns into the down thrust.
    void HoldStrikeFrame(int32 state, bool bounced, f32 bounce);

    // The relic states.
    void EnterSharedState(int32 state, int32 from);
    void EnterSharedAir(int32 state, int32 from);
    bool EnterRelicState(int32 state, int32 from);
    bool UpdateRelicState(int32 state, f32 t, f32 dt);
    bool ExitRelicState(int32 left, int32 next);
    void EnterThrownRelic(int32 state, int32 from);
    void UpdateThrownRelic();
    void ThrowAnchor(const tbVector3& at);
    void ThrowChaosOrb(const tbVector3& at);
    /// Something of the body's own collision mask just under the middle half of his feet.
    bool FeetOnSomething() const;
    void EnterRotorDagger();
    void UpdateRotorDagger(f32 t, f32 dt);
    void EnterRotorDaggerEnd();
    void UpdateRisingEnd(f32 backSpeed, f32 dt);
    void EnterWaverBrooch();
    void UpdateWaverBrooch(f32 t);
    void UpdatePhase(f32 dt);
    /// Over ground the phase lets him through (category bit 0x80, under him or within 4.8 below).
    bool IsOverPhaseGround() const;
    void EnterGritKnuckles(int32 from);
    void UpdateGritKnuckles(f32 dt);
    void EnterKnuckleRise();
    void EnterFishingRod();
    void UpdateFishingRod(f32 t);
    void DropFishingLine();
    void EnterClarion();
    void UpdateClarion(f32 t, f32 dt);
    void EnterChalice(int32 state);
    void UpdateChalice(f32 t, f32 dt);
    void GroundOrFall();
    void ShowPalette(int32 index);
    /// The palette of the ichor drunk last (its effect kind), or null without palettes.
    const tbTexture* ChalicePalette() const;
    void CountRelicKill(CombatCore* target, uint32 flags);

    tbAnimComponent* m_preload[2] = {};
    int32 m_preloadCount = 0;
    uint8 m_swingCombo = 0;
    bool m_landedOnEntity = false;
    bool m_landed = false;
    bool m_hitFrozen = false;
    tbVector3 m_struckPosition;
    bool m_chargeHold = false;
    f32 m_storedCharge = 0.0f;
    uint8 m_pogoChain = 0;
    f32 m_chainLock = 0.0f;
    f32 m_swingWindow = 0.0f;
    FighterData m_relics;
    f32 m_relicTimer = 0.0f;
    f32 m_waverTimer = 0.0f;
    uint8 m_propellerKills = 0;
    uint8 m_propellerAirUses = 0;
    int32 m_chaliceEffectKind = 0;
    uint8 m_knuckleParity = 0;
    uint8 m_knuckleChain = 0;
    f32 m_knuckleChainTime = 0.0f;
    bool m_knuckleLaunched = false;
    tbTween m_lunge;
    uint8 m_hornNotes = 0;
    f32 m_hornNoteTimer = 0.0f;
    uint8 m_hornKills = 0;
    bool m_hornBlowing = false;
    tbVector3 m_hornOrigin;
    /// A child actor of the hero while the rod is out; watched, as the line may end itself.
    tbActorRef m_fishingLine;
    /// The relic type whose state runs, for what it costs.
    int32 m_usedRelic = 0;
    PaletteFlashComponent* m_paletteFlash = nullptr;
    uint8 m_flipStyle = 0;
    f32 m_flipRotationTimer = 0.0f;
    f32 m_flipSparkleTimer = 0.0f;
    f32 m_flipAngle = 0.0f;
    bool m_chargingInAir = false;
    bool m_strikeSoundPlayed = false;
    f32 m_bounceSpeeds[3] = {};
    f32 m_digSlashRate = 1.0f;
    bool m_groundedStrike = false;
    bool m_reverseLunge = false;
    bool m_secondBundle = false;
    bool m_catchRestrict = false;
    bool m_catchMode = false;
    bool m_catchHolding = false;
    bool m_catchModePrev = false;
    bool m_catchHoldingPrev = false;

    // What the hero keeps of the player base's equipment words.
    bool m_keepMoney = false;
    bool m_heavyArmour = false;
    bool m_sprinter = false;
    f32 m_sprint = 0.0f;
    bool m_sprintStartRequest = false;
    f32 m_sprintStartTimer = 0.0f;
    /// Signed by the direction of the first press.
    f32 m_sprintTapTimer = 0.0f;
    bool m_lowGravity = false;
    bool m_lowGravitySave = false;
    f32 m_tuning = 6.0f;
    f32 m_lungeProgress = 0.0f;
    f32 m_lungeTime = 0.0f;
    uint8 m_hops = 0;
    bool m_bashHopped = false;
    int32 m_bundleKind = 0;
};
