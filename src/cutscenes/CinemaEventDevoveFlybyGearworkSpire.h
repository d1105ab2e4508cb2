#pragma once

#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class PotionPillar;

/// The Gearwork Spire of the alchemist's ending: six pillars hang over the tower and drop, the
/// pumbis jumps back in fright, the alchemist and Vudi step onto two of them and all six rise
/// away with the pair while the pumbis runs about.
class CinemaEventDevoveFlybyGearworkSpire : public CinemaEvent {
public:
    static constexpr int32 kPillarCount = 6;

    CinemaEventDevoveFlybyGearworkSpire(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    PotionPillar* GetPillar(int32 i) const;
    f32 GetHeightOffset(int32 i) const { return (i >= 0 && i < kPillarCount) ? m_heights[i] : 0.0f; }
    bool IsRunning() const { return m_running != 0; }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    /// The first Update: the pumbis and the six pillars, hung above the view.
    void SetUp();
    void MovePumbis(f32 dt);
    void Run(f32 dt);
    /// Each pillar moves by its own height over the time on curve 1.
    void RiseAll(f32 seconds, const f32* heights);

    f32 m_runTimer = 0.0f;
    uint8 m_running = 0;
    tbActorRef m_pumbis;
    tbActorRef m_devove;
    tbActorRef m_vudi;
    tbActorRef m_pillars[kPillarCount];
    f32 m_heights[kPillarCount] = {};
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    uint8 m_setUp = 0;
};
