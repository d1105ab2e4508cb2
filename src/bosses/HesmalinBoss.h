#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "bosses/BossEntity.h"
#include "bosses/HesmalinFloor.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class BlockObject;
class ReriruVovadeGiga;
class RidizoZedoveBoss;
class tbParticleEffectComponent;
class tbActorComponent;
class tbGameCamera;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// The sorceress who ends every campaign. Her first fight: she sits in her tower's window,
/// blows out the candles, floats down and fights above a floor of breakable blocks that she
/// owns and rebuilds, firing volleys of energy balls, dashing across the arena and casting
/// columns of blocks up through the floor. The main campaigns (first hero, alchemist) have
/// three phases, the reaper and king campaigns five.
class HesmalinBoss final : public BossEntity, public HesmalinFloor::Owner {
public:
    static constexpr int32 kTypeKey = 167;
    static constexpr int32 kBodySwapEntry = 92;
    static constexpr const char* kBundle = "enemies/hesmalin.anb";
    static constexpr const char* kExBundle = "enemies/hesmalinEX.anb";
    static constexpr const char* kZovaBundle = "enemies/hesmalinZova.anb";
    static constexpr const char* kActorBundle = "NPCs/hesmalinActorSP.anb";
    static constexpr int32 kCandleTypeKey = 46;
    static constexpr int32 kCandleCount = 2;
    static constexpr int32 kBreakBlockTypeKey = HesmalinFloor::kBreakBlockTypeKey;
    static constexpr int32 kColumns = HesmalinFloor::kColumns, kRows = HesmalinFloor::kRows;
    /// Her spawn point's kept value: 1 once her intro was seen, 2 or more for a fight that starts
    /// late (at the giant's fight), 3 or more from the giant alchemist's checkpoint.
    static constexpr f32 kBossValue_IntroSeen = 1.0f, kBossValue_StartLate = 2.0f, kBossValue_GiantAlchemist = 3.0f;
    static constexpr int32 kCells = HesmalinFloor::kCells;
    static constexpr f32 kCell = HesmalinFloor::kCell;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 30.0f;
    /// How high above the arena's centre she hovers in the other campaigns; lower in the king's.
    static constexpr f32 kFlightHeight = 8.25f, kKingFlightHeight = 6.45f;
    static constexpr f32 kRaiseDepth = HesmalinFloor::kRaiseDepth;
    static constexpr f32 kPeekHeight = HesmalinFloor::kPeekHeight;
    static constexpr f32 kRiseLimit = HesmalinFloor::kRiseLimit, kLowRiseLimit = HesmalinFloor::kLowRiseLimit;
    static constexpr int32 kNoColumn = -1;
    /// The category of the floor body under the arena. The players stand on it because their
    /// mask holds the pits' bit, and drop through it once that bit leaves their mask.
    static constexpr uint32 kFloorBodyCategory = kPhysCategory_Kill;

    enum State : int32 {
        kState_Choose = 1,
        kState_BaseRaise = 6,
        kState_WindowSitting = 16,
        kState_WalkInAlt = 17,
        kState_WalkIn = 18,
        kState_CameraToWindow = 19,
        kState_FirstWords = 20,
        kState_Blow = 21,
        kState_Descend = 22,
        kState_SecondWords = 23,
        kState_Courtiers = 24,
        kState_ToArena = 25,
        kState_FightStart = 26,
        kState_Glide = 27,
        kState_ChargeIntro = 28,
        kState_Charge = 29,
        kState_Shoot = 30,
        kState_CastIntro = 31,
        kState_CastCharge = 32,
        kState_Cast = 33,
        kState_DashWindUp = 34,
        kState_Dash = 35,
        kState_DashEnd = 36,
    };
    /// Her floor's cells and their states.
    using FloorCell = HesmalinFloor::Cell;
    static constexpr int32 kCell_Waiting = HesmalinFloor::kCell_Waiting, kCell_Delayed = HesmalinFloor::kCell_Delayed;
    static constexpr int32 kCell_Tracking = HesmalinFloor::kCell_Tracking,
                           kCell_Rumbling = HesmalinFloor::kCell_Rumbling;
    static constexpr int32 kCell_Peeking = HesmalinFloor::kCell_Peeking, kCell_Rising = HesmalinFloor::kCell_Rising;
    enum HeightKind : int32 { kHeight_High = 0, kHeight_Bob = 1, kHeight_Straight = 2 };

    /// One RaiseBlocks call of a block cast.
    struct RaiseCall {
        int32 column;
        int32 rows;
        f32 peekWait;
        f32 rumbleExtra;
        int32 lowRise;
    };

    HesmalinBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~HesmalinBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // The alchemist's, king's and reaper's endings (states 38, 39 and 52-80) live in
    // HesmalinBossEndings.cpp; the state switches hand those states to these.
    static bool IsEndingState(int32 state);
    void OnEnterEnding(int32 state);
    void UpdateEnding(int32 state, f32 dt, f32 t);
    void OnExitEnding(int32 left, int32 now);

    // What the endings share and what their tests read.
    static constexpr int32 kEssenceSlots = 9;
    static constexpr int32 kFlameColumnSlots = 9;
    static constexpr int32 kSparkSlots = 64;
    /// The entity type of knight essence `index` (1 to 8) of the alchemist's ending; 0 outside.
    static int32 KnightEssenceType(int32 index);
    /// The orbit slot of knight essence `index` (1 to 8); -1 outside.
    static int32 KnightOrbitSlot(int32 index);
    /// Which state the first defeat leads to in a campaign (38 reaper, 39 king, 37 alchemist, 40
    /// otherwise and on a challenge screen).
    static int32 EndingAfterDefeat(uint32 campaign, bool challenge);
    /// The reaper ending's column `k`: its x from the arena's left edge and its delay.
    static f32 FlameColumnX(f32 arenaLeft, int32 k);
    static f32 FlameColumnDelay(int32 k);
    /// The colour a king ending light cycle shows at time `t` of state 64.
    static uint32 LanternLightColour(f32 t);
    /// The spark interval range of state 78 after `t` seconds.
    static void SparkInterval(f32 t, f32* low, f32* high);
    /// The gentle float of her later states; `faceTarget` turns her to her target first.
    void HoverBob(bool faceTarget);
    /// Four sparkler shots through her from the diagonals, and a flash on her.
    void BurstSparklers();
    /// Courtier 4, 5 or 6 (index 0 to 2) of the king's throne room; null while none stands.
    tbActor* GetCrowdMember(int32 index) const;
    static constexpr int32 kCrowdSlots = 18;
    /// How far from where a lantern essence comes down it strikes courtiers and the king.
    static constexpr f32 kLanternReach = 4.8f;
    /// The courtier of crowd slot `slot` (0 to 17); null while none stands there.
    tbActor* GetCourtier(int32 slot) const;
    const tbVector3& GetCourtierSlot(int32 slot) const { return m_crowd[slot].slotPos; }
    bool HasCourtierReacted(int32 slot) const { return m_crowd[slot].reacted; }
    int32 GetFlickerFrame() const { return m_flickerFrame; }
    f32 GetFlickerTime() const { return m_flickerTime; }
    tbActor* GetEssence(int32 i) const { return m_essences[i].Get(); }
    tbActor* GetPresentedEssence() const { return m_presentedEssence.Get(); }
    int32 GetEssenceCount() const { return m_essenceCount; }
    tbActor* GetFlameColumn(int32 i) const { return m_flameColumns[i].Get(); }
    int32 GetFlameColumnCount() const { return m_flameColumnCount; }
    tbActor* GetRival() const { return m_rival.Get(); }
    tbAnimComponent* GetLocket() const { return m_locket; }
    tbActor* GetSpark(int32 i) const { return m_sparks[i].Get(); }
    int32 CountSparks() const;
    tbActor* GetEndingActor(int32 i) const { return i == 0 ? m_doderUvedirActor.Get() : m_vudiActor.Get(); }
    bool IsFlashOn() const { return m_flashOn; }
    /// Flash rectangles queued so far (none while the player asked for no flashes).
    int32 GetFlashDrawCount() const { return m_flashDrawCount; }
    int32 GetFlashCount() const { return m_flashCount; }
    f32 GetFlashStep() const { return m_flashStep; }
    f32 GetLineTimer() const { return m_lineTimer; }
    f32 GetSceneTimer() const { return m_sceneTimer; }
    int32 GetLanternsFired() const { return m_shotsLeft; }

private:
    // The constructor's steps, in the order it runs them.
    void SetupCampaignFloor();
    void MakeSprites();
    void SetupCombat(const tbVector3& position);
    void MeasureArena(const tbVector3& position);
    void LayFloor();
    void EnterReaperState(int32 state);
    void OpenDefeatWords();
    void EnterReaperWords(const tbVector3& rc);
    void EnterRivalArrives(tbEnv* env, const tbVector3& rc);
    void EnterReaperLift(tbEnv* env);
    void EnterFloorFalls(tbEnv* env, tbGameCamera* camera);
    void EnterReaperDescent(tbEnv* env, gkEnv* screen, tbGameCamera* camera);
    void EnterReaperWaiting();
    void EnterReaperLocket(tbGameCamera* camera);
    void EnterLocketReturns();
    void UpdateReaperState(int32 state, f32 dt, f32 t);
    /// The locket along its two tweens; its depth follows the rise.
    void GlideLocket();
    void UpdateReaperBlow(f32 t);
    void UpdateFloorFalls(f32 dt, f32 t, tbEnv* env, tbGameCamera* camera);
    void UpdateReaperDescent(bool challenge);
    void UpdateReaperLocket(f32 dt);
    void UpdateReaperSparks(f32 dt, f32 t);
    void UpdateLocketReturns(f32 dt, f32 t);
    void EnterKingState(int32 state);
    void UpdateKingState(int32 state, f32 dt, f32 t);
    void UpdateKingKingWords(f32 dt, const bool challenge, const tbVector3& rc);
    void UpdateKingLanterns(f32 dt, f32 t, tbEnv* env);
    void UpdateKingLanternsGlow(f32 t);
    void UpdateKingKingFlashes(f32 dt, f32 t);
    void UpdateKingCrownFalls(f32 dt, f32 t, tbEnv* env, tbGameCamera* camera);
    void EnterAlchemistState(int32 state);
    void EnterAlchemistEssenceOut(tbEnv* env);
    void EnterAlchemistSerum(tbEnv* env, tbActor* heroActor);
    void EnterAlchemistFenmokArrives(tbEnv* env, const tbVector3& cam, const f32 viewW, const f32 viewH);
    void EnterAlchemistCompanionArrives(tbEnv* env, const tbVector3& cam, const f32 viewW, const f32 viewH);
    void EnterAlchemistRise(tbActor* heroActor);
    void EnterAlchemistWhiteFlashes();
    void EnterAlchemistTransform(tbActor* heroActor);
    void EnterAlchemistAlchemistHandOver(tbEnv* env);
    void UpdateAlchemistState(int32 state, f32 dt, f32 t);
    void UpdateAlchemistTransform(f32 dt, f32 t, tbEnv* env, gkEnvPlayer* hero, tbActor* heroActor);
    void SwapHeroForAlchemist(f32 dt, f32 t, tbEnv* env, tbActor* heroActor);
    void UpdateAlchemistToWindow(f32 dt, f32 t, tbEnv* env, gkEnvPlayer* hero, tbActor* heroActor);
    void UpdateAlchemistEssences(f32 t, tbEnv* env, tbActor* heroActor);
    void UpdateAlchemistCompanionArrives();
    void UpdateAlchemistFenmokArrives();
    void UpdateAlchemistRise(f32 dt, gkEnvPlayer* hero, tbActor* heroActor, bool lastLineShown);
    void UpdateAlchemistWhiteFlashes(f32 dt, f32 t, gkEnvPlayer* hero, tbActor* heroActor, bool lastLineShown);
    /// The alchemist runs back to where he stood, with his sound the first time.
    void RunFenmokHome();
    /// The hero held up on his rise, trembling, with the essences scattering from the one he holds.
    void StepAlchemistRise(f32 dt, gkEnvPlayer* hero, tbActor* heroActor);
    void StepEndingFlash(f32 dt, bool sound);
    void EndingGlide(f32 dt);
    void EndingCameraGlide(f32 dt);
    void EndingShake(f32 magnitude, f32 seconds);
    void EndingClearShakes();
    /// Players fallen more than `margin` below the arena go back up to `height` above its bottom.
    void LiftFallenPlayers(f32 margin, f32 height);
    bool WalkPlayersTo(f32 x);
    void WalkPlayerZeroToCamera();
    void DrawFullScreenFlash(uint32 colour);
    void BreakArenaFloor();
    void HomeSparks(const tbVector3& target, f32 dt);
    void MakeSpark(const tbVector3& target);
    void RemoveEssences();
    /// Her three essences give way to lanterns made from courtiers 4, 5 and 6.
    void MakeCourtierLanterns();
    void ApplyActorBundle(const char* path, bool keepPalette);
    tbVector3 EndingRoomCentre() const;

    tbActorRef m_essences[kEssenceSlots];
    tbActorRef m_presentedEssence;
    int32 m_essenceCount = 0;
    tbActorRef m_doderUvedirActor, m_vudiActor;
    tbVector3 m_actorHomePos;
    bool m_actorRunning = false;
    f32 m_sceneTimer = 0.0f, m_lineTimer = 0.0f;
    f32 m_essenceTimer = 0.0f;
    class tbShapeDraw* m_flashDraw = nullptr;
    bool m_flashOn = false;
    f32 m_flashStep = 0.0f;
    int32 m_flashCount = 0;
    f32 m_flashTimer = 0.0f;
    int32 m_flashDrawCount = 0;
    tbActorRef m_rival;
    tbActorRef m_flameColumns[kFlameColumnSlots];
    int32 m_flameColumnCount = 0;
    tbAnimComponent* m_locket = nullptr;
    tbTween m_locketTweenX, m_locketTweenY;
    tbVector3 m_locketFrom, m_locketTo;
    tbActorRef m_sparks[kSparkSlots];
    tbVector3 m_endingCamPos;
    tbVector3 m_rivalPos;
    bool m_endingStarted = false;

public:
    // Her first defeat, the special states others request and the first hero's ending
    // (HesmalinBossDefeat.cpp).
    enum DefeatState : int32 {
        kState_LeapRequest = 8,
        kState_RoundTableGuest = 9,
        kState_StainedGlass = 37,
        kState_JewelCracks = 40,
        kState_JewelShattered = 41,
        kState_CompanionComes = 42,
        kState_BackgroundOff = 43,
        kState_CameraToFall = 44,
        kState_SlowFall = 45,
        kState_Caught = 46,
        kState_Dropped = 47,
        kState_ReunionWords = 48,
        kState_LetGo = 49,
        kState_SecondReunion = 50,
        kState_GiantHandOver = 51,
        kState_Dormant = 81,
        kState_Leap = 82,
        kState_LeapFall = 83,
    };
    /// The states HesmalinBossDefeat.cpp runs (4, 8, 9, 37, 40-51, 81-83).
    static bool IsDefeatState(int32 state);
    void OnEnterDefeat(int32 state);
    void UpdateDefeat(int32 state, f32 dt, f32 t);
    void OnExitDefeat(int32 left, int32 now);
    /// The flicker interval of state 42 at `t` seconds, held to 0.01..0.05.
    static f32 SwapInterval(f32 t);
    /// State 40's first crack: 0.1 s after the stained glass broke in state 37, else 2.5 s.
    static f32 FirstCrackTime(int32 previousState);
    ReriruVovadeGiga* GetReriruVovade() const;
    /// The alchemist's scripted boss actor of the alchemist campaign; null while none stands.
    RidizoZedoveBoss* GetAlchemistActor() const;
    tbActor* GetCatcher() const { return m_catcher.Get(); }
    bool WasReriruVovadeDropped() const { return m_reriruVovadeDropped; }
    f32 GetSwapTime() const { return m_swapTime; }
    const tbVector3& GetRoomCenter() const { return m_roomCenter; }
    const tbVector3& GetWindowPos() const { return m_windowPos; }
    /// The boss value her ending asked the spawn point to keep (-1 before any).
    f32 GetWrittenBossValue() const { return m_writtenBossValue; }

private:
    void StartLate();
    void EnterFirstDefeat();
    void UpdateFirstDefeat(f32 dt, f32 t);
    void UpdateJewelCracks(f32 dt, f32 t, bool challenge);
    void UpdateCompanionComes(f32 dt, f32 t, ReriruVovadeGiga* giga);
    void UpdateCameraToFall(f32 dt, const ReriruVovadeGiga* giga);
    void UpdateSlowFall(const ReriruVovadeGiga* giga);
    void UpdateDropped(const ReriruVovadeGiga* giga);
    void UpdateReunionWords();
    void UpdateSecondReunion();
    void EnterStainedGlass();
    void EnterJewelCracks();
    void EnterJewelShattered();
    /// The giant reriru vovade comes out of her and takes her place on screen.
    void EnterCompanionComes();
    void EnterSlowFall();
    void EnterDropped();
    void EnterReunionWords();
    /// The giant hesmalin takes over: her own sprite and combat core go and she lies dormant.
    void EnterGiantHandOver();
    void EnterLeap();
    void EnterBackgroundOff();
    void EnterCameraToFall();
    void EnterCaught();
    void EnterLetGo();
    void Tremble(f32 dt, f32 factor);
    void DefeatGlide(f32 dt);
    void DefeatCameraGlide(f32 dt);
    void DefeatShake(f32 magnitude, f32 seconds);
    void ShowCourtiersByFlash();
    void LiftFallenPlayersBelow(f32 margin, f32 height);
    void RemoveOwnedParticles();
    void TellCompanion(const char* name);
    void SetCompanionState(int32 state);
    void WriteBossValue(f32 value);
    /// The alchemist's scripted boss actor under the arena, handed to the screen.
    void MakeAlchemistActor();
    /// The boss value a spawn point holds: what an earlier try of the fight kept with it, or the
    /// level's own value when that is higher.
    static f32 BossValueOf(const tbSpawnPoint* point);

    tbVector3 m_roomCenter;
    tbParticleEffectComponent* m_effectParticles = nullptr;
    tbParticleEffectComponent* m_fragmentEmitters[3] = {};
    f32 m_swapTime = 0.0f;
    tbActorRef m_reriruVovade;
    bool m_reriruVovadeDropped = false;
    tbActorRef m_catcher;
    tbActorRef m_alchemistActor;
    f32 m_writtenBossValue = -1.0f;

public:
    /// While a defeat places its drops: low in the arena they appear 1.6 higher.
    bool AdjustDropPosition(tbVector3* position) const;
    /// The enemy base asks this before it places a heart drop: the drop is always made, at the
    /// position AdjustDropPosition gives.
    bool CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) override;

    // The floor.
    /// The floor column under her target (the middle one while she has none).
    int32 GetTargetColumn() override;
    void FindPlayerRows(int32* outFeetRow, int32* outHeadRow) const { m_floor.FindPlayerRows(outFeetRow, outHeadRow); }
    void RebuildFloor(f32 chance) { m_floor.Rebuild(chance); }
    void RaiseBlocks(int32 column, int32 width, int32 rows, f32 peekWait, f32 rumbleExtra, int32 lowRise) {
        m_floor.RaiseBlocks(column, width, rows, peekWait, rumbleExtra, lowRise);
    }
    int32 CountBlocks() const { return m_floor.CountBlocks(); }
    void LaunchRaisedBlocks() { m_floor.LaunchRaisedBlocks(); }
    void UpdateFloorCells(f32 dt) { m_floor.Update(dt); }
    /// Places the raise pattern of a block cast choice.
    void PlaceRaisePattern(int32 choice);

    // Shared moves.
    void SetBodyBundle(bool useAlt, bool forceZova, bool force);
    bool UseLanternShot(bool downAngle) const;
    void StartGlideX();
    void SetVerticalGoal(bool first);
    void UpdateFlight(f32 dt);
    void UpdateIdleFacing();
    /// Picks her next attack by phase and count from her campaign's chooser and starts it.
    void ChooseAttack();
    void StartStraightCharge(int32 kind);
    /// The reaper's and king's phase changes and volley kinds, ahead of each of their choices.
    void AdvanceAltPhase();

    // The rules as data, for the choosers and tests.
    static int32 GroupBase(int32 targetColumn, int32 width) { return HesmalinFloor::GroupBase(targetColumn, width); }
    static f32 FloorBreakHeight(int32 row) { return HesmalinFloor::FloorBreakHeight(row); }
    static int32 MainChoice(int32 phase, int32 count);
    static int32 AltChoice(int32 phase, int32 count);
    /// Planned shots of a volley of `kind` for a draw; `previous` for kinds that keep it.
    static int32 PlannedShots(int32 kind, bool altCampaign, uint32 draw, int32 previous);
    static f32 DashDuration(const tbVector3& from, const tbVector3& goal);
    /// The campaign's two health thresholds of phases 1 and 2.
    static void PhaseThresholds(uint32 campaign, f32* first, f32* second);
    /// The RaiseBlocks calls of a cast choice (null for none); `width` is the tracking width.
    static const RaiseCall* RaisePattern(int32 choice, bool altCampaign, int32 phase, f32 health, int32* count,
                                         int32* width);

    // What tests read.
    int32 GetState() const { return m_state.GetState(); }
    int32 GetPhase() const { return m_phase; }
    int32 GetAttackCount() const { return m_attackCount; }
    int32 GetAttackChoice() const { return m_attackChoice; }
    int32 GetAttackKind() const { return m_attackKind; }
    int32 GetShotsLeft() const { return m_shotsLeft; }
    int32 GetShotsTotal() const { return m_shotsTotal; }
    int32 GetShotDirection() const { return m_shotDirection; }
    int32 GetDashCount() const { return m_dashCount; }
    int32 GetBlockType() const { return m_floor.GetBlockKind(); }
    int32 GetRaiseWidth() const { return m_floor.GetRaiseWidth(); }
    f32 GetWaitTime() const { return m_waitTime; }
    f32 GetZovaHeight() const { return m_zovaHeight; }
    bool SkipsIntro() const { return m_skipIntro; }
    bool StartsLate() const { return m_startLate; }
    bool HasFightStarted() const { return m_fightStarted; }
    bool IsUntouchable() const { return m_untouchable; }
    void SetUntouchable(bool on) { m_untouchable = on; }
    f32 GetBelowFloorTime() const { return m_belowFloorTime; }
    const tbShape& GetArena() const { return m_arena; }
    const tbVector3& GetGridOrigin() const { return m_floor.GetOrigin(); }
    const tbVector3& GetGoal() const { return m_goal; }
    const tbVector3& GetFrom() const { return m_from; }
    const FloorCell& GetFloorCell(int32 index) const { return m_floor.GetFloorCell(index); }
    const FloorCell& GetRaisedCell(int32 index) const { return m_floor.GetRaisedCell(index); }
    tbActor* GetCandle(int32 i) const { return m_candles[i].Get(); }
    tbAnimComponent* GetMainAnim() const { return m_pAnim; }
    const AttackDef& GetContactAttack() const { return m_contactAttack; }
    tbVector3 CellPosition(int32 row, int32 column) const { return m_floor.CellPosition(row, column); }
    bool IsAboveCentre() const;

private:
    // HesmalinFloor::Owner.
    void HoldTarget(f32 seconds) override { SetTargetLockTime(seconds); }
    void PlayFloorSound(int32 event) override;
    void AttachCandles();
    void BlowOutCandles(bool mirror);
    void SetLayerShown(const char* name, bool shown);
    void SetLayerPalette(const char* name, int32 palette);
    void SetContactAttackOn();
    bool SkipPressed() const;
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    void SetCameraPath(const tbVector3& from, const tbVector3& to, f32 t);
    void StartFirstFloat();
    // The king campaign's courtiers (HesmalinBossCrowd.cpp).
    void SetUpCourtiers();
    tbActorComponent* CourtierMover(int32 slot) const;
    void CourtierIdle(int32 slot, f32 speed);
    /// Every courtier (those standing still only, with `arrivedOnly`) walks `dx`; `staggered`
    /// gives each the delay after which it heads for its place.
    void WalkCrowd(f32 dx, f32 speed, bool staggered, bool arrivedOnly);
    void IdleArrivedCrowd();
    void WalkCrowdToSlots(f32 dt);
    void ReactArrivedCrowd();
    void CrowdMemberReact(int32 slot);
    void UpdateCrowd(f32 dt);
    void CrowdIdle();
    void ClearCrowdDelays();
    /// The king ending's opening: the courtiers walk back in toward the throne.
    void CrowdWalkInAfterDefeat();
    void UpdateCrowdAfterDefeat();
    // The king ending's lanterns: the courtiers struck, thrown and panicking, and the three that
    // glide to her and turn into her lanterns.
    void StartCrowdTweens();
    /// A lantern essence touched down at `x`: every courtier within reach that is not struck yet is.
    void StrikeCourtiersNear(f32 x);
    void GlideLanternCourtiers(f32 dt);
    void PanicCrowd();
    /// The panicking courtiers that stand turn round and run on.
    void TurnPanickedCrowd();
    void StillLanternCourtiers();
    void GlowLanternCourtiers(f32 flash);
    void HideLanternCourtiers();
    void ShowDialogue(const char* key);
    bool DialogueDone() const;
    bool DialogueTrigger(const char* word) const;
    void UpdateIntro(f32 dt, f32 t);
    void UpdateWindowSitting(f32 dt);
    void UpdateWalkIn(int32 state, f32 t, bool king);
    void UpdateCameraToWindow(f32 dt, f32 t, bool king);
    void UpdateDescend(f32 dt);
    void UpdateToArena(f32 dt, f32 t);
    void UpdateShoot(f32 dt, f32 t);
    void UpdateCharge(f32 dt, f32 t);
    void UpdateChooseMain(f32 t);
    void UpdateChooseAlt(f32 t);
    /// The reaper's and king's hover height for their next choice; returns the pause before it.
    f32 AltHoverAndWait();
    /// The last phase's own moves: the floor rebuild when few blocks stand, else an aimed
    /// charge from her hover or from high up; true once one started. May shorten `w`.
    bool ChooseLastPhaseMove(f32 t, f32& w, int32 castBlockLimit);
    void StartAimedCharge();
    /// Every frame: the sprite's depth against the floor and the step of the flicker.
    void UpdateSpriteDepthAndFlicker(f32 dt);
    /// Times how long a player stays below the floor; too long in the first phase moves to the second.
    void UpdateBelowFloorTime(f32 dt);
    /// Candles whose flame has played out are turned off.
    void PutOutSpentCandles();
    void UpdateDashWindUp(f32 dt);
    /// After a short rest the next dash winds up, or after the last one a new move is chosen.
    void UpdateDashEnd(f32 t);
    /// The intro, ending and defeat states, and the base states.
    void UpdateScriptedState(int32 state, f32 dt, f32 t);
    void EnterFightStart();
    void AddArenaWalls();
    void EnterToArena();
    void EnterDashWindUp();
    void EnterWindowSitting(bool king);
    void EnterWalkIn(int32 state, bool king);
    void EnterCameraToWindow(tbGameCamera* camera);
    void EnterDescend(bool king, tbGameCamera* camera);
    void EnterChargeIntro();
    void EnterShoot();
    void EnterCastCharge(bool king);
    void EnterCast(bool king);
    void FireShot();
    void NextShot();
    void SetPhase(int32 phase);

    struct CrowdSlot {
        tbActorRef actor;
        f32 delay = 0.0f;
        bool reacted = false;
        tbVector3 slotPos;
        int32 order = 0;
        int32 palettes[3] = {-1, -1, -1};
    };
    CrowdSlot m_crowd[kCrowdSlots];
    tbTween m_crowdTweens[kCrowdSlots];

    LightningFlashComponent m_lightningFlash;
    tbVector3 m_spawnPos;
    tbActorRef m_candles[kCandleCount];
    tbVector3 m_frameStartPos;
    tbAnimComponent* m_animExtraSP = nullptr;
    tbAnimComponent* m_animEX = nullptr;
    tbAnimComponent* m_animZova = nullptr;
    int32 m_flickerFrame = 0;
    f32 m_flickerTime = 0.0f;
    f32 m_belowFloorTime = 0.0f;
    tbPhysicsComponentBox2D* m_bossFloor = nullptr;
    bool m_skipIntro = false;
    bool m_startLate = false;
    int32 m_phase = 0;
    bool m_phaseChanged = false;
    bool m_hitThisFrame = false;
    bool m_trackTargetX = false;
    int32 m_attackCount = 0;
    int32 m_attackChoice = 0;
    bool m_newMove = true;
    int32 m_attackKind = 0;
    int32 m_shotsLeft = 0, m_shotsTotal = 0;
    int32 m_shotDirection = 0;
    int32 m_downAngleShots = 0;
    f32 m_aimTime = 0.0f;
    f32 m_waitTime = 0.0f;
    bool m_aimedShotFired = false;
    int32 m_heightKind = kHeight_High, m_prevHeightKind = kHeight_High;
    bool m_bobUp = false;
    bool m_introFloatDone = false;
    f32 m_depthValue = 0.0f;
    int32 m_dashCount = 0, m_dashTotal = 0;
    tbVector3 m_animBaseOffset;
    tbCameraShakeRandom m_tremble;
    HesmalinFloor m_floor{*this};
    tbTween m_moveTween, m_tweenX, m_tweenY;
    tbVector3 m_from, m_goal, m_camFrom, m_camTo;
    bool m_untouchable = false;
    BossDeathFlash m_deathFlash;
    tbShape m_arena;
    tbVector3 m_arenaCentre;
    f32 m_zovaHeight = kFlightHeight;
    bool m_usingAltBundle = false;
    bool m_fightStarted = false;
    bool m_hitByHeavy = false;
    tbVector3 m_windowPos;
    AttackDef m_contactAttack;
    bool m_dialogueOpen = false;
    int32 m_lastHitType = 0;
};

/// The fighting hesmalin, from her construction to her destruction.
extern HesmalinBoss* s_hesmalinBoss;
