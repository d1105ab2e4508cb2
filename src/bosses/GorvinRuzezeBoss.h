#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "bosses/BossEntity.h"
#include "heroes/FighterData.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"

class BGPalLitFlash;
class tbAnimComponent;
class FlagsComponent;
class KnockbackComponent;
class PaletteFlashComponent;
class Player;

/// The first hero's double: the hero's melee moves and relics (wand shot, anchor, chaos orb,
/// phase-out charm, healing drink, horn) driven by a brain that reads the arena the way a
/// player would. In the alchemist's laboratory it drops in, faces the alchemist off, fights,
/// and once beaten gets up again to strike the alchemist down and celebrate. Entity type 194.
class GorvinRuzezeBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 194;
    enum BossState : int32 {
        kBoss_Idle = 1,
        kBoss_Beaten = kState_Death,
        kBoss_JumpInStart = 6,
        kBoss_Parked = 7,
        kBoss_ParkedUpdate = 8,
        kBoss_FaceTarget = 9,
        kBoss_RoundWait = 10,
        kBoss_RoundDrop = 11,
        kBoss_RoundKnock = 12,
        kBoss_RoundLand = 13,
        kBoss_OffScreen = 16,
        kBoss_SceneEntrance = 17,
        kBoss_WaitRoom = 18,
        kBoss_Landing = 19,
        kBoss_DropIn = 20,
        kBoss_FaceOff = 21,
        kBoss_HealthBar = 22,
        kBoss_JumpIn = 23,
        kBoss_JumpInFall = 24,
        kBoss_FightStart = 25,
        kBoss_Jump = 26,
        kBoss_JumpOn = 27,
        kBoss_Fall = 28,
        kBoss_Run = 29,
        kBoss_Skid = 30,
        kBoss_DigSlash = 31,
        kBoss_DigSlashAir = 32,
        kBoss_DownThrust = 33,
        kBoss_PhaseOut = 36,
        kBoss_Wand = 37,
        kBoss_Anchor = 38,
        kBoss_Orb = 39,
        kBoss_Drink = 40,
        kBoss_Horn = 41,
        kBoss_Hurt = 42,
        kBoss_PlayerCelebrates = 43,
        kBoss_GetUp = 44,
        kBoss_Charge = 45,
        kBoss_ChargeRelease = 46,
        kBoss_StrikeDown = 47,
        kBoss_Victory = 48,
        kBoss_StageEnd = 49,
    };
    /// What the current state allows the brain (a state writes the whole word on entry).
    enum MoveFlag : uint32 {
        kMove_Run = 0x1,
        kMove_Skid = 0x2,
        kMove_FallWhenDescending = 0x4,
        kMove_Jump = 0x8,
        kMove_Attack = 0x10,
        kMove_Spare20 = 0x20,
        kMove_Spare40 = 0x40,
        kMove_KeepSpeed = 0x80,
        kMove_Steer = 0x100,
        kMove_JumpHeld = 0x200,
        kMove_TurnRule = 0x400,
    };
    /// The attacks a pattern allows.
    enum AttackBit : uint32 {
        kAllow_Close = 0x1,
        kAllow_CloseJump = 0x2,
        kAllow_JumpApproach = 0x4,
        kAllow_ThrustInJump = 0x8,
        kAllow_AfterThrust = 0x10,
        kAllow_Orbs = 0x20,
        kAllow_Wand = 0x40,
        kAllow_WaitNear = 0x100,
        kAllow_Anchors = 0x200,
        kAllow_Retreat = 0x400,
    };
    enum Attack : int32 {
        kAttack_Body,
        kAttack_DigSlashStart,
        kAttack_DigSlash,
        kAttack_DownThrust,
        kAttack_Horn,
        kAttack_Anchor,
        kAttack_ChaosOrb,
        kAttackCount
    };
    enum Mode : int32 { kMode_Chase = 1, kMode_Retreat = 3, kMode_Stand = 4 };
    struct PatternRow {
        uint32 allowed;
        f32 seconds;
    };
    static constexpr int32 kPatternCount = 5;
    static constexpr int32 kColumns = 25;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kRunSpeed = 9.75f;
    /// Hits of this attack type pass the invulnerability windows.
    static constexpr int32 kWindowPiercingType = 15;

    static const AttackDef kAttacks[kAttackCount];
    static const PatternRow kPatterns[kPatternCount];

    GorvinRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~GorvinRuzezeBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void FaceOpponent();
    void LandOrFall();
    bool IsFalling() const;
    /// The opponent logic, run at the end of every state update.
    void Think();
    /// What one think step reads of the boss, the arena and the target.
    struct ThinkFrame {
        f32 dt = 0.0f;
        int32 state = 0;
        tbVector3 p;
        f32 health = 0.0f;
        f32 lo = 0.0f, hi = 0.0f;  ///< the arena's inner span, 20 % to 80 % of its width
        gkEnvPlayer* target = nullptr;
        tbVector3 targetPos;
    };
    tbVector3 ChooseDestination(const ThinkFrame& f);
    tbVector3 ChaseDestination(const ThinkFrame& f);
    void ThinkClimb(const ThinkFrame& f, const tbVector3& destination);
    void ThinkAttackPattern(const ThinkFrame& f);
    bool ThinkRetreat(const ThinkFrame& f);
    void ThinkWand(const ThinkFrame& f, bool onGround);
    void ThinkAnchors(const ThinkFrame& f);
    void ThinkClose(const ThinkFrame& f, bool onGround);
    void ThinkThrustInJump(const ThinkFrame& f);
    void ThinkAttacks(const ThinkFrame& f);
    void ThinkEvasion(const ThinkFrame& f);
    void ThinkJumpAndSteer(const ThinkFrame& f, const tbVector3& destination);
    /// The type key of an alchemist object the boss should jump over, 0 for none.
    int32 FindThreat() const;
    bool IsExplosionAhead() const;
    /// A bomb coming at the boss that a slash sends back; its x in `x`.
    bool FindDeflectableBomb(f32* x) const;
    static bool IsPlayerBurstJumping(const gkEnvPlayer* player);

    // Set-up by the creators that steer the boss themselves.
    void SetWalkPointMode(bool on) { m_walkPointMode = on; }
    bool IsWalkPointMode() const { return m_walkPointMode; }
    void SetWalkPoint(const tbVector3& point) { m_walkPoint = point; }
    const tbVector3& GetWalkPoint() const { return m_walkPoint; }
    void SetSpriteShown(bool shown);
    void RequestState(int32 state) { m_state.SetState(state); }
    /// A scene that steers the boss halts its run on the spot.
    void HaltRun() { SetVelocityX(0.0f); }

    // Pure rules, shared with the tests.
    /// The move-flag word a state writes on entry; false for a state that leaves the word.
    static bool GetEntryMoveFlags(int32 state, int32 previous, bool onGround, f32 jumpHold, uint32* word);
    /// The next pattern after `last` at a health fraction; its row in `row`.
    static int32 ChoosePattern(int32 last, f32 healthFraction, PatternRow* row);
    /// The allowed word of a pattern row at a health fraction (the close attack added below 70%).
    static uint32 AllowedWord(const PatternRow& row, f32 healthFraction);
    /// The grid columns a body covers, left to right.
    struct ColumnSpan {
        int32 left = 0;
        int32 right = 0;
    };
    /// The climbing jump's target height over the grid's column depths, 0 for no climb, from
    /// the columns of the boss and of the target.
    static f32 PlanClimb(const int32 depths[kColumns], f32 arenaMaxY, f32 bossY, ColumnSpan boss, ColumnSpan target,
                         bool destinationRight);
    /// The vertical speed while the jump is held.
    static f32 HeldJumpSpeed(f32 vy, f32 holdTime, bool holdMark);
    /// Whether a mid-air turn toward the destination stands.
    static bool KeepsAirTurn(bool scene, f32 healthFraction, f32 turnTime, bool turnRule);
    /// The escape limits (hits, deflections) with and without composure.
    static void GetEscapeLimits(bool composure, int32* hits, int32* deflects);
    /// A projectile's spawn offset from a sprite node: x negated when the boss comes out of a skid.
    static tbVector3 ThrowOffset(const tbVector3& node, f32 lowerBy, int32 previousState);
    /// The retreat point's x for the anchor and wand rules.
    static f32 RetreatX(f32 targetX, bool targetLeft, f32 lo, f32 hi, f32 edgeStep);

    // What tests read.
    uint32 GetMoveFlags() const;
    int32 GetPattern() const { return m_pattern; }
    f32 GetPatternTime() const { return m_patternTime; }
    uint32 GetAllowedAttacks() const { return m_allowed; }
    int32 GetMode() const { return m_mode; }
    bool IsFightStarted() const { return m_fightStarted; }
    bool IsDead() const { return m_dead; }
    bool IsPassive() const { return m_passive; }
    bool IsSceneMode() const { return m_scene; }
    bool IsSecondPhase() const { return m_secondPhase; }
    bool IsQuickIntro() const { return m_quickIntro; }
    bool IsActorVariant() const { return m_actorVariant; }
    bool IsArrived() const { return m_arrived; }
    f32 GetBlinkTime() const { return m_blinkTime; }
    f32 GetHealGuard() const { return m_healGuard; }
    f32 GetPhaseOutTime() const { return m_phaseOutTime; }
    f32 GetJumpHoldTime() const { return m_jumpHoldTime; }
    f32 GetJumpTargetHeight() const { return m_jumpTargetHeight; }
    int32 GetHitCount() const { return m_hitCount; }
    const tbShape& GetArena() const { return m_arena; }
    const tbVector3& GetSpawnPosition() const { return m_spawnPosition; }
    FighterData& GetRelics() { return m_relics; }
    BossDeathFlash& GetDeathFlash() { return m_deathFlash; }
    void SetPatternTime(f32 seconds) { m_patternTime = seconds; }

    /// The double that the alchemist's boss place builds in the alchemist campaign's laboratory
    /// and its boss challenge (the alchemist boss decides where).
    static tbActor* CreateAtAlchemistPlace(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    /// The double of a camera switch: passive, hidden, walking between the level's markers
    /// until it shows itself left of the view.
    static tbActor* CreateAtCameraSwitch(tbEnv* env, const tbVector3& position);

private:
    /// His physics body from the sprite's collision box; none (named in the log) without it.
    void CreateBody(tbAnimComponent* anim, const tbVector3& position);
    /// The figure seated at the round table, on the room's floor.
    void AddSeatedSprite(tbEnv* env, const tbVector3& position);
    void SetupCombat(tbEnv* env, tbAnimComponent* anim);
    /// His arena from the camera's bounds, and the block grid set up in it.
    void SetupArena(tbEnv* env, const tbVector3& position);
    void EnterPrologue();
    void UpdateWindows(f32 dt);
    void TrackPlayer(f32 dt, gkEnvPlayer* player);
    void EnterOwn(int32 state);
    /// Idle, the jump and its fall, the run and its skid.
    void EnterMove(const int32 state);
    /// The dig slash on the ground or in the air, and the down thrust.
    void EnterShovelAttack(const int32 state);
    /// The wand's shot and the anchor's and orb's throws.
    void EnterItemAttack(const int32 state);
    void EnterIntro(int32 state, gkEnv* screen, tbEnv* env, gkEnvPlayer* player);
    void EnterRoundTable(int32 state);
    void EnterDefeat(int32 state, gkEnv* screen, tbEnv* env, gkEnvPlayer* player);
    void EnterPhaseOut();
    void EnterDrink(tbEnv* env);
    void EnterHorn();
    void EnterHurt();
    void EnterDropIn(gkEnvPlayer* player);
    void EnterFaceOff(gkEnvPlayer* player);
    void EnterJumpIn(tbEnv* env);
    void EnterFightStart(gkEnv* screen, tbEnv* env, gkEnvPlayer* player);
    void EnterBeaten(tbEnv* env);
    void EnterVictory(gkEnvPlayer* player);
    void UpdateOwn(int32 state, f32 dt);
    void UpdateGroundDigSlash(f32 dt);
    void UpdateAirDigSlash(f32 dt);
    void UpdatePhaseOut(f32 t);
    void UpdateDrink(f32 t);
    void UpdateOffScreen();
    void UpdateIntro(int32 state);
    void UpdateDefeat(int32 state);
    void UpdatePlayerCelebrates(f32 t, gkEnvPlayer* player, bool roundTable);
    void UpdateGetUp(gkEnvPlayer* player, bool roundTable);
    void UpdateCharge(f32 t, gkEnvPlayer* player, bool roundTable);
    void UpdateStrikeDown(gkEnvPlayer* player);
    void UpdateVictory(f32 t, gkEnvPlayer* player, bool roundTable);
    void UpdateThrow();
    void UpdateDigSlash(bool ground);
    void UpdateHorn();
    void ShootWand();
    void ThrowAnchor();
    void ThrowOrb();
    void SpawnGroundSpark();
    void GroundRay();
    void SlowDown(f32 k, f32 dt);
    void SetMoveWord(uint32 word);
    void AddMove(uint32 bits);
    void RemoveMove(uint32 bits);
    bool HasMove(uint32 bits) const;
    void SetAttackDef(int32 attack);
    void Play(const char* name, int32 loops, bool restart);
    bool Playing(const char* name) const;
    void SetSpritePalette(int32 palette);
    gkEnvPlayer* GetMainPlayer() const;
    Player* GetMainHero() const;
    void CheerNpcs(bool stop, bool state27);
    bool IsRoundTable() const { return SuppressesDrops(); }
    bool IsChallenge() const;
    f32 HealthFraction() const;
    void ChooseMarker(f32 dt);
    void NewRetreatPoint(const tbVector3& target, f32 lo, f32 hi, f32 edgeStep);
    void GetColumnDepths(int32 depths[kColumns]) const;
    int32 ColumnOf(f32 x) const;
    bool ShowDialogue(const char* key);
    void StrikePlayerDown();

    f32 m_playerRefX = 0.0f, m_playerIdleTime = 0.0f;
    f32 m_dodgeHoldTime = 0.0f;
    int32 m_deflectCount = 0;
    f32 m_sinceDeflect = 0.0f;
    f32 m_wanderX = 0.0f, m_dwellTime = 0.0f;
    bool m_wandering = false;
    f32 m_chaseTime = 0.0f;
    f32 m_closeCooldown = 0.0f;
    bool m_scene = false;
    f32 m_markerTime = 0.0f;
    bool m_passive = false;
    bool m_arrived = false;
    tbVector3 m_walkPoint;
    bool m_walkPointMode = false;
    int32 m_hitCount = 0;
    f32 m_sinceHit = 0.0f;
    int32 m_pattern = -1;
    f32 m_patternTime = 0.0f;
    int32 m_attackCount = 0;
    f32 m_shotTime = 0.0f;
    f32 m_modeTime = 0.0f;
    FighterData m_relics;
    bool m_secondPhase = false;
    uint32 m_allowed = 0;
    tbVector3 m_targetMemory;
    f32 m_memoryTime = 0.0f;
    int32 m_mode = kMode_Chase, m_previousMode = 0;
    tbVector3 m_retreatPoint;
    f32 m_jumpTargetHeight = 0.0f;
    f32 m_turnTime = 0.0f;
    FlagsComponent* m_moveFlags = nullptr;
    bool m_recoil = false;
    int32 m_noteCount = 0;
    f32 m_noteTime = 0.0f;
    BGPalLitFlash* m_bgFlash = nullptr;
    f32 m_jingleTime = 0.0f;
    bool m_celebrated = false;
    bool m_quickIntro = false;
    bool m_introDialogue = false;
    bool m_fightStarted = false;
    PaletteFlashComponent* m_paletteFlash = nullptr;
    bool m_dead = false;
    BossDeathFlash m_deathFlash;
    tbVector3 m_spawnPosition;
    KnockbackComponent* m_knockback = nullptr;
    tbShape m_arena;
    f32 m_idleLookTime = 0.0f, m_idleLookGap = 0.0f;
    f32 m_jumpHoldTime = 0.0f;
    f32 m_phaseOutTime = 0.0f, m_blinkTime = 0.0f, m_blinkStep = 0.0f, m_blinkClock = 0.0f, m_healGuard = 0.0f;
    bool m_campaignSound = false;
    bool m_actorVariant = false;
    bool m_landed = false;
    bool m_lastBurstFrame = false;
    /// The boss made the laboratory's grid and removes it with itself.
    bool m_ownsGrid = false;
    // The per-think marks.
    bool m_holdMark = false, m_climbMark = false, m_wallMark = false;
};
