#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Alchemy Lab of the first hero's ending: the lab's folk go about their business while the
/// potion master transforms, flinging two bottles, flickers and gives way to her clone, who
/// bows; the alchemist then turns about and about. It acts only while she is on screen.
class CinemaEventFlybyAlchemyLab : public CinemaEvent {
public:
    enum Slot : int32 { kSlot_MagicGal, kSlot_Devove, kSlot_PotionMaster, kSlot_Fiposk, kSlot_Clone, kSlotCount };
    static constexpr int32 kTimedSlots = 4;

    CinemaEventFlybyAlchemyLab(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    int32 GetTransformStep() const { return m_transformStep; }
    tbActor* GetMember(int32 slot) const { return (slot >= 0 && slot < kSlotCount) ? m_cast[slot].Get() : nullptr; }
    /// How many bottles it launched.
    int32 GetBottleCount() const { return m_bottles; }

private:
    bool FindCast();
    void RunTimers(f32 dt);
    void Transform(f32 dt);
    void LaunchBottles();

    f32 m_flipTimer;
    f32 m_blinkTimer = 0.0f;
    int32 m_transformStep = 0;
    tbActorRef m_cast[kSlotCount];
    f32 m_timers[kTimedSlots];
    int32 m_castCount = 0;
    uint8 m_castComplete = 0;
    int32 m_bottles = 0;
};
