#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/AchievementCounterComponent.h"
#include "framework/AchievementDefines.h"
#include "framework/AchievementPopup.h"
#include "framework/AchievementResync.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionHooks.h"
#include "framework/SessionManager.h"
#include "platform/tbStoreClient.h"
#include "system/tbAchievements.h"
#include "system/tbStore.h"
#include "tbLogCapture.h"
#include "tbStringTableWriter.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"

#include <sys/stat.h>

namespace AchievementDefinesTests {

namespace {

class RecordingStore : public tbStoreClient {
public:
    bool Init() override { return true; }
    bool HasUserStats() const override { return true; }
    bool SetAchievement(const char* name) override {
        calls.push_back(name);
        return true;
    }
    bool StoreStats() override { return true; }
    std::vector<std::string> calls;
};

bool g_battleScreen = false;

class AchievementTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbStoreClient::Install(&m_store);
        tbStore::Init();
        SaveRecord& save = SaveManager::GetSaveData();
        std::memset(save.uAchievementUnlocked, 0, sizeof(save.uAchievementUnlocked));
        save.uAchievementPopupAllowed = 1;
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        SessionHooks::Get() = SessionHooks{};
        g_battleScreen = false;
        SessionHooks::Get().isBattleScreen = [] { return g_battleScreen; };
        service().ClearNotifications();
        service().SetEnabled(true);
        AchievementDefines::Install();
    }
    void TearDown() override {
        service().ClearNotifications();
        tbFont::FreeAll();  // the pop-ups' texts load their font, as in a run
        tbStore::Shutdown();
        tbStoreClient::Install(nullptr);
    }
    static tbAchievements& service() { return *tbAchievements::GetInstance(); }
    static bool Unlocked(int32 i) { return AchievementDefines::IsUnlocked(i); }

    RecordingStore m_store;
};

TEST(AchievementTable, RunsKindsBundlesAndSequences) {
    using AchievementDefines::kAchievementTable;
    const struct {
        int32 index;
        const char* name;
        const char* bundle;
        const char* sequence;
        uint32 kind;
    } cases[] = {
        {0, "Victory", "menus/featsIcons.anb", "victory", 0},
        {22, "SuperSphere", "menus/featsIcons.anb", "superSphere", 0},
        {29, "ImAlive!", "menus/featsIcons.anb", "imAlive", 0},
        {57, "DVK_TradingUp", "menus/featsIconsDevove.anb", "tradingUp", 1},
        {61, "DVK_Creep", "menus/featsIconsDevove.anb", "voyeur", 1},
        {84, "DDVK_MoodyRuzeze", "menus/featsIconsDevedid.anb", "melancholy", 2},
        {104, "ZVK_GemSweep", "menus/featsIconsZova.anb", "gemSweep", 3},
        {137, "BT_WiltopsChum", "menus/featsIcons.anb", "victory", 6},
    };
    for (const auto& c : cases) {
        const AchievementDef& def = kAchievementTable[c.index];
        EXPECT_EQ(def.index, uint32(c.index));
        EXPECT_STREQ(def.storeName, c.name);
        EXPECT_STREQ(def.iconBundle, c.bundle);
        EXPECT_STREQ(def.iconSequence, c.sequence) << c.index;
        EXPECT_EQ(def.kind, c.kind);
        EXPECT_EQ(def.iconFrame, 0u);
    }
    for (int32 i = 0; i < AchievementDefines::kAchievementCount; ++i) EXPECT_EQ(kAchievementTable[i].index, uint32(i));
}

TEST_F(AchievementTest, CanUnlockByKindHeroAndBattle) {
    const struct {
        uint32 hero;
        bool battle;
        int32 index;
        bool allowed;
    } cases[] = {
        {0, false, 0, true}, {1, false, 0, false},  {0, true, 0, false},    {1, false, 45, true},
        {3, true, 85, true}, {2, false, 85, false}, {0, false, 105, false}, {0, true, 105, true},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        g_battleScreen = c.battle;
        EXPECT_EQ(AchievementDefines::IsForCurrentGame(c.index), c.allowed)
            << "hero " << c.hero << " battle " << c.battle << " index " << c.index;
    }
}

TEST_F(AchievementTest, UnlockReportsOnceAndSavesAfterTheLastPopup) {
    tbLogCapture log;
    service().Unlock(0, 0.0f, false);
    EXPECT_TRUE(Unlocked(0));
    ASSERT_EQ(m_store.calls.size(), 1u);
    EXPECT_EQ(m_store.calls[0], "Victory");
    EXPECT_EQ(service().GetQueuedCount(), 1);
    service().Unlock(0, 0.0f, false);  // already unlocked: nothing at all
    EXPECT_EQ(m_store.calls.size(), 1u);
    EXPECT_EQ(service().GetQueuedCount(), 1);

    g_saveSlot.uPlayerType = 1;
    service().Unlock(1, 0.0f, false);  // refused for this hero
    EXPECT_FALSE(Unlocked(1));
    EXPECT_EQ(m_store.calls.size(), 1u);

    EXPECT_FALSE(log.Contains("request"));  // no save while the pop-up shows
    for (int32 frame = 0; frame < 125 && service().GetQueuedCount() > 0; ++frame)
        service().UpdateNotifications(1.0f / 60.0f);
    EXPECT_EQ(service().GetQueuedCount(), 0);
    EXPECT_TRUE(log.Contains("no save thread"));  // the save was asked for
}

TEST_F(AchievementTest, WithoutPopupsTheSaveIsAskedAtOnce) {
    SaveManager::GetSaveData().uAchievementPopupAllowed = 0;
    tbLogCapture log;
    service().Unlock(2, 0.0f, false);
    EXPECT_TRUE(Unlocked(2));
    EXPECT_EQ(service().GetQueuedCount(), 0);
    EXPECT_TRUE(log.Contains("no save thread"));
}

TEST_F(AchievementTest, PopupsShowOneAfterAnotherAndAfterTheirDelay) {
    auto* first = new AchievementPopup(0, 0.0f);
    auto* second = new AchievementPopup(1, 0.0f);
    auto* delayed = new AchievementPopup(2, 0.5f);
    service().QueueNotification(first);
    service().QueueNotification(second);
    service().QueueNotification(delayed);
    const f32 dt = 0.1f;
    service().UpdateNotifications(dt);
    EXPECT_TRUE(first->HasStarted());
    EXPECT_FALSE(first->IsFrameOpen());  // the first opens column by column
    EXPECT_FALSE(first->IsTextVisible());
    EXPECT_FALSE(second->HasStarted());
    // 2.0 s on screen: the second takes its first step in the frame the first goes.
    int32 frames = 1;
    while (service().GetQueuedCount() == 3) {
        ++frames;
        service().UpdateNotifications(dt);
    }
    EXPECT_EQ(frames, 20);
    EXPECT_TRUE(second->HasStarted());
    EXPECT_TRUE(second->IsFrameOpen());  // no opening animation after another pop-up
    EXPECT_TRUE(second->IsTextVisible());
    EXPECT_FALSE(delayed->HasStarted());
}

TEST_F(AchievementTest, PopupTextAndNameKeysStartAtOne) {
    // No menu strings are loaded: the markup is still there around empty texts.
    AchievementPopup popup(137, 0.0f);
    EXPECT_STREQ(popup.GetText(), "<f c=0xFCA048></f>");
    EXPECT_FLOAT_EQ(popup.m_remaining, 2.0f);
    EXPECT_EQ(popup.m_busy, 1);
    popup.Update(1.0f / 120.0f, true);
    EXPECT_EQ(popup.GetOpenColumns(), 2);
}

TEST_F(AchievementTest, AllUnlockedForKey) {
    EXPECT_TRUE(AchievementDefines::AllUnlockedForKey(4));
    EXPECT_FALSE(AchievementDefines::AllUnlockedForKey(1));
    for (int32 i = 45; i <= 64; ++i) SaveManager::GetSaveData().uAchievementUnlocked[i] = 1;
    EXPECT_TRUE(AchievementDefines::AllUnlockedForKey(1));
}

TEST_F(AchievementTest, StreakOfFiveInOneWindow) {
    SaveManager::GetSaveData().uAchievementPopupAllowed = 0;
    AchievementCounterComponent counter;
    for (int32 i = 0; i < 4; ++i) {
        counter.CountEvent();
        counter.Update(1.0f);
    }
    counter.Update(1.0f);  // the window ends after 5 s
    EXPECT_EQ(counter.GetCount(), 0);
    counter.CountEvent();
    EXPECT_FALSE(Unlocked(22));

    AchievementCounterComponent fast;
    for (int32 i = 0; i < 5; ++i) {
        fast.CountEvent();
        fast.Update(0.98f);  // 4.9 s in all
    }
    EXPECT_TRUE(Unlocked(22));
}

TEST_F(AchievementTest, StageEndUnlocksWhatTheRecordEarned) {
    SaveManager::GetSaveData().uAchievementPopupAllowed = 0;
    g_saveSlot.uPlayerType = 0;
    SessionManager& s = g_sessionManager;
    s.Reset();
    s.GetLevelState().m_stageMask = 1ull << 2;
    s.GetPlayerRecord(0).m_conditions[9] = true;  // hurt
    s.GetPlayerRecord(0).m_deaths = 1;
    s.GetPlayerRecord(0).m_moveCount = 30;
    s.GetPlayerRecord(0).m_counterC = 50;
    s.EvaluateStageEnd();
    EXPECT_FALSE(Unlocked(13));
    EXPECT_FALSE(Unlocked(29));
    EXPECT_FALSE(Unlocked(35));
    EXPECT_FALSE(Unlocked(102));
    EXPECT_TRUE(Unlocked(41));
    EXPECT_TRUE(Unlocked(36));
    EXPECT_EQ(g_saveSlot.rStageCompletedCount[2], 1u);

    s.GetPlayerRecord(0).m_conditions[9] = false;
    s.GetPlayerRecord(0).m_deaths = 0;
    s.EvaluateStageEnd();
    EXPECT_TRUE(Unlocked(13));
    EXPECT_TRUE(Unlocked(29));
    EXPECT_FALSE(Unlocked(50));  // another campaign's
}

TEST_F(AchievementTest, DisabledServiceUnlocksNothing) {
    service().SetEnabled(false);
    service().Unlock(0, 0.0f, false);
    EXPECT_FALSE(Unlocked(0));
    EXPECT_TRUE(m_store.calls.empty());
    service().SetEnabled(true);
}

}  // namespace

namespace {

struct ResyncRun {
    std::vector<f32> callTimes;
    f32 endTime = -1.0f;
};

ResyncRun RunResync(RecordingStore& store, f32 limit) {
    AchievementResync resync;
    ResyncRun run;
    EXPECT_EQ(resync.Start(), AchievementResync::kEvent_Started);
    EXPECT_EQ(resync.Start(), AchievementResync::kEvent_None);
    EXPECT_STREQ(resync.GetStatusKey(), "steam_sync_syncing");
    const f32 dt = 0.01f;
    for (int32 frame = 1; f32(frame) * dt <= limit; ++frame) {
        const size_t before = store.calls.size();
        const AchievementResync::Event event = resync.Update(dt);
        if (store.calls.size() != before) run.callTimes.push_back(f32(frame) * dt);
        if (event == AchievementResync::kEvent_Finished) {
            run.endTime = f32(frame) * dt;
            EXPECT_STREQ(resync.GetStatusKey(), "steam_sync_done");
            for (int32 i = 0; i < 160; ++i) resync.Update(dt);
            EXPECT_EQ(resync.GetTextColour(), AchievementResync::kFadeColour2);
            resync.Update(0.5f);
            EXPECT_EQ(resync.GetStatusKey(), nullptr);
            break;
        }
    }
    return run;
}

TEST_F(AchievementTest, ResyncSendsUnlockedAchievementsAQuarterSecondApart) {
    for (int32 i : {3, 40, 99}) SaveManager::GetSaveData().uAchievementUnlocked[i] = 1;
    ResyncRun run = RunResync(m_store, 3.0f);
    ASSERT_EQ(m_store.calls, (std::vector<std::string>{"DeckedOut", "Juggler", "ZVK_ThatsMine"}));
    ASSERT_EQ(run.callTimes.size(), 3u);
    EXPECT_NEAR(run.callTimes[0], 0.1f, 0.011f);
    EXPECT_NEAR(run.callTimes[2] - run.callTimes[1], 0.25f, 0.011f);
    EXPECT_NEAR(run.endTime, 0.85f, 0.03f);

    m_store.calls.clear();
    SaveManager::GetSaveData().uAchievementUnlocked[137] = 1;
    run = RunResync(m_store, 3.0f);
    ASSERT_EQ(run.callTimes.size(), 4u);
    EXPECT_FLOAT_EQ(run.endTime, run.callTimes[3]);  // the end comes with the last pair
}

TEST_F(AchievementTest, ResyncWithoutStoreStopsAtTheFirstUnlocked) {
    tbStore::Shutdown();
    SaveManager::GetSaveData().uAchievementUnlocked[5] = 1;
    AchievementResync resync;
    resync.Start();
    for (int32 i = 0; i < 100; ++i) EXPECT_EQ(resync.Update(0.1f), AchievementResync::kEvent_None);
    EXPECT_EQ(resync.GetCursor(), 5);
    EXPECT_STREQ(resync.GetStatusKey(), "steam_sync_syncing");
    SaveManager::GetSaveData().uAchievementUnlocked[5] = 0;
    EXPECT_EQ(resync.Update(0.1f), AchievementResync::kEvent_Finished);
}

}  // namespace

namespace {

TEST_F(AchievementTest, PopupTextComesFromTheMenuStrings) {
    tbTempFolder folder;
    ::mkdir(folder.File("loctext").c_str(), 0755);
    const std::vector<std::pair<std::string, std::string>> rows = {{"achievement_all_title", "Feat unlocked: "},
                                                                   {"achievement_name_1", "Victory"},
                                                                   {"achievement_name_138", "Chum"}};
    tbStringTableWriter master({"Key"});
    tbStringTableWriter english({"Text"});
    for (const auto& row : rows) {
        master.AddRow(row.first, {row.first}, nullptr);
        english.AddRow(row.first, {row.second}, nullptr);
    }
    folder.WriteFile("loctext/menus.stm", master.BuildTable());
    folder.WriteFile("loctext/menus_eng.stl", english.BuildSegment());
    g_sessionManager.LoadMenuStrings();
    EXPECT_STREQ(AchievementPopup(0, 0.0f).GetText(), "Feat unlocked: <f c=0xFCA048>Victory</f>");
    EXPECT_STREQ(AchievementPopup(137, 0.0f).GetText(), "Feat unlocked: <f c=0xFCA048>Chum</f>");
    g_sessionManager.Destroy();
}

}  // namespace

}  // namespace AchievementDefinesTests
