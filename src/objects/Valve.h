#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;
class AttackData;

/// The wheel on a pipe that a hero strikes to set it spinning: each strike spins it harder and
/// longer, and the spin runs down ("DECREASE" sets how fast). Belts, bridges, rails, burners and
/// path platforms named after it ("VALVE") read its spin through GetValue. A driver may also
/// hold the wheel at a turn of its own (SetSpeed and the rest) until the next strike.
/// Entity type 100.
class Valve : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 100;
    static constexpr const char* kBundle = "objects/valve.anb";
    /// What a valve-driven object does before the valve reports activity.
    enum Activity : uint8 { kActivity_Idle = 0, kActivity_Turning = 1, kActivity_Bound = 2 };
    static constexpr f32 kStrikeStep = 0.2f;
    static constexpr f32 kMaxSpinLevel = 2.0f;
    static constexpr int32 kStrikeSound = 166;
    static constexpr uint32 kDefenseMask = 4;
    static constexpr int32 kHitFrames = 2;

    Valve(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~Valve() override;

    /// The actor named so on the screen when it is a valve, else null (logged when the name
    /// that names something else).
    static Valve* FindByName(tbEnv* env, const char* name);

    /// What readers take: the spin rate x 0.5 (a held wheel: speed / maximum x factor x 0.5);
    /// 0 at rest and for a wheel without a full spin time.
    f32 GetValue() const;
    /// The rail's turn value (the same reading).
    f32 GetTurnValue() const { return GetValue(); }
    /// Spin time left / the last strike's spin time x spin level; the lever's playback rate.
    f32 GetSpinRate() const;

    // A held wheel: a driver's turn that no strike has replaced.
    void SetSpeed(f32 speed) {
        m_speed = speed;
        m_held = true;
    }
    f32 GetSpeed() const { return m_speed; }
    void SetMaxSpeed(f32 speed) {
        m_maxSpeed = speed;
        m_held = true;
    }
    f32 GetMaxSpeed() const { return m_maxSpeed; }
    void SetFactor(f32 factor) {
        m_factor = factor;
        m_held = true;
    }
    f32 GetFactor() const { return m_factor; }
    /// Raised for the frame in which a fresh turn starts.
    void SetFreshTurn(bool on) { m_freshTurn = on ? 1 : 0; }
    bool IsFreshTurn() const { return m_freshTurn != 0; }
    void SetActivity(uint8 activity) { m_activity = activity; }
    uint8 GetActivity() const { return m_activity; }
    /// An extra push a reader may give the spin: `speed` a frame, fading, for `seconds`.
    void Push(f32 speed, f32 seconds) {
        m_pushSpeed = speed;
        m_pushTime = seconds;
    }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// The hit flags of an attack type: 321 for 5, none for 28, 0x40001 for 27, else 65.
    static uint32 HitFlagsFor(int32 attackType);

    f32 GetSpinTime() const { return m_spinTime; }
    f32 GetSpinTimeFull() const { return m_spinTimeFull; }
    f32 GetSpinLevel() const { return m_spinLevel; }
    f32 GetDecrease() const { return m_decrease; }
    int32 GetHitFrameCount() const { return m_hitFrames; }
    tbAnimComponent* GetWheel() const { return m_wheel; }
    tbAnimComponent* GetLever() const { return m_lever; }
    CombatCore& GetCombat() { return m_combat; }

private:
    void Strike();

    tbSoundComponent m_sound;
    int32 m_hitFrames = 0;
    f32 m_strikeStep = kStrikeStep;
    f32 m_pushSpeed = 0.0f;
    f32 m_pushTime = 0.0f;
    f32 m_decrease = 1.0f;
    tbAnimComponent* m_wheel = nullptr;
    tbAnimComponent* m_lever = nullptr;
    tbStateComponent m_state;
    CombatCore m_combat;
    f32 m_spinTime = 0.0f;
    f32 m_spinLevel = 0.0f;
    f32 m_spinTimeFull = 1.0f;
    uint8 m_persistentCull = 0;
    tbVector3 m_spawnPos;

    bool m_held = false;
    f32 m_speed = 0.0f;
    f32 m_maxSpeed = 1.0f;
    f32 m_factor = 1.0f;
    uint8 m_freshTurn = 0;
    uint8 m_activity = kActivity_Idle;
};
