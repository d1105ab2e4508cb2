#include "system/tbStore.h"

#include "core/tbAssert.h"
#include "platform/tbStoreClient.h"

namespace {
bool s_running = false;
bool s_overlayActive = false;
}  // namespace

bool tbStore::Init() {
    tbStoreClient& client = tbStoreClient::Get();
    s_running = client.Init();
    if (!s_running) tbLog("WARNING: Steam client is not running or AppID can not be determined.\n");
    s_overlayActive = false;
    client.SetOverlayCallback(&tbStore::OnOverlayActivated, nullptr);
    return s_running;
}

void tbStore::Shutdown() {
    tbStoreClient& client = tbStoreClient::Get();
    client.SetOverlayCallback(nullptr, nullptr);
    if (s_running) client.Shutdown();
    s_running = false;
    s_overlayActive = false;
}

void tbStore::RunCallbacks() {
    if (s_running) tbStoreClient::Get().RunCallbacks();
}

bool tbStore::IsRunning() { return s_running; }

bool tbStore::IsOverlayActive() { return s_overlayActive; }

void tbStore::SetRichPresence(const char* key, const char* value) {
    tbStoreClient& client = tbStoreClient::Get();
    if (!s_running || !client.HasFriends()) return;
    client.SetRichPresence(key, key ? value : nullptr);
}

void tbStore::OnOverlayActivated(bool active, void* user) {
    (void)user;
    // The input system silences every controller channel while this reads true (tbInput).
    s_overlayActive = active;
}
