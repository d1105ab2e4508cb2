#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbSoundScene;
class tbSoundManager;
class tbSoundEventInstance;
class tbSoundSample;

/// One slot of the sound manager's pool: a playing event, the handles that follow it, and
/// its places in a scene's and a sound component's lists. Owned by the manager.
class tbSoundEvent {
public:
    tbSoundEvent();
    ~tbSoundEvent();
    tbSoundEvent(const tbSoundEvent&) = delete;
    tbSoundEvent& operator=(const tbSoundEvent&) = delete;

    /// Asks the event to stop; the slot frees itself when the layer reports it finished.
    void Stop(bool fadeOut);
    /// The event's calls assert that the slot plays an event and do nothing when it does not.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused != 0; }
    /// The event's own volume, played at volume x its scene's volume (kept within 0..1).
    void SetVolume(f32 volume);
    f32 GetVolume() const { return m_volume; }
    void SetPitch(f32 pitch);
    /// Sets parameter index of the event (an unknown index changes nothing).
    void SetParameterValue(int32 index, f32 value);
    /// Moves every channel of the event to `positionMs`; false without channels.
    bool SetPlayPosition(uint32 positionMs);
    /// Lets the sound run out instead of looping again; false until its sound is known.
    bool StopLooping();
    /// Seconds into the event; its sound's length and loop points in seconds; 0 when unknown.
    f32 GetPlayPosition() const;
    f32 GetLength() const;
    f32 GetLoopStart() const;
    f32 GetLoopEnd() const;

    /// Whether the slot holds a playing event.
    bool IsInUse() const { return m_inUse != 0; }
    int32 GetEventId() const { return m_eventId; }
    int32 GetSlotNumber() const { return m_slotNumber; }
    tbSoundScene* GetScene() const { return m_scene; }
    /// The event layer's instance; null while the slot is free.
    tbSoundEventInstance* GetLayerEvent() const { return m_event; }
    int32 GetHandleCount() const { return m_handles.GetSize(); }

private:
    friend class tbSoundManager;
    friend class tbSoundScene;
    friend class tbSoundHandle;
    friend class tbSoundComponent;
    /// Frees the slot: empties its handles and leaves its scene's and owner's lists.
    void Finish();

    tbList m_handles;
    tbListNode m_ownerNode;
    tbListNode m_sceneNode;
    tbSoundEventInstance* m_event = nullptr;
    tbSoundSample* m_sound = nullptr;
    uint8 m_pausedByManager = 0;
    uint8 m_paused = 0;
    uint8 m_inUse = 0;
    [[maybe_unused]] uint32 m_reserved[2] = {0, 0};
    tbSoundScene* m_scene = nullptr;
    int32 m_eventId = -1;
    int32 m_slotNumber = 0;
    f32 m_volume = 1.0f;
};
