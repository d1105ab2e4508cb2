#pragma once

#include "core/tbMutex.h"
#include "core/tbTypes.h"

/// Turns save and load failures into a modal prompt that holds the game until it closes.
class tbStorageErrorReporter {
public:
    /// Returns 0 when the prompt is shown.
    typedef int32 (*CreatePrompt)(int32 code);
    /// Returns true when the prompt has closed.
    typedef bool (*UpdatePrompt)(float dt);

    static tbStorageErrorReporter& GetInstance();

    /// 1 while a prompt is already shown; codes of 6 and up ask for a prompt (2 when nobody
    /// can show one); lower codes are only recorded (0).
    int32 Report(int32 code);
    /// The main loop's per-frame step while a prompt is shown.
    void UpdateShownPrompt(float dt);

    /// Whether a prompt is up (locked: any thread may ask); the main loop holds the game meanwhile.
    bool IsShown();
    /// The code of the last Report.
    int32 GetLastCode();
    /// The game's prompt hooks; without them no prompt can show.
    void SetCallbacks(CreatePrompt create, UpdatePrompt update);
    /// Back to the state after construction (tests).
    void Reset();

private:
    tbStorageErrorReporter() = default;
    /// Pauses or resumes all sound through the sound manager once it exists (tbSoundManager).
    static void SetSoundPaused(bool paused);

    tbMutex m_mutex;
    bool m_shown = false;
    int32 m_lastCode = 0;
    CreatePrompt m_create = nullptr;
    UpdatePrompt m_update = nullptr;
};
