#pragma once

#include "fighters/btPlayer.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
struct ProjectileParams;

/// The whip fighter: a long lash on the ground and in the air, a grapple that throws the whip to
/// a hook ahead and above and swings him forward on it into a bouncing ball roll, a straight drop
/// that lands with two spinning shock waves (or rebounds off what it strikes), and a power-up
/// that calls lightning down onto himself and bursts into eight bolts around him.
class btRadar final : public btPlayer {
public:
    enum : int32 {
        kStateLash = kStateFirstOwn,
        kStateLashAir = 103,
        kStateDrop = 104,
        kStateDropLanding = 105,
        kStateDropRebound = 106,
        kStatePowerUp = 107,
        kStateGrapple = 108,
        kStateBall = 109,
        kStateBallStop = 110,
        kStateDropStart = 111,
    };
    static constexpr int32 kCharacterId = 12;
    /// The overhead indicator's height, and its raise in the fairy form.
    static constexpr f32 kOverheadHeight = 5.5f, kFairyOverhead = 0.8f;
    static constexpr const char* kBundle = "battle/btRadar.anb";
    static constexpr const char* kHookBundle = "battle/btRadarHook.anb";
    static constexpr const char* kBoltBundle = "battle/btRadarLightningBolt.anb";
    static constexpr const char* kSpinBundle = "effects/spinAttackProjectile.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXRadar.anb";
    static constexpr int32 kSpinGroup = FighterData::kGroup_FirstShots;
    static constexpr int32 kAttackRowCount = 4;
    static constexpr int32 kSwingRow = 3;
    static constexpr int32 kBoltEntity = 449;
    static constexpr f32 kSkyBoltLife = 0.1833333f, kSkyBoltAbove = 6.4f;
    static constexpr f32 kBurstDelay = 1.0f / 6.0f, kBurstWindow = 2.0f / 15.0f;
    static constexpr f32 kBallSpeed = 18.0f, kBallSpeedMax = 20.0f, kBallSteer = 68.0f, kBallRise = 28.5f;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btRadar(tbEnv* env, const FighterDef& def);
    ~btRadar() override;

    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    /// His drop (`kDropRow`) pressed in the air hangs him a moment and then plunges him straight
    /// down: lost where that plunge, from anywhere along the drift the hang may carry him (looked
    /// at every `kAIDropJumpStep`), comes down a fall that kills, however it was started (no drop
    /// is a way back), and where a burst or a body beside him moves him first over such a fall
    /// (`IsAIAirDropTurnedLost`); pressed on the ground, as `IsAIDropJumpLost` says.
    /// His swing (`kSwingRow`) is lost where it flings him on over a fall that kills
    /// (`IsAISwingRowLost`); his lash and power-up where a body beside him would push him off an
    /// end (`IsAIStandPushedOff`), and in the air, where the lash either starts holds him over
    /// one (`IsAILashAirLost`).
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether the drop pressed in the air, its hang drifting him `drift` across from where he is
    /// (looked at all along, the graph's margin either side), plunges down a fall that is lost from
    /// `feet`.
    bool IsAIDropDriftLost(f32 drift, f32 feet) const;
    /// Whether the drop pressed in the air toward `direction` is lost where something other than
    /// his drift moves him first: in a blow's recovery window the burst steers him the row's way
    /// for `kRecoveryBurstHold`, and a body beside him (as `IsAIStandPushedOff` finds it) pushes him
    /// off it through the burst and the hang, each at his run speed; a body under him, within
    /// `kAIPlungeBodyDepth` below his feet, whose box his own comes down on, shoves the plunge
    /// `kAIPlungeShove` off it.
    bool IsAIAirDropTurnedLost(int32 direction, f32 feet) const;
    /// Whether the swing toward `direction` (the way he faces where 0), flinging him on between
    /// `kAISwingCarryShort` and `kAISwingCarryLong`, leaves him over a fall that is lost, looked
    /// at every `kAISwingCarryStep`.
    bool IsAISwingLost(int32 direction) const;
    /// Whether his swing row pressed now toward `direction` is lost: that way, and in a blow's
    /// recovery window, where the burst goes first and the grapple turns to whatever stick the
    /// brain holds as it ends, either way.
    bool IsAISwingRowLost(int32 direction) const;
    /// Whether the drop pressed on the ground toward `direction` (the way he faces where 0), which
    /// jumps first and plunges from wherever the jump and the hang drift him (up to
    /// `kAIDropJumpCarry` on), comes down a fall that is lost, looked at every `kAIDropJumpStep`
    /// from `kAIDropJumpRise` over his feet; or where a body beside him would push him back off an
    /// end (`IsAIStandPushedOff`).
    bool IsAIDropJumpLost(int32 direction) const;
    /// Whether his lash or power-up (`kLashRow`, `kElectrifyRow`), which hold him where he stands,
    /// started now on the ground would let a body beside him (within `kAIStandPushNear` of his
    /// box, level with him or coming down within `kAIStandPushHeadroom` over his head) push him
    /// off an end that kills behind him within `kAIStandPushRoom`.
    bool IsAIStandPushedOff() const;
    /// Whether his lash pressed in the air toward `direction` holds him over a fall that is lost:
    /// on a route's jump over the void, or anywhere along the turn the press steers him for
    /// `kAILashTurnHold` at his run speed, and on along the slide that drift gives where the lash
    /// comes down before it ends (his ground friction stopping it).
    bool IsAILashAirLost(int32 direction) const;
    /// Whether his ball, rolling on through the air with the stick held toward `way` (-1, 0 or 1)
    /// from now until it comes down, lands where the fall is lost, or where it is `spare` to either
    /// side: it keeps its speed across with the stick let go and turns only at `kBallSteer`,
    /// turning back off the walls it meets.
    bool IsAIBallLost(int32 way, f32 spare) const;
    /// In his ball in the air, holds the stick where the way the brain steers brings the ball down
    /// where the fall is lost and another way does not (with `kAIBallLandSpare`): let go first,
    /// else the other way; held so until the ball meets the ground.
    void KeepAIBallOffLostFall();
    /// Longer than any fall of the ball onto the citadel's platforms (about a second).
    static constexpr f32 kAIBallLook = 2.0f;
    /// The landing is lost where a straight fall this far to either side is: the roll's reckoning
    /// leaves out the body's push off corners.
    static constexpr f32 kAIBallLandSpare = 0.25f;
    /// The brain's turn press (0.06 s) and a frame to spare.
    static constexpr f32 kAILashTurnHold = 1.0f / 12.0f;
    static constexpr f32 kAIStandPushNear = 0.8f, kAIStandPushHeadroom = 2.0f, kAIStandPushRoom = 2.5f;
    static constexpr f32 kAIPlungeBodyDepth = 8.0f, kAIPlungeShove = 0.6f;
    static constexpr f32 kAIDropJumpCarry = 2.7f, kAIDropJumpStep = 0.1f, kAIDropJumpRise = 3.5f;
    static constexpr f32 kAISwingCarryShort = 16.0f, kAISwingCarryLong = 19.0f, kAISwingCarryStep = 0.5f;
    /// A wall this near his side the way he swings (he is pressed against it) turns the swing
    /// back; walls and falls are looked for this far above his feet.
    static constexpr f32 kAISwingWallNear = 0.2f, kAISwingLift = 0.3f;
    /// Nor is his swing a climb back where it flings him so.
    bool IsAIClimbLost(int32 row, int32 direction) const override;
    /// The way back's up-and-special starts his swing (after the burst, in a blow's window), the
    /// way the stick is held: not pressed where that swing is lost (`IsAISwingLost`), the way held
    /// or the way to the ledge the press steers for.
    bool CanAIRecover() const override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnWrapped(const tbVector3& offset) override;
    void ResetAirActions() override;
    /// The base's choices and the grapple travel (kind 9).
    void GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) override;
    static constexpr int32 kGrappleTravel = 9;
    /// Counts his combo on a fighter: hits that catch it going into its hurt state, and hits he
    /// lands on it while it is hurt after his own; enough of the second unlock his entry.
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    static constexpr int32 kComboUnlockEntry = 27;
    int32 GetPendingHurtCount() const { return m_pendingHurtCount; }
    int32 GetHurtCount() const { return m_hurtCount; }
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // The computer's custom moves: the power-up ("Electrify") calls lightning on a target
    // above him or close by, the grapple ("Swing") goes for one at his side; each waits out a
    // cool-down of its own, drawn at respawn and whenever he starts it.
    bool AIQuery132(const BattleAIOpportunity& o) const override;
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    /// He powers up (row 2) only at a foe who cannot strike him while he charges: one stunned or
    /// reeling from a hit, or one this far above him in his bolts' column. He swings on the
    /// grapple (row 3) at a stunned or reeling foe, and up to one on a platform
    /// (`IsAISwingUpToPlatform`).
    /// A reeling foe counts only while its hurt outlasts his first burst's strike
    /// (`kAIElectrifyStrikeAfter`); and he drops (`kDropRow`) at no foe coming back in (`IsAIDropWasted`).
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    static constexpr f32 kAIElectrifyAbove = 3.0f;
    /// His first burst goes off 0.4 s into the charge and its window opens a twentieth later: a
    /// foe whose hurt ends sooner bursts free and lashes him in his charge.
    static constexpr f32 kAIElectrifyStrikeAfter = 0.45f;
    /// Whether the drop at `foe` would land for nothing: a foe coming back in cannot be struck,
    /// and it comes out of its return with a burst and a lash while his landing holds him still.
    static bool IsAIDropWasted(const btPlayer& foe);
    /// Whether the swing goes up to the brain's target standing on a platform ahead within the
    /// hook's reach, more than `kAISwingAboveFrom` above him (over his lash's reach up) and more
    /// than `kAISwingAcrossFrom` across (nearer, the swing carries him past it), once it has
    /// started nothing for `kAISwingQuietFor` s.
    bool IsAISwingUpToPlatform(const btPlayer& foe) const;
    /// Longer than the gap between a tapping foe's strikes (a fifth of a second) with room to spare.
    static constexpr f32 kAISwingQuietFor = 0.5f;
    /// Over his lash's reach up (1.45) with a foe's half height to spare; nearer across than 2 the
    /// swing's arc passes the foe by.
    static constexpr f32 kAISwingAboveFrom = 2.5f, kAISwingAcrossFrom = 2.0f;
    void BeginAIAttack(int32 row) override;
    /// A stand-off broken: a foe standing free on his level within his lash's reach that has
    /// started nothing for his patience (drawn from `kAIStandOffPatience` up) is lashed at once,
    /// whatever the brain makes of the trade. Two brains of one kind read each other's lash as
    /// equally quick and each waits for the other to start.
    bool UpdateAICustomAttack(f32 dt) override;
    /// Five of a tapping foe's strikes and more: only a foe that is truly waiting is taken so. The
    /// spread keeps two of his kind from lashing on the same frame.
    static constexpr f32 kAIStandOffPatience = 1.0f, kAIStandOffPatienceSpread = 1.0f;
    /// Inside the lash's 11.9 with room for the foe's step back while it starts, and within its
    /// band up (1.45).
    static constexpr f32 kAIStandOffReach = 10.0f, kAIStandOffLevel = 1.0f;
    /// Whether `foe` stands free on his level within the stand-off lash's reach, and he free to lash.
    bool IsAIStandOff(const btPlayer& foe) const;
    /// How long the brain's target (player `GetAIQuietFoe`) has stood free.
    f32 GetAIFoeQuiet() const { return m_aiFoeQuiet; }
    int32 GetAIQuietFoe() const { return m_aiQuietFoe; }
    void SetAIFoeQuiet(int32 foe, f32 seconds) {
        m_aiQuietFoe = foe;
        m_aiFoeQuiet = seconds;
    }
    void ResetForRespawn() override;
    static constexpr int32 kLashRow = 0;
    static constexpr int32 kDropRow = 1;
    static constexpr int32 kElectrifyRow = 2;
    f32 GetAIElectrifyWait() const { return m_aiElectrifyWait; }
    f32 GetAISwingWait() const { return m_aiSwingWait; }
    void DrawAIWaits();
    void SetAIWaits(f32 electrify, f32 swing) {
        m_aiElectrifyWait = electrify;
        m_aiSwingWait = swing;
    }

    /// Where the sky bolts start and how fast they fall for a fighter at height `y` under a view
    /// whose top is `viewTop`: they reach his height as their lifetime ends.
    static f32 SkyBoltTop(f32 y, f32 viewTop);
    static f32 SkyBoltSpeed(f32 y, f32 top);
    /// Bolt `i` of a burst (0 to 3 angled, 4 to 7 straight): its offset from him and velocity.
    static tbVector3 BurstOffset(int32 i);
    static tbVector3 BurstVelocity(int32 i);
    /// The swing's pending x movement (facing right) and vertical speed after `swingTime` s,
    /// with the swing tween at `tween`.
    static f32 SwingPush(f32 tween);
    static f32 SwingRise(f32 swingTime);

    void CallSkyBolts();
    void ElectrifyBurst();
    void SpawnSpinProjectiles();

    /// The whip (null in a program without the bosses' whip).
    tbActor* GetWhip() const { return m_whip.Get(); }
    bool IsWhipHidden() const;
    tbAnimComponent* GetHookAnim() const { return m_hookAnim; }
    int32 GetGrappleCount() const { return m_grappleCount; }
    int32 GetBounceCount() const { return m_bounceCount; }
    /// The time the ball still rises for (seconds).
    f32 GetBallRise() const { return m_ballRise; }
    int32 GetBurstsDone() const { return m_burstsDone; }
    f32 GetBurstTimer(int32 i) const { return i == 0 ? m_burst1 : m_burst2; }
    int32 GetSharedAttackId() const { return m_sharedAttackId; }
    int32 GetReturnState() const { return m_returnState; }
    const tbVector3& GetHookPoint() const { return m_hookPoint; }

private:
    void UpdateLash(bool air, f32 t, f32 dt);
    void UpdateDrop(f32 t, f32 dt);
    void UpdatePowerUp(f32 t, f32 dt);
    void UpdateGrapple(f32 t, f32 dt);
    void UpdateBall(f32 t, f32 dt);
    void UpdateDropStart(f32 t, f32 dt);
    /// The down attack is closed for the first `seconds` of a state.
    void LockDownAttackFor(f32 t, f32 seconds);
    void UpdateWhipOrigin();
    void SetWhipTarget(bool on, const tbVector3& target);
    tbVector3 HookPoint() const;
    /// A bolt of his with the look, life and flags of `params`; its bundle, body and attack are
    /// always his own.
    tbActor* MakeBolt(const tbVector3& at, const tbVector3& velocity, ProjectileParams params);

    f32 m_attackWindow = 0.0f;
    f32 m_skyBoltCooldown = 0.0f;
    f32 m_aiElectrifyWait = 0.0f;
    f32 m_aiSwingWait = 0.0f;
    f32 m_aiFoeQuiet = 0.0f;
    /// The way `KeepAIBallOffLostFall` holds the stick in this roll, `kAIBallStickFree` while the
    /// brain's steer stands.
    int32 m_aiBallStick = kAIBallStickFree;
    static constexpr int32 kAIBallStickFree = 2;
    int32 m_aiQuietFoe = -1;
    f32 m_aiStandOffPatience = kAIStandOffPatience;
    bool m_aiStandOffLash = false;
    f32 m_burst1 = 0.0f, m_burst2 = 0.0f;
    int32 m_bounceCount = 0;
    int32 m_grappleCount = 0;
    f32 m_ballRise = 0.0f;
    f32 m_swingTime = 0.0f;
    tbActorRef m_whip;
    int32 m_returnState = kStateDrop;
    int32 m_sharedAttackId = 0;
    bool m_glide = false;
    bool m_fromDropStart = false;
    tbAnimComponent* m_hookAnim = nullptr;
    f32 m_hookBlink = 0.0f;
    f32 m_ballContact = 0.0f;
    bool m_wasOnGround = false;
    int32 m_burstsDone = 0;
    bool m_parryEffectShown = false;
    int32 m_pendingHurtCount = 0;
    int32 m_hurtCount = 0;
    tbVector3 m_hookPoint;
    tbTween m_swingTween;
    tbActorRef m_parryEffect;
};
