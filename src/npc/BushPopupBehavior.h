#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbActor;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// A cutscene figure of the king campaign that leaps out of sight into the first bush of the
/// screen, which shakes, and later pops up out of it again. Its cutscene adds it to the figure
/// (owned); the figure gets a body of its own when it has none.
class BushPopupBehavior : public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(BushPopupBehavior)

public:
    enum State : int32 { kState_Hidden = 0, kState_Leap = 1, kState_InBush = 2, kState_PopUp = 3 };
    static constexpr int32 kBushTypeKey = 46;

    BushPopupBehavior(tbActor* actor, tbAnimComponent* anim);
    ~BushPopupBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbActor* GetBush() const { return m_bush; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

    /// The body a cutscene figure walks with: the actor's own, else a new character body at its
    /// feet that the actor owns, with the sprite lowered onto it.
    static tbPhysicsCharacterBox2D* EnsureBody(tbActor* actor, tbAnimComponent* anim, tbEnv* env);

private:
    tbActor* m_actor;
    tbAnimComponent* m_anim;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbEnv* m_env = nullptr;
    tbActor* m_bush = nullptr;
};
