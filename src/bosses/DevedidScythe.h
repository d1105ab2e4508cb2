#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class DaveravEruzarBoss;
class tbAnimComponent;
class tbSoundComponent;

/// The reaper boss's scythe: parked and unseen while he holds it, flying along a turning arc
/// while thrown (optionally holding its line for a pause first, and again more briefly after a
/// run of turning), and spinning off the screen once he is beaten. It only ever leaves by
/// flying out of view while released.
class DevedidScythe final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 228;
    enum State : int32 { kState_Thrown = 0, kState_Released = 1, kState_Parked = 2 };
    /// The second pause's share of the first.
    static constexpr f32 kSecondPauseFactor = 0.685f;
    /// A throw's first moments are harmless, so it cannot strike at the boss's hand.
    static constexpr f32 kHarmlessTime = 1.0f / 6.0f;
    static constexpr f32 kReleaseSpin = 5.0f;
    static constexpr f32 kOffScreenMargin = 5.0f;
    static const AttackDef kScytheAttack;

    DevedidScythe(tbEnv* env, const tbVector3& position, DaveravEruzarBoss* owner);
    ~DevedidScythe() override;

    void Update(float dt) override;

    /// Starts a throw at `velocity` (x along sin, y along cos of the travel angle), turning from
    /// `startDegrees` toward `endDegrees` at `turnRate` radians a second.
    void Throw(const tbVector3& velocity, f32 startDegrees, f32 endDegrees, f32 turnRate);
    void SetPause(f32 length, f32 runTime);
    void Catch();
    void Release();
    /// Parked, or about to be (a catch takes effect at the next update).
    bool IsParked() const {
        return m_state.IsStatePending() ? m_state.GetPendingState() == kState_Parked
                                        : m_state.GetState() == kState_Parked;
    }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// The boss that made it, or null once he is gone.
    DaveravEruzarBoss* GetOwner() const;
    f32 GetAngle() const { return m_angle; }
    f32 GetEndAngle() const { return m_endAngle; }
    f32 GetPauseTimer() const { return m_pauseTimer; }
    f32 GetRunTimer() const { return m_runTimer; }
    const tbVector3& GetArcVelocity() const { return m_velocity; }

private:
    void Move(f32 dt);

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    tbActorRef m_owner;
    LightningFlashComponent m_lightningFlash;
    tbVector3 m_velocity = tbVector3(1.0f, 1.0f, 1.0f);
    f32 m_turnRate = 1.0f;
    f32 m_pauseLength = 0.0f;
    f32 m_pauseTimer = 0.0f;
    f32 m_runTimer = 0.0f;
    f32 m_angle = 0.0f;
    f32 m_endAngle = 0.0f;
    f32 m_frameTime = 0.0f;
};
