#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;
class tbAnimComponent;

/// The Brass Narwhal of the ending flight: a bag is heaved away and a fisher tosses something
/// over the side: a coin in the first hero's ending, a fishing bomb in the alchemist's, where
/// the host strolls about first and the rirozudo is startled. Two clocks: the step clock, reset
/// at each of the alchemist's steps, and a whole-scene clock.
class CinemaEventFlybyBrassNarwhal : public CinemaEvent {
public:
    CinemaEventFlybyBrassNarwhal(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    f32 GetSceneTime() const { return m_sceneTime; }
    tbAnimComponent* GetExclamation() const { return m_exclamation; }
    /// The kind of prop it tossed, -1 before it did.
    int32 GetTossedKind() const { return m_tossedKind; }

private:
    void FindCast();
    void UpdateAlchemist(f32 dt);
    void UpdateOther();
    void Toss(int32 kind, f32 speedX);

    f32 m_sceneTime = 0.0f;
    tbActorRef m_bag;
    tbActorRef m_fish;
    tbActorRef m_devove;
    tbActorRef m_vudi;
    tbAnimComponent* m_exclamation = nullptr;
    tbActorRef m_treasure;
    uint8 m_alchemist = 0;
    uint8 m_castFound = 0;
    int32 m_tossedKind = -1;
};
