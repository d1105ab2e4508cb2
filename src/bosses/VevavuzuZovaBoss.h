#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/VevavuzuFishEnemy.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class VevavuzuFish;
class tbEnv;
class tbGameCamera;
class tbPhysicsWorldComponent;
class tbSpawnPoint;

/// The fish king of the pond (entity type 357). He rises out of the water while the players
/// stand on their rowboats, dances to a 0.4 s beat and makes the small fish of his pond leap at
/// the players in choreographed volleys; he dashes across the pond, sinks and sneaks up from
/// below, spits ichor and raises fountains. Rams by a rowboat always hurt him by exactly one.
/// Healing fish of his dance heal him when they dive back. Beaten, he drifts aside, fishes a
/// drowned player back onto a boat, talks, and carries the first player off screen.
class VevavuzuZovaBoss final : public BossEntity, public VevavuzuFishEnemy::BossListener {
public:
    static constexpr int32 kTypeKey = 357;
    static constexpr int32 kRowboatTypeKey = 341;
    static constexpr const char* kBundle = "enemies/vevavuzuZova.anb";
    static constexpr const char* kGuyBundle = "NPCs/vevavuzuGuyZova.anb";
    static constexpr const char* kIntroKey = "VevavuzuBoss_Intro01_01";
    static constexpr const char* kIntroKey2 = "VevavuzuBoss_Intro02_01";
    static constexpr const char* kOutroKey = "VevavuzuBoss_Outro_01";
    static constexpr const char* kRescueKey = "VevavuzuBoss_OutroSave_01";
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr f32 kHealAmount = 3.0f;
    static constexpr f32 kRamDamage = 1.0f, kRamPush = 5.0f;
    static constexpr int32 kPatternSize = 32;
    /// The kind that ends a pattern.
    static constexpr int32 kPatternEnd = 32;
    static constexpr int32 kSlotCount = 128;
    static constexpr int32 kPondFishCount = 6;
    static constexpr int32 kMaxHealDances = 3;
    static constexpr f32 kBeat = 0.4f;

    static const AttackDef kBodyAttack;

    enum State : int32 {
        kState_Idle = 1,
        kState_Death = 4,
        kState_Hidden = 16,
        kState_ArenaLock = 17,
        kState_Rise = 18,
        kState_FirstDance = 19,
        kState_Settle = 20,
        kState_FightStart = 21,
        kState_Defeated = 22,
        kState_Rescue = 23,
        kState_OutroTalk = 24,
        kState_Approach = 25,
        kState_CarryOff = 26,
        kState_LevelEnd = 27,
        kState_DashIntro = 28,
        kState_DashWindUp = 29,
        kState_Dash = 30,
        kState_DashEnd = 31,
        kState_DashReturn = 32,
        kState_DanceWait = 33,
        kState_Dance = 34,
        kState_DanceEnd = 35,
        kState_Submerge = 36,
        kState_Sink = 37,
        kState_UnderWater = 38,
        kState_Resurface = 39,
        kState_SpitAim = 40,
        kState_Spit = 41,
        kState_SpitEnd = 42,
        kState_FountainRise = 43,
        kState_FountainSlam = 44,
        kState_Fountain = 45,
        kState_Sneak = 46,
        kState_HiddenSwim = 47,
        kState_Dive = 48,
        kState_Leap = 49,
        kState_SneakReturn = 50,
    };

    enum AttackKind : int32 {
        kAttack_None = 0,
        kAttack_Dash = 1,
        kAttack_Dance = 2,
        kAttack_Submerge = 3,
        kAttack_Spit = 4,
        kAttack_Fountain = 5,
        kAttack_Sneak = 6,
    };

    /// One fish of a volley: slot -1 is a temporary fish that goes once it is back under water.
    struct VolleyLaunch {
        int32 slot;
        f32 x;
        tbVector3 velocity;
        f32 hangTime;
        f32 delay;
        bool heals;
    };
    static constexpr int32 kMaxVolley = 16;

    /// The live king; null when none.
    static VevavuzuZovaBoss* s_instance;

    // --- Rules, as tests read them -------------------------------------------------------------
    /// Fills a pattern of `cycle` (patterns built before it) into `kinds` and `params`; the
    /// healing-dance opener only while fewer than three healing dances were danced.
    static void FillPattern(int32 cycle, int32 healDances, int32* kinds, int32* params);
    /// Where a volley starts from: the king at `x0` (facing left or right), the room's edge on
    /// his facing side at `edgeX`, and the beat `interval` the launches are spaced by.
    struct VolleyStage {
        bool facingLeft = false;
        f32 x0 = 0.0f;
        f32 edgeX = 0.0f;
        f32 interval = 0.0f;
    };
    /// The fish of one volley of dance or attack `param`, as the `volleyCount`th of its attack;
    /// answers how many were written to `out` (room for kMaxVolley).
    static int32 PlanVolley(int32 param, int32 volleyCount, const VolleyStage& stage, VolleyLaunch* out);
    /// The beat test of the dance clock: a beat of `period` starts between the two clock values.
    static bool CrossesBeat(f32 prevClock, f32 clock, f32 period);
    /// Dance time, active time and the hits that cut the dance of `param` short (0 never).
    struct DanceTiming {
        f32 duration, active;
        int32 cutHits;
    };
    static DanceTiming DanceTimingFor(int32 param);

    VevavuzuZovaBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~VevavuzuZovaBoss() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // VevavuzuFishEnemy::BossListener: a healing fish dives back.
    void OnFishSpat(VevavuzuFishEnemy* fish) override;

    // --- Operations of the fight (tests call them to stage a case) -----------------------------
    void BuildAttackPattern();
    /// Starts the entry at the cursor and advances it; answers the state requested (0 none).
    int32 StartNextAttack();
    /// Adds three health unless dying.
    void Heal();
    /// Arms a fish of the launch's slot (-1 a new temporary one) to leap on the `beats`th beat;
    /// null when the slot is refused.
    VevavuzuFishEnemy* LaunchLilVevavuzu(const VolleyLaunch& launch, int32 beats);
    void UpdateVolley(bool onBeat, bool onHalfBeat, f32 interval);
    void PushBoatsAside();
    void SpawnGuests();
    void SetAttackParam(int32 param) { m_attackParam = param; }

    // What tests read.
    bool HasQuickIntro() const { return m_quickIntro; }
    bool IsDying() const { return m_dying; }
    int32 GetPatternCursor() const { return m_patternCursor; }
    int32 GetPatternKind(int32 i) const { return (i >= 0 && i < kPatternSize) ? m_patternKinds[i] : kPatternEnd; }
    int32 GetPatternParam(int32 i) const { return (i >= 0 && i < kPatternSize) ? m_patternParams[i] : -1; }
    int32 GetPatternCycle() const { return m_patternCycle; }
    int32 GetAttackParam() const { return m_attackParam; }
    int32 GetHealDanceCount() const { return m_healDanceCount; }
    int32 GetBeatCount() const { return m_beatCount; }
    int32 GetHalfBeatCount() const { return m_halfBeatCount; }
    int32 GetVolleyCount() const { return m_volleyCount; }
    int32 GetHitsTaken() const { return m_hitsTaken; }
    int32 GetDashesLeft() const { return m_dashesLeft; }
    bool IsExtraDanceInserted() const { return m_extraDanceInserted; }
    bool IsSlotUsed(int32 slot) const { return slot >= 0 && slot < kSlotCount && m_slotUsed[slot]; }
    VevavuzuFishEnemy* GetSlotFish(int32 slot) const;
    VevavuzuFish* GetPondFish(int32 i) const;
    tbActor* GetGuest(int32 i) const { return (i == 0 || i == 1) ? m_guests[i].Get() : nullptr; }
    bool IsPlayerCaught() const { return m_playerCaught; }
    const tbShape& GetRoom() const { return m_room; }
    const tbVector3& GetHome() const { return m_homePosition; }
    f32 GetEdgeInset() const { return m_edgeInset; }
    f32 HealthFraction() const;

private:
    // Helpers.
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool Playing(const char* name) const;
    void PlaceAt(const tbVector3& p);
    void StartLerp(const tbVector3& from, const tbVector3& to, uint32 curve, f32 seconds);
    void Lerp(f32 dt);
    void LerpWithLift(f32 dt);
    void Tremble(f32 k, f32 dt);
    void UpdateBeatClock(f32 dt);
    void TriggerFish();
    void FreeSlots();
    void PondFishState(int32 state);
    void RemovePondFish();
    f32 F(f32 v) const { return IsFacingLeft() ? -v : v; }
    bool IsFacingLeft() const;
    tbActor* FirstRowboat() const;
    bool TargetRightOfCentre();
    void StopSounds();
    void PlayDanceStepSound();
    void SpitAtTarget();
    void SideChoice();
    void DropFirstBoatApples();
    bool AnyPlayerDrowned() const;
    bool AnyBoatCarriesPlayer() const;

    // States.
    void EnterIntro(int32 state, int32 from);
    /// The view and the arena close around him: the camera's bounds, the side and top walls.
    void EnterArenaLock(tbEnv* env, gkEnv* screen, tbGameCamera* camera, const tbVector3& low);
    void AddArenaWalls(tbPhysicsWorldComponent* world);
    void EnterSettle(tbEnv* env, int32 from);
    void EnterFightStart(gkEnv* screen, int32 from);
    void UpdateIntro(int32 state, f32 t, f32 dt);
    /// Waits, hidden, until the level's activation area (or the view) reaches his place.
    void UpdateHidden(tbEnv* env, gkEnv* screen);
    /// Shows the intro line and, once the players stand, takes their input and moves on.
    void UpdateArenaLock(f32 t, bool challenge);
    void UpdateRise(f32 t, f32 dt);
    void UpdateFirstDance(f32 t, f32 dt);
    /// Sinks to his place, shaking the pond after the first dance, and reveals the health meter.
    void UpdateSettle(tbEnv* env, f32 t, f32 dt);
    void EnterFight(int32 state, int32 from);
    void EnterDashIntro(const int32 from, const f32 cx);
    void EnterSink(const int32 state);
    void EnterSpitAim();
    void EnterFountain(const int32 state, tbEnv* env);
    void EnterSneak();
    void EnterDive();
    void EnterDashWindUp(f32 cx);
    void EnterDash(int32 from, f32 cx);
    void EnterDashReturn(f32 cx);
    void EnterDance();
    void EnterResurface(f32 cx);
    void EnterSpit(tbEnv* env);
    void EnterHiddenSwim();
    void EnterLeap();
    void UpdateFight(int32 state, f32 t, f32 dt);
    void UpdateDashWindUp(f32 t, f32 dt);
    void UpdateUnderWater(f32 t);
    void UpdateFountainRise(f32 t, f32 dt);
    void UpdateHiddenSwim(f32 t, f32 dt);
    void UpdateLeap(f32 dt);
    void UpdateSneakReturn(f32 t, f32 dt);
    void UpdateDance(f32 t);
    // The dances, one per attack parameter, each given the beat count of the frame.
    /// Steps to and fro toward the target on each beat, turning every fourth.
    void DanceSideSteps(int32 b);
    /// Steps in front on beats and half beats and dashes across the room every fourth beat.
    void DanceFrontAndDash(int32 b);
    /// Steps back and forth on each beat and spits twice in eight.
    void DanceStepsAndSpit(int32 b);
    void DanceInPlace(int32 b);
    void EnterOutro(int32 state);
    void UpdateOutro(int32 state, f32 t, f32 dt);

    bool m_quickIntro = false;
    tbTween m_moveTween, m_liftTween, m_spareTween;
    tbVector3 m_lerpStart, m_lerpEnd;
    bool m_dying = false;
    BossDeathFlash m_deathFlash;
    tbVector3 m_homePosition;
    tbVector3 m_roomCenter;
    bool m_introDialogueShown = false;
    LightningFlashComponent m_lightning;
    f32 m_waterSurfaceY = 0.0f;
    tbShape m_room;
    f32 m_edgeInset = 0.0f;
    int32 m_dashesLeft = 0;
    tbVector3 m_animRestOffset;
    tbCameraShakeRandom m_wobble;
    int32 m_spitsLeft = 0;
    int32 m_patternCursor = kPatternSize;
    int32 m_sneaksLeft = 0;
    bool m_fallStarted = false;
    f32 m_fallDelay = 0.0f;
    bool m_turnedAtEdge = false;
    int32 m_patternKinds[kPatternSize];
    int32 m_patternParams[kPatternSize];
    bool m_slotUsed[kSlotCount] = {};
    tbActorRef m_slotFish[kSlotCount];
    tbActorRef m_pondFish[kPondFishCount];
    f32 m_beatClock = 0.0f, m_prevBeatClock = 0.0f;
    int32 m_attackParam = 0;
    int32 m_beatCount = 0;
    int32 m_halfBeatCount = 0;
    bool m_volleyStarted = false;
    int32 m_volleyWait = 0;
    int32 m_volleyCount = 0;
    int32 m_hitsTaken = 0;
    bool m_danceStarted = false;
    f32 m_danceDir = 1.0f;
    bool m_onBeat = false, m_onHalfBeat = false, m_onQuarterBeat = false;
    bool m_extraDanceInserted = false;
    bool m_patternFresh = true;
    bool m_pushBoats = true;
    f32 m_danceStepDir = 1.0f;
    f32 m_pushMargin = -2.0f;
    int32 m_stateAfterRise = kState_Idle;
    int32 m_patternCycle = 0;
    tbActorRef m_guests[2];
    bool m_guestsSpawned = false;
    bool m_playerCaught = false;
    bool m_riseSoundRestarted = false;
    bool m_boatsReleased = false;
    int32 m_healDanceCount = 0;
    bool m_cutShort = false;
    int32 m_lastFrame = -1;
    tbVector3 m_danceStart;
};
