#pragma once

#include "core/tbTypes.h"

class FlagsComponent;
class tbActor;
class tbPhysicsCharacterBox2D;

/// The alchemist's burst jet: a signed horizontal speed that carries its owner on, ramps the
/// body's gravity in as the burst rises, stops at a wall on its side, brakes when turned
/// against or when slow, and, while steerable, turns its owner by the held direction. The hero
/// and his versus fighter both ride on it.
class JetMotion {
public:
    static constexpr f32 kRampTime = 0.15f;
    static constexpr f32 kRampGravity = -128.0f;
    static constexpr f32 kBrake = 45.0f;
    /// Below this the jet brakes to a stop by itself.
    static constexpr f32 kSlowSpeed = 4.0f;
    /// The owner's flags: its run control while the jet no longer carries it, and the mark of a
    /// running jet.
    static constexpr uint32 kFlag_RunControl = 0x10000, kFlag_Jet = 0x20000000;

    JetMotion() = default;
    JetMotion(tbActor* owner, tbPhysicsCharacterBox2D* body, FlagsComponent* flags, bool steerable, f32 maximum)
        : m_owner(owner), m_body(body), m_flags(flags), m_steerable(steerable), m_maximum(maximum) {}

    /// The body's gravity `riseTime` seconds into a burst: none at its start, the full pull
    /// once the ramp is over.
    static f32 RampGravity(f32 riseTime);

    /// -maximum, +maximum or 0 by the sign of `x`.
    void SetDirection(f32 x);
    bool IsMoving() const { return m_speed != 0.0f; }
    /// The jet points the way the owner faces.
    bool IsAlongFacing(bool facingLeft) const { return facingLeft ? m_speed < 0.0f : m_speed > 0.0f; }
    /// The held directions the next update steers by.
    void SetHeld(bool left, bool right) {
        m_leftHeld = left;
        m_rightHeld = right;
    }
    /// One step: the gravity ramp (with `ramp`), then (with `walls`) the wall stop, the braking,
    /// the steering and the push.
    void Update(bool ramp, bool walls, f32 dt);
    /// A fresh burst: no speed, no braking, the ramp from its start.
    void Restart() {
        m_speed = 0.0f;
        m_braking = false;
        m_rampTime = 0.0f;
    }

    f32 GetSpeed() const { return m_speed; }
    void SetSpeed(f32 speed) { m_speed = speed; }
    f32 GetMaximum() const { return m_maximum; }
    void SetMaximum(f32 maximum) { m_maximum = maximum; }
    bool IsBraking() const { return m_braking; }
    void SetBraking(bool on) { m_braking = on; }
    f32 GetRampTime() const { return m_rampTime; }
    void SetRampTime(f32 seconds) { m_rampTime = seconds; }
    void SetSteerable(bool on) { m_steerable = on; }
    void Bind(tbActor* owner, tbPhysicsCharacterBox2D* body, FlagsComponent* flags) {
        m_owner = owner;
        m_body = body;
        m_flags = flags;
    }

private:
    void SetFlag(uint32 bit, bool on);
    void BrakeToward(f32 dt);

    tbActor* m_owner = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    FlagsComponent* m_flags = nullptr;
    f32 m_speed = 0.0f;
    bool m_steerable = true;
    bool m_braking = false;
    f32 m_rampTime = 0.0f;
    f32 m_maximum = 0.0f;
    bool m_leftHeld = false, m_rightHeld = false;
};
