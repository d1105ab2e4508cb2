#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// The reaper's EX boss in the king's campaign, as far as the king's ending needs it yet: it
/// records what a scene asks of it (a state, the state-24 countdown, its EX look, a target
/// point, a stop of its run) and keeps a hidden sprite flag. Its fight is not built, so a
/// requested state only stands as the last request. Entity type 124 in the king's campaign.
class DaveravEruzarEXBoss : public tbActor {
public:
    static constexpr int32 kTypeKey = 124;
    /// The dash state, which runs for the countdown a scene sets.
    static constexpr int32 kState_Dash = 24;

    DaveravEruzarEXBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    /// Records the request; -1 until the first. Told once that no state runs behind it.
    void RequestState(int32 state);
    int32 GetRequestedState() const { return m_requestedState; }
    int32 GetRequestCount() const { return m_requestCount; }
    void SetDashCountdown(f32 seconds) { m_dashCountdown = seconds; }
    f32 GetDashCountdown() const { return m_dashCountdown; }
    void SetEXLook(bool on) { m_exLook = on; }
    bool HasEXLook() const { return m_exLook; }
    void SetCinematic(bool on) { m_cinematic = on; }
    bool IsCinematic() const { return m_cinematic; }
    void SetAnimHidden(bool hidden) { m_animHidden = hidden; }
    bool IsAnimHidden() const { return m_animHidden; }
    /// The zero vector means no target.
    void SetTargetPoint(const tbVector3& point) { m_target = point; }
    const tbVector3& GetTargetPoint() const { return m_target; }
    /// The x speed of its physics character; 0 halts its run.
    void SetVelocityX(f32 vx) { m_velocityX = vx; }
    f32 GetVelocityX() const { return m_velocityX; }

private:
    int32 m_requestedState = -1;
    int32 m_requestCount = 0;
    f32 m_dashCountdown = 0.0f;
    f32 m_velocityX = 0.0f;
    bool m_exLook = true;
    bool m_cinematic = false;
    bool m_animHidden = false;
    tbVector3 m_target;
};
