#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Sky Galleon of the first hero's ending: the captain winds up, laughs, and the deck
/// breaks into a dance with hearts over every head, the piper whistling notes. It acts only
/// while the captain is on screen.
class CinemaEventFlybySkyGalleon : public CinemaEvent {
public:
    enum Slot : int32 { kSlot_Flower, kSlot_Lady, kSlot_Hifen, kSlot_Sambis, kSlot_Horse, kSlotCount };

    CinemaEventFlybySkyGalleon(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    int32 GetSubStep() const { return m_subStep; }
    bool IsDancing() const { return m_danceBegan != 0; }
    f32 GetSpeed(int32 slot) const { return (slot >= 0 && slot < kSlotCount) ? m_speeds[slot] : 0.0f; }
    f32 GetFlipTimer(int32 slot) const { return (slot >= 0 && slot < kSlotCount) ? m_flipTimers[slot] : 0.0f; }
    f32 GetNoteTimer() const { return m_noteTimer; }
    /// How many notes the piper has blown.
    int32 GetNoteCount() const { return m_notes; }

private:
    void FindCast();
    void AddHearts();
    void Dance(f32 dt);
    /// A dancer's next flip timer and speed.
    void Draw(int32 slot);

    f32 m_noteTimer = 0.0f;
    uint8 m_danceBegan = 0;
    int32 m_subStep = 0;
    tbActorRef m_cast[kSlotCount];
    tbActorRef m_dvk;
    f32 m_flipTimers[kSlotCount] = {};
    f32 m_speeds[kSlotCount] = {};
    int32 m_castCount = 0;
    uint8 m_idlesSet = 0;
    uint8 m_danceSetUp = 0;
    int32 m_notes = 0;
};
