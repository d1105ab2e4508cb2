#pragma once

/// The engine's use of the store client: start, per-frame callbacks, the overlay state and
/// presence texts. Every operation is skipped while the client does not run.
class tbStore {
public:
    /// Starts the client; logs a warning line and goes on when it does not run.
    static bool Init();
    static void Shutdown();
    static void RunCallbacks();
    static bool IsRunning();

    static bool IsOverlayActive();
    /// A null key clears all presence keys.
    static void SetRichPresence(const char* key, const char* value);

    /// Called by the client when its overlay opens or closes.
    static void OnOverlayActivated(bool active, void* user);
};
