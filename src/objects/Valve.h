#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;
struct tbVector3;

/// The wheel that belts, bridges, rails and burners read while a hero turns it. Only its
/// readings are built: nothing turns it yet and the factory does not make it, so a level's
/// named valve is not found and what reads one acts as with a valve at rest. Entity type 100.
class Valve : public tbActor {
public:
    static constexpr int32 kTypeKey = 100;
    /// What a valve-driven object does before the valve reports activity.
    enum Activity : uint8 { kActivity_Idle = 0, kActivity_Turning = 1, kActivity_Bound = 2 };

    Valve(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    /// The actor named so on the screen when it is a valve, else null (logged when the name
    /// that names something else).
    static Valve* FindByName(tbEnv* env, const char* name);

    /// speed / maximum speed x factor x 0.5; 0 at rest and for a valve without a maximum.
    f32 GetValue() const;
    /// The rail's turn value from the same three fields (a / c x b x 0.5).
    f32 GetTurnValue() const { return GetValue(); }

    void SetSpeed(f32 speed) { m_speed = speed; }
    f32 GetSpeed() const { return m_speed; }
    void SetMaxSpeed(f32 speed) { m_maxSpeed = speed; }
    f32 GetMaxSpeed() const { return m_maxSpeed; }
    void SetFactor(f32 factor) { m_factor = factor; }
    f32 GetFactor() const { return m_factor; }
    /// Raised for the frame in which a fresh turn starts.
    void SetFreshTurn(bool on) { m_freshTurn = on ? 1 : 0; }
    bool IsFreshTurn() const { return m_freshTurn != 0; }
    void SetActivity(uint8 activity) { m_activity = activity; }
    uint8 GetActivity() const { return m_activity; }

private:
    f32 m_speed = 0.0f;
    f32 m_maxSpeed = 1.0f;
    f32 m_factor = 1.0f;
    uint8 m_freshTurn = 0;
    uint8 m_activity = kActivity_Idle;
};
