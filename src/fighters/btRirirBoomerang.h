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
class tbPhysicsCharacterBox2D;

/// The boomerang fighter's boomerang: it flies out braking, hangs and wobbles a moment, then
/// flies back to where it was thrown, speeding up over the first half of the way. Its thrower
/// catches it when he comes close; otherwise it drops at that point and lies there until he
/// walks over it. Level geometry, blows and some of its own hits knock it down; the thrower's
/// recall brings it home to him wherever he is. A boomerang whose thrower dies or is gone ends.
class btRirirBoomerang : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 434;
    enum : int32 {
        kState_Thrown = 0,
        kState_Returning = 1,
        kState_Hanging = 2,
        kState_Caught = 3,
        kState_Destroyed = 4,
        kState_Recalled = 5,
        kState_Dropped = 6,
        kState_OffScreen = 7,
    };
    static constexpr const char* kBundle = "battle/btRirir.anb";
    static constexpr const char* kDarkBundle = "battle/btDarkRirir.anb";
    static constexpr f32 kCatchDistanceSq = 3.2f;
    static constexpr f32 kBrake = 1.4f;
    static constexpr f32 kOutTime = 0.7f;
    static constexpr f32 kHangTime = 0.1f, kOffViewHangTime = 0.15f;
    static constexpr f32 kReturnAcceleration = 100.0f, kReturnSpeedFactor = 1.5f;
    static constexpr f32 kBouncedReturnSpeed = 28.0f;
    static constexpr f32 kRecallSpeed = 160.0f, kRecallAcceleration = 105.0f;
    /// Where a recalled boomerang that was off screen comes back, beside and above its thrower
    /// (to his right for slot 0, to his left for slot 1).
    static constexpr f32 kRecallAppearX = 6.4f, kRecallAppearY = 3.2f;
    static constexpr f32 kDropDistanceSq = 0.25f;
    static const tbVector3 kKnockDown;
    static const tbVector3 kDropHop;
    static const AttackDef kAttack;

    /// `dark` picks the dark knight's look.
    btRirirBoomerang(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& velocity, bool dark);
    ~btRirirBoomerang() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnInvulnerabilityHit(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    void OffsetStoredPositions(const tbVector3& offset) override { m_anchor += offset; }

    /// The thrower's recall: it homes on him, whatever it is doing.
    void Recall() { m_state.SetState(kState_Recalled, true); }
    bool IsRecalled() const { return m_state.GetState() == kState_Recalled; }
    /// Caught within kCatchDistanceSq of the thrower; true when it was.
    bool TryCatch();
    /// Places a thrown boomerang at `position` (0.35 behind its thrower when that lies in the
    /// level) and gives it its body from the "world_collision_boom" box, flying at `velocity`.
    static tbPhysicsCharacterBox2D* PlaceWithBody(tbActor& boomerang, tbAnimComponent* anim, const tbActor* owner,
                                                  const tbVector3& position, const tbVector3& velocity, uint32 mask);
    /// What no boomerang takes a hit from: its own player, the kinds of attack that pass
    /// boomerangs by, and attacks its defence matches.
    static bool IgnoresHit(const AttackData& attack, const tbActor* owner, uint32 defenseMask);
    /// The actor a struck combat core belongs to: the one it names, or the actor that listens to it.
    static tbActor* StruckActor(CombatCore* core);
    /// The threat tracker's time: how soon it acts in the state it is in.
    f32 GetTimeLeft() const;
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    /// The state it asked for, or the one it is in.
    int32 GetPendingState() const { return m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState(); }
    /// Caught or destroyed, or on the way to either: its thrower's slot is free again.
    bool IsEnding() const;
    void SetSlot(int32 slot) { m_slot = slot; }
    int32 GetSlot() const { return m_slot; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    f32 GetSpeed() const { return m_speed; }
    f32 GetMaxSpeed() const { return m_maxSpeed; }
    f32 GetTurnTime() const { return m_turnTime; }
    bool IsBounced() const { return m_bounced; }
    tbActor* GetOwner() const { return m_owner.Get(); }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void SetVelocity(const tbVector3& v);
    void SetAcceleration(const tbVector3& a);
    tbVector3 GetVelocity() const;
    /// Flies toward `target` on a straight line, its speed growing toward m_maxSpeed when `grow`.
    void HomeOn(const tbVector3& target, bool grow, f32 dt);
    /// A knock-down or drop velocity with its x pointing along `sign`.
    static tbVector3 Signed(const tbVector3& v, f32 sign) { return tbVector3(sign < 0.0f ? -v.x : v.x, v.y, v.z); }
    void SpawnPuff(const tbVector3& at, int32 type);
    void UpdateThrown(f32 dt);
    void UpdateHanging();
    void UpdateReturning(f32 dt);
    void UpdateRecalled(f32 dt);
    void UpdateDropped(f32 dt);

    tbStateComponent m_state;
    LightningFlashComponent m_flash;
    tbSoundComponent m_sound;
    CombatCore m_core;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    f32 m_turnTime = kHangTime;
    int32 m_slot = 0;
    f32 m_speed = 0.0f;
    tbVector3 m_direction;
    f32 m_acceleration = kReturnAcceleration;
    f32 m_maxSpeed = 0.0f;
    tbActorRef m_owner;
    f32 m_blinkTimer = 1.0f / 30.0f;
    tbVector3 m_anchor;
    tbVector3 m_returnStart;
    bool m_bounced = false;
    /// Its own clock, restarted as it starts to hang.
    f32 m_clock = 0.0f;
};
