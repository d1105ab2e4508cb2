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

/// The dark knight's boomerang: it flies out, brakes, hovers and flies back to where it was
/// thrown; it sticks into walls, floors and ceilings, where its owner can make it pulse twice;
/// it can be knocked away, caught by its owner, and fades.
class btDarkRirirBoomerang : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 435;
    enum : int32 {
        kState_Flight = 0,
        kState_Return = 1,
        kState_Hover = 2,
        kState_KnockedAway = 3,
        kState_Caught = 4,
        kState_Fade = 5,
        kState_PulseWindUp = 6,
        kState_Pulse = 7,
        kState_Outro = 8,
        kState_EmbeddedFloor = 10,
        kState_EmbeddedWall = 11,
    };
    static constexpr const char* kBundle = "battle/btDarkRirir.anb";
    static constexpr f32 kCatchDistanceSq = 3.2f;
    static constexpr f32 kFlightTime = 0.5f;
    static constexpr f32 kHoverTime = 1.0f / 15.0f;
    static constexpr f32 kEarlyHoverTime = 0.15f;
    static constexpr f32 kPulseGap = 1.0f / 3.0f;
    static constexpr f32 kBeamSpeed = 22.0f;
    static const AttackDef kAttack;

    btDarkRirirBoomerang(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& velocity);
    ~btDarkRirirBoomerang() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    bool CanBeHit(const AttackData& attack) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// The owner's pulse: an embedded boomerang pulses, any other goes.
    void Pulse();
    void OffsetStoredPositions(const tbVector3& offset) override { m_throwPoint += offset; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetPendingState() const { return m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState(); }
    bool IsEmbedded() const;
    /// Whether its owner no longer keeps it (caught or fading).
    bool IsLeaving() const;
    /// The battle AI's threat time.
    f32 GetThreatTime() const;
    /// Where it entered its pulse from (the wall state when it stuck into a wall).
    int32 GetPulseFrom() const { return m_pulseFrom; }
    const tbVector3& GetThrowPoint() const { return m_throwPoint; }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    void RequestState(int32 state) { m_state.SetState(state, true); }

private:
    void UpdateFlight(f32 t, bool frozen);
    void UpdateHover(bool frozen);
    void UpdateReturn(f32 dt, bool frozen);
    void UpdatePulseWindUp(f32 t);
    void UpdatePulse();
    void SetFlightAttack();
    void Stop();
    void SetGravity(const tbVector3& g);
    void SetVelocity(const tbVector3& v);
    bool CatchTest();
    void FirePulse();
    void Embed(bool wall);

    tbStateComponent m_state;
    LightningFlashComponent m_flash;
    tbSoundComponent m_sound;
    CombatCore m_core;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    f32 m_speed = 0.0f;
    tbVector3 m_direction;
    tbVector3 m_storedVelocity;
    f32 m_returnAcceleration = 100.0f;
    f32 m_returnLimit = 0.0f;
    f32 m_blinkTime = 1.0f / 30.0f;
    tbActorRef m_owner;
    tbVector3 m_throwPoint;
    tbVector3 m_returnStart;
    bool m_limitReached = false;
    f32 m_hoverTime = kHoverTime;
    f32 m_freezeTime = 0.0f;
    f32 m_hoverClock = 0.0f;
    tbVector3 m_pulseOffset;
    int32 m_pulses = 0;
    int32 m_pulseFrom = -1;
};
