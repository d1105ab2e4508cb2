#pragma once

#include "core/tbTypes.h"

/// The store client the engine talks to for presence, achievements, the user's language and
/// cloud files. This machine has no store client, so the installed default reports that it is
/// not running and every operation is refused. A test (or a real backend) installs its own.
class tbStoreClient {
public:
    /// Overlay shown (true) or hidden (false).
    typedef void (*OverlayCallback)(bool active, void* user);
    /// Store diagnostics: severity and text.
    typedef void (*WarningHook)(int32 severity, const char* text);

    virtual ~tbStoreClient() = default;

    /// Connects to a running client; false when none runs.
    virtual bool Init() { return false; }
    /// Disconnects from the client.
    virtual void Shutdown() {}
    /// Dispatches pending callbacks (the overlay notification among them).
    virtual void RunCallbacks() {}

    // Each interface may be missing even while the client runs; callers check first.
    virtual bool HasFriends() const { return false; }
    virtual bool HasUserStats() const { return false; }
    virtual bool HasApps() const { return false; }
    virtual bool HasRemoteStorage() const { return false; }

    /// A null key clears every presence key.
    virtual void SetRichPresence(const char* key, const char* value) {
        (void)key;
        (void)value;
    }
    /// Marks the achievement of the store's name unlocked; StoreStats sends it. False when refused.
    virtual bool SetAchievement(const char* name) {
        (void)name;
        return false;
    }
    /// Sends the achievements set so far to the store; false when refused, and always without a store.
    virtual bool StoreStats() { return false; }
    /// The user's game language as the store names it ("german", "latam", ...); null when unknown.
    virtual const char* GetCurrentGameLanguage() const { return nullptr; }

    /// Cloud files. Read returns the bytes read (at most size), 0 on failure.
    virtual bool FileExists(const char* name) const {
        (void)name;
        return false;
    }
    virtual int32 GetFileSize(const char* name) const {
        (void)name;
        return 0;
    }
    virtual int32 FileRead(const char* name, void* data, int32 size) {
        (void)name;
        (void)data;
        (void)size;
        return 0;
    }
    /// Replaces the whole cloud file with `size` bytes; false on failure.
    virtual bool FileWrite(const char* name, const void* data, int32 size) {
        (void)name;
        (void)data;
        (void)size;
        return false;
    }

    /// The client calls the callback from RunCallbacks when its overlay opens or closes.
    virtual void SetOverlayCallback(OverlayCallback callback, void* user) {
        (void)callback;
        (void)user;
    }
    /// The hook that hears the client's diagnostics; null for none.
    virtual void SetWarningHook(WarningHook hook) { (void)hook; }

    /// The installed client; the absent default until one is installed.
    static tbStoreClient& Get();
    /// Installs a client (null restores the absent default). The caller keeps ownership.
    static void Install(tbStoreClient* client);
};
