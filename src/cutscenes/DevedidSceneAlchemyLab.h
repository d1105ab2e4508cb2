#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The alchemy lab in the reaper's ending: four lab hands pace back and forth across the view,
/// the minigame's knight floats up, and the alchemist lets something go and stands awkwardly.
class DevedidSceneAlchemyLab : public CinemaEvent {
public:
    static constexpr int32 kWalkerCount = 4;
    /// The walkers turn once they are this far left or right of the camera.
    static constexpr f32 kBandLeft = 25.6f, kBandRight = 11.2f;
    static constexpr f32 kWalkerZ = 12.0f;
    static constexpr f32 kRiseAfter = 6.5f, kRiseSpeed = 1.5f;
    static constexpr f32 kReleaseAt = 9.5f;

    DevedidSceneAlchemyLab(gkEnv* env, CameraController* controller);

    void Update(float) override {}
    void OnEnterState() override;
    void UpdateState() override;

    tbActor* GetWalker(int32 i) const { return (i >= 0 && i < kWalkerCount) ? m_walkers[i].Get() : nullptr; }
    tbActor* GetAlchemist() const { return m_devove.Get(); }
    tbActor* GetKnight() const { return m_knight.Get(); }

private:
    void FindCast();
    void MoveWalkers(f32 dt);

    tbActorRef m_knight;
    tbActorRef m_devove;
    tbActorRef m_walkers[kWalkerCount];
};
