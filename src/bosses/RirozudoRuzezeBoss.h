#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// The rirozudo boss, as far as the level objects and the king's ending need it yet: an actor of
/// its type in the screen, whose place ends the anchor lift's haul, and which records what a
/// scene asks of it (a state, its EX look, a target point). Its fight is not built, so a
/// requested state only stands as the last request. Entity type 109.
class RirozudoRuzezeBoss : public tbActor {
public:
    static constexpr int32 kTypeKey = 109;

    RirozudoRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    /// The boss of that screen, or null.
    static RirozudoRuzezeBoss* Find(tbEnv* env);

    /// Records the request; -1 until the first. Told once that no state runs behind it.
    void RequestState(int32 state);
    int32 GetRequestedState() const { return m_requestedState; }
    /// How many requests came, repeats included.
    int32 GetRequestCount() const { return m_requestCount; }
    void SetEXLook(bool on) { m_exLook = on; }
    bool HasEXLook() const { return m_exLook; }
    /// The zero vector means no target.
    void SetTargetPoint(const tbVector3& point) { m_target = point; }
    const tbVector3& GetTargetPoint() const { return m_target; }

private:
    int32 m_requestedState = -1;
    int32 m_requestCount = 0;
    bool m_exLook = false;
    tbVector3 m_target;
};
