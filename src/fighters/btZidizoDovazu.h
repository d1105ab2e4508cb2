#pragma once

#include "anim/tbTween.h"
#include "fighters/btPlayer.h"
#include "scene/tbActorRef.h"

class BattleNavGraph;
struct BattleNavMover;
class btZidizoDovazuTrundleCog;
class btZidizoDovazuWrench;
class tbAnimComponent;
class tbParticleEffectComponent;

/// The pumbis: a wrench that flies out and comes back, a charged trip dive that lies the
/// pumbis down, a panicked freak-out run raining wrenches, and a trundle cog tank it summons,
/// drives, hops and throws from, and launches off as a short flight while the tank's treads
/// drive off alone. While it rides, the base's movement states become tank states.
class btZidizoDovazu final : public btPlayer {
public:
    enum : int32 {
        kStatePumbisThrow = kStateFirstOwn,  // 102
        kStatePumbisTrip,
        kStatePumbisTripDown,
        kStatePumbisGetUp,
        kStatePumbisFreakOut,
        kStatePumbisGearTransform,
        kStatePumbisGearIdle,  // 108
        kStatePumbisGearRun,
        kStatePumbisGearAir,
        kStatePumbisGearJump,
        kStatePumbisGearJumpRise,
        kStatePumbisGearLaunched,
        kStatePumbisGearTakeoff,  // 114
    };
    static constexpr int32 kCharacterId = 10;
    static constexpr const char* kBundle = "battle/btZidizoDovazu.anb";
    static constexpr const char* kBulbBundle = "battle/btZidizoDovazuBulb.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXZidizoDovazu.anb";
    static constexpr f32 kGravity = -72.0f;
    static constexpr f32 kThrowPoseTime = 0.41666666f;
    static constexpr f32 kGearRaise = 0.8f;
    static constexpr f32 kFlightTime = 3.0f;
    static constexpr f32 kStillSpeed = 0.05f;
    /// How fast the toss's stand on the ground brakes the speed across he had.
    static constexpr f32 kThrowFriction = 31.0f;
    /// The trip dive: its hop from the ground and from the air, its gravity, and its speed across,
    /// which it keeps until it comes down.
    static constexpr f32 kTripHop = 13.0f, kTripHopAir = 24.0f, kTripGravity = -88.0f, kTripSpeed = 8.75f;
    /// The object arrays the pumbis keeps: the last thrown wrench and the tanks' treads.
    static constexpr int32 kWrenchGroup = 16;
    static constexpr int32 kTreadsGroup = 21;

    btZidizoDovazu(tbEnv* env, const FighterDef& def);
    ~btZidizoDovazu() override;

    /// The tank state that replaces a base state while the pumbis rides; the state itself
    /// otherwise. Finding the tank gone ends the ride.
    int32 MapGearState(int32 state);

    void OnWrapped(const tbVector3& offset) override;
    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    void ResetAirActions() override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const override;
    bool RequestAction(int32 kind) override;
    bool IsCooldownOver() const override;
    bool FighterQuery117() const override { return GetWrench() == nullptr; }
    void OnDamaged(const AttackData& hit) override;
    void OnKilled(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnCollision(const tbCollisionContact& contact) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // The battle AI's questions.
    /// The tank timers drawn anew.
    void FighterHook121() override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    int32 GetAIGroundKind() const override;
    bool IsAIAttackStateActive(int32 row) const override;
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    bool AIQuery131(const BattleAIOpportunity& o) const override;
    bool AIQuery132(const BattleAIOpportunity& o) const override { return (void)o, true; }
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    int32 AIQuery135(const BattleAIOpportunity& o) const override { return (void)o, 1; }
    void AIQuery136(int32 row, int32* kind, tbVector3* vector, f32* value) const override {
        (void)row, (void)vector, (void)value, *kind = kAIAim_Target;
    }
    void GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) override;
    /// His way back is the tank: none is pressed with a floor's top within `kAINoWayBackOver`
    /// under his box, where the body lands of itself a frame or two later.
    bool CanAIRecover() const override;
    /// Set down falling a hair over the lab's floor at a match's start, the brain took his
    /// reported box (the broad phase's margin taller) under the floor's top for a fall off the
    /// arena: the tank formed on the floor ran into the wall, and out through it.
    static constexpr f32 kAINoWayBackOver = 0.25f;
    /// Against a pumbis who throws as soon as his wrench is home, the computer leaps over his
    /// line of fire (and over him before his wrench comes home through it) and throws while that
    /// wrench is out.
    bool UpdateAICustomAttack(f32 dt) override;
    const tbActor* GetAIOwnKillBody() const override;
    /// Seconds until the pumbis holds his wrench again, reckoned from where and how it flies: 0
    /// while he holds it.
    f32 GetAIHandBackTime() const;
    /// Seconds since his last wrench came home (or since he came in) without a throw.
    f32 GetWrenchHeldTime() const { return m_wrenchHeldTime; }
    /// Whether `foe` holds his wrench (or will within the leap's lead) and has not held it long
    /// without throwing, free to throw, with `at` in his line of fire; `ahead` gets how far in
    /// front of him `at` lies.
    static bool IsAILoadedAt(const btZidizoDovazu* foe, const tbVector3& at, f32* ahead);
    /// Whether `foe`'s wrench, back in his hand within `within` seconds, passes through `at` on
    /// its way; `apart` gets how far across `at` lies from him.
    static bool IsAIInWrenchPath(const btZidizoDovazu* foe, const tbVector3& at, f32 within, f32* apart);
    /// The computer's row that climbs into the tank.
    static constexpr int32 kAIGearTransformRow = 5;
    /// Whether something firm lies across the tank's height between him and the target's x:
    /// the tank cannot ride on under it nor hop over it.
    bool IsAIGearRunBlocked(const tbActor* target) const;
    /// Whether the tank's arc from here, rising at `vy` and at its speed across now, driven
    /// toward `side` all through it (0: the stick let go), comes down nowhere or on a hazard. A
    /// hop's rise is cut to `riseCap` after its first frame. With `bodiesHold`, the first other
    /// fighter's body the tank meets on the way stops its drift there.
    bool IsAIGearArcLost(const BattleNavGraph& graph, f32 vy, int32 side, f32 riseCap = kAINoRiseCap,
                         bool bodiesHold = false) const;
    static constexpr f32 kAINoRiseCap = 1.0e4f;
    /// Where the tank's arc comes down, flown as `IsAIGearArcLost` flies it.
    struct AIGearLanding {
        /// Whether it comes down on a surface, and whether that one is a hazard.
        bool down = false, hazard = false;
        f32 x = 0.0f, feet = 0.0f, speedX = 0.0f;
    };
    AIGearLanding FlyAIGearArc(const BattleNavGraph& graph, f32 vy, int32 side, f32 riseCap,
                               bool bodiesHold = false) const;
    /// Whether the tank's box with its middle at `x` and its bottom at `feet` meets another
    /// fighter's body where it stands now.
    bool IsAIGearArcInABody(const BattleNavMover& mover, f32 x, f32 feet) const;
    /// Whether the tank in the air, driven toward `side` until it comes down (0: the stick let
    /// go), lands nowhere, or too fast to stop short of an end that kills, braked against the
    /// stick from the moment it lands. A hazard, which holds it up, is no loss here.
    bool IsAIGearLandingLost(int32 side) const;
    /// In the tank's hop, a stick that steers it to where it cannot stop is turned to a way
    /// (let go, against its drift, or along it) whose landing holds; none holding, it is left.
    void SteerAIGearHop();
    /// In the tank's hop, a row whose stick turns the drift that would have carried it across
    /// (to where its arc comes down nowhere) is lost; on foot, so is a toss whose stand slides
    /// him over an end whose fall is lost (`IsAITossSlideLost`).
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether a toss pressed on foot now, at his speed across (kept in the air, through a blow's
    /// recovery burst first, until he comes down), slides him on the ground he stands or comes
    /// down on over an end whose fall is lost.
    bool IsAITossSlideLost(const BattleNavGraph& graph) const;
    /// Keeps the computer's tank off the ends that kill: a hop whose arc comes down nowhere and a
    /// parry whose slide runs over such an end are not pressed, and a roll whose slide would
    /// carry it over one is braked against.
    void KeepAIGearOffDeadlyEnds();
    static constexpr int32 kAttackRowCount = 7;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    /// The tank's hit landed: the rider bounces off what it struck.
    void OnGearAttackLanded(CombatCore* target, uint32 flags);
    /// Gets off the tank, which is left behind to break apart.
    void LeaveGear();
    /// Gives the brain, if any, the movement list of a pumbis with no tank under him.
    void HandSecondMovements();
    /// The tank's horizontal drive (and the flight's vertical control).
    void DriveGear(f32 dt);
    /// The tank comes down on the ground.
    void LandGear();

    btZidizoDovazuWrench* GetWrench() const;
    btZidizoDovazuTrundleCog* GetGear() const;
    bool IsInGear() const { return m_inGear; }
    bool IsGearReady() const { return m_gearReady; }
    f32 GetThrowPoseTime() const { return m_throwPoseTime; }
    void SetThrowPoseTime(f32 seconds) { m_throwPoseTime = seconds; }
    f32 GetFlightTime() const { return m_flightTime; }
    int32 GetStateAfterGetUp() const { return m_stateAfterGetUp; }
    int32 GetRainCount() const { return m_freakRainCount; }
    const btPlayer* GetTripped(int32 index) const;
    f32 GetAIGearWaitTime() const { return m_aiGearWaitTime; }
    f32 GetAIGearKeepTime() const { return m_aiGearKeepTime; }
    /// The sequence a playing one is swapped to while a wrench is out (and back after).
    static const char* const kWrenchSwaps[11][2];

private:
    /// Maps the pending state and the current one; true when the current one is replaced.
    bool MapPending();
    void SwapWrenchSequences();
    void SwapThrowPose();
    void ThrowWrench();
    void RainWrench();
    bool OverlapsLevelMask(const tbVector3& at, f32 hx, f32 hy, f32 hz, uint32 mask) const;
    /// The flight's vertical control works through the body's gravity.
    void SetFlightLift(f32 lift);
    void RestoreBody();
    void EnterGearMove(uint32 flags, const char* sequence);
    void EnterThrow(int32 previous);
    void EnterFreakOut();
    void EnterGearJump(int32 previous);
    void EnterParryCounterFlare();
    /// Counts down the computer's time in and out of the tank and rolls the next one.
    void UpdateGearTimes(f32 dt);
    /// A knocked-out pumbis leaves his tank where it stands.
    void DropGearOnDeath();
    void UpdateThrowPoseTime(f32 dt);
    void PlayIdlePose();
    void PlayRunPose();
    void UpdateGearRun(f32 dt);
    void UpdateGearAir(f32 dt);
    void UpdateParryCounterBulb();
    void UpdateGearHop(bool tankLanding);
    void UpdateGearIdle(f32 dt);
    void UpdateThrow(f32 dt);
    void UpdateTrip(f32 dt);
    void UpdateTripDown(f32 dt);
    void UpdateFreakOut(f32 dt);
    void UpdateTransform(f32 dt);
    void UpdateFlight(f32 dt);
    void EnterTrip();
    void EnterTransform();
    void EnterFlight();
    void FlipRun(f32 turnTime);
    void SpawnHopSpark(const tbVector3& offset);
    /// While the brain charges the trip on foot, keeps him from walking on to where the dive,
    /// let go there, would come down nowhere: true while it holds the stick itself.
    bool GuardAITrip(BattleAIBrain* brain);
    /// Whether a trip dive toward `side` started with the body's middle at `x` (on the ground or
    /// just off it) is lost or comes down on a hazard.
    bool IsAITripDeadly(const BattleNavGraph& graph, f32 x, int32 side, bool grounded) const;
    bool StartAILeap(BattleAIBrain* brain, const btZidizoDovazu* foe);
    bool StepAILeap(const btZidizoDovazu* foe, f32 dt);
    /// Level ground within `depth` straight below `from`.
    bool HasAIGroundBelow(const tbVector3& from, f32 depth) const;
    /// The brain's profile value that the pumbis's AI hooks compare with one half.
    f32 GetAIProfileValue() const;
    void RollGearWait();
    void RollGearKeep();
    void CountAIGearStall(f32 dt);
    bool IsFlying() const;
    void Play(const char* name, int32 loops = -1, f32 speed = 1.0f, bool restart = false);
    void PlayPoseOr(const char* name);
    void Switch(const char* name);
    bool Playing(const char* name) const;

    tbActorRef m_wrench;
    f32 m_freakTurnTime = 0.0f;
    f32 m_freakRainTime = 0.0f;
    int32 m_freakRainCount = 0;
    bool m_freakStartLeft = false;
    tbParticleEffectComponent* m_sweat[2] = {};
    /// The directions held last frame, for the presses that shake the lying pumbis.
    uint32 m_heldDirections = 0;
    tbActorRef m_gear;
    bool m_gearFollows = false;
    tbVector3 m_gearOffset;
    bool m_inGear = false;
    tbVector3 m_normalHalfExtents;
    tbVector3 m_normalSpriteOffset;
    tbTween m_transformTween;
    bool m_wrenchAnimSwap = true;
    bool m_gearReady = true;
    bool m_tripLanded = false;
    bool m_transformFromGround = false;
    bool m_tripStopped = false;
    int32 m_throwCount = 0;
    f32 m_throwPoseTime = 0.0f;
    f32 m_flightTime = 0.0f;
    bool m_flyingThisFrame = false;
    f32 m_flightLift = 0.0f;
    f32 m_tankDownTime = 0.0f;
    f32 m_savedJumpSpeed = 0.0f;
    f32 m_savedJumpHold = 0.0f;
    int32 m_stateAfterGetUp = 0;
    tbAnimComponent* m_bulbAnim = nullptr;
    f32 m_aiGearWaitTime = 0.0f;
    f32 m_aiGearKeepTime = 0.0f;
    // How long the tank has stayed within a step of one x, and that x.
    f32 m_aiGearStallTime = 0.0f;
    f32 m_aiGearStallX = 0.0f;
    uint32 m_lastGroundCategories = 0;
    f32 m_lastGroundTime = 0.0f;
    bool m_ceilingContact = false;
    bool m_ceilingIsSoft = false;
    /// The computer's leap over a loaded pumbis's line of fire, and the throw after it.
    enum AILeapPhase : int32 { kAILeap_None, kAILeap_TakeOff, kAILeap_Air, kAILeap_Down };
    struct AILeap {
        int32 phase = kAILeap_None;
        f32 time = 0.0f;
        f32 side = 1.0f;  // the way across, toward and past the foe
        f32 passX = 0.0f;
        /// Whether to leap is decided once each time the foe holds its wrench again: `share`
        /// adds up the level's rate, and each whole one it passes is a leap.
        bool rolled = false;
        bool go = false;
        f32 share = 0.0f;
    };
    AILeap m_aiLeap;
    f32 m_wrenchHeldTime = 0.0f;
    /// Watched, so a victim the screen removed is never read.
    tbActorRef m_trippedPlayers[8];
};
