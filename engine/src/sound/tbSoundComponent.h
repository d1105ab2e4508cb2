#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbSoundHandle;

/// Keeps the sounds an object started so that they can be stopped together. Destroying the
/// component lets its sounds play on.
class tbSoundComponent : public tbComponent {
public:
    tbSoundComponent();
    /// Forgets its sounds; they play on.
    ~tbSoundComponent() override;

    /// Nothing: the manager's slots finish by themselves.
    void Update(float dt) override;

    /// The handle follows the started event; empty when disabled or nothing started.
    void Play(tbSoundHandle& handle, int32 eventId, int32 scene);
    /// Stops this component's events of that id (StopAll: every one), after their fade-out when asked.
    void Stop(int32 eventId, bool fadeOut);
    void StopAll(bool fadeOut);
    /// Whether an event of that id this component started still plays.
    bool IsPlaying(int32 eventId);

    /// Off: Play starts nothing.
    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    int32 GetPlayingCount() const { return m_playing.GetSize(); }

private:
    tbList m_playing;
    uint8 m_enabled = 1;
};
