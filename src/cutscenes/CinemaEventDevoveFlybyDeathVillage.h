#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Death Village of the alchemist's ending: a devedid glides down onto the village chest,
/// rummages in it, lifts it and carries it off up and to the left.
class CinemaEventDevoveFlybyDeathVillage : public CinemaEvent {
public:
    CinemaEventDevoveFlybyDeathVillage(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    const tbVector3& GetMoveStart() const { return m_moveStart; }
    const tbVector3& GetMoveEnd() const { return m_moveEnd; }
    /// How many shakes the rummage gave.
    int32 GetShakeCount() const { return m_shakes; }

private:
    void FindCast();
    /// Places the devedid along the glide from the start to the end by the two tweens.
    void Glide();
    /// The next step with the clock started again, except from 5 to 6.
    void Advance(int32 step);

    tbVector3 m_moveStart;
    tbVector3 m_moveEnd;
    tbActorRef m_chest;
    tbTween m_tweenX;
    tbTween m_tweenY;
    tbActorRef m_devedid;
    int32 m_shakes = 0;
};
