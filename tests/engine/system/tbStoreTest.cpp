#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/tbStoreClient.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "system/tbStore.h"
#include "tbLogCapture.h"

namespace tbStoreTests {

namespace {
/// Stands in for a running store client.
class FakeStore : public tbStoreClient {
public:
    bool Init() override { return running; }
    bool HasFriends() const override { return true; }
    bool HasUserStats() const override { return true; }
    bool HasApps() const override { return true; }
    bool HasRemoteStorage() const override { return true; }
    void SetRichPresence(const char* key, const char* value) override {
        if (!key)
            presence.clear();
        else
            presence[key] = value;
    }
    bool SetAchievement(const char* name) override {
        unlocked.push_back(name);
        return true;
    }
    bool StoreStats() override { return ++stores > 0; }
    const char* GetCurrentGameLanguage() const override { return language; }
    void SetOverlayCallback(OverlayCallback cb, void* user) override {
        overlay = cb;
        overlayUser = user;
    }
    void RunCallbacks() override {
        if (overlay && pendingOverlay >= 0) overlay(pendingOverlay == 1, overlayUser);
        pendingOverlay = -1;
    }

    bool running = true;
    const char* language = "english";
    std::map<std::string, std::string> presence;
    std::vector<std::string> unlocked;
    int stores = 0;
    OverlayCallback overlay = nullptr;
    void* overlayUser = nullptr;
    int pendingOverlay = -1;
};

class tbStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbStoreClient::Install(&fake);
        tbPlatform::GetInstance().Reset();
    }
    void TearDown() override {
        tbStore::Shutdown();
        tbStoreClient::Install(nullptr);
        tbPlatform::GetInstance().Reset();
    }
    FakeStore fake;
};
}  // namespace

TEST_F(tbStoreTest, AbsentClientLogsTheWarningAndSkipsEverything) {
    tbStoreClient::Install(nullptr);
    tbLogCapture log;
    EXPECT_FALSE(tbStore::Init());
    EXPECT_TRUE(log.Contains("WARNING: Steam client is not running or AppID can not be determined.\n"));
    tbStore::SetRichPresence("status", "x");
    tbPlatform::GetInstance().InitLanguageFromStore();
    EXPECT_FALSE(tbPlatform::GetInstance().IsStoreRunning());
    EXPECT_FALSE(tbPlatform::GetInstance().IsCloudStorageUsable());
    EXPECT_EQ(tbPlatform::GetInstance().GetStoreLanguage(), 0);
}

TEST_F(tbStoreTest, StoreLanguageNamesMapToOurIndices) {
    const struct {
        const char* storeName;
        int32 language;
    } cases[] = {{"german", 3},    {"latam", 4},     {"spanish", 4}, {"japanese", 5}, {"koreana", 9},
                 {"tchinese", 11}, {"brazilian", 8}, {"klingon", 0}, {"German", 0}};
    for (const auto& c : cases) {
        tbPlatform::GetInstance().Reset();
        fake.language = c.storeName;
        ASSERT_TRUE(tbStore::Init());
        tbPlatform::GetInstance().InitLanguageFromStore();
        EXPECT_EQ(tbPlatform::GetInstance().GetLanguage(), c.language) << c.storeName;
        EXPECT_EQ(tbPlatform::GetInstance().GetStoreLanguage(), c.language) << c.storeName;
        EXPECT_TRUE(tbPlatform::GetInstance().IsCloudStorageUsable());
    }
}

TEST_F(tbStoreTest, PresenceAndOverlayGoThroughTheRunningClient) {
    ASSERT_TRUE(tbStore::Init());
    tbStore::SetRichPresence("steam_display", "#Level");
    EXPECT_EQ(fake.presence["steam_display"], "#Level");
    tbStore::SetRichPresence(nullptr, nullptr);
    EXPECT_TRUE(fake.presence.empty());

    EXPECT_FALSE(tbStore::IsOverlayActive());
    fake.pendingOverlay = 1;
    tbStore::RunCallbacks();
    EXPECT_TRUE(tbStore::IsOverlayActive());
    fake.pendingOverlay = 0;
    tbStore::RunCallbacks();
    EXPECT_FALSE(tbStore::IsOverlayActive());
}

TEST_F(tbStoreTest, PlatformLanguageTable) {
    tbPlatform& p = tbPlatform::GetInstance();
    EXPECT_STREQ(p.GetLanguageSuffix(6), "_jpn");
    EXPECT_STREQ(p.GetLanguageSuffix(5), "_jpn");
    EXPECT_STREQ(p.GetLanguageName(8), "Brazilian Portuguese");
    p.SetLanguage(6);
    EXPECT_FALSE(p.IsCjkLanguage());
    EXPECT_TRUE(p.IsJapanese());
    p.SetLanguage(10);
    EXPECT_TRUE(p.IsCjkLanguage());
    p.SetLanguageAvailable(7, false);
    p.SetLanguageAvailable(7, false);
    EXPECT_EQ(p.GetAvailableLanguageCount(), 11);
    p.SetLanguageAvailable(7, true);
    EXPECT_EQ(p.GetAvailableLanguageCount(), 12);
}

TEST(tbPlatformDeathTest, LanguageIndexPastTheTableAsserts) {
    EXPECT_EXIT(tbPlatform::GetInstance().GetLanguageSuffix(12), ::testing::ExitedWithCode(255),
                "language < kLanguage_Count");
}

namespace {
std::vector<std::string> g_events;
bool g_canUnlock = true;
bool CanUnlock(int32) { return g_canUnlock; }
bool IsUnlocked(int32 index) { return index == 1; }
void OnUnlock(int32 index, const tbAchievements::Record*, float) { g_events.push_back("hook" + std::to_string(index)); }
void OnFinished(tbAchievements*) { g_events.push_back("finished"); }

const tbAchievements::Record kTable[] = {{0, "ACH_ZERO", {}}, {1, "ACH_ONE", {}}, {2, "ACH_TWO", {}}};

struct Popup : tbAchievementNotification {
    Popup(const char* name, float delay, float shown) : name(name), shown(shown) { m_startDelay = delay; }
    ~Popup() override { g_events.push_back(std::string("gone ") + name); }
    void Update(float dt, bool) override {
        shown -= dt;
        m_remaining = shown;
        g_events.push_back(std::string("show ") + name);
    }
    const char* name;
    float shown;
};
}  // namespace

TEST_F(tbStoreTest, UnlockRespectsGameTestsUnlessStoreOnly) {
    ASSERT_TRUE(tbStore::Init());
    tbAchievements& a = *tbAchievements::GetInstance();
    a.SetTable(kTable);
    a.SetCallbacks(&CanUnlock, &IsUnlocked, nullptr, &OnUnlock);
    g_events.clear();
    g_canUnlock = true;
    a.Unlock(0, 1.0f, false);
    a.Unlock(1, 1.0f, false);  // already unlocked
    g_canUnlock = false;
    a.Unlock(2, 1.0f, false);  // not for this game
    a.Unlock(2, 1.0f, true);   // store only: reported, no hook
    EXPECT_EQ(fake.unlocked, (std::vector<std::string>{"ACH_ZERO", "ACH_TWO"}));
    EXPECT_EQ(g_events, (std::vector<std::string>{"hook0"}));
    a.SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    a.SetTable(nullptr);
}

TEST_F(tbStoreTest, PopupsShowInOrderAfterTheirDelays) {
    tbAchievements& a = *tbAchievements::GetInstance();
    a.SetCallbacks(nullptr, nullptr, &OnFinished, nullptr);
    g_events.clear();
    Popup* first = new Popup("a", 0.0f, 0.15f);
    first->m_busy = 1;
    a.QueueNotification(first);
    a.QueueNotification(new Popup("b", 0.25f, 0.05f));
    for (int i = 0; i < 4; ++i) a.UpdateNotifications(0.1f);
    // a shows for two frames; b's delay ran down meanwhile, so it shows at once after a.
    EXPECT_EQ(g_events, (std::vector<std::string>{"show a", "show a", "gone a", "show b", "gone b", "finished"}));
    a.SetCallbacks(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tbStoreTests
