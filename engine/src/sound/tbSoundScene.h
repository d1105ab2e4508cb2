#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbSoundManager;
class tbSoundHandle;
class tbSoundEvent;

/// Events that share a volume and a pause switch (the game keeps music, effects and voices apart).
class tbSoundScene {
public:
    tbSoundScene() = default;
    tbSoundScene(const tbSoundScene&) = delete;
    tbSoundScene& operator=(const tbSoundScene&) = delete;

    /// The handle follows the started event; it is empty when nothing started.
    void Play(tbSoundHandle& handle, int32 eventId);
    /// The handle follows the scene's first playing event of that id, or becomes empty.
    void FindEvent(tbSoundHandle& handle, int32 eventId);
    bool IsPlaying(int32 eventId);
    /// Whether a playing event with that id is still before `seconds` into its sound.
    bool IsEventBeforeTime(int32 eventId, f32 seconds);
    /// Stops the first playing event of that id (StopAll: every one), after its fade-out when asked.
    void Stop(int32 eventId, bool fadeOut);
    void StopAll(bool fadeOut);
    /// Pauses or resumes every playing event of the scene.
    void SetPaused(bool paused);
    /// Pauses or resumes the first playing event of that id.
    void SetEventPaused(int32 eventId, bool paused);
    bool IsPaused() const { return m_paused != 0; }
    /// The volume SetVolume scales; takes effect at the next SetVolume.
    void SetBaseVolume(f32 volume) { m_baseVolume = volume; }
    f32 GetBaseVolume() const { return m_baseVolume; }
    /// Volume := base volume x scale, kept within 0..1; playing events take it at once.
    void SetVolume(f32 scale);
    f32 GetVolume() const { return m_volume; }
    tbSoundManager* GetManager() const { return m_manager; }
    int32 GetPlayingCount() const { return m_playing.GetSize(); }

private:
    friend class tbSoundManager;
    tbSoundEvent* FindPlaying(int32 eventId);

    tbList m_playing;
    tbSoundManager* m_manager = nullptr;
    f32 m_volume = 1.0f;
    f32 m_baseVolume = 1.0f;
    uint8 m_paused = 0;
};
