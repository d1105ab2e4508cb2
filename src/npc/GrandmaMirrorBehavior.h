#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class AttackData;

/// The grandmother behind a turning mirror frame ("grandmaMirror"). From the back she cannot be
/// talked to. Hits, or the reaper hero rail-slashing close by, set the frame spinning; every push
/// adds power, and a spin kept at full power for long enough turns the frame round to show her
/// face. The frame takes hits through a combat core of its own and never loses health. Facing the
/// room, her image flickers while the nearest hero comes close or walks away.
class GrandmaMirrorBehavior : public NPCBehavior, public tbStateListener, public CombatListener {
public:
    enum State : int32 { kState_Back = 0, kState_Spinning = 1, kState_Turning = 2, kState_Front = 3 };
    static constexpr f32 kSpinStep = 0.2f;
    static constexpr f32 kMaxSpinPower = 2.0f;
    /// Spin power that winds the spin-up clock, and the seconds of it that turn the frame.
    static constexpr f32 kFastPower = 1.0f;
    static constexpr f32 kTurnSpinUp = 1.5f;
    static constexpr f32 kNearDistance = 4.8f;
    static constexpr f32 kNearMeterFull = 0.5f;
    /// The reaper hero's rail slash.
    static constexpr int32 kRailSlashState = 116;
    /// Attack types the frame never takes.
    static constexpr int32 kIgnoredAttackA = 28, kIgnoredAttackB = 29;

    explicit GrandmaMirrorBehavior(const Context& context);
    ~GrandmaMirrorBehavior() override;

    void Update(float dt) override;

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32 flags, const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    bool CanBeHit(const AttackData& attack) override;

    /// One push: the frame is asked to spin and gains power and spin time.
    void Push();

    int32 GetState() const { return m_state.GetState(); }
    f32 GetSpinTimer() const { return m_spinTimer; }
    f32 GetSpinPower() const { return m_spinPower; }
    f32 GetSpinLength() const { return m_spinLength; }
    f32 GetSpinUp() const { return m_spinUp; }
    f32 GetNearMeter() const { return m_nearMeter; }
    bool IsFlickering() const { return m_flicker; }
    f32 GetSlashTime() const { return m_slashTime; }
    CombatCore& GetCombat() { return m_combat; }

private:
    void UpdateSpin();
    void UpdateNear(f32 dt);
    void UpdateRailSlash(f32 dt);
    void UpdateSpinning(f32 dt);
    void UpdateFront();

    bool m_wasTalking = false;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_combat;
    f32 m_spinTimer = 0.0f;
    f32 m_spinPower = 0.0f;
    f32 m_spinStep = kSpinStep;
    f32 m_spinLength = 1.0f;
    f32 m_spinUp = 0.0f;
    f32 m_nearMeter = 0.0f;
    bool m_flicker = false;
    f32 m_slashTime = 0.0f;
};
