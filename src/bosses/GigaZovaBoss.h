#pragma once

#include "anim/tbTween.h"
#include "effects/BossDeathFlash.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"
#include "math/tbShape.h"

class GigaZovaHand;
class StarField;
class tbShapeDraw;
class tbActorComponent;
class tbCameraShakeRandom;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// The giant king: a screen-filling head with a crown ring and a body, eyes that follow the
/// players and a mouth that laughs. Two phases: with whole eyes, then, once the head breaks, a
/// second and shorter health bar. This file holds the body, its parts, the face and the rules
/// of which hits land and how much they hurt.
class GigaZovaBoss final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 404;
    static constexpr const char* kBundle = "enemies/gigaZova.anb";
    static constexpr uint16 kPalette = 623;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr uint32 kEnemyFlags = 0xC01C;
    static constexpr f32 kCameraRise = 3.1f;
    /// Breakable blocks, at most this many of which are searched.
    static constexpr int32 kBlockType = 165;
    static constexpr uint32 kMaxBlocks = 128;
    /// A spawn point whose kept value is above this began the fight before.
    static constexpr f32 kFightBegunValue = 2.0f;

    enum State : int32 {
        kState_Idle = 1,
        kState_Death = 4,
        kState_IntroRise = 16,
        kState_IntroLightning = 17,
        kState_IntroHands = 18,
        kState_IntroLift = 19,
        kState_IntroSkipped = 21,
        kState_FightStart = 22,
        kState_FirstDefeat = 23,
        kState_BodySinks = 24,
        kState_FinalDefeat = 25,
        kState_FinalRest = 26,
        kState_Explosions = 27,
        kState_OutroFirst = 28,
        /// The outro, one state per beat: the heroes stand on the winch, the camera pans down
        /// (further the more followers were freed) and back, the sorceress flies in and talks,
        /// the pan comes again, the marchers come, she bursts and the level starts over.
        kState_OutroWinch = kState_OutroFirst,
        kState_OutroPanToCrew = 29,
        kState_OutroPanBack = 30,
        kState_OutroHesmalinArrives = 31,
        kState_OutroTalk = 32,
        kState_OutroHeroesTurn = 33,
        kState_OutroPanToCrewAgain = 34,
        kState_OutroPanBackAgain = 35,
        kState_OutroAfterword = 36,
        kState_OutroMarch = 37,
        kState_OutroHesmalinBursts = 38,
        kState_OutroRestart = 39,
        kState_OutroLast = kState_OutroRestart,
        kState_IntroLaugh = 20,
        kState_Laugh = 40,
        kState_HeadBreak = 41,
        kState_Travel = 42,
        kState_Recoil = 43,
        kState_HandStepFists = 44,
        kState_HandStepCatch = 45,
        kState_HandStepHold = 46,
        kState_HandStepSlam = 48,
        kState_Flight = 50,
        kState_Swoop = 51,
        kState_SpecialSpit = 52,
        kState_SpecialSink = 53,
        kState_SpecialBubbles = 54,
        kState_SpecialFish = 55,
        kState_Desperation = 56,
        kState_Breathe = 57,
        kState_Last = 57,
    };

    /// Hit flag words the rules answer with.
    enum HitFlags : uint32 {
        kHit_None = 0,
        kHit_Damage = 0x1,
        kHit_Blocked = 0x6,
        kHit_Armoured = 0x42,
        kHit_Broken = 0x45,
        kHit_Lethal = 0x201,
    };

    /// The eye frame for a look along the normalised direction `d` (0 is straight ahead).
    static int32 EyeFrameFor(const tbVector3& d);
    /// Fireballs in a volley, and the moment on the eye attack clock at which shot `n` leaves.
    static int32 VolleyShots(bool enraged) { return enraged ? 2 : 3; }
    static f32 VolleyShotTime(int32 n, bool enraged);
    /// The curves and lengths of a travel's two tweens.
    struct TravelTweens {
        uint32 curveX;
        f32 secondsX;
        uint32 curveY;
        f32 secondsY;
    };
    /// The tweens of a level travel of `dx` before state `next`, entered from `previous`.
    static TravelTweens PlanTravel(int32 next, int32 previous, f32 dx);
    /// The state state 1 chooses next: the hand step, or the special attack of the rotation
    /// (the bubbles whenever fewer than 11 breakable blocks remain).
    static int32 ChooseAttack(int32 nextHandStep, int32 handStepsSinceSpecial, int32 specialIndex, uint32 blocksLeft);
    static constexpr uint32 kFewBlocks = 11;
    /// Whether the eye attack clock runs in `state`.
    static bool EyeClockRunsIn(int32 state, bool eyesBroken);
    /// The hand step that follows entering `state` (the order 45, 46, 48, 44; the spit leads to
    /// 46); `current` when `state` sets none.
    static int32 NextHandStepAfter(int32 state, int32 current);
    /// The x of the mace falling `count`th in the rain, the king at `bossX`, `side` +1 or -1;
    /// every fourth brings a second one at `*secondX` (and answers true).
    static f32 MaceX(int32 count, f32 bossX, f32 side, f32* secondX, bool* second);
    static constexpr int32 kMostMaces = 11;
    static constexpr int32 kOutroActors = 7;
    /// Seconds the king waits after his death before the explosions.
    static constexpr f32 kPostBossDelay = 1.0f;
    /// The bursts of an exploding death: its length, the box it fills, how many and how often.
    struct BlastSet {
        f32 duration, halfWidth, halfHeight, count, interval;
    };
    /// The outro's camera pan for `metConditions` unlock conditions met and `rankedFollowers`
    /// followers of that rank.
    static f32 OutroPanDistanceFor(int32 metConditions, int32 rankedFollowers);
    /// The controller light's colour while the stars show, by the light clock.
    static uint32 FlightLightColour(f32 clock);
    /// The targets of a flight: the king's, the lead hand's and the other hand's offsets from
    /// the arena centre for flight step `step` in direction `dir`.
    struct FlightTargets {
        tbVector3 boss, lead, other;
    };
    static FlightTargets FlightTargetsFor(int32 step, f32 dir);
    /// The third fish's x: beyond the target away from the arena centre, pulled back when it
    /// falls near `fishX`, and kept inside the room.
    static f32 ThirdFishX(f32 targetX, f32 centreX, f32 fishX, f32 roomMinX, f32 roomMaxX);

    GigaZovaBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~GigaZovaBoss() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    /// The hit rules for a blow that struck defence box `box` (0 to 2).
    uint32 HitFlagsFor(const AttackData& attack, int32 box);

    /// The eye point (`left` or right) of the head, or with `emission` the point the eye's
    /// fireballs leave from; in world units.
    tbVector3 GetEyePoint(bool left, bool emission) const;
    void SetPartsVisible(bool face, bool body);
    void SetPalette(int32 index);
    void ReadyLaser(bool left, int32 loops);
    void ReadyBothLasers();
    void IncrementSlamCount() { ++m_slamCount; }
    /// What the hands call on every slam: the same count.
    void CountHandSlam() { IncrementSlamCount(); }
    void SetPaletteBlend(f32 amount);
    void MoveWithHands(const tbVector3& velocity);
    void SetPositionWithHands(const tbVector3& position);
    void PlaceHandsMirrored(const tbVector3& offset);
    void SendHandsMirrored(const tbVector3& base, const tbVector3& offset, int32 next, bool flag);
    void SendHandsHome(const tbVector3& offset, int32 next, bool flag) {
        SendHandsMirrored(m_arenaCentre, offset, next, flag);
    }
    void MoveHandsMirrored(const tbVector3& offset, f32 seconds, int32 next, bool flag) {
        MoveHandsMirroredFrom(m_arenaCentre, offset, seconds, next, flag);
    }
    void MoveHandsMirroredFrom(const tbVector3& base, const tbVector3& offset, f32 seconds, int32 next, bool flag);
    /// A leaping fish at `x` that leaps after `delay` seconds.
    void SpawnLeapingFish(f32 x, f32 delay);
    f32 GetOutroPanDistance() const;
    /// The followers (crew rows 0 to 17) whose court rank is at least `metConditions`; row 15
    /// only while the campaign's hero type is below 3.
    static int32 CountRankedFollowers(int32 metConditions, uint32 heroType);
    tbActor* GetOutroActor(int32 i) const;
    tbActor* GetHesmalin() const { return m_hesmalin.Get(); }
    bool IsScreenFlashing() const { return m_screenFlash; }
    f32 GetRescueTime() const { return m_rescueTime; }
    BossDeathFlash& GetDeathFlash() { return m_deathFlash; }
    /// Whether a player stands on either hand.
    bool IsHandRidden() const;
    /// True on the frame the eye attack clock crossed `t`.
    bool AttackClockPassed(f32 t) const { return m_prevEyeAttackClock < t && t <= m_eyeAttackClock; }
    /// The recoil side of a blow: the sign of its knockback, else by the attacker's side of the
    /// arena centre; 0 at an arena edge it would push through.
    f32 RecoilSideFor(const AttackData& attack) const;

    // Facts.
    bool AreEyesBroken() const { return m_eyesBroken; }
    void SetEyesBroken(bool broken) { m_eyesBroken = broken; }
    bool IsEnraged() const { return m_enraged; }
    void SetEnraged(bool enraged) { m_enraged = enraged; }
    f32 GetDizadiTime() const { return m_dizadiTime; }
    void SetDizadiTime(f32 seconds) { m_dizadiTime = seconds; }
    f32 GetEyeHitTime() const { return m_eyeHitTime; }
    const tbCameraShakeRandom& GetHeadShake() const { return m_headShake; }
    f32 GetEyeRollTime() const { return m_eyeRollTime; }
    f32 GetDamageTaken() const { return m_damageTaken; }
    int32 GetHitsInState() const { return m_hitsInState; }
    const tbVector3& GetRecoil() const { return m_recoil; }
    const tbVector3& GetArenaCentre() const { return m_arenaCentre; }
    const tbShape& GetArenaShape() const { return m_arenaShape; }
    int32 GetSlamCount() const { return m_slamCount; }
    int32 GetNextState() const { return m_nextState; }
    int32 GetNextHandStep() const { return m_nextHandStep; }
    int32 GetEyeAttackMode() const { return m_eyeAttackMode; }
    int32 GetShotsFired() const { return m_shotsFired; }
    const tbVector3& GetMoveFrom() const { return m_moveFrom; }
    const tbVector3& GetMoveTo() const { return m_moveTo; }
    int32 GetLandings() const { return m_landings; }
    void SetHandStepsSinceSpecial(int32 steps) { m_handStepsSinceSpecial = steps; }
    int32 GetSpecialIndex() const { return m_specialIndex; }
    const tbTween& GetTweenX() const { return m_tweenX; }
    const tbTween& GetTweenY() const { return m_tweenY; }
    int32 GetEyeVolleys() const { return m_eyeVolleys; }
    bool IsAimingLeftEye() const { return m_aimLeftEye; }
    void SetEyeAttackMode(int32 mode) { m_eyeAttackMode = mode; }
    f32 GetEyeAttackCountdown() const { return m_eyeAttackCountdown; }
    void SetEyeAttackCountdown(f32 seconds) { m_eyeAttackCountdown = seconds; }
    f32 GetEyeAttackClock() const { return m_eyeAttackClock; }
    int32 GetEyeFrame(bool left) const { return left ? m_eyeFrameLeft : m_eyeFrameRight; }
    tbAnimComponent* GetMouth() const { return m_pMouthAnim; }
    tbAnimComponent* GetEye(bool left) const { return left ? m_pEyeLeftAnim : m_pEyeRightAnim; }
    tbAnimComponent* GetBody() const { return m_pBodyAnim; }
    tbAnimComponent* GetRing() const { return m_pRingAnim; }
    tbAnimComponent* GetLaser(bool left) const { return left ? m_pLaserLeftAnim : m_pLaserRightAnim; }
    GigaZovaHand* GetHand(bool left) const;
    bool IsRetreating() const { return m_retreating; }
    f32 GetHoldTime() const { return m_holdTime; }
    int32 GetSpawnCount() const { return m_spawnCount; }
    int32 GetBubbleCount() const { return m_bubbleCount; }
    int32 GetFlightStep() const { return m_flightStep; }
    void SetFlightStep(int32 step) { m_flightStep = step; }
    bool GetSideFlag() const { return m_sideFlag; }
    const tbVector3& GetLeadTarget() const { return m_leadTarget; }
    const tbVector3& GetOtherTarget() const { return m_otherTarget; }
    GigaZovaHand* GetLeadHand() const;
    StarField* GetStarField() const { return m_pStarField; }

private:
    /// The eye attack clock: picks the next attack when its countdown runs out and plays the
    /// fireball volleys and laser readying along it.
    void UpdateEyeAttack(f32 dt);
    void UpdateControllerLight(f32 dt);
    /// Chooses the eye facing the target and the direction from it to the target.
    void Aim();
    void FireVolleyShot();
    /// Plays a local shake on a part: while it has time left the part sits at `rest` plus the
    /// shake; on the frame it runs out the part returns to `home`.
    void UpdatePartShake(tbCameraShakeRandom& shake, tbAnimComponent* part, const tbVector3& rest,
                         const tbVector3& home, f32 dt);
    bool EnterScene(int32 state);
    bool EnterIntroHands(int32 state, const tbVector3& c);
    bool EnterFightStart(gkEnv* screen);
    bool EnterFirstDefeat();
    bool EnterBodySinks(const tbVector3& c);
    bool EnterFinalDefeat(const tbVector3& c);
    bool EnterDeath(gkEnv* screen);
    bool EnterFinalRest(gkEnv* screen);
    bool UpdateScene(int32 state, f32 t);
    void UpdateLightning(f32 t);
    void UpdateIntroHands(int32 state, f32 t, f32 dt);
    void UpdateSinking(f32 t, f32 dt);
    void UpdateHeadBreak(f32 t);
    void UpdateFinalRest(int32 state, f32 t, f32 dt);
    void UpdateFinalDefeat(f32 t);
    void UpdateExplosions(f32 t);
    void EnterOutro(int32 state);
    void EnterOutroWinch();
    void EnterOutroHesmalin();
    void EnterOutroMarch();
    void EnterOutroMarcher(int32 i, const tbVector3& p, bool japanese);
    void UpdateOutro(int32 state, f32 t);
    void UpdateMarch(f32 t);
    void SetHandsSolid(bool solid, bool inFront);
    void SetHandsState(int32 state);
    void BindMeter(f32 rate);
    void StartPan(uint32 curve, f32 seconds, f32 dy);
    /// Moves the camera along the pan; true once it is over and `hold` seconds have passed.
    bool UpdatePan(f32 hold);
    void ResetHeadOffset();
    void AddBlasts(const tbVector3& centre, const BlastSet& set);
    /// The head, eyes, lasers, mouth, body and ring sprites.
    void MakeParts();
    void HangHands(tbEnv* env);
    void InitCombat(tbEnv* env);
    void ShatterAllBlocks(uint32 most);
    tbSpawnPoint* FindLinkedPoint(const char* name) const;
    void EnterHandStep(int32 state);
    void UpdateHandStep(int32 state, f32 t);
    void EnterSpecial(int32 state);
    void UpdateSpecial(int32 state, f32 t);
    void EnterFlight(int32 state);
    /// The rage: the lead hand rests high on the far side, the other floats low, the boss backs off.
    void EnterDesperation(const tbVector3& c);
    void EnterBreathe(GigaZovaHand* left, GigaZovaHand* right, const tbVector3& c);
    /// A flight step's targets (broken eyes) or a flight in place; the lead hand is the one the
    /// first player is not near or riding.
    void EnterFlightSweep(GigaZovaHand* right, const tbVector3& c);
    void EnterSwoop(const tbVector3& c);
    void UpdateFlight(int32 state, f32 t);
    void UpdateFists(f32 t);
    void UpdateCatch(f32 t);
    void UpdateSweep(f32 t);
    void UpdateDrop(f32 t);
    void UpdateSpit(f32 t);
    void UpdateSink(f32 t);
    void UpdateFish(f32 t);
    void UpdateDesperation(f32 t);
    void UpdateBreathe(f32 t);
    void UpdateFlightStep(f32 t);
    void UpdateSwoop(f32 t);
    void PlaceHandsForAttack();
    void FireBeams();
    void DropMace(f32 x, f32 y);
    void Shake(f32 magnitude, f32 seconds);
    /// The hand lower on the screen (the left one when there is only one).
    GigaZovaHand* LowerHand() const;
    bool IsTargetRight() { return GetTargetPosition().x > GetPosition().x; }
    bool IsAnyHandSlamming() const;
    void StartTweens(uint32 curveX, f32 secondsX, uint32 curveY, f32 secondsY);
    /// The king on the lerp of the travel's two tweens.
    tbVector3 LerpTravel() const;
    void EnterIdle();
    void UpdateIdle();
    void EnterTravel();
    void UpdateTravel();
    uint32 CountBlocks() const;
    void EnterRecoil();
    void EnterLaugh();
    void UpdateLaugh();
    /// Once the countdown set before runs out, the breakable blocks above the arena's middle go.
    void UpdateBlockClearing(f32 dt);
    void UpdateRecoil(f32 t);
    /// The camera shakes once per travel as the king lands at the end height of his travel.
    void LandingShake();
    /// Eye sequences, frames and laser placement, after the enemy update.
    void UpdateFace();
    void UpdateEyes();
    /// Whether the eyes follow the target this frame.
    bool EyesLook() const;

    tbAnimComponent* m_pMouthAnim = nullptr;
    tbAnimComponent* m_pEyeLeftAnim = nullptr;
    tbAnimComponent* m_pEyeRightAnim = nullptr;
    tbAnimComponent* m_pBodyAnim = nullptr;
    tbAnimComponent* m_pRingAnim = nullptr;
    tbAnimComponent* m_pLaserLeftAnim = nullptr;
    tbAnimComponent* m_pLaserRightAnim = nullptr;
    tbActorRef m_handLeft;
    tbActorRef m_handRight;

    tbCameraShakeRandom m_headShake;
    tbCameraShakeRandom m_bodyShake;
    tbTween m_tweenX;
    tbTween m_tweenY;
    tbVector3 m_moveFrom;
    tbVector3 m_moveTo;
    int32 m_landings = 0;
    bool m_sideFlag = false;
    tbVector3 m_arenaCentre;
    tbShape m_arenaShape;
    tbVector3 m_headOffset0;
    tbVector3 m_bodyOffset0;
    tbVector3 m_headRest;
    tbVector3 m_bodyRest;
    tbVector3 m_recoil;
    bool m_eyesBroken = false;
    bool m_enraged = false;
    int32 m_eyeAttackMode = 0;
    f32 m_eyeAttackCountdown = 0.75f;
    f32 m_eyeAttackClock = 0.0f;
    f32 m_prevEyeAttackClock = 0.0f;
    bool m_aimLeftEye = false;
    tbVector3 m_aimDir;
    int32 m_shotsFired = 0;
    f32 m_eyeHitTime = 0.0f;
    f32 m_eyeRollTime = 0.0f;
    f32 m_dizadiTime = 0.0f;
    f32 m_damageTaken = 0.0f;
    f32 m_blockMarkTime = 0.25f;
    int32 m_hitsInState = 0;
    int32 m_eyeVolleys = 0;
    int32 m_nextState = kState_Idle;
    int32 m_nextHandStep = 45;
    int32 m_handStepsSinceSpecial = 0;
    int32 m_specialIndex = 0;
    int32 m_slamCount = 0;
    int32 m_eyeFrameLeft = 0;
    int32 m_eyeFrameRight = 0;
    f32 m_frameTime = 0.0f;

    // Hand steps, specials and flights.
    tbTween m_tweenMove;
    tbTween m_tweenRecoil;
    tbVector3 m_headPose;
    bool m_retreating = false;
    bool m_stepFlag = false;
    f32 m_holdTime = 0.0f;
    int32 m_spawnCount = 0;
    int32 m_bubbleCount = 0;
    f32 m_spawnTimer = 0.0f;
    f32 m_bubbleTimer = 0.0f;
    f32 m_fishX[2] = {};
    bool m_sweepFlip = false;
    int32 m_flightStep = 0;
    f32 m_flightDelay = 0.0f;
    f32 m_bobTime = 0.0f;
    f32 m_breathTime = 0.0f;
    f32 m_standTime = 0.0f;
    bool m_leadIsLeft = true;
    tbVector3 m_leadTarget;
    tbVector3 m_otherTarget;
    bool m_forceLaserMode = false;
    bool m_handsForgotten[2] = {false, false};
    StarField* m_pStarField = nullptr;
    /// Draws the intro's white screen flash.
    tbShapeDraw* m_pFlashDraw = nullptr;
    BossDeathFlash m_deathFlash;
    f32 m_rescueTime = 0.0f;
    bool m_screenFlash = false;
    tbCameraShakeRandom* m_introShake = nullptr;
    tbVector3 m_cameraFrom;
    tbVector3 m_cameraTo;
    tbActorRef m_hesmalin;
    tbActorRef m_outroActors[kOutroActors];
    tbActorComponent* m_outroWalkers[kOutroActors] = {};
    f32 m_lightClock = 0.0f;
};
