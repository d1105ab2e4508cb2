#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEvent.h"

class gkEnv;
class tbActor;
class tbActorComponent;
class tbComponentContainer;

/// The base of the king's ending scenes. Every frame the clock advances; the scene's own hooks
/// run only in the king's campaign, so the same level loaded for another hero stays still.
class CinemaEventZova : public CinemaEvent {
public:
    CinemaEventZova(gkEnv* env, tbComponentContainer* owner);

    /// The save slot plays the king's campaign.
    static bool IsKingCampaign();

    void Update(float dt) final;
    void OnEnterState() final;
    void UpdateState() final;

protected:
    virtual void UpdateKing(f32 dt) { (void)dt; }
    virtual void EnterKingState(int32 state) { (void)state; }
    virtual void UpdateKingState(int32 state) { (void)state; }

    int32 State() const { return m_stateMachine.GetState(); }
    f32 TimeInState() const { return m_stateMachine.GetTimeInState(); }
    /// The time in state crossed t in the state machine's last update.
    bool PassedStateTime(f32 t) const { return m_stateMachine.PassedTime(t); }
    f32 StateDt() const { return m_stateMachine.GetDeltaTime(); }
    /// Asks for `next` once the time in state exceeds `seconds`.
    void After(f32 seconds, int32 next);
    /// The king on the throne: a mover, the palette of the slot's armour and, when the session
    /// or the body-swap setting asks for one, his floating crown. Answers the mover (null
    /// without a king).
    static tbActorComponent* DressKing(tbActor* king);
};
