#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Cinder Citadel of the alchemist's ending: the mole raises a lava column and fires lava
/// shots both ways while slime clones rain down; the alchemist brews and drinks, and Vudi
/// laughs.
class CinemaEventDevoveFlybyCinderCitadel : public CinemaEvent {
public:
    static constexpr int32 kClonesPerRain = 4;

    CinemaEventDevoveFlybyCinderCitadel(gkEnv* env, CameraController* controller);

    void Update(float dt) override;
    /// Four slime clones dropped from above the mole, two to each side, each with a puff.
    void SpawnClones();

    tbActor* GetLavaStream() const { return m_lavaStream.Get(); }
    f32 GetShotTimer() const { return m_shotTimer; }
    f32 GetCloneTimer() const { return m_cloneTimer; }
    int32 GetShotCount() const { return m_shots; }
    int32 GetCloneCount() const { return m_clones; }

private:
    void FindCast();
    void FireShots();

    tbActorRef m_lavaStream;
    tbActorRef m_mole;
    tbActorRef m_devove;
    tbActorRef m_vudi;
    f32 m_shotTimer = 0.0f;
    f32 m_cloneTimer = 0.0f;
    int32 m_shots = 0;
    int32 m_clones = 0;
};
