#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class GhostMover;
class NPCEntity;
class tbActor;
class tbAnimComponent;
class tbEnv;

/// A scripted scatter of the king campaign: a cutscene moves its figure, which pauses, dies
/// trembling in a flash of palettes and bursts into a ring of five ghosts; the ghosts are then
/// sent flying off to the right one after another, the last first and the first two together.
/// The cutscene adds it to the figure (owned) and starts it with `MoveTo`.
class GhostScatterBehavior : public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(GhostScatterBehavior)

public:
    enum State : int32 {
        kState_Wait = 0,
        kState_Move = 1,
        kState_Pause = 2,
        kState_Death = 3,
        kState_Ghosts = 4,
        kState_SendOff = 5,
    };
    static constexpr int32 kGhostCount = 5;
    static constexpr const char* kGhostBundle = "enemies/ghost.anb";

    GhostScatterBehavior(tbActor* actor, tbAnimComponent* anim, tbEnv* env);
    ~GhostScatterBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The figure walks to `point` over `duration` seconds; the scatter follows.
    void MoveTo(const tbVector3& point, f32 duration, bool ease);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetGhostCount() const { return m_ghostCount; }
    NPCEntity* GetGhost(int32 i) const { return (i >= 0 && i < m_ghostCount) ? m_ghosts[i] : nullptr; }
    GhostMover* GetMover(int32 i) const { return (i >= 0 && i < m_ghostCount) ? m_movers[i] : nullptr; }
    int32 GetNextGhost() const { return m_nextGhost; }

private:
    void RaiseGhosts();
    void SendGhost(int32 i);
    int32 SpawnValue() const;

    tbActor* m_actor;
    tbAnimComponent* m_anim;
    tbEnv* m_env;
    tbStateComponent m_state;
    tbVector3 m_from;
    tbVector3 m_to;
    tbTween m_tween;
    tbVector3 m_baseOffset;
    /// Only an offset source for the death tremble; never added to a camera.
    tbCameraShakeRandom m_tremble;
    bool m_moving = false;
    NPCEntity* m_ghosts[kGhostCount] = {};
    GhostMover* m_movers[kGhostCount] = {};
    int32 m_ghostCount = 0;
    int32 m_nextGhost = 0;
    f32 m_sendTimer = 0.0f;
};
