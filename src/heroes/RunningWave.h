#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The wave the alchemist pushes ahead of him while he dashes along the ground. The wave
/// itself is not built: the actor is placed by its owner each frame, keeps its player and
/// whether it is ending, and leaves once released, drawing and striking nothing.
class RunningWave : public tbActor {
public:
    static constexpr int32 kTypeKey = 557;

    RunningWave(tbEnv* env, const tbVector3& position, int32 playerIndex);

    void Update(float dt) override;
    /// Plays its ending and leaves.
    void Release();

    int32 GetPlayerIndex() const { return m_playerIndex; }
    bool IsEnding() const { return m_ending; }

private:
    int32 m_playerIndex;
    bool m_ending = false;
};
