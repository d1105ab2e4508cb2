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
    ~tbSoundComponent() override;

    void Update(float dt) override;

    /// The handle follows the started event; empty when disabled or nothing started.
    void Play(tbSoundHandle& handle, int32 eventId, int32 scene);
    void Stop(int32 eventId, bool fadeOut);
    void StopAll(bool fadeOut);
    bool IsPlaying(int32 eventId);

    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    int32 GetPlayingCount() const { return m_playing.GetSize(); }

private:
    tbList m_playing;
    uint8 m_enabled = 1;
};
