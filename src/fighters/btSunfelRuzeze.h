#pragma once

#include "anim/tbTween.h"
#include "fighters/btPlayer.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "versus/BattleNavGraph.h"

class BattleAINavigator;

/// The burrowing claw fighter: a claw swipe, a belly slide that bounces off walls, a dive that
/// digs into soft ground, a burrowed travel under a dig pile that swallows hits, and a flaming
/// leap (Erupt) out of the ground. Walking, jumping, the parry and being hit are the base's.
class btSunfelRuzeze final : public btPlayer {
public:
    enum : int32 {
        kStateSwipe = kStateFirstOwn,
        kStateSlide,
        kStateSlideBounce,
        kStateDive,
        kStateDigIn,
        kStateDiveLand,
        kStateBurrowed,
        kStatePileExit,
        kStateErupt,
    };
    static constexpr int32 kCharacterId = 7;
    /// The overhead indicator's height standing and burrowed, and its raise in the fairy form.
    static constexpr f32 kOverheadHeight = 4.2f, kBurrowedOverheadHeight = 2.0f, kFairyOverhead = 0.2f;
    /// How much wider his displacer box grows while he dives and digs in.
    static constexpr f32 kDisplacerGrowX = 0.4f;
    static constexpr const char* kBundle = "battle/btSunfelRuzeze.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXSunfelRuzeze.anb";
    static constexpr int32 kAttackRowCount = 4;
    /// Ground of these categories takes a dig; a wall of these ends a slide in a blast-off.
    static constexpr uint32 kDiggableCategories = 0x8007, kBlastWallCategories = 0x420;
    /// The one attack type a dig pile lets through, and the only sub-kind that reaches an Erupt.
    static constexpr int32 kPiercingType = 51, kEruptSubKind = 17;
    /// The absorbed hits of a human player's piles that earn the unlock, and its entry.
    static constexpr int32 kUnlockHits = 10, kUnlockEntry = 22;
    static constexpr f32 kSlideSpeedBase = 21.5f, kSlideSpeedBoost = 12.0f, kSlideBrakeSpeed = 13.0f;
    static constexpr f32 kSlideMinTime = 0.6f, kSlideWallTime = 0.2f, kSlideMaxTime = 1.6666666f;
    static constexpr f32 kEruptRise = 30.0f, kEruptCap = 11.0f, kEruptBoostTime = 0.2166667f, kEruptMinTime = 0.05f;
    static constexpr f32 kBurrowSpeedMultiplier = 2.4f;
    /// A slide into the spline-driven entity bounces off it as off a wall.
    static constexpr int32 kSplineEntityType = 425;
    static constexpr uint32 kMarkHitFlag = 0x80000;
    static constexpr int32 kSlideRow = 1, kEruptRow = 2, kDigRow = 3;
    static constexpr f32 kBlockBreakTime = 0.266667f;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btSunfelRuzeze(tbEnv* env, const FighterDef& def);
    ~btSunfelRuzeze() override;

    void Update(f32 dt) override;
    void UpdateControl(f32 dt) override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    bool IsCooldownOver() const override;
    void GetAIMoveDefaults(int32* a, int32* b, int32* c) const override;
    void GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) override;
    /// Off the arena he only drifts: his recovery move is the dive, which falls straight down and
    /// digs in only where there is ground under it.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override;
    void PrepareHit(AttackData& hit) override;
    void OnDamaged(const AttackData& hit) override;
    bool CanBeHit(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnWrapped(const tbVector3& offset) override;
    bool IsAIAttackStateActive(int32 row) const override;
    void BeginAIAttack(int32 row) override;
    /// The slide row pressed in the air swipes there at once; back on the ground with the swipe
    /// over, its press is spent.
    bool IsAIRowPressSpent(int32 row) const override;
    /// The computer's dig travel: worth a dig when the ground under him and under the target is
    /// one, or when the target stands over him.
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    /// The dig is not chosen from the lip of an end it must keep off (see FindAIDigLimits).
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// The belly slide flies level on past the end it leaves, far beyond what the brain's notes
    /// of one stopped by a wall or a foe saw: lost when it may stop anywhere over a fall that kills.
    /// The swipe (and in the air the slide row, which swipes there) is lost when its lunge may
    /// carry him off such an end, the dig begun in the air when its dive comes straight down
    /// over such a fall.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Under the ground the computer steers toward the target and leaves the pile by a jump
    /// when its dig time is over or it bounced off a wall.
    bool UpdateAICustomAttack(f32 dt) override;
    bool IsAIDigTravelling() const { return m_aiDig.active; }
    f32 GetAIDigTime() const { return m_aiDig.time; }
    f32 GetAIDigTimerA() const { return m_aiDigTimerA; }
    void SetAIDigTimerA(f32 seconds) { m_aiDigTimerA = seconds; }
    /// The respawn draws the computer's dig timers again.
    void FighterHook121() override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;
    /// His up-taunt's thumbs stay up once its intro has run.
    void UpdateIdlePose() override;

    bool IsBurrowed() const { return m_state.GetState() == kStateBurrowed; }
    int32 GetDigPileCount() const { return m_digPileCount; }
    int32 GetAbsorbedHitCount() const { return m_absorbedHits; }
    int32 GetExitState() const { return m_exitState; }
    bool IsSlideStopping() const { return m_slideStop; }
    tbActor* GetParryEffect() const { return m_parryEffect.Get(); }
    /// Whether the ground under the fighter takes a dig.
    bool IsOnDiggableGround() const;
    /// The belly slide's horizontal speed at `t` with the brake state given (speed by the rules
    /// alone, before the facing).
    static f32 SlideSpeed(f32 t, f32 moveTween, bool stopping, f32 brakeTween);

private:
    void EnterSwipe(int32 previous);
    void EnterSlide(int32 previous);
    void EnterDive();
    void EnterDigIn(int32 previous);
    void EnterDiveLand();
    void EnterBurrowed();
    void EnterErupt();
    void UpdateSwipe(f32 t, f32 dt);
    void UpdateSlide(f32 t, f32 dt);
    void UpdateDive(f32 t, f32 dt);
    void UpdateBurrowed(f32 t, f32 dt);
    void UpdateErupt(f32 t, f32 dt);
    void PlayPile();
    void ShowParryEffect();
    bool IsPlaying(const char* name) const;
    bool IsFrame(const char* node) const;
    f32 VelocityY() const;
    void SetVelocityY(f32 y);
    void ThrowDirtBurst(f32 below);
    /// Diving and digging in, his box reaches further and the others cannot shove him aside.
    void HoldDisplacerWide();
    void ReleaseDisplacer();
    void RenewBuffers();
    /// The invisible hit under the fighter that breaks a block it leaves the ground from.
    void BreakBlockBelow();
    /// The ground under the target and under him is of one kind (and the dig timer is out).
    bool IsAIDigGroundShared(const tbActor* target) const;
    /// A wall stands on the ground between him and x, which turns him back under the ground.
    bool IsAIDigWallBetween(f32 x) const;
    /// Whether the slide started at `x` toward `side` (feet at `feet`) may stop where a straight
    /// fall from it kills, anywhere from its shortest run to its longest (walls end it early).
    bool IsAISlideLost(const BattleAINavigator& navigator, f32 x, f32 feet, int32 side) const;
    /// Whether the swipe's lunge (on landing, if begun in the air) may carry him off an end that
    /// kills, the way he faces or the way `direction` turns him.
    bool IsAISwipeLungeLost(const BattleAINavigator& navigator, f32 feet, int32 direction) const;
    /// The same for the lunge toward `side` alone, the stick held toward `stick` (0 for none).
    bool IsAISwipeWayLost(const BattleAINavigator& navigator, f32 feet, int32 side, int32 stick) const;
    /// Where his box comes down from the air: on the ground under it, `x` kept over that ground.
    bool FindAILanding(const BattleAINavigator& navigator, f32* x, f32* feet) const;
    /// Whether the lunge from `x` toward `side` passes over a fall that kills before a wall,
    /// looked at `drift` farther on.
    bool IsAILungeLost(const BattleAINavigator& navigator, f32 x, f32 feet, int32 side, f32 drift) const;
    /// How long he takes to fall from `feet` to `landing` (at most the look's longest fall).
    f32 AISwipeFallTime(f32 feet, f32 landing) const;
    /// How far a run of `run` a second the lunge's way slides him on under the ground swipe's brake.
    static f32 AISwipeRunSlide(f32 run);
    /// From the ground the slide row jumps and swipes in the air (the charge needs the ground):
    /// at a foe still reeling from his blow or on its respawn point, it is free and swiping by
    /// the time he comes down.
    bool IsAIJumpSwipeBeforeFoeFree(const BattleAIOpportunity& o) const;
    /// An air swipe or slide row begun falling onto a foe right under him, out of the claw's reach.
    bool IsAIAirSwipeOntoFoe(const BattleAIOpportunity& o) const;
    /// The target stands close over him, where the pile shields him.
    bool IsAIDigOverhead(const tbActor* target) const;
    /// From his level on, the computer digs without waiting for timer A and leaves the pile by
    /// the Erupt under the target.
    bool IsAIEruptDigger() const;
    /// The target stands close over him, where the Erupt strikes it.
    bool IsAIEruptUnder(const tbActor* target) const;
    /// Whether `target` is in a move of its own near enough to strike him as he digs in.
    bool IsAIDigIntoSwing(const tbActor* target) const;
    /// Just out of a counter, with `target` swinging on close in front: he parries again.
    bool IsAICounterIntoSwing(const tbActor* target) const;
    /// Free beside a foe in its swing, within its reach: whether he parries it (at the level's
    /// rate, drawn once a time).
    bool IsAIStepIntoSwing(const BattleAIBrain* brain);
    /// Held back by the target's body from the way he walks, its head under his middle and its
    /// feet on ground well under his.
    bool IsAIWalkHeldByFoeBelow(const BattleAIBrain* brain) const;
    /// In the air in a burst that a swipe follows, the way (+1 right, -1 left) he must turn to
    /// face the target close behind him; 0 when it lies ahead or out of the claw's reach.
    int32 GetAIBurstSwipeTurn(const BattleAIBrain* brain) const;
    /// In a burst that a swipe follows, the way he must turn for its lunge to keep him up (the
    /// way it would go carries him off an end that kills, the other does not); 0 otherwise.
    int32 GetAIBurstSwipeAway(const BattleAIBrain* brain) const;
    /// Back from a knock-out with a foe near: any move pressed while the recovery window is open
    /// turns into a burst that drops the guard he comes back with, so the pad keeps none pressed
    /// while the guard lasts (parries and jumps do not burst).
    void KeepAIRespawnGuard();
    /// Burrowed by the brain's own dig row (no travel of his), holds the pad's stick back inside
    /// the dig's limits at an end that kills where the pile's glide, let go now, would carry him
    /// past one (after the brain's steer, so that it goes on thinking and comes out of the pile).
    void KeepAIPileInDigLimits();
    /// In the Erupt's flight, lets go of the pad's stick (or turns it back) where the drift it
    /// holds comes down in a fall that is lost and the flight held still does not.
    void KeepAIEruptOffLostFall();
    /// In a route's jump over the void, keeps the pad's jump held (the whole rise) while another
    /// body stands between him and the landing, level with him: the short hop the route planned
    /// was pushed back against it and came down in the gap.
    void KeepAIJumpOverBody();
    /// Whether another fighter's body stands across the way from him to the landing of the route's
    /// jump being flown, from his feet to a little over his head.
    bool IsAIJumpWayHeldByBody(const BattleAINavigator& navigator) const;
    /// On the ground with his middle past the end a route's drop leaves from, over a fall that is
    /// lost, and the stick held on toward it: where another body stands on the narrow ledge it
    /// lands on (or over it, or in the drop's way), turns the stick back in. The brain's own wait
    /// for such a body holds only short of the end, and the body held him in the gap below.
    void KeepAIDropOffHeldLanding();
    /// Whether the route's drop `link`, taken from where he stands, lands where another fighter's
    /// body holds it: on a ledge too narrow for two, or across the drop's way.
    bool IsAIDropLandingHeld(const BattleAINavigator& navigator, const BattleNavGraph::Link& link) const;
    /// Whether the Erupt's flight from here, the stick held toward `stick` (0 for none), comes
    /// down on the ground he left where a fall from it is lost or lands on a hazard.
    bool IsAIEruptDriftLost(const BattleAINavigator& navigator, int32 stick) const;
    void StartAIDigTravel();
    /// Keeps the dig's travel short of an end of the ground he digs into from which a fall is
    /// lost or finds no ground: under the ground he steers for the target's x whatever lies
    /// between. `deadlyOnly` keeps off a gap only where a drop into it is lost.
    void FindAIDigLimits(const BattleAIBrain* brain, f32* minX, f32* maxX, bool deadlyOnly = false) const;
    /// Whether he stands within those limits (the dig is started from nowhere else).
    bool IsWithinAIDigLimits(const BattleAIBrain* brain) const;
    void StepAIDigTravel(BattleAIBrain* brain, f32 dt);

    /// The computer's travel under the ground, from digging in to leaving the pile.
    struct AIDigTravel {
        bool active = false;
        bool firstStep = false;
        bool hasAim = false;
        int32 aimSide = 0;
        f32 time = 0.0f;
        f32 aimTimer = 0.0f;
        f32 startAge = 0.0f;
        f32 aimX = 0.0f;
        f32 minX = -1.0e9f, maxX = 1.0e9f;
    };

    tbTween m_moveTween;
    tbTween m_slideStopTween;
    tbVector3 m_bodyHalfExtents;
    tbActorRef m_parryEffect;
    int32 m_digPileCount = 0;
    int32 m_exitState = kStateJump;
    int32 m_absorbedHits = 0;
    int32 m_landingAttempts = 0;
    f32 m_dustTimer = 0.0f;
    f32 m_flameLandDelay = 0.0f;
    f32 m_aiDigTimerA = 0.0f;
    f32 m_aiDigTimerB = 0.0f;
    AIDigTravel m_aiDig;
    /// The parry beside a foe in its swing: the share that spreads the level's rate evenly, and
    /// whether this time was drawn and parries.
    struct AIStepParry {
        f32 share = 0.0f;
        bool drawn = false, go = false;
    };
    AIStepParry m_aiStepParry;
    /// The stick side let go in this Erupt's flight because its drift was lost (0 for none).
    int32 m_aiEruptStill = 0;
    /// The route's jump being flown is held for its whole rise (a body stood in its way).
    bool m_aiJumpKept = false;
    /// Off the respawn point, until the guard he comes back with runs out.
    bool m_aiRespawnGuard = false;
    /// The brain's last press of the slide row began in the air (where it swipes).
    bool m_aiSlidePressedInAir = false;
    bool m_slideStop = false;
    bool m_bounced = false;
    bool m_eruptBoost = false;
    bool m_attackDive = false;
    bool m_parryEffectShown = false;
    bool m_flameLanded = false;
};
