#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/WindSource.h"
#include "scene/tbActorRef.h"
#include "towns/ZadorazirOdaderBoat.h"

class gkEnvPlayer;
class gkWorld;
class KnockbackComponent;
class ZadorazirOdaderBoat;
class tbAnimComponent;
class tbEnv;
class tbGameCamera;
class tbLayerManager;
class tbLevel;
class tbParticleEffectComponent;
class tbSpawnManager;
class tbPhysicsComponentBox2D;
class ZadorazirOdaderFloor;

/// The rapier-armed flier of the airship deck. He hovers over the deck, lunges in series of
/// three, fans the heroes toward him or away, lifts drop-attackers on an updraft to stab them,
/// and calls his airship to bomb the deck, whose planks give way under its shots. One class
/// plays the main campaigns' fight, the reaper's and king's harder one (the deck breaks a few
/// seconds in and the fight falls through the sky) and the round table's seat.
class ZadorazirOdaderBoss final : public BossEntity, public ZadorazirOdaderBoat::Owner {
public:
    static constexpr int32 kTypeKey = 49;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 26.0f;
    static constexpr int32 kPalette = 25;
    /// The body's collision filter.
    static constexpr uint32 kCategory = 16, kMask = 33477;
    /// The fan's and the updraft's particles are drawn this far in front of the body.
    static constexpr f32 kParticleDepth = -1.1f;

    enum State : int32 {
        kState_Hover = 1,
        kState_Death = 4,
        kState_SeatNPC = 9,
        kState_Wait = 16,
        kState_Intro = 17,
        kState_FlyIn = 18,
        kState_Brandish = 19,
        kState_Laugh = 20,
        kState_SpinUp = 21,
        kState_Updraft = 22,
        kState_StabDraw = 23,
        kState_StabWalk = 24,
        kState_Stab = 25,
        kState_FanSpinUp = 26,
        kState_Fan = 27,
        kState_FanDown = 28,
        kState_Chase = 29,
        kState_LungeBrandish = 30,
        kState_LungeWindUp = 31,
        kState_Lunge = 32,
        kState_LungeRecover = 33,
        kState_LaughShort = 34,
        kState_SkyHover = 35,
        kState_Climb = 36,
        kState_Summon = 37,
        kState_SummonHover = 38,
        kState_Swoop = 39,
        kState_DeckBreak = 40,
        kState_SkyStart = 41,
        kState_SkyLand = 42,
        kState_SkySettle = 43,
        kState_SkyTaunt = 44,
        kState_FellOut = 45,
        kState_Gone = 46,
        kState_Return = 47,
        kState_ReturnSettle = 48,
        kState_FightStart = 50,
        kState_AfterDeath = 51,
        kState_Leave = 52,
        kState_Flung = 53,
        kState_FlungFall = 54,
    };
    /// The three kinds the attack choice cycles through.
    enum AttackKind : int32 { kAttack_Lunges = 0, kAttack_Fan = 1, kAttack_Summon = 2 };
    enum FanDirection : int32 { kFan_Up = 0, kFan_Right = 1, kFan_Down = 2, kFan_Left = 3 };

    static const AttackDef kBodyAttack, kLungeAttack, kFanAttack;

    ZadorazirOdaderBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ZadorazirOdaderBoss() override;

    /// The live boss, or null. Only the boss it points at clears it.
    static ZadorazirOdaderBoss* s_instance;

    // Tables of the fight, pure so that they can be read alone.
    /// One step of the attack cycle: three lunge series, one blow-away, one summon.
    static void AdvanceAttackChoice(int32& kind, uint32& counter);
    /// The playback rate of the wind-up of lunge `lunge` (1 to 3) in the series that the counter
    /// names; 1.0 for the first lunge.
    static f32 WindUpRate(uint32 attackCounter, int32 lunge);
    /// The fan's strength and range for its phase and whether it pulls.
    static void FanSettings(bool secondPhase, bool pull, f32* strength, f32* range);
    /// The wind box of a fan at `centre` (the body plus its "fan_pos" node) stretched `length`
    /// toward `direction`.
    static tbShape FanBox(const tbVector3& centre, int32 direction, f32 length);

    /// The x of sky column `column` (0 to 5) across a fall box, 2.4 in from each side.
    static f32 SkyColumnX(const tbShape& fallBox, int32 column);
    f32 GetSkyColumnX(int32 column) const { return SkyColumnX(m_fallBox, column); }

    // The sky fight's tables, drawn from `tbRandom`.
    static constexpr int32 kSkyColumnCount = 6;
    /// The rise speed and its deceleration of motion pair `pair` (0 to 3), which the first four
    /// skiffs of the sky fight share out.
    static void SkiffMotion(int32 pair, f32* speed, f32* decel);
    /// The order in which the first four skiffs take the motion pairs: 0..3 after eight swaps.
    static void ShuffleSkiffMotions(int32 order[4]);
    /// The columns the skiff waves rise in.
    struct SkyWaves {
        int32 order[kSkyColumnCount] = {0, 1, 2, 3, 4, 5};
        int32 index = 0;
        int32 count = 0;
        int32 lastColumn = -1;
        /// The column of the previous wave's second skiff, -1 when it had one skiff.
        int32 pairColumn = -1;
    };
    /// One wave: its column and the column of its second skiff (-1 for none).
    struct SkyWave {
        int32 column = 0;
        int32 second = -1;
    };
    /// The next wave, advancing `waves` past it.
    static SkyWave NextSkyWave(SkyWaves& waves);
    /// One burst of clouds: how many (0 to 3) and, in `timer`, the wait before the next.
    static int32 CloudBurst(bool fast, f32* timer);
    /// The chase toward a skiff: what the boss knows of himself and his goal this frame.
    struct ChaseInput {
        tbVector3 position, velocity, point;
        f32 halfHeight = 0.0f;
        /// The x of the hero nearest the boss, and of the fall box's centre.
        f32 heroX = 0.0f, fallCentreX = 0.0f;
        f32 dt = 0.0f;
        bool onCeiling = false, onWall = false, onRightWall = false;
    };
    /// The steering the chase keeps from frame to frame.
    struct ChaseMemory {
        bool glide = false, ceilingHold = false, ceilingDirRight = false;
    };
    struct ChaseSteer {
        f32 gravity = 0.0f, accelX = 0.0f, thrust = 1.0f;
        tbVector3 velocity;
        bool right = false;
        /// A wall stopped the approach: choose the highest skiff again.
        bool retarget = false;
    };
    static ChaseSteer SteerChase(const ChaseInput& in, ChaseMemory& memory);

    /// The skiffs of the sky fight (null when there is none).
    tbActor* FindRightmostSkiff() const;
    tbActor* FindLeftmostSkiff() const;
    /// The highest skiff at least 3.2 below the view's top.
    tbActor* FindHighestVisibleSkiff() const;
    /// Where a hero of the sky fight comes back: the highest skiff at least 4.8 below the view's
    /// top, else a little above the camera. False when there is no camera.
    bool FindSkiffForHero(tbVector3* out) const;
    const tbShape& GetFallBox() const { return m_fallBox; }
    const tbShape& GetArenaBox() const { return m_arenaBox; }
    const SkyWaves& GetSkyWaves() const { return m_waves; }
    bool HasHalfHealthReturn() const { return m_halfHealthDone; }
    /// The air pose: in the reaper and king campaigns the body swaps to its air bundle while
    /// airborne and back on the ground, keeping its palette and the sequence's place.
    void SelectAirPose(bool inAir);
    void PlayPoseSequence(const char* ground, const char* air);
    bool IsInAirPose() const { return m_airPose; }

    bool IsSkyPhase() const { return m_skyPhase; }
    /// The scenery of the sky fight scrolls, at this speed (units per second, upward).
    bool IsSkyScrolling() const { return m_skyScrolling; }
    f32 GetSkySpeed() const { return m_skySpeed; }
    bool IsDead() const { return m_dead; }
    bool IsDeckBroken() const { return m_deckBroken; }
    bool IsSecondPhase() const { return m_secondPhaseLatched; }
    int32 GetAttackKind() const { return m_attackKind; }
    uint32 GetAttackCounter() const { return m_attackCounter; }
    bool IsGuarding() const { return m_guarding; }
    bool IsFanPulling() const { return m_fanPull; }
    const WindSource& GetFan() const { return m_fan; }
    /// The fan's exhaust and the updraft's column (null without a screen).
    const tbParticleEffectComponent* GetFanParticles() const { return m_fanParticles; }
    const tbParticleEffectComponent* GetUpdraftParticles() const { return m_updraftParticles; }
    int32 GetLungeCount() const { return m_lungeCount; }
    bool IsLungeShort() const { return m_lungeShort; }
    f32 GetSummonHold() const { return m_summonHold; }
    int32 GetSummonPasses() const { return m_summonPasses; }
    f32 GetStabCooldown() const { return m_stabCooldown; }
    int32 GetLiftedCount() const { return m_liftedCount; }
    const tbVector3& GetHome() const { return m_home; }
    bool WillSkipIntro() const { return m_skipIntro; }
    tbActor* GetBoat() const { return m_boat.Get(); }
    ZadorazirOdaderFloor* GetFloor(int32 i) const;
    /// The wind box of the fan as it stands.
    tbShape GetFanBox() const;
    /// The distance from the boss to the far side of the fan box.
    f32 GetFanReach() const;

    // ZadorazirOdaderBoat::Owner.
    bool BoatOwnerInSkyPhase() const override { return m_skyPhase; }
    f32 BoatOwnerHealthFraction() const override { return HealthFraction(); }
    bool BoatOwnerUsedTwoPassSummon() const override { return m_barrageArmed; }
    bool BoatOwnerAltCampaign() const override { return IsAltCampaign(); }
    f32 BoatOwnerSkyColumnX(int32 column) const override { return GetSkyColumnX(column); }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // tbActor.
    void Update(float dt) override;

private:
    static constexpr f32 kGravity = -64.0f;
    static constexpr int32 kMaxLifted = 8;

    // The constructor's steps, in the order it runs them.
    void MakeSprites();
    void MakeBody(const tbVector3& position);
    void SetupCombat(const tbVector3& position);
    void SetupFan();
    void LayPlanks(tbSpawnManager* spawns);
    void LaunchBoat(tbSpawnManager* spawns, int32 hero);

    // Helpers.
    void Play(const char* name, int32 loops = -1, f32 speed = 1.0f, bool restart = false);
    void SetAttack(const AttackDef& def);
    void ApplyGravity();
    void ResetBob();
    void UpdateBob(f32 dt);
    void StartMove(const tbVector3& target, uint32 curveX, f32 secondsX, uint32 curveY, f32 secondsY);
    /// One frame of a scripted flight; true once both tweens are done.
    bool StepMove(f32 dt);
    f32 HealthFraction() const;
    bool IsKing() const;
    bool IsAlchemist() const;
    bool InRoundTable() const { return SuppressesDrops(); }
    bool IsHeroDroppingAboveOne(gkEnvPlayer* player) const;
    bool IsHeroDroppingAbove() const;
    void FaceX(f32 x);
    void BoatSummon(bool force);
    void BoatFire(bool on, f32 delay);
    void BoatLeave();
    void BoatPattern(int32 pattern);
    void BoatFollowPattern();

    // The base fight.
    void EnterOwn(int32 s, int32 previous);
    void UpdateOwn(int32 s, f32 dt);
    void UpdateWait();
    /// Hovering above his home, the players reset and the music stopped before his talk.
    void EnterIntro(gkWorld* world);
    void UpdateIntro(f32 dt, const f32 t);
    /// Flies to his home, a little aside when a player stands there after a seat request.
    void EnterFlyIn();
    void EnterHover();
    void UpdateChoice();
    void EnterFightStart();
    void EnterDeath();
    void UpdateDeath(f32 dt, bool after);
    /// Once: the king's story enters the stage afresh, others restart the level.
    void EnterLeave();
    void EnterFlung();
    void UpdateDeathParts(f32 dt, f32 roseFall);

    // The attacks.
    void EnterAttack(int32 s, int32 previous);
    void UpdateAttack(int32 s, f32 dt);
    void SetUpFan();
    void UpdateFan();
    void SetParticles(tbParticleEffectComponent* effect, bool on);
    /// Puts the fan's exhaust back on the boss, blowing nothing.
    void ResetFanParticles();
    void EnterLungeWindUp();
    /// The fan turns up: heroes dropping above it are held aloft.
    void EnterSpinUp();
    /// Flies to the corner on the side away from home, the boat going with him.
    void EnterClimb(ZadorazirOdaderBoat* boat);
    /// Summons the boat's pattern; low on health the phase turns over.
    void EnterSummon();
    void EnterLunge();
    void UpdateLunge(f32 dt);
    void UpdateStabWalk(f32 dt);
    void UpdateSwoop();

    // The sky fight.
    void EnterSky(int32 s);
    void UpdateSkyState(int32 s, f32 dt);
    void EnterDeckBreak();
    // The steps of the deck break.
    /// Rises away from the deck and sends the boat off, the players briefly safe.
    void FlyOffDeck();
    /// The king's break clears the camera's shakes; the others hide the deck's middle layer.
    void HideDeckLayer(tbGameCamera* camera, tbLayerManager* layers);
    /// Every living player starts falling, anchored below the boss; true when any fell.
    bool DropPlayersIntoSky(tbGameCamera* camera);
    void ShatterDeckBlocks(tbEnv* env);
    /// Takes the collision off the layers that held the fight on the deck.
    void OpenHardLayers(tbLevel* level);
    /// Clouds down the fall, and the low bodies moved below it.
    void FillSkyBelowDeck();
    /// The four skiffs that rise across the fall.
    void LaunchBreakSkiffs(tbEnv* env);
    void EnterSkyStart();
    void UpdateSky(f32 dt);
    void UpdateSkyChoice();
    void UpdateChase(f32 dt);
    void StartSkyWave();
    void AddWaveSkiff(f32 x, f32 y);
    void AddCloud(const tbVector3& at);
    /// Aims a flight at `skiff`'s top, a little to the side the screen's centre lies.
    tbVector3 SkiffLanding(const tbActor* skiff, bool sideways) const;
    tbActor* FindSkiff(int32 which) const;
    f32 HalfHeight() const;
    f32 ViewHalfHeight() const;
    bool IsSkyState(int32 s) const;
    void SlowSkiffsAtDeath();

    tbAnimComponent* m_deathPropellerAnim = nullptr;
    tbAnimComponent* m_deathRoseAnim = nullptr;
    tbAnimComponent* m_eatingAnim = nullptr;
    KnockbackComponent* m_knockback = nullptr;
    BossDeathFlash m_deathFlash;
    WindSource m_fan;
    tbParticleEffectComponent* m_fanParticles = nullptr;
    tbParticleEffectComponent* m_updraftParticles = nullptr;
    tbParticleEffectComponent* m_deathBurst = nullptr;
    tbActorRef m_boat;
    tbActorRef m_floors[2];
    tbPhysicsComponentBox2D* m_lowBodies[2] = {};
    tbPhysicsComponentBox2D* m_arenaWalls[2] = {};

    tbVector3 m_home, m_cornerLeft, m_cornerRight, m_lowRight, m_lowLeft;
    tbVector3 m_moveStart, m_moveTarget;
    tbTween m_moveTweenX, m_moveTweenY, m_bobTween, m_introTween;
    f32 m_bobOffset = 0.0f;
    bool m_bobFlip = false;

    int32 m_attackKind = kAttack_Lunges;
    uint32 m_attackCounter = 0;
    bool m_guarding = false, m_guardReady = false;
    bool m_hitThisFrame = false;
    int32 m_hitCount = 0;
    bool m_secondPhase = false, m_secondPhaseLatched = false, m_fastRecover = false, m_barrageArmed = false;
    bool m_firstSummon = true;
    bool m_bombCancel = false;
    bool m_summoning = false;

    f32 m_stabCooldown = 0.0f, m_stabTimer = 0.0f;
    tbActorRef m_lifted[kMaxLifted];
    int32 m_liftedCount = 0;

    int32 m_lungeCount = 0;
    bool m_lungeShort = false;
    f32 m_lungeTime = 0.3f, m_laughTime = 1.0f, m_summonHold = 0.7f;
    int32 m_summonPasses = 0;
    f32 m_wallTimer = 0.0f;
    bool m_wallLeft = false, m_wallRight = false;

    int32 m_fanDirection = kFan_Left;
    f32 m_fanLength = 6.5f;
    bool m_fanPull = false, m_fanAlternate = false;
    f32 m_gravityScale = 1.0f;

    tbVector3 m_deathPropellerVelocity, m_deathRoseVelocity;
    bool m_dead = false;
    bool m_skipIntro = false;
    int32 m_afterIntroState = kState_FlyIn;
    bool m_introTalkStarted = false;
    bool m_introDone = false;
    bool m_fromSeatRequest = false;
    bool m_restartRequested = false;
    bool m_fightStarted = false;

    bool m_skyPhase = false;
    bool m_skyScrolling = false;
    f32 m_skySpeed = 0.0f;
    bool m_deckBroken = false;
    tbShape m_arenaBox, m_fallBox;
    f32 m_altTimerA = 0.0f, m_altTimerB = 0.0f;
    tbActorRef m_chaseTarget, m_rightSkiff, m_leftSkiff;
    tbVector3 m_chasePoint;
    ChaseMemory m_chase;
    f32 m_cloudTimer = 0.0f;
    bool m_cloudsOn = false, m_cloudsFast = false;
    f32 m_waveTimer = 0.0f;
    bool m_wavesOn = false;
    SkyWaves m_waves;
    bool m_halfHealthDone = false;
    bool m_slowMotionOver = false;
    bool m_roosterGiven = false;
    f32 m_sceneryOffset = 0.0f;
    bool m_airPose = false;
};
