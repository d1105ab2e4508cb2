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
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;

/// The pumbis's spinning wrench. A straight one flies out, halts at the view's edge, then flies
/// back to its fighter (or to a return target) at its throw speed; tossed and rained ones fall
/// under their own gravity and poof. It has no body: it moves itself through the level and hits
/// with its animation's boxes. A knock sends it blinking away.
class btZidizoDovazuWrench : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 448;
    enum Kind : int32 {
        kKind_Straight = 0,
        kKind_Halted = 1,
        kKind_Rain = 2,
        kKind_Toss = 3,
        kKind_Return = 4,
    };
    enum : int32 {
        kWrenchFlying = 0,
        kWrenchKnocked = 1,
        kWrenchDone = 2,
        kWrenchPoof = 3,
    };
    static constexpr const char* kBundle = "battle/btZidizoDovazu.anb";
    static constexpr f32 kOutTime = 0.43333334f;
    static constexpr f32 kHaltTime = 0.15f;
    static constexpr f32 kArcTime = 1.35f;
    static constexpr f32 kArcDrop = 8.0f;
    static constexpr f32 kCatchDistanceSq = 1.0f;
    static constexpr f32 kReturnRaise = 0.199f;
    static constexpr f32 kRainGravity = -64.0f;
    static constexpr f32 kTossGravity = -53.0f;
    static const AttackDef kAttack;

    btZidizoDovazuWrench(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& velocity, int32 kind);
    ~btZidizoDovazuWrench() override;

    bool HasReturnTarget() const { return m_hasReturnTarget; }
    /// Where a returning wrench goes instead of its fighter (any point, the origin included).
    void SetReturnTarget(f32 x, f32 y, f32 z);
    const tbVector3& GetReturnTarget() const { return m_returnTarget; }
    const tbVector3& GetReturnPoint() const { return m_returnPoint; }
    void OffsetStoredPositions(const tbVector3& offset) override;
    /// The battle AI's threat time.
    f32 GetThreatTime() const;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    /// The pending state when one is, else the current one.
    int32 GetPendingState() const { return m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState(); }
    /// The fighter no longer counts it: it is done or about to be.
    bool IsFinished() const;
    const tbVector3& GetVelocity() const { return m_velocity; }
    f32 GetAirTime() const { return m_airTime; }
    /// The speed it flies out with and comes home at.
    f32 GetSpeed() const { return m_speed; }
    CombatCore& GetCombat() { return m_core; }
    const CombatCore& GetCombat() const { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void RequestState(int32 state) { m_state.SetState(state, true); }
    void UpdateFlight(f32 dt);

    tbActorRef m_owner;
    int32 m_kind = kKind_Straight;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_core;
    tbVector3 m_velocity;
    f32 m_speed = 0.0f;
    f32 m_airTime = 0.0f;
    tbVector3 m_acceleration;
    tbVector3 m_returnTarget;
    bool m_hasReturnTarget = false;
    tbVector3 m_returnPoint;
    tbVector3 m_startPosition;
    LightningFlashComponent m_flash;
    f32 m_blinkTime = 0.033333335f;
};
