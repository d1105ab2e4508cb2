#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class GigaHesmalinBoss;
class GigaHesmalinGround;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The reriru vovade as the players' companion in the first campaign's giant fight. The
/// hesmalin's scenes drop her out of the transformation (states 0 to 7: she falls, is caught and
/// held, or lands); from state 8 she runs and jumps along the giant fight's ground row toward
/// the goal the giant hesmalin gives her, raises her shield as a springboard for the players'
/// downward strikes and holds it flat as a platform.
class ReriruVovadeGiga final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 172;
    static constexpr int32 kBundleEntry = 15;
    static constexpr const char* kBundle = "NPCs/reriruVovade.anb";
    static constexpr int32 kGroundCount = 9;
    static constexpr int32 kNoWay = 100000;
    static constexpr f32 kPieceSpacing = 4.8f, kPieceHalf = 2.4f;
    static const AttackDef kGigaAttack;

    enum State : int32 {
        kState_Transform = 0,
        kState_TransformToFall = 1,
        kState_Fall = 2,
        kState_Drop = 3,
        kState_SlowFall = 4,
        kState_Held = 5,
        kState_Landed = 6,
        kState_Ready = 7,
        kState_Decide = 8,
        kState_Run = 9,
        kState_Jump = 10,
        kState_JumpFall = 11,
        kState_BlockJump = 12,
        kState_BlockHover = 13,
        kState_BlockFall = 14,
        kState_PlatformJump = 15,
        kState_PlatformHold = 16,
        kState_PlatformFall = 17,
    };

    /// Made on the world's gameplay screen and added to it; with `lightingKept` false she stands
    /// ready on her floor (state 7) and the controller light turns to her colour.
    static ReriruVovadeGiga* Create(const tbVector3& position, bool lightingKept);
    /// The same on a given screen.
    static ReriruVovadeGiga* CreateOn(tbEnv* env, const tbVector3& position, bool lightingKept);

    ReriruVovadeGiga(tbEnv* env, const tbVector3& position);
    ~ReriruVovadeGiga() override;

    void Update(f32 dt) override;
    void SetVisible(bool visible);
    bool IsVisible() const;
    /// The piece index under x (her own x for exactly 0), clamped to the row.
    int32 GroundIndexAt(f32 x) const;
    /// The next usable piece one step at a time to the left or right; kNoWay at the row's end.
    int32 NextUsableGround(int32 index, bool leftward) const;
    /// Plans the next move toward the goal.
    void GoTo();
    /// The first hero's tell while he holds her: a sequence she plays next; her motion stops.
    void SetPendingAnim(const char* name);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // What the giant hesmalin sets.
    void SetEscortMode(bool on) { m_escortMode = on; }
    void SetWanderTimer(f32 seconds) { m_wanderTimer = seconds; }
    void SetPlatformJumps(int32 n) { m_platformJumps = n; }
    /// The giant hesmalin is beaten.
    void SetHesmalinDefeated(bool on) { m_hesmalinDefeated = on; }
    bool IsHesmalinDefeated() const { return m_hesmalinDefeated; }

    // What tests and scenes read.
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() { return m_combat; }
    const tbVector3& GetGoal() const { return m_goal; }
    void SetGoal(const tbVector3& goal) { m_goal = goal; }
    const tbVector3& GetTarget() const { return m_target; }
    int32 GetNextGround() const { return m_nextGround; }
    bool IsGoalAdjusted() const { return m_goalAdjusted; }
    f32 GetBounceExtension() const { return m_bounceExtension; }
    f32 GetFloorY() const { return m_floorY; }
    f32 GetHoverTime() const { return m_hoverTime; }
    bool IsWaitingForBlockSignal() const { return m_waitForBlockSignal; }
    tbActor* GetRider(int32 index) const { return (index >= 0 && index < 8) ? m_riders[index].Get() : nullptr; }
    GigaHesmalinGround* GetGround(int32 index) const;
    GigaHesmalinBoss* GetHesmalin() const;
    const char* GetPendingAnim() const { return m_pendingAnim; }
    bool IsOnGround() const;

private:
    /// A shielded jump to below the view's centre, a little aside, facing the giant.
    void EnterBlockJump(const tbVector3& p);
    void EnterPlatformJump(const tbVector3& p);
    /// Shown standing on the floor where it is.
    void EnterReady(const tbVector3& p);
    void EnterJump();
    void Play(const char* name, bool restart = true);
    void SetVelocity(const tbVector3& v);
    tbVector3 GetVelocity() const;
    void SetVelocityX(f32 x);
    void SetVelocityY(f32 y);
    void SetGravity(f32 g);
    void StartTremble(f32 magnitude, f32 seconds);
    f32 PieceLeft() const;
    bool IsUsable(int32 index) const;
    tbVector3 TopPoint(int32 index) const;
    f32 HesmalinGoalX() const;
    bool BlockSignalled() const;
    void FollowGoal(bool always);
    bool ReachedTargetX() const;
    void Launch(const tbVector3& aim, f32 gravity, f32 minUp);
    void WatchGround();
    void UpdatePreamble(int32 state);
    void UpdateFrameTail(int32 state, f32 dt);
    void UpdateHeld();
    void UpdateDecide(f32 dt, f32 t, const f32 goalX);
    void UpdateBlockHover(f32 t);
    void TakeRider(const AttackData& attack);
    void BounceFlag();

    f32 m_wanderTimer = 4.0f;
    bool m_hesmalinDefeated = false;
    bool m_escortMode = false;
    f32 m_floorY = 0.0f;
    tbActorRef m_riders[8];
    const char* m_pendingAnim = nullptr;
    LightningFlashComponent m_lightningFlash;
    bool m_waitForBlockSignal = false;
    f32 m_hoverTime = 0.0f;
    bool m_noGoalLastFrame = true;
    bool m_goalAdjusted = false;
    tbVector3 m_baseOffset;
    tbCameraShakeRandom m_tremble;
    f32 m_bounceExtension = 0.0f;
    int32 m_platformJumps = 0;
    tbActorRef m_hesmalin;
    bool m_hesmalinLooked = false;
    tbVector3 m_goal;
    int32 m_nextGround = 0;
    tbActorRef m_ground[kGroundCount];
    tbVector3 m_target;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
};

/// The giant-fight companion, from her construction to her destruction.
extern ReriruVovadeGiga* g_activeReriruVovadeGiga;
