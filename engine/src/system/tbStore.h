#pragma once

/// The engine's use of the store client: start, per-frame callbacks, the overlay state and
/// presence texts. Every operation is skipped while the client does not run.
class tbStore {
public:
    /// Starts the client; logs a warning line and goes on when it does not run.
    static bool Init();
    /// Stops the client and forgets the overlay.
    static void Shutdown();
    /// Once a frame: lets the client deliver its callbacks.
    static void RunCallbacks();
    /// Whether Init found the client running.
    static bool IsRunning();

    /// Whether the client's overlay is open (the game pauses under it).
    static bool IsOverlayActive();
    /// A null key clears all presence keys.
    static void SetRichPresence(const char* key, const char* value);

    /// Called by the client when its overlay opens or closes.
    static void OnOverlayActivated(bool active, void* user);
};
