#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class KnockbackComponent;
class LightningFlashComponent;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// The guest levels' one placed entity (type 206). In the fort it plays the arrival: the heroes
/// walk in, the guests' ship drops the three guest heroes and a question leads to the course or
/// back to the map. In the course level and the guest challenges it is the section controller
/// that starts the rappel or the bike section by the progress kept in its spawn point (value A
/// the section, value B the entries from the fort). At the end of the course it is the guest
/// boss: a guest hero fighting on foot with runs, jumps, punches, a boot and an elbow drop, who
/// calls bikes across the arena and summons a rappelling guest, and says farewell when beaten.
class BrakkleBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 206;
    static constexpr const char* kBundle = "enemies/vurlBattle.anb";
    static constexpr const char* kShipBundle = "objects/brakklesIntroStuff.anb";
    static constexpr const char* kChasmLayer = "Chasm_MG1";
    static constexpr const char* kIntroDialogue = "ZaresIntro_01";
    static constexpr const char* kOutroDialogue = "ZaresOutro_01";
    /// The intro question's answer that leads to the course.
    static constexpr const char* kStartAnswer = "start";
    static constexpr uint16 kPalette = 226;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr uint32 kEnemyFlags = 0xC01Cu;
    /// The dash's sound, stopped when the dash and its brake are over.
    static constexpr int32 kSound_Dash = 241;

    /// The global save record's flag set once the guest level has been entered. It lives among
    /// the one-time message bits, above every bit the title screens and prompts use.
    static constexpr uint32 kGlobalFlag_GuestLevelEntered = 0x1000000;
    /// The save slot's info flag set once the guest boss has been beaten.
    static constexpr uint32 kSlotFlag_GuestBossBeaten = 0x1000;

    static constexpr int32 kGameState_LevelMap = 116;
    static constexpr int32 kGameState_Fort = 143;
    static constexpr int32 kGameState_Course = 145;
    static constexpr int32 kGameState_RappelChallenge = 213;
    static constexpr int32 kGameState_CourseChallenge = 214;
    static constexpr int32 kGameState_FightChallenge = 215;

    /// Hero indices of the three guests the ship drops, in their order along it.
    static constexpr int32 kShipGuestHeroes[3] = {2, 0, 1};
    /// How far beyond the arena centre the guests run off in the farewell.
    static constexpr f32 kRunOffDistance = 22.4f;

    static constexpr int32 kDriveBySlots = 5;
    static constexpr int32 kGuestSlots = 3;

    enum BrakkleState : int32 {
        kState_Stance = 1,
        kState_Defeat = 4,
        kState_WaitHome = 16,
        kState_WalkIn = 19,
        kState_ShipPass = 20,
        kState_ShipClose = 21,
        kState_ShipDrop = 22,
        kState_ShipRise = 23,
        kState_Question = 24,
        kState_ToCourse = 25,
        kState_ToMap = 26,
        kState_PoseWait = 27,
        kState_PoseStart = 28,
        kState_Pointing = 29,
        kState_FightStart = 30,
        kState_Defeated = 31,
        kState_Farewell = 32,
        kState_RunOff = 33,
        kState_Leave = 34,
        kState_RappelSection = 35,
        kState_BikeSection = 36,
        kState_Approach = 37,
        kState_Brake = 38,
        kState_Stand = 39,
        kState_Dash = 40,
        kState_DashBrake = 41,
        kState_Jump = 42,
        kState_Punch = 43,
        kState_BigBoot = 44,
        kState_RamHorns = 45,
        kState_ElbowDrop = 46,
        kState_ElbowLand = 47,
        kState_Point = 48,
        kState_Summon = 49,
        kState_MorphLeap = 50,
        kState_FarewellReturn = 51,
    };
    enum JumpKind : int32 { kJump_Hop = 0, kJump_High = 1, kJump_Elbow = 2 };

    static const AttackDef kStanceAttack;
    static const AttackDef kPunchAttack;
    static const AttackDef kBootAttack;
    static const AttackDef kElbowAttack;

    /// What a construction starts from: the story flag, the two spawn values and the state.
    struct Start {
        bool story;
        f32 a, b;
        int32 state;
    };
    /// The first state and the progress values of a boss made in `gameState` after
    /// `previousState` with the spawn values `a` and `b`.
    static Start PlanStart(int32 gameState, int32 previousState, bool challenge, f32 a, f32 b);
    /// The checkpoint index a start sets: the mode value for the fight, 0 before the course,
    /// else the course section (plus one outside the story).
    static int32 CheckpointIndexFor(f32 a, bool story);
    /// The attack pattern of a pattern counter value.
    static int32 PatternForCounter(uint8 counter) { return counter == 3 ? 2 : (counter == 4 ? 4 : counter % 2); }
    /// The morph cooldown chosen at a health fraction.
    static f32 MorphCooldownFor(f32 healthFraction) {
        return healthFraction <= 0.25f ? 4.0f : (healthFraction <= 0.6f ? 5.0f : 8.0f);
    }

    BrakkleBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BrakkleBoss() override;
    BrakkleBoss(const BrakkleBoss&) = delete;
    BrakkleBoss& operator=(const BrakkleBoss&) = delete;

    static BrakkleBoss* GetInstance() { return s_instance; }

    void Update(float dt) override;

    bool IsAtScreenEdgeAhead() const;
    void NextAttackPattern();
    /// Writes -1 or +1 into the first empty drive-by slot; a full queue takes nothing.
    void QueueDriveBy(int32 direction);
    /// The course is cleared: the boss comes out to pose.
    void StartPose() { m_state.SetState(kState_PoseWait); }
    /// A heroes' projectile ahead within reach sends the boss to its ram; true when it did.
    bool TryRamProjectile();

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Scenes and tests drive it by asking for states.
    void RequestState(int32 state, bool force = false) { m_state.SetState(state, force); }

    // What tests and the sections read.
    bool IsStory() const { return m_story != 0; }
    f32 GetValueA() const;
    f32 GetValueB() const;
    void SetValueA(f32 value);
    int32 GetAttackPattern() const { return m_attackPattern; }
    uint8 GetPatternCounter() const { return m_patternCounter; }
    void SetPatternCounter(uint8 counter) { m_patternCounter = counter; }
    int32 GetJumpKind() const { return m_jumpKind; }
    int32 GetDriveBy(int32 slot) const { return m_driveBys[slot]; }
    bool IsDriveByQueued() const { return m_driveBys[0] != 0; }
    uint8 GetDriveByCounter() const { return m_driveByCounter; }
    f32 GetMorphCooldown() const { return m_morphCooldown; }
    void SetMorphCooldown(f32 seconds) { m_morphCooldown = seconds; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetArenaCentre() const { return m_arenaCentre; }
    tbActor* GetSummoned() const { return m_summoned.Get(); }
    tbActor* GetDroppedGuest(int32 slot) const { return m_guests[slot].Get(); }
    tbAnimComponent* GetShip() const { return m_ship; }
    bool IsDefeated() const { return m_defeated != 0; }

private:
    static BrakkleBoss* s_instance;

    // Helpers.
    void Play(const char* name, int32 loops, bool restart = false, f32 speed = 1.0f);
    bool Playing(const char* name) const;
    void SetAttack(const AttackDef& def);
    void MoveX(f32 speed);
    void Shake(f32 magnitude, f32 seconds);
    void Turn();
    f32 CameraX() const;
    f32 CameraY() const;
    f32 ViewHalfWidth() const;
    f32 HealthFraction() const;
    bool MorphNodeSet() const;
    void PlayMusic(int32 id);
    tbVector3 TargetOffset();
    void UpdateDriveBys(f32 dt);
    void UpdateShipBob(f32 dt);
    void ShipTo(const tbVector3& world);
    void FollowLerp(f32 progress, bool yOnly);
    /// The motion and small hops shared by the punch, the boot and the landing.
    void HopMotion(f32 speed, f32 firstHop, f32 hopStep);
    void StartTween(tbTween& tween, uint32 curve, f32 seconds);
    void Launch(f32 targetX, f32 height, f32 gravity);
    void CreateHeroesAtBattle();
    void WriteCheckpoints();
    /// A scripted rappelling guest added to the screen, in `state`.
    tbActor* CreateGuest(const tbVector3& at, int32 state, int32 hero, uint8 variant, bool withRope,
                         bool asChild = false);
    void SetGuestState(tbActor* guest, int32 state);
    /// The dropped guests hop toward the camera's right side at the boss's height.
    void HopGuestsAside();
    /// The `index`-th rappelling guest on the screen runs off beyond the arena centre.
    void RunOffGuest(uint32 index);
    tbActor* CreateGuestBike(const tbVector3& at, int32 state);
    void DropGuests();
    void WalkPlayersToRightEdge();

    // States, split by their part of the story.
    bool EnterScene(int32 state);
    void EnterDefeat(gkEnv* screen);
    void EnterShipPass();
    void EnterShipClose();
    void EnterPoseStart(gkEnv* screen, tbPhysicsComponentBox2D* body);
    void EnterFightStart(gkEnv* screen);
    void EnterFarewell();
    void EnterRappelSection();
    void EnterBikeSection(gkEnv* screen);
    void EnterFarewellReturn(tbPhysicsComponentBox2D* body);
    bool UpdateScene(int32 state, f32 t, f32 dt);
    void UpdateDefeat(f32 t);
    void UpdateWaitHome();
    void UpdateQuestion(f32 t);
    void UpdatePoseWait();
    void UpdateFarewell(f32 t);
    void UpdateRappelSection();
    void UpdateFarewellReturn(f32 t);
    bool EnterFight(int32 state);
    /// The punch, the big boot, the ram and the elbow drop; false for other states.
    bool EnterBlow(int32 state);
    void EnterMorphLeap();
    bool UpdateFight(int32 state, f32 t, f32 dt);
    bool UpdateBrake(f32 t, const f32 facingSign);
    bool UpdateDash(const f32 facingSign);
    bool UpdateJump(f32 t, f32 dt, const f32 facingSign);
    bool UpdateBigBoot(f32 dt);
    bool UpdateElbowDrop(f32 dt);
    bool UpdateElbowLand(f32 t, f32 dt, const f32 facingSign);
    bool UpdatePoint(f32 t);
    bool UpdateSummon(f32 t);
    bool UpdateMorphLeap(f32 t, f32 dt);
    void UpdateApproach(f32 t, f32 dt);
    /// The end of the punch, the ram and the boot: a turn back at the screen edge, then the approach.
    void EndBlow();

    tbTween m_tween, m_lerpTween, m_jumpTween;
    KnockbackComponent* m_knockback = nullptr;
    LightningFlashComponent* m_lightning = nullptr;
    BossDeathFlash m_deathFlash;
    tbVector3 m_home;
    uint8 m_defeated = 0;
    f32 m_introTimeScale = 1.0f;
    tbVector3 m_lerpStart, m_lerpEnd;
    tbVector3 m_arenaCentre;
    uint8 m_dialogueShown = 0;
    uint8 m_story = 0;
    tbSpawnPoint* m_battlePoint = nullptr;
    tbSpawnPoint* m_point = nullptr;
    int32 m_jumpKind = kJump_Hop;
    int32 m_attackPattern = 0;
    uint8 m_patternCounter = 0;
    uint8 m_hopCounter = 0;
    f32 m_jumpTimer = 1.0f;
    f32 m_morphCooldown = 0.0f;
    uint8 m_landingCounter = 0;
    tbActorRef m_summoned;
    uint8 m_pointingRepeats = 0;
    uint8 m_summonCounter = 0;
    uint8 m_dashCounter = 0;
    f32 m_driveByTimer = 0.0f;
    int32 m_driveBys[kDriveBySlots] = {};
    uint8 m_driveByCounter = 0;
    uint8 m_leapCounter = 0;
    uint8 m_elbowLanded = 0;
    tbAnimComponent* m_ship = nullptr;
    tbVector3 m_shipBase;
    f32 m_shipBob = 0.0f;
    tbActorRef m_guests[kGuestSlots];
    uint8 m_fromReturn = 0;
    uint8 m_outroStarted = 0;
    uint8 m_guestsDropped = 0;
    uint8 m_farewellStarted = 0;
    uint8 m_bikeSent = 0;
    uint8 m_startChosen = 0;
    uint8 m_lerpRunning = 0;
    f32 m_groundTime = 0.0f;
};
