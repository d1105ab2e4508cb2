#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class GigaHesmalinGround;
class ReriruVovadeGiga;
class gkEnvPlayer;
class tbActorComponent;
class tbAnimComponent;
class tbEnv;
class tbGameCamera;
class tbParticleEffectComponent;
class tbPhysicsComponentBox2D;
class tbTexture;

/// The giant hesmalin, the last form of the first campaign's final boss. She floats above the
/// row of nine pillars, bobbing and sweeping across the arena, raises a hand (or both, or roars)
/// and fires streams and volleys of fireballs, and from the second half of the fight on drops
/// onto a pillar and rises again. Three downward strikes on her head in one airborne streak
/// knock her across the arena. Beaten, she sinks, the stained glass shatters and the outro
/// plays: the heroes gather by the giant reriru vovade, she roars, the fenmok ruzeze carries
/// the first hero off while her body dissolves, and the level ends. In a challenge the defeat
/// ends in the celebration.
class GigaHesmalinBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 173;
    static constexpr int32 kGroundCount = 9;
    static constexpr const char* kBundle = "enemies/gigaHesmalin.anb";
    static constexpr const char* kDieBundle = "enemies/gigaHesmalinDie.anb";
    static constexpr const char* kCarrierBundle = "NPCs/doderUvedirActor.anb";
    static constexpr uint16 kPalette = 103;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr f32 kCreateDrop = 3.2f;

    enum State : int32 {
        kState_Hover = 1,
        kState_Death = 4,
        kState_EyesIntro = 16,
        kState_FadeIn = 17,
        kState_Appear = 18,
        kState_BattleStart = 19,
        kState_Shatter = 20,
        kState_Gather = 21,
        kState_Dialogue = 22,
        kState_RoarIntro = 23,
        kState_Roar = 24,
        kState_RoarAgain = 25,
        kState_RoarPause = 26,
        kState_CarrierRuns = 27,
        kState_CarrierToHero = 28,
        kState_CarrierTalk = 29,
        kState_Carry = 30,
        kState_End = 31,
        kState_AimStomp = 32,
        kState_Fall = 33,
        kState_Stomp = 34,
        kState_Rise = 35,
        kState_Raise = 36,
        kState_Attack = 37,
        kState_Lower = 38,
        kState_KnockedAway = 39,
    };
    enum HandKind : int32 { kHand_Mouth = 0, kHand_Left = 1, kHand_Right = 2, kHand_Both = 3 };
    enum Phase : int32 { kPhase_Bob = 0, kPhase_Sweep = 1, kPhase_Scripted = 2 };

    /// Made on the world's gameplay screen 3.2 below `position`; with `skipIntro` she starts at
    /// her appearance (music and health bar). Null without a screen.
    static GigaHesmalinBoss* Create(const tbVector3& position, bool skipIntro);
    /// The same on a given screen.
    static GigaHesmalinBoss* CreateOn(tbEnv* env, const tbVector3& position, bool skipIntro);

    GigaHesmalinBoss(tbEnv* env, const tbVector3& position);
    ~GigaHesmalinBoss() override;

    /// The giant hesmalin standing now (null: none); her fireballs aim through it.
    static GigaHesmalinBoss* s_instance;
    /// The player her shots fly at (null: none).
    tbActor* GetTargetActor();

    bool ApplySizeCheat() override { return false; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void EnterFadeIn();
    void EnterAppear();
    void EnterBattleStart(gkEnv* screen, tbGameCamera* camera, ReriruVovadeGiga* companion);
    void EnterLower();
    void EnterAimStomp();
    void EnterFall();
    void EnterRise(ReriruVovadeGiga* companion);
    void EnterKnockedAway();
    void EnterDeath(gkEnv* screen, ReriruVovadeGiga* companion);
    void EnterShatter(gkEnv* screen);
    void EnterRoarAgain(tbGameCamera* camera);
    void EnterCarrierToHero();
    void EnterCarry();
    void UpdateState() override;
    void OnExitState() override;

    // What her companion, the giant reriru vovade, asks.
    /// 0 moving right, 1 moving left (either turns once the sweep is nine tenths done), 2 still.
    int32 GetHeadingSide() const;
    /// A random spot for the companion away from where she is heading.
    f32 PickDizadiSpot() const;
    /// The spot under the current fireball stream for the companion's shield (the spot itself
    /// for patterns that do not move it).
    f32 UpdateDizadiSpot();
    /// True while she threatens and heads toward `x` within 9.6.
    bool IsHeadingToward(f32 x) const;
    /// The companion's goal: the shield spot (negative: none).
    f32 GetCompanionGoalX() const { return m_shieldSpotX; }
    bool HasNoCompanionGoal() const { return m_shieldSpotX < 0.0f; }
    /// Where the companion waits for the block signal: the shield spot.
    f32 GetCompanionRestX() const { return m_shieldSpotX; }
    /// Where the companion wanders while no stream is aimed.
    f32 GetCompanionWanderX() const { return PickDizadiSpot(); }
    /// The companion raises a shield platform when she bears down on it.
    bool WantsDizadiPlatformAt(f32 x) const { return IsHeadingToward(x); }
    /// The stream has reached the companion's shield: she blocks.
    bool IsBlockSignalled() const { return m_shieldReached; }
    /// Set by the companion when a downward strike bounces off her shield: no attack starts
    /// until the bouncing hero is down again.
    void SetHoldFlag(bool on = true) { m_holdFlag = on; }

    // What scenes and tests read and set.
    static int32 PillarIndexAt(f32 x, f32 firstPillarX);
    GigaHesmalinGround* GetPillar(int32 index) const;
    ReriruVovadeGiga* GetCompanion() const;
    int32 GetPhase() const { return m_phase; }
    int32 GetHandKind() const { return m_handKind; }
    int32 GetPattern() const { return m_pattern; }
    void SetPattern(int32 pattern) { m_pattern = pattern; }
    void SetHandKind(int32 kind) { m_handKind = kind; }
    int32 GetActionCounter() const { return m_actionCounter; }
    void SetActionCounter(int32 n) { m_actionCounter = n; }
    bool IsSecondHalf() const { return m_secondHalf; }
    bool IsHolding() const { return m_holdFlag; }
    int32 GetBounceCount() const { return m_bounceCount; }
    int32 GetPillarIndex() const { return m_pillarIndex; }
    f32 GetStompRetryTime() const { return m_stompRetryTime; }
    f32 GetShieldSpotX() const { return m_shieldSpotX; }
    void SetShieldSpotX(f32 x) { m_shieldSpotX = x; }
    void SetShieldReached(bool on) { m_shieldReached = on; }
    f32 GetAttackDuration() const { return m_attackDuration; }
    f32 GetSweepAngle() const { return m_sweepAngle; }
    int32 GetShotCounter() const { return m_shotCounter; }
    bool IsDying() const { return m_dying; }
    bool IsThreatening() const { return m_threat; }
    bool IsCarrying() const { return m_carry; }
    const tbVector3& GetHoverTarget() const { return m_hoverTarget; }
    const tbVector3& GetSpawn() const { return m_spawn; }
    f32 GetArenaCentreX() const { return m_arenaCentreX; }
    tbAnimComponent* GetEyes() const { return m_eyes; }
    tbActor* GetCarrier() const { return m_carrier.Get(); }
    /// Pixel rows of the dissolving body and how many of them are fully cleared.
    int32 GetDissolveRows() const { return int32(m_dissolveWidth.size()); }
    int32 CountDissolvedRows() const;

private:
    void Play(const char* name, int32 loops, bool restart = false, f32 rate = 1.0f);
    void StartTween(tbTween& tween, uint32 curve, f32 seconds);
    f32 HealthFraction() const { return m_combat.GetHealthFraction(); }
    void Shake(f32 magnitude, f32 seconds);
    void SetBodyAttack();
    void SetAttackFlags(uint32 flags);
    void StopKeptSound();
    void KeepSound(int32 event);
    void EachPillar(bool staggered);
    void FindPieces();

    void Hover(f32 dt);
    void PickHoverX();
    void PickHoverY();
    void ChooseAttack(f32 dt);
    bool CheckBounce();
    void UpdateBouncers();
    tbVector3 EmissionPoint(const char* node) const;
    void StartAttack();
    void UpdateAttack(f32 dt);
    bool IsVolleyDue(f32 period, f32 dt);
    void FireSweep(const tbVector3& a, const tbVector3& companionAt, f32 t, f32 dt);
    void FireWeavePair(const tbVector3& a, f32 dt);
    void FireAtFirstHero(const tbVector3& a, const tbVector3& targetAt, f32 dt);
    void Fire(const tbVector3& from, const tbVector3& velocity, int32 kind, f32 delay = 0.0f, bool aimed = false);
    void FireAngle(const tbVector3& from, f32 angle, f32 speed);
    static f32 AngleTo(const tbVector3& from, const tbVector3& to);
    void Tremble(f32 dt, f32 share);
    void Sink(f32 dt);
    void UpdateShatter(f32 dt);
    void UpdateRumble(f32 dt);
    void UpdateFadeIn(f32 t);
    /// Each plays one group of states; false when the state is not in its group.
    bool UpdateIntroState(int32 state, f32 t);
    bool UpdateHandState(int32 state, f32 t, f32 dt);
    bool UpdateStompState(int32 state, f32 t, f32 dt);
    bool UpdateEndingState(int32 state, f32 t, f32 dt);
    void UpdateAttackState(f32 t, f32 dt);
    void UpdateKnockedAway(f32 dt);
    void UpdateDialogueWait(f32 dt);
    void UpdateCarrierRuns(f32 dt);
    void UpdateCarrierToHero(f32 dt);
    void UpdateEnd(f32 dt);
    void EnterGather();
    void UpdateGather();
    /// The height at which a body stands on the row at x.
    f32 StandingY(f32 x, const tbPhysicsComponentBox2D* body) const;
    void EnterCarrier();
    void UpdateCarrier();
    void UpdateCarry();
    void CarryPlayer();
    void UpdateDissolve(f32 dt);
    void ReleaseDissolveTexture();

    tbAnimComponent* m_eyes = nullptr;
    BossDeathFlash m_deathFlash;
    tbCameraShakeRandom m_tremble;
    tbTween m_deathTween, m_hoverX, m_hoverY;
    tbActorRef m_pillars[kGroundCount];
    tbActorRef m_companion;
    tbVector3 m_spawn, m_previousPosition, m_currentPosition;
    tbVector3 m_hoverStart, m_hoverTarget;
    tbShape m_arena;
    f32 m_arenaCentreX = 0.0f;
    tbVector3 m_bodyOffset;

    int32 m_phase = kPhase_Bob, m_previousPhase = kPhase_Bob;
    bool m_retarget = true;
    bool m_bobUp = false;
    f32 m_moveDuration = 4.0f;

    int32 m_actionCounter = 0;
    bool m_secondHalf = false;
    bool m_alternate = false;
    bool m_holdFlag = false;
    f32 m_extraWait = 0.0f;
    f32 m_stompRetryTime = 0.0f;
    int32 m_pillarIndex = -1;
    f32 m_sincePogoHit = 0.0f;
    int32 m_bounceCount = 0;
    gkEnvPlayer* m_bouncers[8] = {};
    f32 m_sinceRise = 10.0f;
    bool m_threat = false;

    int32 m_handKind = kHand_Mouth;
    int32 m_pattern = 0;
    bool m_twoHand = false;
    bool m_shieldReached = false;
    tbVector3 m_emissionA, m_emissionB;
    f32 m_sweepAngle = 0.0f, m_sweepAngle2 = 0.0f;
    f32 m_fireTimer = 0.0f;
    f32 m_attackDuration = 5.5f;
    int32 m_shotCounter = 0;
    f32 m_shieldSpotX = -1.0f;
    int32 m_keptSound = -1;

    bool m_roar = true;
    f32 m_dialogueTimer = 0.0f;
    f32 m_rumbleTimer = 0.0f;
    tbParticleEffectComponent* m_debris[5] = {};
    tbVector3 m_walkTarget[8];
    bool m_arrived[8] = {};
    bool m_placed = false;
    bool m_carry = false;
    tbActorRef m_carrier;
    tbActorComponent* m_carrierMover = nullptr;
    tbAnimComponent* m_carrierAnim = nullptr;
    bool m_soundsStopped = false;
    std::vector<int32> m_dissolveWidth;
    std::vector<f32> m_dissolveDelay;
    f32 m_dissolveElapsed = 0.0f, m_dissolveStep = 0.0f;
    tbTexture* m_dissolveTexture = nullptr;
    const tbTexture* m_dissolveSource = nullptr;
    f32 m_deathShakeTime = 0.0f;
    bool m_dying = false;
};
