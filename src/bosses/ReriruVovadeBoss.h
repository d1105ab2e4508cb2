#pragma once

#include <string>

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "bosses/BossEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbTransformComponent.h"

class ReriruVovadeBossBlock;
class ReriruVovadeDizadiBig;
class ReriruVovadeDizadiSmall;
class tbAnimComponent;
class tbGameCamera;
class tbParticleEffectComponent;
class VovaNPC;

/// The reriru vovade of the sepia arena. She blocks blows from the front with her big shield,
/// runs, bashes, shoulder-charges into the walls (each slam pushes the block ceiling down a
/// row) and throws her shields; a pattern engine of data rows picks what she does next.
/// Beaten, the ceiling collapses and the level restarts into its next scene.
class ReriruVovadeBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 245;
    static constexpr int32 kBundleEntry = 19;
    static constexpr const char* kBundle = "enemies/reriruVovadeBoss.anb";
    static constexpr const char* kPillarBundle = "levels/tilesets_v2/sepia/animatedTiles/pillarBroken.anb";
    static constexpr int32 kPartnerTypeKey = 287;
    static constexpr int32 kBreakBlockTypeKey = 165;
    static constexpr int32 kRows = 4, kColumns = 25;
    static constexpr f32 kCell = 1.6f;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr uint16 kPaletteIndex = 235;
    static constexpr uint32 kBossFlags = 0xc01c;
    /// Attacks flagged so pass the shield unless she bashes.
    static constexpr uint64 kShieldPiercing = 0x400;
    /// The hit answer of a blocked blow: no damage, the invulnerability reaction, the attacker recoils.
    static constexpr uint32 kBlockedHit = 0x4a;
    static const AttackDef kBodyAttack;
    static const AttackDef kBashAttack;

    enum State : int32 {
        kState_BaseRequest = 6,
        kState_Waiting = 16,
        kState_JumpIn = 17,
        kState_Worry = 18,
        kState_Pause = 19,
        kState_Ready = 20,
        kState_FightStart = 21,
        kState_Stand = 22,
        kState_JumpFall = 23,
        kState_JumpRise = 24,
        kState_Run = 25,
        kState_BashWindUp = 26,
        kState_Bash = 27,
        kState_ChargeWindUp = 28,
        kState_Charge = 29,
        kState_WallSlam = 31,
        kState_TossGround = 32,
        kState_TossAir = 33,
        kState_Collapse = 34,
        kState_Gathering = 35,
        kState_Strike = 36,
        kState_Break = 37,
        kState_FloorGives = 38,
        kState_FallRestart = 39,
    };
    enum Action : int32 {
        kAction_None = 0,
        kAction_Guard = 2,
        kAction_Run = 3,
        kAction_RunJump = 4,
        kAction_Charge = 5,
        kAction_AirCharge = 6,
        kAction_Toss = 7,
        kAction_AirToss = 8,
        kAction_Bash = 9,
    };
    static constexpr int32 kOpeningPattern = 5;

    ReriruVovadeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ReriruVovadeBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateWaiting();
    /// Her thrown shields come back into her hands when near her (the small one once old enough,
    /// with a drawn wait before the next throw).
    void CatchShields(const tbVector3& p);
    void UpdateWorry();
    /// The fight's music at the start, the health meter revealed, then the fight.
    void UpdateReady(const f32 t);
    void UpdateStand(const f32 t, const bool bigHeld);
    void UpdateRun(const f32 t, const bool bigHeld);
    /// The bash slides out: stopped once its braking would turn it round.
    void UpdateBash(const f32 t);
    /// After the slam, one charged in the air falls on.
    void UpdateWallSlam(const f32 t);
    /// Her line at the break, then the floor gives way.
    void UpdateBreak(const f32 t);
    void UpdateTossGround(const bool ground);
    void UpdateCollapse(const f32 t);
    void UpdateStrike(const f32 t);
    void UpdateFallRestart();
    void OnExitState() override;

    /// Plays `name` through the variant of the shields in flight when the bundle has one.
    void PlayAnim(const char* name, int32 loops, f32 speed, bool restart);
    /// Re-selects the variant of `name` without restarting it.
    void RefreshAnim(const char* name);
    /// The sequence `name` becomes with the shields in flight ("%sNoDizadis", "%sNoBig",
    /// "%sNoSmall" or `name`), whether or not the bundle has it.
    static std::string VariantName(const char* name, bool bigAway, bool smallAway);
    bool IsBlocking() const { return m_blockReactTime > 0.0f && m_blockStance; }
    bool IsBashing() const;

    // The block ceiling.
    void BuildTopRow();
    void PushCeilingDown();
    ReriruVovadeBossBlock* GetBlock(int32 row, int32 column) const;
    tbVector3 GetCellPosition(int32 row, int32 column) const;
    int32 GetPlatformStart(int32 i) const { return m_platformStart[i]; }
    int32 GetPlatformEnd(int32 i) const { return m_platformEnd[i]; }
    /// A random step of -2 to 2, 0 twice as likely as any other.
    static int32 RandomStep();
    /// A top-row platform's first and last column; start > end is none.
    struct PlatformSpan {
        int32 start;
        int32 end;
    };
    /// The top row's platform `i` after one build from `span` under the given two steps
    /// and the end of the platform before it (ignored for platform 0).
    static PlatformSpan BuildPlatform(int32 i, PlatformSpan span, int32 stepStart, int32 stepEnd, int32 previousEnd);

    // The pattern engine.
    bool ChooseNextAction();
    void StartAction();

    void FacePartnerToSpeaker();
    void UpdateAngryReact();
    void StartCollapse();

    // What tests read.
    int32 GetAction() const { return m_action; }
    int32 GetPattern() const { return m_pattern; }
    int32 GetPatternStep() const { return m_patternStep; }
    int32 GetRepeatTarget() const { return m_repeatTarget; }
    int32 GetTossKind() const { return m_tossKind; }
    bool GetRunThenToss() const { return m_runThenToss; }
    bool GetTossBig() const { return m_tossBig; }
    f32 GetWaitTime() const { return m_waitTime; }
    int32 GetHitCount() const { return m_hitCount; }
    bool HasBlockStance() const { return m_blockStance; }
    f32 GetBlockReactTime() const { return m_blockReactTime; }
    bool IsInArena() const { return m_inArena; }
    bool SkipsIntro() const { return m_skipIntro; }
    bool HasNoHits() const { return m_noHits; }
    int32 GetPillarState() const { return m_pillarState; }
    const tbShape& GetRoom() const { return m_room; }
    const tbVector3& GetRoomCentre() const { return m_roomCentre; }
    const tbVector3& GetHome() const { return m_home; }
    const char* GetCurrentAnim() const { return m_currentAnim; }
    ReriruVovadeDizadiBig* GetBigDizadi() const;
    ReriruVovadeDizadiSmall* GetSmallDizadi() const;
    tbAnimComponent* GetPillar(int32 i) const { return m_pillars[i]; }
    BossDeathFlash& GetDeathFlash() { return m_deathFlash; }
    void SetSmallDizadiCooldown(f32 seconds) { m_smallDizadiCooldown = seconds; }
    void SetDecisionTime(f32 seconds) { m_decisionTime = seconds; }

private:
    void ResetStepValues();
    /// Applies step `m_patternStep` of `m_pattern`; false past its last step.
    bool ApplyPatternStep(int32 actionOnEntry);
    void SetContactAttack(const AttackDef& def);
    void ReleaseShield();
    void PlaceCell(int32 row, int32 column);
    void ShowPillars(f32 dt);
    void RaiseAngry(int32 stage);
    tbActor* FindPartner();
    /// The partner as Vova, or null (none in the level, or another actor under her type key).
    VovaNPC* Partner() const;
    /// Brings the partner in from the arena's left (when she stands beyond it) and scripts her.
    void BringPartnerIn(const tbShape& arena, bool place);
    bool AnimDone() const;
    f32 Facing() const { return ApplyFacing(1.0f); }
    tbVector3 Velocity() const;
    void SetVelocityVec(const tbVector3& v);
    void SetAccelerationX(f32 x);
    f32 AccelerationX() const;
    void SetCollision(uint32 category, uint32 mask);
    void UpdateIntro();
    /// Waits without gravity, off to the side of his home until he is in the arena.
    void EnterWaiting();
    void EnterReady();
    void EnterFightStart();
    void EnterJumpIn(tbGameCamera* camera);
    /// Stands (blocking or idle) and chooses his next action.
    void EnterStand();
    void EnterJumpRise();
    void EnterJumpFall(const int32 previous);
    void EnterRun(const int32 previous);
    void EnterBash();
    /// The shoulder charge's wind-up; it remembers whether it started on the ground.
    void EnterChargeWindUp(const int32 previous);
    void EnterWallSlam(tbGameCamera* camera);
    void EnterTossGround();
    void EnterTossAir();
    void EnterGathering();
    void EnterDeath();
    void UpdateDeath(bool repeat);
    void UpdateGathering();
    void EnterFloorGives();
    void UpdateFloorGives();
    void ShowDialogue(const char* key);
    void CutDialogue();

    tbAnimComponent* m_mainAnim = nullptr;
    tbParticleEffectComponent* m_debrisEmitters[5] = {};
    const char* m_currentAnim = "idle";
    int32 m_platformStart[3] = {1, 9, 23};
    int32 m_platformEnd[3] = {4, 12, 24};
    tbActorRef m_grid[kRows][kColumns];
    tbActorRef m_smallDizadi, m_bigDizadi;
    bool m_runThenToss = false;
    int32 m_hitCount = 0;
    f32 m_smallDizadiCooldown = 0.0f;
    f32 m_blockReactTime = 0.0f;
    int32 m_tossKind = 0;
    bool m_blockStance = true;
    bool m_skipIntro = false;
    bool m_bashFromGround = false;
    bool m_tossBig = true;
    bool m_thrown = false;
    f32 m_runTime = 0.7f;
    bool m_noHits = false;
    BossDeathFlash m_deathFlash;
    tbVector3 m_home;
    tbVector3 m_roomCentre;
    tbShape m_room;
    bool m_introStarted = false;
    bool m_partnerInterjected = false, m_partnerApproached = false;
    int32 m_angryStage = 0;
    tbVector3 m_gridOrigin;
    bool m_partnerStrikes = false, m_bossPlaced = false;
    int32 m_pillarState = 0;
    bool m_inArena = false;
    f32 m_decisionTime = 0.0f;
    f32 m_waitTime = 0.0f;
    int32 m_action = kAction_None;
    int32 m_pattern = kOpeningPattern, m_patternStep = -1;
    int32 m_repeatCount = 0, m_repeatTarget = 1;
    tbActorRef m_partner;
    bool m_partnerLooked = false;
    tbTransformComponent m_collapseOrigin;
    tbAnimComponent* m_pillars[2] = {};
    tbTween m_pillarTweens[2];
    bool m_dialogueOpen = false;
};

/// The fighting reriru vovade, from her construction to her destruction.
extern ReriruVovadeBoss* g_activeReriruVovadeBoss;
