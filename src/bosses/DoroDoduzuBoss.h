#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class DoroDoduzuGround;
class KnockbackComponent;
class tbAnimComponent;
class tbShapeDraw;

/// The king met as a boss in his throne room (entity type 28). He waits on his throne, is
/// revealed, and fights with hop pairs, a coronation leap that slams the floor, a proclamation
/// of six trumpeting horns and a samurai dash across the room. In the reaper's and king's
/// campaigns his floor is twelve breakable pieces that his slam ripples into pits; fallen into
/// one he lifts himself back, hovers throwing cards from his pockets and hurls a flying rat
/// before slamming again. At the round table a beaten king is flung away and stays as a guest.
class DoroDoduzuBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 28;
    static constexpr int32 kBundleRecord = 39, kEatingRecord = 41;
    static constexpr const char* kBundle = "enemies/doroDoduzu.anb";
    static constexpr const char* kEatingBundle = "enemies/doroDoduzuEating.anb";
    static constexpr const char* kIntroKey = "ZVK_BossIntro_01";
    static constexpr const char* kGuestKey = "RoundTableNPC_ZVK";
    static constexpr const char* kThroneLayer = "THRONE";
    static constexpr const char* kDoorLayer = "PF_DOOR";
    static constexpr uint16 kPalette = 21;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr int32 kGroundCount = 12, kHornCount = 6;
    static constexpr f32 kGravity = -64.0f, kJumpGravity = -96.0f;
    static constexpr f32 kDoorDrop = -6.4f;
    static constexpr int32 kFlyingRatType = 33;

    static const AttackDef kBodyAttack;
    static const AttackDef kStrikeAttack;

    enum State : int32 {
        kState_Idle = 1,
        kState_Killed = 4,
        kState_TableStart = 6,
        kState_TableReturn = 7,
        kState_TableFling = 8,
        kState_TableGuest = 9,
        kState_Waiting = 16,
        kState_Reveal = 17,
        kState_DoorCloses = 18,
        kState_DropIn = 19,
        kState_JumpIn = 20,
        kState_JumpInFall = 21,
        kState_FightStart = 22,
        kState_Turn = 23,
        kState_CoronationLeap = 24,
        kState_CoronationHang = 25,
        kState_CoronationWalk = 26,
        kState_CoronationHit = 27,
        kState_Slam = 28,
        kState_CoronationDescend = 29,
        kState_ProclamationIntro = 30,
        kState_Proclamation = 31,
        kState_ProclamationOutro = 32,
        kState_SamuraiIntro = 33,
        kState_SamuraiPose = 34,
        kState_SamuraiDash = 35,
        kState_SamuraiEnd = 36,
        kState_PitLift = 37,
        kState_CardPockets = 38,
        kState_RatThrow = 39,
        kState_HopRise = 40,
        kState_HopFall = 41,
        kState_HopLand = 42,
        kState_DeathStop = 43,
        kState_Celebrate = 44,
        kState_LevelEnd = 45,
        kState_Restart = 46,
        kState_Flung = 47,
        kState_FlungFall = 48,
    };

    /// Pattern codes of the attack bag.
    enum Code : int32 { kCode_Coronation = 0, kCode_Samurai = 2, kCode_Proclamation = 3 };

    /// What the idle choice and the hop landings read and change.
    struct Decision {
        int32 pattern[3] = {kCode_Coronation, kCode_Samurai, kCode_Proclamation};
        int32 index = 0;
        int32 hopCount = 0;
        bool hopPair[2] = {false, false};
        bool repeatSamurai = false;
    };
    /// The state the idle choice leaves for; the bag reshuffles after its third code.
    static int32 ChooseFromIdle(Decision& d);
    /// The state a hop's landing leaves for.
    static int32 AfterHopLanding(Decision& d);
    /// The bag reset and shuffled in six passes of two draws each.
    static void ShufflePattern(int32 pattern[3]);
    static f32 IdleWait(bool reworked, bool longWait);
    /// The coronation's landing x: right or left of the target by 2 + `draw`, moved to the
    /// other side (2 + `redraw`) when that is within 5 of the view's edge.
    static f32 LandingX(f32 targetX, bool right, f32 draw, f32 redraw, f32 viewLeft, f32 viewRight);
    /// The ripple group size by health fraction: 6, then 4, 3 and 2 as it falls.
    static int32 RippleGroupSize(f32 healthFraction);
    /// The samurai dash's duration for a run of `dx`: a full sweep of the room is 0.5 s.
    static f32 DashTime(f32 dx, f32 viewHalfWidth);
    /// The horns' card mode for a proclamation: rats on odd ones while the screen has room for
    /// them, cards otherwise.
    static int32 HornCardMode(int32 proclamationCount, uint32 ratsOnScreen);

    /// One horn of the proclamation's six: its place, slot, delay and draw-order value.
    struct HornPlace {
        tbVector3 position;
        bool left;
        uint32 order;
        f32 delay;
        f32 drawDepth;
    };
    static HornPlace PlaceHorn(int32 horn, f32 cameraX, f32 cameraY, f32 viewHalfWidth, f32 z);

    DoroDoduzuBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~DoroDoduzuBoss() override;

    /// The live boss, null when none exists.
    static DoroDoduzuBoss* GetInstance() { return s_instance; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Nothing under `point` (the boss when zero) within 128, or only what lies below the arena.
    bool IsOverPit(const tbVector3& point = tbVector3());
    void UpdateWobble();

    // What tests and the pieces read.
    bool IsReworked() const { return m_reworked; }
    bool IsFightActive() const { return m_fightActive; }
    bool IsDead() const { return m_dead; }
    bool SkipsIntro() const { return m_skipIntro; }
    bool HasLongWait() const { return m_longWait; }
    bool HasSlashLanded() const { return m_slashLanded; }
    bool HasSlashStarted() const { return m_slashStarted; }
    f32 GetSlashFlashTimer() const { return m_slashFlash; }
    int32 GetSlashFlashFrames() const { return m_slashFlashFrames; }
    const Decision& GetDecision() const { return m_decision; }
    Decision& EditDecision() { return m_decision; }
    int32 GetProclamationCount() const { return m_proclamations; }
    int32 GetCardPhaseHits() const { return m_cardHits; }
    DoroDoduzuGround* GetGroundPiece(int32 i) const;
    int32 GetGroundPieceCount() const { return m_groundCount; }
    tbActor* GetHorn(int32 i) const { return (i >= 0 && i < kHornCount) ? m_horns[i].Get() : nullptr; }
    const tbShape& GetArena() const { return m_arena; }
    const tbVector3& GetPathEnd() const { return m_pathEnd; }
    const tbVector3& GetDoorOffset() const { return m_doorOffset; }
    const tbVector3& GetThroneOffset() const { return m_throneOffset; }
    bool IsThroneHidden() const { return m_throneHidden; }
    tbAnimComponent* GetEatingAnim() const { return m_eatingAnim; }
    tbActor* GetCrown() const { return m_crown.Get(); }
    tbActor* GetRat() const { return m_rat.Get(); }
    f32 GetWobble() const { return m_wobbleValue; }
    f32 GetLandingX() const { return m_pathEnd.x; }

private:
    static DoroDoduzuBoss* s_instance;

    // Helpers.
    void Play(const char* name, int32 loops, f32 speed = 1.0f);
    void Sound(int32 event);
    void StopSound(int32 event);
    void Shake(f32 magnitude, f32 seconds);
    void SetAttack(const AttackDef& def, f32 damage);
    void RaiseAttackDamage(f32 damage);
    f32 HealthFraction() const;
    bool InRoundTable() const { return SuppressesDrops(); }
    f32 ViewHalfWidth() const;
    f32 ViewHalfHeight() const;
    tbVector3 CameraPosition() const;
    void FaceTowardX(f32 x);
    /// Moves the body to `p` by the difference over `dt` (placed when `dt` is 0 or `place`).
    void MoveBodyTo(const tbVector3& p, f32 dt, bool place);
    void StartPath(const tbVector3& from, const tbVector3& to, uint32 curve, f32 seconds);
    tbVector3 PathPoint() const;
    tbVector3 NodeWorld(const char* node) const;
    int32 LayerIndex(const char* name, bool* logged) const;
    void SetDoorOffset();
    void SeatOnThrone();
    /// The round table shows him eating at his seat.
    void MakeEatingSprite(tbEnv* env);
    void LayRisingFloor(tbEnv* env);
    void UpdateThrone(f32 dt);
    void UpdateSlashFlash(f32 dt);
    void MoveOverPit();

    // States by group.
    void EnterFightStart();
    void EnterDeath();
    void UpdateWaiting();
    void UpdateDoor(f32 dt);
    void EnterAttack(int32 state);
    /// The hop's rise, fall and landing; the reworked fight's fall that starts on the ground ends it.
    void EnterHop(const int32 state);
    /// The walk toward the hero, his fairy strutting beside him.
    void EnterCoronationWalk();
    void EnterSamuraiEnd();
    void EnterPitLift();
    void UpdateAttack(int32 state);
    /// Faces the target, or away from the view's edge, and chooses the next attack once the
    /// idle wait is over.
    void UpdateIdle(const f32 t);
    void EnterCoronationLeap();
    /// The leap: launched on its first frame, carried along its path until it starts to fall.
    void UpdateCoronationLeap(const f32 dt);
    /// Held in the air; the reworked fight first moves off a pit.
    void UpdateCoronationHang();
    void EnterSlam();
    void RippleGround();
    void EnterProclamation();
    void EnterSamuraiDash();
    void UpdateSamuraiDash(f32 dt);
    /// After the dash: idle on the ground, or (reworked, in the air) a turn before the fall.
    void UpdateSamuraiEnd();
    void EnterCardPockets();
    void UpdateCardPockets(f32 dt);
    /// The rat throw: held still until its animation ends, then down into a slam.
    void UpdateRatThrow(const f32 t);
    void ThrowPocketCards();
    void AimPockets();
    void EnterRatThrow();

    tbAnimComponent* m_eatingAnim = nullptr;
    tbShapeDraw* m_flashDraw = nullptr;
    KnockbackComponent* m_knockback = nullptr;
    BossDeathFlash m_deathFlash;
    LightningFlashComponent m_lightning;

    bool m_reworked = false;
    bool m_fightActive = false;
    bool m_dead = false;
    bool m_skipIntro = false;
    bool m_introShown = false;
    bool m_slashLanded = false;
    bool m_slashStarted = false;
    bool m_longWait = false;
    bool m_throneFalling = false;
    bool m_throneHidden = false;
    bool m_doorClosed = false;
    bool m_leapLaunched = false;
    Decision m_decision;
    int32 m_proclamations = 0;
    int32 m_cardHits = 0;
    int32 m_afterTurnState = kState_HopFall;
    int32 m_slashFlashFrames = 0;

    tbShape m_arena;
    int32 m_throneLayer = -1;
    tbVector3 m_throneOffset, m_throneVelocity;
    tbVector3 m_doorOffset;
    f32 m_throneDepth = 0.0f;
    tbTween m_depthEase;
    tbTween m_path;
    tbTween m_wobble;
    f32 m_wobbleFrom = 0.0f, m_wobbleTo = 0.0f, m_wobbleValue = 0.0f;
    tbVector3 m_pathStart, m_pathEnd;
    tbVector3 m_hoverBase, m_aim;

    f32 m_slashFlash = 0.0f;
    f32 m_cardTimer = 0.0f;
    f32 m_reaimTimer = 0.0f;
    f32 m_turnTimer = 0.0f;
    f32 m_turnSoundTimer = 0.0f;
    bool m_turnSoundLeft = false;

    tbActorRef m_ground[kGroundCount];
    int32 m_groundCount = 0;
    tbActorRef m_horns[kHornCount];
    tbActorRef m_crown;
    tbActorRef m_rat;
};
