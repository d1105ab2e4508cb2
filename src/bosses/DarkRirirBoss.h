#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbEnv;

/// The reaper's rival. His fight is not built: the actor stands where the hesmalin's
/// ending puts him, keeps the mode he was made with and the states asked of him, and does
/// nothing else; the first one says so in the log.
class DarkRirirBoss final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 270;

    DarkRirirBoss(tbEnv* env, const tbVector3& position, int32 mode);

    /// Makes the rival and hands him to the screen; null without a screen.
    static DarkRirirBoss* Spawn(tbEnv* env, const tbVector3& position, int32 mode);
    /// The tower hub's mirror brings him in the running level: at `position`, or at the level
    /// marker "ririr_bust_in" for the zero vector. Null without a level.
    static DarkRirirBoss* Spawn(const tbVector3& position);

    /// Marks the rival's own scene step and asks for his state 3.
    void RequestState3();
    void RequestState(int32 state) { m_states.SetState(state); }
    int32 GetState() const { return m_states.GetState(); }
    int32 GetMode() const { return m_mode; }
    bool HasSceneFlag() const { return m_sceneFlag; }

private:
    tbStateComponent m_states;
    int32 m_mode = 0;
    bool m_sceneFlag = false;
};
