#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbActor;
class tbActorComponent;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// A cutscene figure of the king campaign hidden in a dig pile: the pile rumbles and travels,
/// stops to look about, travels on and the figure pops out of it. Its cutscene adds it to the
/// figure (owned); the figure gets a body of its own when it has none.
class DigPileCinemaBehavior : public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(DigPileCinemaBehavior)

public:
    enum State : int32 { kState_Rumble = 0, kState_Observe = 1, kState_Travel = 2, kState_PopOut = 3 };

    DigPileCinemaBehavior(tbActor* actor, tbAnimComponent* anim);
    ~DigPileCinemaBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbActorComponent* GetMover() const { return m_mover; }

private:
    tbActor* m_actor;
    tbAnimComponent* m_anim;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbEnv* m_env = nullptr;
    tbActorComponent* m_mover = nullptr;
    f32 m_savedOffsetY = 0.0f;
};
