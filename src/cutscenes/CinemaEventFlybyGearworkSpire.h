#pragma once

#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Gearwork Spire of the first hero's ending: the pumbis leaps back in fright from its
/// robot, the kids scatter and then bolt, the robot gives chase and the pumbis runs, trips and
/// falls. It acts only while the pumbis is on screen.
class CinemaEventFlybyGearworkSpire : public CinemaEvent {
public:
    enum Slot : int32 { kSlot_Boy, kSlot_Girl, kSlot_Armorer, kSlot_Gorvin, kSlot_Pumbis, kSlot_Robot, kSlotCount };
    /// The robot never runs faster than this.
    static constexpr f32 kRobotTopSpeed = 10.0f;
    /// The scene's steps, as GetSubStep reports them.
    enum Step : int32 {
        kStep_Waiting,
        kStep_Leaping,
        kStep_Landed,
        kStep_Running,
        kStep_Tripping,
        kStep_Fallen,
    };

    CinemaEventFlybyGearworkSpire(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    int32 GetSubStep() const { return m_subStep; }
    bool AreKidsRunning() const { return m_kidsRun != 0; }
    bool AreKidsBolting() const { return m_kidsBolt != 0; }
    const tbVector3& GetVelocity(int32 slot) const;
    tbActor* GetMember(int32 slot) const { return (slot >= 0 && slot < kSlotCount) ? m_cast[slot].Get() : nullptr; }

private:
    bool FindCast();
    void SetUp();
    void MoveKids(f32 dt);
    void Chase();
    /// The armorer's and the digger's one-off acts.
    void UpdateIdlers(f32 dt);
    /// The pumbis leaps back from its robot, which hops into view.
    void LeapInFright(tbActor* pumbis, tbActor* robot);
    /// The pumbis lands, the kids scatter and the robot moves.
    void LandFromFright(tbActor* pumbis, tbActor* robot);

    tbVector3 m_landing;
    tbVector3 m_robotStart;
    uint8 m_kidsRun = 0;
    uint8 m_kidsBolt = 0;
    int32 m_subStep = 0;
    tbActorRef m_cast[kSlotCount];
    f32 m_timers[kSlotCount] = {};
    tbVector3 m_velocities[kSlotCount];
    tbVector3 m_accelerations[kSlotCount];
    int32 m_castCount = 0;
    uint8 m_setUp = 0;
};
