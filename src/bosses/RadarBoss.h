#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BGPalLitFlash.h"
#include "effects/BossDeathFlash.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class KnockbackComponent;
class NPCComponent;
class Projectile;
struct ProjectileParams;
class RadarWhip;
class ScreenTransitionComponent;
class tbAnimComponent;
class tbEnv;
class tbParticleEffectComponent;
class tbShapeDraw;
class tbSpawnPoint;

/// The whip boss (entity type 153), fought in a closed arena. He runs and whips at the heroes,
/// jumps back and forth and over their thrown projectiles, lashes his whip round one of two
/// anchors high in the room and swings from it like a pendulum, then crashes down with a shock
/// that sends bolts along the floor. Below half health (two fifths in the king's campaign) bolts
/// keep falling on him from the top of the view; his own bolts never hurt him but burst into
/// more. In the king's campaign a bolt's strike raises a lightning barrier that shocks the hero
/// who strikes through it, every third swing ends in a ball that ricochets round the room or
/// bounces along its floor, and every landing breaks the next arena wall. In the tower hub he
/// bursts through the mirror's window, poses, talks and runs off. Beaten, he ends the king's
/// level at once; elsewhere he cries and drops gems when struck, and in the alchemist's
/// campaign he can be recruited and comes back in a new look.
class RadarBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 153;
    static constexpr const char* kBustInMarker = "radar_bust_in";
    static constexpr const char* kBundle = "enemies/radar.anb";
    static constexpr const char* kKingBundle = "enemies/radarZova.anb";
    static constexpr const char* kBoltBundle = "enemies/radarLightningBolt.anb";
    static constexpr const char* kBarrierBundle = "enemies/radarLightningBarrier.anb";
    static constexpr int32 kBodySwapRecord = 111, kKingBodySwapRecord = 120;
    static constexpr int32 kBoltAttackType = 12;
    static constexpr int32 kMaxWallBreaks = 6;
    static constexpr f32 kRopeLength = 2.4f * 3.14159265f;
    static constexpr f32 kSwingTurnAngle = 0.6981317f;
    static const AttackDef kBodyAttack, kWhipAttack, kBoltAttack;

    enum State : int32 {
        kState_Idle = 1,
        kState_Death = 4,
        kState_CameoHidden = 16,
        kState_CameoBurst = 17,
        kState_CameoLand = 18,
        kState_CameoPose = 19,
        kState_CameoTalk1 = 20,
        kState_CameoTalk2 = 21,
        kState_CameoTalk3 = 22,
        kState_CameoSad = 23,
        kState_CameoPause = 24,
        kState_CameoRunOff = 25,
        kState_CameoGone = 26,
        kState_Wait = 27,
        kState_ArenaLock = 28,
        kState_Ready = 29,
        kState_FightStart = 30,
        kState_Defeated = 31,
        kState_Beaten = 32,
        kState_Crying = 33,
        kState_GetUp = 34,
        kState_Recruit = 35,
        kState_NewLook = 36,
        kState_WhipIdle = 37,
        kState_Run = 38,
        kState_WhipAttack = 39,
        kState_Jump = 40,
        kState_Fall = 41,
        kState_WhipThrow = 42,
        kState_Swing = 43,
        kState_LetGo = 44,
        kState_DropAttack = 45,
        kState_PowerUp = 46,
        kState_AirBall = 47,
        kState_BounceBall = 48,
        kState_BallOutro = 49,
        kState_AirBallOutro = 50,
    };
    /// The cameo's slow motion: the screen's speed factor from the burst until the burst's
    /// clock passes 0.8 times it.
    static constexpr f32 kCameoSlowMotion = 0.15f;
    /// Save bits: the cameo or the fight has been seen (later fights start short); he has posed.
    static constexpr uint32 kDialogue_RadarSeen = 0x4000u;
    static constexpr uint32 kDialogue_RadarPosed = 0x400000u;
    /// The map-encounter bit of his defeat in the king's campaign.
    static constexpr uint32 kEncounter_RadarBeaten = 0x100u;
    static constexpr uint8 kTearCount = 8;
    static constexpr const char* kRecruitBundle = "NPCs/devoveRadar.anb";
    enum JumpReason : int32 { kJump_Back = 0, kJump_Forward = 1, kJump_Projectile = 2, kJump_Swing = 3 };

    RadarBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~RadarBoss() override;

    /// Makes the boss bursting into the running level at `position`, or at the level marker
    /// "radar_bust_in" for the zero vector; null without a level.
    static RadarBoss* SpawnBustIn(const tbVector3& position);

    /// The swing anchor among two markers for a boss at `x` facing right or not: both in
    /// front, the nearer in x (the second on a tie); one in front, that one; neither, the one
    /// nearer to the last anchor's x (the first on a tie).
    static tbVector3 ChooseAnchor(const tbVector3& a, const tbVector3& b, f32 x, bool facingRight, f32 lastAnchorX);
    /// Whether a projectile at `offset` from the boss (its position minus his) makes him jump
    /// over it: in front of him, within 6.4 in x and from 2.4 below to 1.6 above him.
    static bool IsDodged(const tbVector3& offset, bool facingRight);
    /// The health fraction at or below which the power-up comes.
    static f32 PowerUpFraction(bool king) { return king ? 0.4f : 0.5f; }
    /// How long a jump holds its rise, by its reason and campaign.
    static f32 RiseHoldFor(int32 reason, bool king);
    /// Whether a boss let go of his swing, falling at `vy` with `dx` (his x minus the target's),
    /// takes the drop attack.
    static bool TakesDropAttack(f32 vy, f32 dx);
    /// Seconds between the power-up flash's colours, slower with reduced screen effects.
    static f32 FlashStepFor(bool reduced);
    /// The bouncing ball's rebound speed off the floor after `bounces` earlier bounces.
    static f32 BallBounceSpeed(uint32 bounces);
    /// The side (-1 or 1) the crying boss throws a gem to with `remaining` gems left after it.
    static f32 TearSide(uint32 remaining) { return (remaining & 1u) ? -1.0f : 1.0f; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void CheckPhase();
    /// Shows only wall layer `layer` and bursts debris at the break marker of the last break.
    void SetWallLayer(int32 layer);
    void BreakNextWall();
    void JumpOverProjectiles();
    tbVector3 ChooseSwingPoint();
    void CheckSwingPoint();
    bool IsNearSnapTarget(bool useNode);
    void UpdateSwing();
    void UpdateLightningBolts();
    void SpawnGroundBolts(bool powered);
    void ShockBurst();

    bool IsKingVariant() const { return m_zovaVariant; }
    bool HasQuickIntro() const { return m_quickIntro; }
    RadarWhip* GetWhip() const { return m_whip; }
    f32 GetBoltTimer() const { return m_boltTimer; }
    uint8 GetFlashColorIndex() const { return m_flashColorIndex; }
    f32 GetBarrierTime() const { return m_barrierTime; }
    f32 GetLightFlashTime() const { return m_lightFlashTime; }
    int32 GetWallBreaks() const { return m_wallBreaks; }
    int32 GetJumpReason() const { return m_jumpReason; }
    int32 GetFleeing() const { return m_fleeing; }
    int32 GetSwingCount() const { return m_swingCount; }
    f32 GetRiseHoldTime() const { return m_riseHoldTime; }
    tbActor* GetShockedPlayer() const { return m_shockedPlayer.Get(); }
    const tbVector3& GetMoveVector() const { return m_moveVector; }
    uint32 GetBounceCount() const { return m_bounceCount; }
    bool WasBallHit() const { return m_ballHit; }
    uint8 GetTearsLeft() const { return m_tearsLeft; }
    f32 GetCryTime() const { return m_cryTime; }
    bool IsPlayersGathered() const { return m_playersGathered; }
    NPCComponent* GetRecruitTalk() const { return m_npc; }
    tbShapeDraw* GetOutline() const { return m_shapeDraw; }
    uint32 GetFlashColor() const;
    const tbVector3& GetSwingMarker(int32 i) const { return m_swingMarkers[i & 1]; }
    /// The swing's pendulum, for the swing states and their tests.
    f32& SwingAngle() { return m_swingAngle; }
    f32& SwingSpeed() { return m_swingSpeed; }
    f32& SwingDir() { return m_swingDir; }
    tbVector3& SwingAnchor() { return m_swingAnchor; }
    const tbVector3& GetRoomCenter() const { return m_roomCenter; }
    void SetRoomCenter(const tbVector3& centre) { m_roomCenter = centre; }

private:
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool Playing(const char* name) const;
    void SetAttack(const AttackDef& def);
    tbVector3 AnimNode(const char* name) const;
    /// A bolt of `kind` (its sequence, size, flags, masks, sound and lifetime) from `at`; the
    /// bundle and the attack are the boss's own.
    Projectile* FireBolt(const tbVector3& at, const tbVector3& velocity, const ProjectileParams& kind);
    void UpdateLightFlash(f32 dt);
    void UpdateBarrier(f32 dt);
    void Shake(f32 magnitude, f32 seconds);
    void EnterSwing();
    void EnterFightState(int32 state);
    void EnterArenaLock();
    void EnterFightStart(gkEnv* screen);
    void EnterJump();
    /// The fight's per-frame work; false for a state that is not the fight's.
    bool UpdateFightState(int32 state);
    static f32 RandomStep();
    bool DialogueDone() const;
    void ShowDialogue(const char* key);
    f32 BodyVX() const;
    f32 BodyVY() const;
    bool OnGround() const;
    void MoveX(f32 speed);
    /// Moves him and his body to `at` (where his body's centre stands).
    void PlaceAt(const tbVector3& at);
    void PlaceAtHome(bool keepX);
    void JumpMove(f32 speed);
    void UpdatePowerUp();
    void UpdateArenaLock(f32 t);
    void UpdateWhipIdle(f32 dt, f32 t);
    void UpdateRun(f32 dt, f32 t);
    void UpdateWhipAttack(f32 dt);
    void UpdateJump(f32 t);
    void UpdateFall();
    void UpdateLetGo();
    void UpdateDropAttack();
    void DrawPowerUpOutline();
    void SetPaletteSwapLayers(bool on);
    void EnterBallState(int32 state);
    bool UpdateBallState(int32 state);
    void BallRebound();
    /// The cameo's and the defeat's enter and per-frame work; false for a state of neither.
    bool EnterSceneState(int32 state);
    bool UpdateSceneState(int32 state);
    /// Bursts in through the hub's windows, the players held and the screen slowed.
    void EnterCameoBurst(gkEnv* screen);
    void UpdateCameoBurst();
    void UpdateCameoPose(f32 lastPose);
    void UpdateCameoTalk2(f32 t);
    void UpdateCameoTalk3();
    void UpdateCameoRunOff();
    /// His lines from off the view, then the hub's keeper takes over and he is removed.
    void UpdateCameoGone(f32 t);
    void UpdateRecruit(f32 t);
    /// Jumps off in front of the hub, through everything.
    void EnterCameoRunOff();
    void EnterDeath();
    void UpdateDeath();
    /// The flashes and palette layers off, and the stage's achievement when the record has it.
    void EnterDefeated();
    void UpdateDefeated();
    void UpdateBeaten();
    /// Recruited: his new look, facing the players across the room's centre.
    void EnterNewLook();
    void UpdateNewLook();
    void EnterBeaten();
    void AddTears();
    void AddSfxEmitter();
    void SetOwnPalette();
    void CompleteLevelAtViewEdge();
    void DebrisBurst();
    bool IsChallenge() const;

    f32 m_lightFlashTime = 0.0f;
    BGPalLitFlash m_bgFlash;
    BossDeathFlash m_deathFlash;
    tbVector3 m_homePosition;
    KnockbackComponent* m_knockback = nullptr;
    tbVector3 m_roomCenter;
    bool m_dialogueStarted = false;
    bool m_quickIntro = false;
    f32 m_actionTime = 0.0f;
    bool m_playersGathered = false;
    f32 m_riseHoldTime = 0.0f;
    f32 m_boltTimer = -1.0f;
    uint8 m_swingsInRow = 0;
    tbVector3 m_swingAnchor;
    f32 m_swingAngle = 0.0f;
    f32 m_swingSpeed = 0.0f;
    f32 m_swingDir = 1.0f;
    RadarWhip* m_whip = nullptr;
    f32 m_cryTime = 0.0f;
    uint8 m_tearsLeft = kTearCount;
    f32 m_tearTime = 0.0f;
    int32 m_fleeing = 0;
    int32 m_jumpReason = kJump_Back;
    uint8 m_halfSwings = 0;
    f32 m_flashColorTime = 0.0f;
    uint8 m_flashColorIndex = 0;
    tbShapeDraw* m_shapeDraw = nullptr;
    tbVector3 m_swingMarkers[2];
    tbParticleEffectComponent* m_tearEmitters[2] = {};
    NPCComponent* m_npc = nullptr;
    f32 m_introTalkTime = 0.0f;
    bool m_zovaVariant = false;
    bool m_ballHit = false;
    tbVector3 m_moveVector;
    uint32 m_bounceCount = 0;
    int32 m_swingCount = -1;
    f32 m_barrierTime = 0.0f;
    int32 m_retreatCount = 0;
    /// The hero the barrier shocks on the next update; watched, so one removed meanwhile is
    /// never touched.
    tbActorRef m_shockedPlayer;
    int32 m_wallBreaks = 1;
    tbAnimComponent* m_barrierAnim = nullptr;
    tbTween m_ballTween;
    /// The beaten boss came to state 32 crying: he keeps his pose and cries gems when struck.
    bool m_crying = false;
    /// The cameo's slow motion is running; the level has been asked to end.
    bool m_slowMotion = false;
    bool m_levelEnded = false;
    bool m_sfxAdded = false;
    /// The defeat's last talk has finished and the heroes have their control back.
    bool m_talkDone = false;
    ScreenTransitionComponent* m_transition = nullptr;
};
