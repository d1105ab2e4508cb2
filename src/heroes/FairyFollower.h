#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/PlayerCompanion.h"
#include "player/RailListener.h"
#include "player/WindReceiver.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class EntityCreateArgs;
class FairyRopeRide;
class OxygenBubbleComponent;
class Player;
class SparkleEffect;
class tbAnimComponent;
class tbEnv;
class tbParticleEffectComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// The small flying companion: one class for every companion kind. Hero companions follow
/// their hero through the levels, level companions roam their region and stand by a player,
/// the credits' companion flies its pass, and the reaper's companion summons skeleton
/// companions against bosses. It follows a target with a smoothed, bobbing flight, looks about
/// for notable characters and treasure, is driven by heroes, NPCs and bosses through its
/// hooks, and does everything else through its state machine.
class FairyFollower : public tbActor, public CombatListener, public tbStateListener, public PlayerCompanion {
public:
    static constexpr int32 kTypeKey = 233;
    static constexpr int32 kLevelSpawnType = 409;
    static constexpr int32 kKindCount = 39;
    static constexpr int32 kKind_Ghost = 0, kKind_Friendly = 1, kKind_Bee = 2, kKind_Skeleton = 3;
    static constexpr int32 kKind_Gorvin = 4, kKind_Devove = 5, kKind_Devedid = 6, kKind_Zova = 7;
    static constexpr int32 kKind_Sowop = 20, kKind_Hawfel = 37;

    enum Mode : int32 { kMode_Owned = 0, kMode_Credits = 1, kMode_Level = 2 };

    enum State : int32 {
        kFairyState_Appear = 0,
        kFairyState_Dismissed,
        kFairyState_BeeFollow,
        kFairyState_Follow,
        kFairyState_BeeHover,
        kFairyState_Placed,
        kFairyState_SeekInterest,
        kFairyState_HoverInterest,
        kFairyState_SeekHoopKid,
        kFairyState_HoopKid,
        kFairyState_SeekGrave,
        kFairyState_HauntGrave,
        kFairyState_CoinSpin,
        kFairyState_TeleportOut,
        kFairyState_TeleportIn,
        kFairyState_HolePeek,
        kFairyState_RailMount,
        kFairyState_RailGrind,
        kFairyState_RailJump,
        kFairyState_BalloonApproach,
        kFairyState_BalloonReach,
        kFairyState_BalloonHang,
        kFairyState_BalloonWait,
        kFairyState_RopeWait,
        kFairyState_Hurt,
        kFairyState_OwnerDown,
        kFairyState_HiddenScripted,
        kFairyState_Entrance,
        kFairyState_SitBeside,
        kFairyState_ScriptedMove,
        kFairyState_Celebrate,
        kFairyState_Cheer,
        kFairyState_PlayWithToy,
        kFairyState_LiftObject,
        kFairyState_Rest,
        kFairyState_ApproachEnemy,
        kFairyState_DigFight,
        kFairyState_DashSlash,
        kFairyState_BombFight,
        kFairyState_BashFight,
        kFairyState_RideEnemy,
        kFairyState_DownThrust,
        kFairyState_BurstRise,
        kFairyState_Summon,
        kFairyState_SkullDrop,
        kFairyState_Walk,
        kFairyState_MirrorWarp,
        kFairyState_ArmsCrossed,
        kFairyState_Bubble,
        kFairyState_Trumpets,
        kFairyState_Kiss,
        kFairyState_PortraitPose,
        kFairyState_Strut,
        kFairyState_ScenePark,
        kFairyState_PotionSeat,
        kFairyState_SitFall,
        kFairyState_SpinCycle1,
        kFairyState_SpinCycle2,
        kFairyState_SpinCycle3,
        kFairyState_SpinCycle4,
        kFairyState_SpinPause,
        kFairyState_Cannonball,
        kFairyState_MachineHover,
        kFairyState_Linger,
        kFairyState_Phase,
        kFairyState_HiddenWait,
        kFairyState_OwnerDownDash,
        kFairyState_DashAtPoint,
        kFairyState_RoamRegion,
        kFairyState_StandByPlayer,
        kFairyState_MovedAway,
        kFairyState_Released,
        kFairyState_FlitAround,
        kFairyState_Regroup,
        kFairyState_ReturnToRegion,
        kFairyState_ScreenAnchor,
        kFairyState_FlyToSpot,
        kFairyState_StandAtSpot,
        kFairyState_Swoop,
        kFairyState_HoverInPlace,
        kFairyState_CreditsWait,
        kFairyState_CreditsTurn,
        kFairyState_Count,
    };

    /// One row per companion kind: the level's "type" name and the bundle.
    struct KindRow {
        const char* name;
        const char* bundle;
        /// The hero companions' own variant; null for the other kinds.
        const char* heroBundle;
    };
    /// The follow settings of a kind.
    struct FollowSettings {
        bool randomBob;
        f32 rateX, rateY;
        f32 distanceX, distanceY;
        bool faceLeft;
    };

    struct Def {
        tbVector3 position;
        int32 kind = 0;
        bool withEntrance = false;
        int32 mode = 0;
    };
    /// A null owner builds a level or credits companion. A kind outside 0..38 builds nothing
    /// (the creators check it): see IsValidKind.
    FairyFollower(tbEnv* env, tbSpawnPoint* spawnPoint, Player* owner, const Def& def);
    ~FairyFollower() override;

    /// The entity factory's creator of the level companion (spawn type 409): the kind comes from
    /// the spawn point's "type"; a name that matches no kind is logged and builds nothing.
    static tbActor* CreateLevelCompanion(const EntityCreateArgs& args);
    /// The player's creator of its hero companion from the companion-campaign word.
    static PlayerCompanion* CreateHeroCompanion(Player* owner, int32 campaign, bool withEntrance);
    /// The hero companion kind of a companion-campaign word; -1 for 0 (none).
    static int32 KindForCampaign(int32 campaign);

    // Kinds as data.
    /// The extra rail speed of a grinding fairy at `x` while a scrolling rail course lives
    /// (`course`), the view's left edge at `viewLeft`: 4 within 1.6 of the edge; `fallsBack`
    /// tells whether she has dropped 1.6 behind it and returns to following.
    static f32 RailCourseExtraSpeed(bool course, f32 x, f32 viewLeft, bool* fallsBack);
    static bool IsValidKind(int32 kind) { return kind >= 0 && kind < kKindCount; }
    static const KindRow& GetKindRow(int32 kind);
    /// The kind's "type" name; null outside 0..38.
    static const char* GetKindName(int32 kind);
    /// The last kind whose name matches exactly, or `fallback` when none does.
    static int32 FindKindByName(const char* name, int32 fallback);
    /// The hero variant for an owned companion of kinds 4..7, else the kind's bundle; null
    /// outside 0..38.
    static const char* GetAnimPath(int32 kind, int32 mode);
    const char* GetAnimPath() const override { return GetAnimPath(m_kind, m_mode); }
    static FollowSettings GetFollowSettings(int32 kind, int32 mode);
    static bool IsCompanionAnim(const tbAnimComponent* anim);
    static bool IsFollowingCompanion(const FairyFollower* companion);
    static int32 GetCompanionKind(gkEnv* env, int32 playerIndex) { return PlayerCompanion::FindKind(env, playerIndex); }
    static void DismissCompanions(gkEnv* env, int32 playerIndex) { PlayerCompanion::DismissAll(env, playerIndex); }

    // tbActor.
    void Update(float dt) override;
    void OnWrapped(const tbVector3& offset) override;
    void OffsetStoredPositions(const tbVector3& offset) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void OnDamaged(const AttackData& attack) override;
    bool CanBeHit(const AttackData&) override { return true; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;
    /// The talker that danced along while the fairy hovered goes back to idling.
    void ExitHoverInterest();
    /// Off the rail unless the grind goes on into a rail jump (and a jump back into the grind).
    void ExitRailGrind(const int32 entering);
    void ExitRailJump(const int32 entering);
    void ExitEntrance();
    void ExitRideEnemy();
    void ExitBubble();
    /// Out of the scene states: the intro animation dropped, and back in the plane unless the
    /// machine hover follows.
    void ExitSceneState(const int32 left, const int32 entering);

    // PlayerCompanion.
    tbActor* GetCompanionActor() override { return this; }
    int32 GetCompanionKind() const override { return m_kind; }
    int32 GetOwnerIndex() const override;
    int32 GetCompanionState() const override { return m_stateMachine.GetState(); }
    void SetVisible(bool visible) override;
    void Place(const tbVector3& position, bool withEntrance) override;
    void SetFollowSlot(int32 slot) override { m_followSlot = slot; }
    void Dismiss() override { m_stateMachine.SetState(kFairyState_Dismissed); }
    void AttendToFirstPlayer() override;
    void SendToRope(tbActor* rope, FairyRopeRide* ride) override { SetBalloonTarget(rope, ride); }

    void ReturnToFollow();
    bool IsHeroCompanion() const { return m_mode == kMode_Owned && m_kind >= kKind_Gorvin && m_kind <= kKind_Zova; }
    bool IsBusy() const;
    tbVector3 GetEffectPosition() const;

    // Follow movement.
    void FollowTarget(tbActor* target, const tbVector3& offset);
    void FollowTargetWander(tbActor* target, const tbVector3& offset);
    tbVector3 GetOffsetToOwnerPoint() const;
    f32 DistanceSqToOwnerPoint() const;
    tbVector3 GetDirToOwnerPoint() const;
    void RepelFrom(f32 x, f32 y, f32 z);
    void UpdateRepelTimer();
    bool SnapToGround();
    void AdoptNearestPlayer();

    // Attention and interest scans.
    void AttendIfNear(tbActor* actor, f32 radius, f32 maxDy);
    void AttendToCharacter(tbActor* actor, f32 radius);
    void AttendToBoss(tbActor* actor, f32 radius);
    void LookAround();
    /// What each fairy turns to look at: her bosses, pets and passers-by.
    void LookAroundAsGorvin();
    void LookAroundAsDevove();
    void LookAroundAsDevedid();
    void LookAroundAsZova();
    void ScanForInterests();
    void ScanForHoopKid();
    void ScanForGraves();
    void ScanForReaperTarget();

    // Hooks of heroes, NPCs and bosses.
    void MoveTo(f32 x, f32 y, f32 z);
    bool FinishMoveWithEffect(const tbVector3& position);
    void EndMove(bool atPoint, const tbVector3& position);
    tbShape GetTouchShape() const;
    tbShape GetNearShape() const;
    void ReactToObject(tbActor* object);
    void ReactToFollower(tbActor* follower);
    void StartSitBeside();
    void AttachToBoss(bool summon, tbActor* boss);
    void AttachIfFocused(tbActor* actor);
    void OnBossTeleport(tbActor* actor);
    void SummonSkeleton();
    bool IsAlchemistCompanion() const { return m_kind == kKind_Devove; }
    void StartEssenceScene();
    /// The essence orb lends the alchemist's companion its path into the machine: it parks (53)
    /// and flies to `to`, stepped by the orb each frame with the orb's depth.
    void StartEssenceEscort(const tbVector3& to);
    void StepEssenceEscort(f32 depth);
    bool IsEscortDone() const { return m_bEscortDone; }
    void SetSceneMarker(const tbVector3& marker) { m_sceneMarker = marker; }
    void SetHoleTarget(tbActor* hole) { m_reaperTargetRef.Set(hole); }
    void SetTeleportNextState(int32 state) { m_teleportNextState = state; }
    int32 GetConfettiThrown() const { return m_confettiThrown; }
    int32 GetSceneLayerIndex() const { return m_sceneLayer; }
    tbActor* GetSeat() const { return m_seatRef.Get(); }
    WindReceiver& GetWindReceiver() { return m_wind; }
    void OnMirrorReady() override;
    void FollowAnchor(const tbVector3& offset, const tbVector3& anchor);
    void StartLineUp(f32 x, f32 y, f32 z, int32 index);
    void Launch(f32 x, f32 y, f32 z, int32 count);
    void ScriptedMoveTo(f32 x, f32 y, f32 z);
    /// A scene sends the companion flying to a point: the scripted move.
    void FlyToPoint(f32 x, f32 y, f32 z) { ScriptedMoveTo(x, y, z); }
    /// Hands the companion to a rope-balloon ride; nothing without a ride object. From above it
    /// waits for a slot of that ride (`ride` answers for `actor`).
    void GrabRopeBalloon(bool fromAbove, tbActor* actor, FairyRopeRide* ride = nullptr);
    /// A scene holds the companion hovering at `point`, closing the gap at the rate `speed` per
    /// second, its own state paused; `hold` false lets it go back to where it was, shown as it
    /// was, and its state runs on.
    void HoldAt(bool hold, const tbVector3& point, f32 speed);
    bool IsHeld() const { return m_bHeld; }
    /// Where `StartLineUp` puts the companion for that index.
    static tbVector3 LineUpPoint(f32 x, f32 y, f32 z, int32 index);
    /// The arc of a `Launch` of that count from three unit draws; the angle comes back too.
    static tbVector3 LaunchArc(int32 count, f32 r1, f32 r2, f32 r3, f32* angleOut);
    /// True when a harmless probe of that attack type around the companion would strike a
    /// defence of the screen (enemies' and strikable objects' sides only).
    bool ProbeForHittable(int32 type, const tbVector3& halfExtents) {
        return WouldStrike(this, GetPosition(), type, halfExtents);
    }
    /// The probe's test for any attacker: a box of those half extents at a point against the
    /// screen's defences; nothing is damaged.
    static bool WouldStrike(tbActor* attacker, const tbVector3& at, int32 type, const tbVector3& halfExtents);
    /// Sends the reaper's and the king's companions onto the rail their hero grinds.
    void CheckRailMount();
    /// The bomb the alchemist's companion throws from its "throw" node; none while the node is
    /// zero (a bundle without the node throws nothing).
    bool ThrowBomb(f32 speedX, f32 speedY);
    /// The rope-balloon ride the companion hangs on or waits for: the king hero's balloon.
    /// Without the king hero's own balloon in play, whoever stands for it sets it here.
    void SetBalloonTarget(tbActor* actor, FairyRopeRide* ride);
    FairyRopeRide* GetBalloonTarget() const;

    // What the owner and tests read and set.
    Player* GetOwner() const;
    int32 GetKind() const { return m_kind; }
    int32 GetMode() const { return m_mode; }
    tbStateComponent& GetStateMachine() { return m_stateMachine; }
    const tbStateComponent& GetStateMachine() const { return m_stateMachine; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbAnimComponent* GetIntroAnim() const { return m_pIntroAnim; }
    tbParticleEffectComponent* GetSweatDrop(int32 side) const { return m_pSweatDrops[side & 1]; }
    OxygenBubbleComponent* GetSweatBubbles() const { return m_pSweatBubbles; }
    const LightningFlashComponent& GetLightning() const { return m_lightning; }
    bool IsLightningBound() const { return m_lightningBound; }
    const WindReceiver& GetWind() const { return m_wind; }
    bool HasRegion() const { return m_bHasRegion; }
    const tbShape& GetRegion() const { return m_region; }
    bool IsPlaced() const { return m_bPlaced; }
    int32 GetFollowSlot() const { return m_followSlot; }
    f32 GetFacingSign() const { return m_facingSign; }
    const tbVector3& GetFollowPoint() const { return m_followPoint; }
    const tbVector3& GetFollowDistance() const { return m_followDistance; }
    const tbVector3& GetFollowRate() const { return m_followRate; }
    bool IsRandomBob() const { return m_bRandomBob; }
    bool IsCapSpeed() const { return m_bCapSpeed; }
    void SetCapSpeed(bool on) { m_bCapSpeed = on; }
    f32 GetTurnTimer() const { return m_turnTimer; }
    bool IsTurning() const { return !m_turnTween.IsDone(); }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    f32 GetRepelTimer() const { return m_repelTimer; }
    const tbVector3& GetKnockVelocity() const { return m_knockVelocity; }
    const tbVector3& GetMoveTo() const { return m_moveTo; }
    const tbVector3& GetMoveFrom() const { return m_moveFrom; }
    const tbVector3& GetLaunchArc() const { return m_launchArc; }
    bool IsLaunched() const { return m_bLaunched; }
    const tbVector3& GetOwnerWrapOffset() const { return m_ownerWrapOffset; }
    const tbVector3& GetWrapOffset() const { return m_wrapOffset; }
    void SetOwnerWrapOffset(const tbVector3& offset) { m_ownerWrapOffset = offset; }
    void SetFollowOffset(const tbVector3& offset) { m_followOffset = offset; }
    void SetAdoptDelay(f32 seconds) { m_adoptDelay = seconds; }
    void SetMoveHold(f32 seconds) { m_moveHoldTimer = seconds; }
    void SetOwnerValue(f32 seconds) { m_ownerValue = seconds; }
    f32 GetOwnerValue() const { return m_ownerValue; }
    void SetHideTimer(f32 seconds) { m_hideTimer = seconds; }
    void SetKeepHidden(bool keep, bool silently) { m_bKeepHidden = keep, m_bHideSilently = silently; }
    void SetHideInCutscenes(bool hide) { m_bHideInCutscenes = hide; }
    void SetScanCooldown(f32 seconds) { m_scanCooldown = seconds; }
    f32 GetScanCooldown() const { return m_scanCooldown; }
    void SetAttentionCooldown(f32 seconds) { m_attentionCooldown = seconds; }
    f32 GetAttentionCooldown() const { return m_attentionCooldown; }
    int32 GetAttentionCount() const { return m_attentionCount; }
    int32 GetTeleportNextState() const { return m_teleportNextState; }
    tbActor* GetFocus() const { return m_focusRef.Get(); }
    void SetFocus(tbActor* actor) { m_focusRef.Set(actor); }
    tbActor* GetAttention() const { return m_attentionRef.Get(); }
    tbActor* GetTreasure() const { return m_rirozudoRef.Get(); }
    tbActor* GetTalker() const { return m_npcRef.Get(); }
    tbActor* GetGrave() const { return m_graveRef.Get(); }
    tbActor* GetDigPile() const { return m_digPileRef.Get(); }
    tbActor* GetTorch() const { return m_torchRef.Get(); }
    bool HasTorch() const { return m_bHasTorch; }
    tbActor* GetInterest() const { return m_zovaInterestRef.Get(); }
    f32 GetReactionTimer() const { return m_reactionTimer; }
    tbActor* GetBoss() const { return m_bossRef.Get(); }
    bool IsSummonOnAttach() const { return m_bSummonOnAttach; }
    tbActor* GetSummon(int32 i) const { return m_summonRefs[i % 3].Get(); }
    f32 GetSummonTimer() const { return m_summonTimer; }
    bool IsSummoned() const { return m_bSummoned; }
    tbActor* GetSummonTarget() const { return m_summonTargetRef.Get(); }
    void SetSummonTarget(tbActor* target) { m_summonTargetRef.Set(target); }
    void SetAttention(tbActor* actor) { m_attentionRef.Set(actor); }
    void SetSecondTarget(tbActor* actor) { m_zovaInterestRef.Set(actor); }
    void SetAttentionCount(int32 count) { m_attentionCount = count; }
    void SetReactionTimer(f32 seconds) { m_reactionTimer = seconds; }
    void SetDigPile(tbActor* pile) { m_digPileRef.Set(pile); }
    void SetTreasure(tbActor* treasure) { m_rirozudoRef.Set(treasure); }
    f32 GetStateTimer() const { return m_stateTimer; }
    void SetStateTimer(f32 seconds) { m_stateTimer = seconds; }
    f32 GetHideTimer() const { return m_hideTimer; }
    int32 GetThrowBurst() const { return m_throwBurst; }
    bool IsStepDone() const { return m_bStepDone; }
    const tbVector3& GetDashDir() const { return m_dashDir; }
    const tbVector3& GetDashSlashDir() const { return m_dashSlashDir; }
    const tbVector3& GetStatePointA() const { return m_statePointA; }
    bool IsPhaseIn() const { return m_bPhaseIn; }
    bool IsIntroSilent() const { return m_bIntroSilent; }
    RailListener& GetRailListener() { return m_railListener; }
    bool IsRailFlag() const { return m_bRailFlag; }
    f32 GetLiftTimer() const { return m_liftTimer; }
    int32 GetBombsThrown() const { return m_bombsThrown; }
    /// The last sound event the companion asked for, and how many it asked for.
    int32 GetLastSound() const { return m_lastSound; }
    int32 GetSoundCount() const { return m_soundCount; }
    void SetSummoner(tbActor* summoner) { m_summonerRef.Set(summoner); }
    f32 GetRestlessTimer() const { return m_restlessTimer; }
    void SetRestlessTimer(f32 seconds) { m_restlessTimer = seconds; }
    f32 GetSceneTimer() const { return m_sceneTimer; }
    const tbVector3& GetFocusPoint() const { return m_focusPoint; }
    /// The centre of the credits flight's swings, set by the screen that shows it.
    void SetFocusPoint(const tbVector3& point) { m_focusPoint = point; }
    const tbVector3& GetStatePointB() const { return m_statePointB; }
    bool IsRegionFlagSet() const { return m_bRegionFlag; }
    int32 GetInterestRounds() const { return m_interestRounds; }
    f32 GetRoamTimer() const { return m_roamTimer; }
    void SetRoamTimer(f32 seconds) { m_roamTimer = seconds; }
    f32 GetRestTime() const { return m_restTime; }
    bool IsRegionScene() const { return m_bRegionScene; }
    bool IsLookingDown() const { return m_bLookDown; }
    SparkleEffect* GetSparkle() const { return m_pSparkle; }
    void SetRegion(const tbShape& region) {
        m_region = region;
        m_bHasRegion = true;
    }
    void SetInterestRounds(int32 rounds) { m_interestRounds = rounds; }

private:
    void ReadSpawnProperties(tbSpawnPoint* spawnPoint);
    /// The state a new companion starts in, by its mode and kind.
    int32 FirstState(const Def& def) const;
    void MakeAnim(const Def& def);
    void ApplyFollowSettings();
    /// The intro lightning, rail listener and lightning that only some kinds have.
    void MakeKindParts(tbEnv* env);
    void MakeSweatDrops(tbEnv* env);
    static void LoadBundle(tbAnimComponent* anim, const char* path);
    static CombatCore* FindCombatCore(tbActor* actor);
    bool MayAttend(tbActor* actor, f32 radius, bool waiveAlive) const;
    void StartAttention(tbActor* actor, int32 state, int32 countBase);
    /// The random bob of the follow steps: x magnitudes base + spread r.
    void AdvanceRandomBob(f32 xBase, f32 xSpread, f32 stateStep);
    /// Scales v down to the cap; at or below it the cap request ends.
    tbVector3 CapSpeed(const tbVector3& v, f32 cap);
    bool TargetMovesHorizontally(tbActor* target) const;
    bool IsZeroMotion() const {
        return m_velocity.x == 0.0f && m_velocity.y == 0.0f && m_velocity.z == 0.0f && m_acceleration.x == 0.0f &&
               m_acceleration.y == 0.0f && m_acceleration.z == 0.0f;
    }
    void RestartFollowKeepSign();

    // The level-companion and credits states.
    void EnterLevelState(int32 state);
    void UpdateLevelState(int32 state);
    bool IsPlayerZeroInRegion() const;
    /// The spawn point's position; a companion made without one keeps where it was made.
    tbVector3 HomePosition() const;
    tbShape CameraBounds() const;
    /// 7 units beyond the camera bounds: below for a home low in them, else above.
    f32 OutOfViewY() const;
    /// Counts the roam delay down by the frame time; true (and redrawn) once it runs out.
    bool RoamTimerRunsOut();
    void RedrawRoamTimer();
    void StartEasedFlight(f32 seconds);
    void StepEasedFlight(bool faceWhileFar);
    /// One frame of a scene's hold: toward the hold point.
    void StepHold();
    void SpawnSwoopDebris();
    void UpdateRoamRegion();
    void UpdateStandByPlayer();
    void StartStandStep(const Player& owner);
    void UpdateStandAtSpot();
    void UpdateMovedAway();
    void UpdateReleased();
    void UpdateFlitAround();
    void UpdateRegroup();
    void UpdateReturnToRegion();
    /// During a raised attention it keeps its place on the screen, then goes back to its player.
    void UpdateScreenAnchor();
    void UpdateCreditsTurn();
    void EnterSwoop();
    void EnterRoamRegion();
    void EnterStandByPlayer();
    void EnterReleased();
    void EnterFlitAround();
    void EnterRegroup();
    void EnterReturnToRegion();
    void EnterFlyToSpot();
    void StepSwoop();
    void EnterCreditsTurn();
    void DropSparkle();
    static void LogSwoopSearchOnce();

    // The scene states.
    static bool IsSceneState(int32 state) {
        return (state >= kFairyState_CoinSpin && state <= kFairyState_HolePeek) ||
               (state >= kFairyState_MirrorWarp && state <= kFairyState_MachineHover);
    }
    void EnterSceneState(int32 state);
    void EnterCoinSpin();
    /// Flies to stand beside the owner, arms crossed.
    void EnterArmsCrossed(Player* owner);
    void EnterPortraitPose();
    /// Flies to a seat near the potion marker and sits for a random while.
    void EnterPotionSeat();
    /// One stage of the spin cycle: its marker, layer and sequence.
    void EnterSpinCycle(int32 state);
    void EnterMachineHover();
    void UpdateSceneState(int32 state);
    void UpdateTeleportIn(f32 t, Player* owner);
    void UpdateArmsCrossed(f32 dt);
    void UpdateKiss(f32 t);
    void UpdatePortraitPose();
    void UpdateStrut(f32 dt);
    void UpdateMachineHover();
    /// A level marker's position; the zero vector (said once) when the level lacks it.
    tbVector3 SceneMarker(const char* name) const;
    /// A scene layer's index; -1 (said once) when the level lacks it: no offset and no depth.
    int32 SceneLayer(const char* name) const;
    tbVector3 SceneLayerPosition() const;
    f32 SceneLayerDepth() const;
    static f32 TowardZero(f32 v, f32 step);
    void UpdateCoinSpin();
    void UpdateHolePeek();
    void EnterBubble();
    void UpdateBubble();
    void ThrowConfetti();
    void UpdatePotionSeat();
    void EnterCannonball();
    void UpdateCannonball();
    /// Removes and deletes the second sprite (the bubble, the trails) when there is one.
    void DropIntroAnim();
    void SpawnPoof();
    void PlayLoop(const char* sequence);
    /// The follow point, the tweens and the bob start again from where the companion is.
    void RestartFollow();
    void BeginHover();
    /// Bobs about m_focusPoint by `reach` across (x) and up and down (y; z unused).
    /// The y legs take their own duration range when one is given.
    void HoverBob(const tbVector3& reach, uint32 curve, f32 minSeconds, f32 maxSeconds, f32 minSecondsY = -1.0f,
                  f32 maxSecondsY = -1.0f);
    void ChaseDirect(const tbVector3& target, f32 gain);
    void StopSweat();
    bool IsOwnerInFront(const tbActor& target) const;
    /// The smoothing toward a goal at a rate, frame-rate independent at 60 frames a second.
    static f32 Smooth(f32 value, f32 goal, f32 rate, f32 dt) { return value + (goal - value) * 60.0f * rate * dt; }
    f32 StateStep() const { return m_stateMachine.GetDeltaTime(); }
    void LogMissingState(int32 state);
    /// A sequence request that the bundle may lack: the request fails quietly, and a finished
    /// test then reads finished.
    void PlayOnce(const char* sequence, f32 speed = 1.0f, bool restart = true);
    bool IsAnimFinished() const;
    bool FinishedPlaying(const char* sequence) const;
    bool FrameChangedTo(int32 frame) const;
    void PlaySound(int32 id, f32 volume, f32 pitch);
    void SpawnTypedEffect(int32 type, f32 depthBias);
    /// The owner's position plus the follow offset.
    tbVector3 OwnerPoint() const;
    f32 OwnerHalfHeight() const;
    /// Back to following when the owner is up again, with a fresh attention cooldown.
    bool RunOwnerCheck();
    void PutBehindOwner();

    // The owner reaction states.
    void EnterOwnerReaction(int32 state);
    void UpdateOwnerReaction(int32 state);
    void EnterHurt();
    void UpdateHurt();
    void EnterOwnerDown();
    void UpdateOwnerDown();
    void UpdateHiddenScripted();
    void EnterEntrance();
    void UpdateEntrance();
    void EnterSitBeside();
    void UpdateSitBeside();
    void EnterCelebrate();
    void UpdateCelebrate();
    void EnterRest();
    void UpdateRest();
    void EnterPhase();
    void UpdatePhase();
    void EnterHiddenWait();
    void UpdateHiddenWait();
    void EnterDash(bool atOwner);
    void UpdateDash(bool atOwner);

    // The rail and rope-balloon states.
    bool IsOwnerOffRail() const;
    bool RoomChangeEndsRide() const;
    void EnterRail(int32 state);
    void LeaveRail();
    void StepRailListener(f32 dt);
    void SetRideFromBalloon() {
        m_rideRef.Set(m_balloonRef.Get());
        m_pRide = m_pBalloon;
    }
    FairyRopeRide* GetRide() const { return m_rideRef.Get() ? m_pRide : nullptr; }
    void UpdateRailMount();
    void EnterRailGrind();
    void UpdateRailGrind();
    f32 ViewLeft() const;
    bool UpdateSkateTurn(const Player* owner, f32 x, f32 dt, f32 t);
    static f32 RailClimbSpeed(f32 slopeY, bool snapped);
    void ShowRailEffects(const tbVector3& p, f32 slopeY, bool attached, f32 t, f32 dt);
    void UpdateRailJump();
    void EnterBalloon(int32 state);
    void UpdateBalloon(int32 state);
    bool TakeReadySlot(FairyRopeRide* ride, bool needReady, bool stopAtFirst);

    // The fight states.
    enum Round : int32 { kRound_Waiting, kRound_Next, kRound_Ended };
    tbActor* FightTarget() const;
    bool IsEnemyValid(bool playersWaived, bool slot3Waived) const;
    tbActor* ValidFightTarget(bool playersWaived, bool slot3Waived) const;
    /// The round's end: cooldown 10 against an enemy, else 8.
    void EndFight();
    void EndFightWith(f32 cooldown);
    int32 RoundCheck(const tbActor* target);
    bool RandomRideAllowed(tbActor* enemy);
    void PrepareFight(tbActor* target);
    bool IsBeyondOwnerReach() const;
    void EnterFight(int32 state);
    void UpdateFight(int32 state);
    void UpdateApproachEnemy();
    void UpdateDownThrust();
    void UpdateDigFight();
    void UpdateDashSlash();
    void UpdateBombFight();
    void UpdateBashFight();
    void UpdateRideEnemy();

    // The toy, lift and summon states.
    void EnterToy(int32 state);
    void UpdateToy(int32 state);
    void EndToyPlay();
    void UpdatePlayWithToy();
    void UpdateLiftObject();
    void UpdateBurstRise();
    void UpdateSkullDrop();
    void UpdateWalk();

    // The per-state steps of the follow and visit family.
    void EnterFollow();
    void UpdateFollow();
    void UpdateBeeFollow();
    void UpdateBeeHover();
    void EnterHoverInterest();
    void UpdateSeekInterest();
    void UpdateHoverInterest();
    void UpdateSeekHoopKid();
    void UpdateHoopKid();
    void UpdateSeekGrave();
    void UpdateHauntGrave();
    void RunPrologue();
    void RunEpilogue();
    void EngageCheck();

    tbListNode m_companionNode;
    tbParticleEffectComponent* m_pSweatDrops[2] = {};
    bool m_bCapSpeed = false;
    int32 m_attentionCount = 0;
    tbVector3 m_statePointA;
    f32 m_attentionCooldown = 1.0f;
    tbVector3 m_statePointB;
    tbVector3 m_bobOffset;
    bool m_bRandomBob = false;
    tbVector3 m_followRate;
    tbVector3 m_followDistance;
    tbVector3 m_knockVelocity;
    tbVector3 m_acceleration;
    tbVector3 m_velocity;
    tbStateComponent m_stateMachine;
    CombatCore m_combat;
    tbAnimComponent* m_pAnim = nullptr;
    tbAnimComponent* m_pIntroAnim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    f32 m_stateTimer = 0.0f;
    f32 m_moveHoldTimer = 0.0f;
    f32 m_randomDelay = 0.0f;
    f32 m_moveHoldTimer2 = 0.0f;
    f32 m_turnStartX = 0.0f;
    tbVector3 m_followPoint;
    bool m_bFacingLeft = false;
    f32 m_scanCooldown = 0.0f;
    tbActorRef m_rirozudoRef;
    tbActorRef m_npcRef;
    tbActorRef m_graveRef;
    tbActorRef m_digPileRef;
    tbActorRef m_attentionRef;
    tbActorRef m_zovaInterestRef;
    tbActorRef m_torchRef;
    tbActorRef m_reaperTargetRef;
    bool m_bHasTorch = false;
    tbVector3 m_moveFrom;
    tbVector3 m_launchArc;
    tbVector3 m_moveTo;
    bool m_bBobSignX = false, m_bBobSignY = false;
    tbVector3 m_focusPoint;
    int32 m_kind;
    tbVector3 m_returnPoint;
    f32 m_facingSign = 1.0f;
    f32 m_turnTimer = 0.0f;
    LightningFlashComponent m_lightning;
    bool m_lightningBound = false;
    tbTween m_turnTween;
    tbTween m_bobTweenY;
    tbTween m_bobTweenX;
    f32 m_reactionTimer = 0.0f;
    f32 m_ownerValue = 0.0f;
    bool m_bPlaced = false;
    /// The owner's companion byte as last read: the companion hides while its owner clears it.
    bool m_ownerShowsCompanion = true;
    OxygenBubbleComponent* m_pSweatBubbles = nullptr;
    /// Watched, so that the owner's deletion leaves the companion without an owner.
    tbActorRef m_ownerRef;
    tbActorRef m_focusRef;
    tbActorRef m_summonRefs[3];
    bool m_bSummoned = false;
    tbActorRef m_summonTargetRef;
    tbActorRef m_summonerRef;
    int32 m_mode;
    int32 m_followSlot = 0;
    f32 m_turnDelay = 0.0f;
    tbVector3 m_wanderTo, m_wanderFrom;
    tbTween m_wanderTween;
    int32 m_teleportNextState = kFairyState_TeleportIn;
    f32 m_wanderTimer = 0.0f;
    bool m_bReaperScanArmed = true;
    bool m_bChestPersistent = false;
    f32 m_summonTimer = 0.0f;
    bool m_bSummonOnAttach = true;
    tbActorRef m_bossRef;
    tbVector3 m_sceneMarker;
    f32 m_sceneTimer = 0.0f;
    f32 m_restlessTimer = 0.0f;
    bool m_bSnapToGround = false;
    WindReceiver m_wind;
    tbVector3 m_anchor;
    tbShape m_region;
    bool m_bHasRegion = false;
    tbVector3 m_repelOwnerPoint;
    f32 m_repelOwnerSpare = 0.0f;
    f32 m_adoptDelay = 0.0f;
    f32 m_repelTimer = 0.0f;
    tbVector3 m_repelSource;
    tbVector3 m_repelSpare;
    tbVector3 m_followOffset;
    tbVector3 m_ownerWrapOffset;
    bool m_bLaunched = false;
    tbVector3 m_wrapOffset;

    // The state machine's own.
    bool m_bKeepHidden = false, m_bHideSilently = false;
    f32 m_hideTimer = 0.0f;
    tbVector3 m_chaseVelocity;
    bool m_bBlackened = false;
    bool m_bHideInCutscenes = true;
    bool m_bFrontDepth = false;
    bool m_bRegionFlag = false;

    // The follow and visit states' own.
    f32 m_steerTimer = 0.0f;
    f32 m_steerSpeed = 9.75f;
    bool m_bBeeClose = false, m_bBeeBobY = false;
    int32 m_interestRounds = 0;
    f32 m_drinkTimer = 0.0f;
    f32 m_loveTimer = 0.0f;
    bool m_bLoveOn = false;
    bool m_bHoopActive = false;
    /// The hawfel companion's two display values.
    f32 m_displayValues[2] = {};
    f32 m_effectTimer = 0.0f;

    // The owner reaction states' own.
    f32 m_blinkTimer = 0.0f;
    bool m_bPhaseIn = false;
    tbVector3 m_dashDir;
    bool m_bIntroSilent = false;
    f32 m_blinkTimer2 = 0.0f;
    bool m_bBlinkOn = false;

    // The rail and rope-balloon states' own.
    RailListener m_railListener;
    bool m_railBound = false;
    bool m_bRailFlag = false;
    f32 m_skateTurnTimer = 0.0f;
    tbActorRef m_rideRef;
    tbActorRef m_balloonRef;
    FairyRopeRide* m_pBalloon = nullptr;
    FairyRopeRide* m_pRide = nullptr;

    // The fight states' own.
    tbVector3 m_dashSlashDir;
    int32 m_throwBurst = 0;
    bool m_bStepDone = false;
    bool m_bRideEnded = false;
    int32 m_bombsThrown = 0;

    // The toy, lift and summon states' own.
    f32 m_liftTimer = 0.0f;

    // The level-companion and credits states' own.
    tbTween m_repelTween;
    f32 m_roamTimer = 0.0f;
    f32 m_restTime = 0.0f;
    bool m_bRegionScene = false;
    bool m_bLookDown = false;
    SparkleEffect* m_pSparkle = nullptr;
    tbVector3 m_homePoint;

    // The scene states' own.
    tbActorRef m_seatRef;
    tbVector3 m_sceneOffset;
    int32 m_sceneLayer = -1;
    bool m_bEscortDone = false;
    int32 m_confettiThrown = 0;

    // A scene's hold: where it hovers, how fast it gets there, and where and how it was before.
    bool m_bHeld = false;
    bool m_bHeldWasVisible = true;
    tbVector3 m_holdPoint;
    tbVector3 m_heldFrom;
    f32 m_holdSpeed = 0.0f;

    /// Set when the companion moved itself to the back of the screen's actor list in the frame
    /// `m_reorderFrame`: the screen's walk meets it a second time then, and it updates once.
    bool m_bReordered = false;
    uint64 m_reorderFrame = 0;
    int32 m_lastSound = -1;
    int32 m_soundCount = 0;
};
