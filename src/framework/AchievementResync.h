#pragma once

#include "core/tbTypes.h"

/// Sends every unlocked achievement to the store again, one every quarter second, for the
/// achievements checklist screen. The screen starts it (F4), plays the sounds and shows the
/// status text that Update reports.
class AchievementResync {
public:
    enum Event { kEvent_None = 0, kEvent_Started = 1, kEvent_Finished = 2 };
    static constexpr int32 kSyncSoundEvent = 81;
    static constexpr int32 kDoneSoundEvent = 79;
    static constexpr int32 kSoundScene = 1;
    static constexpr f32 kFirstStepTime = 0.1f;
    static constexpr f32 kStepTime = 0.25f;
    static constexpr f32 kFadeTime = 2.0f;
    static constexpr uint32 kTextColour = 0xffffffffu;
    static constexpr uint32 kFadeColour1 = 0xffc0c0c8u;
    static constexpr uint32 kFadeColour2 = 0xff606060u;
    static constexpr const char* kSyncingKey = "steam_sync_syncing";
    static constexpr const char* kDoneKey = "steam_sync_done";

    /// kEvent_Started, or kEvent_None while a resynchronisation runs.
    Event Start();
    /// kEvent_Finished in the frame the last achievement has gone.
    Event Update(f32 dt);

    bool IsRunning() const { return m_running; }
    int32 GetCursor() const { return m_cursor; }
    /// Null before the first start and once the text has faded out.
    const char* GetStatusKey() const;
    uint32 GetTextColour() const;

private:
    bool m_running = false;
    bool m_done = false;
    int32 m_cursor = 0;
    f32 m_stepTimer = 0.0f;
    f32 m_fadeTimer = 0.0f;
};
