#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class KnockbackComponent;
class LayerMoveComponent;
class OxygenBubbleComponent;
class RirozudoRuzezeAnchor;
class RirozudoRuzezeChest;

/// The knight in the diving suit who guards the sunken treasure: he fights with an anchor on a
/// chain (shot forward, up or down, pulling himself after it or reeling it back), ground slams
/// that raise coin waves, diamonds in bubbles and, at low health, a chest that swallows a hero.
/// In the reaper's and king's campaigns he waits less, always pulls himself along the anchor and
/// drains and floods his arena, running an attack cycle of his own while it is drained. At the
/// boss-rush table he is flung to his seat when beaten and talks there; with "SCRIPTED" he only
/// acts on the requests of the stage's scene. Entity type 109.
class RirozudoRuzezeBoss : public BossEntity {
public:
    static constexpr int32 kTypeKey = 109;
    enum State : int32 {
        kRzk_Idle = 1,
        kRzk_Death = 4,
        kRzk_BaseRoundStart = 6,
        kRzk_BaseHanging = 7,
        kRzk_BaseFall = 8,
        kRzk_Seated = 9,
        kRzk_IntroWait = 16,
        kRzk_IntroHang = 17,
        kRzk_IntroGrab = 18,
        kRzk_IntroThrow = 19,
        kRzk_IntroTalk = 20,
        kRzk_IntroReveal = 22,
        kRzk_FightStart = 23,
        kRzk_HookUp = 24,
        kRzk_HookDown = 26,
        kRzk_Step = 27,
        kRzk_CloseIn = 28,
        kRzk_Retreat = 29,
        kRzk_Drop = 30,
        kRzk_Land = 31,
        kRzk_DeathLand = 32,
        kRzk_Aftermath = 33,
        kRzk_Restart = 34,
        kRzk_AnchorForward = 35,
        kRzk_AnchorUp = 36,
        kRzk_AnchorDown = 37,
        kRzk_GroundSlam = 38,
        kRzk_DiamondVolley = 39,
        kRzk_ChestToss = 40,
        kRzk_DiamondRain = 41,
        kRzk_ChestWait = 42,
        kRzk_Run = 44,
        kRzk_Skid = 45,
        kRzk_Jump = 46,
        kRzk_SlamFall = 47,
        kRzk_JumpSlam = 48,
        kRzk_CoinBarrage = 49,
        kRzk_AirAnchor = 50,
        kRzk_Flung = 51,
        kRzk_FlungFall = 52,
        kRzk_ScriptHidden = 53,
        kRzk_ScriptDrop = 54,
        kRzk_ScriptIdle = 55,
        kRzk_ScriptVolley = 56,
        kRzk_ScriptDodge = 57,
        kRzk_ScriptBackOff = 58,
        kRzk_ScriptThrow = 59,
        kRzk_ScriptHop = 60,
    };
    enum Campaign : uint32 { kCampaign_Hero = 0, kCampaign_Alchemist = 1, kCampaign_Reaper = 2, kCampaign_King = 3 };
    static constexpr const char* kEXBundle = "enemies/rirozudoRuzezeEX.anb";
    static constexpr int32 kBundleRecord = 86, kTableRecord = 87;
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kFallCap = -10.0f;
    static constexpr f32 kArenaHalfWidth = 16.0f;
    static constexpr f32 kChestCooldown = 18.0f;
    static constexpr f32 kLowHealth = 0.4f;
    static constexpr f32 kDrainedY = -19.2f, kWaterSpeed = 15.0f;
    static constexpr f32 kSlideStop = -6.4f, kSlideSpeed = 20.0f;
    static constexpr int32 kAnchorLinks = 20;
    static constexpr f32 kAnchorSpeed = 34.0f;
    /// The diamond rain's count: the index of the event that names it in the table.
    static constexpr int32 kRainDiamonds = 4;
    static constexpr int32 kMaxFloatProjectiles = 8;
    static constexpr int32 kAnglerFishTypeKey = 107, kAnchorPlatformTypeKey = 82;

    /// The attack cycle of the drained arena, by position.
    /// How a jump goes: straight up, up to the air anchor, or far across to the view's edge.
    enum JumpMode : int32 { kJumpMode_Plain = 0, kJumpMode_Anchor = 5, kJumpMode_Far = 6 };
    struct CycleRow {
        int32 state;
        int32 jumpMode;
        bool interruptible;
    };
    static const CycleRow kCycle[8];

    RirozudoRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~RirozudoRuzezeBoss() override;

    /// The boss of that screen, or null.
    static RirozudoRuzezeBoss* Find(tbEnv* env);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// A state asked for from outside (the stage's scene); the last request and their count
    /// are kept for it.
    void RequestState(int32 state);
    int32 GetRequestedState() const { return m_requestedState; }
    int32 GetRequestCount() const { return m_requestCount; }
    /// The diving look: the EX bundle on the knight sprite, palette kept.
    void SetDivingAnims(bool on);
    void SetEXLook(bool on) { SetDivingAnims(on); }
    bool HasEXLook() const { return m_diving; }
    /// The zero vector means no target.
    void SetTargetPoint(const tbVector3& point) { m_targetPoint = point; }
    const tbVector3& GetTargetPoint() const { return m_targetPoint; }
    /// Flags up to 8 floating diamonds of the screen for removal.
    void RemoveFloatProjectiles();
    /// Only in the reaper's and king's variant: raises or lowers the water (at once with `snap`).
    void SetWaterLowered(bool lowered, bool snap);
    /// Requests the drained arena's next attack and advances the cycle; at position 7 nothing.
    void NextCyclePattern();
    bool IsCycleStepInterruptible() const { return IsCycleStepInterruptible(m_cycle); }
    static bool IsCycleStepInterruptible(int32 position) { return kCycle[position & 7].interruptible; }

    // The rules of the fight, by campaign, as plain functions.
    /// The idle wait before a step (counter A above 0) or before a choice.
    static f32 IdleWait(bool stepping, bool variant, bool longWait, uint32 campaign);
    /// The forward anchor's decision wait.
    static f32 ForwardAnchorWait(uint32 campaign);
    /// The choice when counter A is 0: the state chosen, and the counters and phase after it.
    struct IdleChoice {
        int32 state;
        int32 counterA, counterB, volleyPhase;
        bool pullByte;
    };
    struct IdleInput {
        int32 counterA, counterB, volleyPhase;
        f32 chestCooldown, health;
        int32 previousState;
        tbVector3 fromTarget;  ///< own position minus the target's
        f32 cameraDistance;    ///< |own x - camera x|
        bool variant;
    };
    static IdleChoice ChooseIdle(const IdleInput& in);
    /// The forward anchor's pull decision (`coin` is the fair toss used where it is random).
    static bool DecideForwardPull(bool inAir, bool hit, const tbVector3& fromTarget, uint32 campaign, bool variant,
                                  bool coin);
    /// Where a close-in move and a retreat end, from the camera's x and half view width.
    static f32 CloseInTargetX(f32 targetX, f32 cameraX, f32 halfWidth);
    static f32 RetreatTargetX(bool facingLeft, f32 cameraX, f32 halfWidth);
    /// The coin barrage's throw `k` (1..3): its velocity before the facing.
    static tbVector3 BarrageVelocity(int32 k) { return tbVector3(7.0f * k + 1.0f, 8.0f * k + 1.0f, 0.0f); }
    /// The jump slam's coin `i` (0, 1) toward `side` (-1, +1): offset from the feet and velocity.
    static tbVector3 JumpSlamCoinOffset(int32 i, f32 side, f32 facing);
    static tbVector3 JumpSlamCoinVelocity(int32 i, f32 side);
    /// The volley's float time of diamond `i` with the random part `r` in 0..0.2.
    static f32 VolleyFloatTime(int32 i, bool risingVolley, f32 r);
    static f32 RainFloatTime(int32 i) { return 0.8f - 0.2f * f32(i); }

    int32 GetCounterA() const { return m_counterA; }
    int32 GetCounterB() const { return m_counterB; }
    int32 GetVolleyPhase() const { return m_volleyPhase; }
    int32 GetCyclePosition() const { return m_cycle; }
    int32 GetWaterMode() const { return m_waterMode; }
    f32 GetChestCooldown() const { return m_chestCooldown; }
    const tbVector3& GetSlideOffset() const { return m_slide; }
    RirozudoRuzezeAnchor* GetAnchor() const;
    RirozudoRuzezeChest* GetChest() const;
    LayerMoveComponent* GetWaterMover() const { return m_water; }
    OxygenBubbleComponent* GetBubbles() const { return m_bubbles; }
    KnockbackComponent* GetKnockback() const { return m_knockback; }
    const tbVector3& GetArenaCentre() const { return m_arenaCentre; }
    bool IsScripted() const { return m_scripted; }
    bool IsIntroSkipped() const { return m_introSkip; }
    bool IsVariant() const { return IsAltCampaign(); }
    void SetCounters(int32 a, int32 b) {
        m_counterA = a;
        m_counterB = b;
    }
    void SetChestCooldown(f32 seconds) { m_chestCooldown = seconds; }
    void SetCyclePosition(int32 p) { m_cycle = p & 7; }

private:
    // Shared work.
    const char* KnightBundle() const;
    void Play(const char* sequence, int32 loops = -1, bool restart = false);
    bool IsPlaying(const char* sequence) const;
    bool HasFinished(const char* sequence) const;
    f32 CameraX() const;
    f32 HalfViewWidth() const;
    void TurnToward(f32 x);
    void Turn() {
        if (IsFacingLeft()) {
            FaceRight();
        } else {
            FaceLeft();
        }
    }
    tbVector3 NodeOffset(const char* node) const;
    tbVector3 FeetPosition() const;
    /// True while his fall is let past the water's cap: his essence is out and 1.5 times the
    /// screen's death-time factor has passed in the state.
    bool IsFallHeldOff() const;
    void SetDamage(f32 damage);
    void DropAnchor();
    void LowerWater();
    void SpawnTrailBubble(f32 direction);
    tbActor* FindPlayerZero() const;

    // Enter and update by state, in the three files of the class.
    bool EnterCore(int32 state);
    bool UpdateCore(int32 state, f32 dt);
    bool EnterAnchor(int32 state);
    bool UpdateAnchor(int32 state, f32 dt);
    bool EnterScene(int32 state);
    void EnterIntroScene(int32 state, bool king);
    void EnterScriptedScene(int32 state);
    bool UpdateScene(int32 state, f32 dt);
    bool EnterAttack(int32 state);
    void EnterGroundSlam(bool variant);
    void EnterJump();
    void EnterSlamFall();
    void EnterJumpSlam();
    bool UpdateAttack(int32 state, f32 dt);
    void UpdateIdle();
    void EnterDeath();
    bool SpawnAnchorIfDue(const tbVector3& direction, bool clearAttack);
    /// A pull the knight's body cannot follow is turned into a reel-in.
    bool PullIsBlocked(RirozudoRuzezeAnchor* anchor);
    void UpdateMove(int32 state, f32 dt);
    void UpdateForwardAnchor();
    void UpdateUpAnchor();
    void UpdateDownAnchor(bool scripted);
    void UpdateHook(bool up);
    void UpdateSlideLayer();
    void SetHiddenLayerOffset();
    void EnterFightStart();
    void UpdateIntroWait();
    void UpdateIntroHang(f32 t);
    void UpdateIntroGrab(f32 t);
    void UpdateIntroThrow(f32 t);
    void UpdateIntroTalk(f32 t);
    void UpdateScriptVolley(f32 t, f32 dt);
    void UpdateScriptThrow();
    void UpdateScriptHop(f32 dt);
    /// The rise, the fall and the recovery every slam shares; true on the frame it strikes the
    /// floor (shake, impact, thud done).
    bool SlamStep(f32 recover, f32 lift, f32 fallSpeed, bool harder);
    void UpdateGroundSlam();
    void UpdateRun(f32 t);
    void UpdateSkid(f32 t);
    /// Hanging in the air he fires the anchor, then lets it pull him until he is near enough.
    void UpdateAirAnchor(f32 t);
    void UpdateCoinBarrage();
    void UpdateVolley();
    void UpdateChestToss();
    void UpdateJumpSlam(f32 dt);
    void UpdateSlamFall(f32 dt);
    void UpdateLineMove(f32 dt, const tbTween& tween);
    /// The scripted throws: a prop from the held point along the facing, falling 2.5 times as fast.
    void ThrowProp(const char* bundle, const char* sequence, const tbVector3& velocity, int32 palette);

    KnockbackComponent* m_knockback = nullptr;
    BossDeathFlash m_deathFlash;
    LightningFlashComponent m_lightning;
    OxygenBubbleComponent* m_bubbles = nullptr;
    LayerMoveComponent* m_water = nullptr;
    tbTween m_tweenA;
    tbTween m_tweenB;
    tbActorRef m_anchor;
    tbActorRef m_chest;
    int32 m_requestedState = -1;
    int32 m_requestCount = 0;
    tbVector3 m_targetPoint;
    bool m_diving = false;
    bool m_hitSinceShot = false;
    int32 m_counterA = 2, m_counterB = 2;
    int32 m_volleyPhase = 0;
    bool m_longWait = false;
    bool m_pull = true;
    f32 m_chestCooldown = 0.0f;
    f32 m_bubbleTimer = 0.0f;
    f32 m_shotCooldown = 0.0f;
    /// The time in state when the current slam struck the floor.
    f32 m_impactAt = 0.0f;
    int32 m_waterMode = 0;
    int32 m_cycle = 0;
    int32 m_jumpMode = kJumpMode_Plain;
    int32 m_shotCounter = 0;
    int32 m_bounceCount = 0;
    bool m_volleyFired = false;
    bool m_slamImpact = false;
    bool m_hangHeld = false;
    tbVector3 m_moveStart, m_moveTarget;
    tbVector3 m_arenaCentre;
    tbVector3 m_slide;
    bool m_dialogueShown = false;
    bool m_introSkip = false;
    bool m_scripted = false;
    bool m_slideDone = false;
    int32 m_updateCount = 0;
};
