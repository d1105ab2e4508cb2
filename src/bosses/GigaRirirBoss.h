#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbEnv;
class tbSpawnPoint;

/// The reaper's rival grown giant, whom the hesmalin's reaper ending hands the fight to. His
/// fight is not built: one instance at a time stands at his place with the arena of the
/// room under his camera point and the states asked of him. Once in his state 36 (ready) he
/// plays his part in her locket scene: he asks for her state 77 when she waits in 76 (his
/// words are not written, so they end at once) and for 79 once her 78 has lasted a second.
class GigaRirirBoss final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kState_Ready = 36;
    static constexpr f32 kLocketGlowWait = 1.0f;

    GigaRirirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& cameraPoint,
                  bool fromCheckpoint);
    ~GigaRirirBoss() override;

    /// Makes him (replacing none: a second one while one lives is refused and logged) and hands
    /// him to the screen.
    static GigaRirirBoss* Spawn(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                const tbVector3& cameraPoint, bool fromCheckpoint);
    /// The one that lives, or null.
    static GigaRirirBoss* GetInstance() { return s_instance; }

    // tbStateListener.
    void UpdateState() override;

    void RequestState(int32 state) { m_states.SetState(state); }
    int32 GetState() const { return m_states.GetState(); }
    const tbShape& GetArena() const { return m_arena; }
    const tbVector3& GetCameraPoint() const { return m_cameraPoint; }
    bool IsFromCheckpoint() const { return m_fromCheckpoint; }

private:
    tbStateComponent m_states;
    tbShape m_arena;
    tbVector3 m_cameraPoint;
    bool m_fromCheckpoint = false;
    static GigaRirirBoss* s_instance;
};
