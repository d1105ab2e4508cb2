#include <gtest/gtest.h>
#include "data/tbFileFault.h"
#include "core/tbLogOnce.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/tbHash.h"
#include "data/tbFileReader.h"
#include "framework/CheatTable.h"
#include "framework/DialogueManager.h"
#include "framework/GameEdition.h"
#include "framework/HighScoreTable.h"
#include "framework/SaveData.h"
#include "framework/SaveHooks.h"
#include "framework/SaveManager.h"
#include "framework/SessionHooks.h"
#include "framework/SessionManager.h"
#include "input/tbControllerActRecorder.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace SessionManagerTests {

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gameEdition = kGameEdition_Collection;
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        g_sessionManager.ClearFlags();
        g_sessionManager.Reset();
        SessionHooks::Get() = SessionHooks{};
    }
    void TearDown() override {
        g_sessionManager.SetPassByMode(SessionManager::kPassBy_Off);
        g_gameEdition = kGameEdition_Collection;
    }
};

/// A temporary save folder for the file tests.
class SessionFileTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        tbFileReader::SetSaveFolderName("Session Test");
        tbFileReader::InitSaveFolder();
        m_saveFolder = tbFileReader::GetSaveFolder();
    }
    std::string SaveFile(const char* name) const { return m_saveFolder + name; }
    bool SaveFileExists(const char* name) const { return std::filesystem::exists(SaveFile(name)); }
    void Age(const char* name, int seconds) const {
        auto path = SaveFile(name);
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(seconds));
    }

    tbTempFolder m_folder;
    std::string m_saveFolder;
};

TEST_F(SessionTest, PlayersCountOnlyJoinedSlotsWithinTheCount) {
    SessionManager& s = g_sessionManager;
    EXPECT_EQ(s.GetPlayerCount(), 1);
    s.SetPlayerCount(3);
    EXPECT_EQ(s.CountJoinedPlayers(), 3);
    s.SetPlayerJoined(1, false);
    EXPECT_EQ(s.CountJoinedPlayers(), 2);
    s.SetPlayerByte(8, 5);  // ignored, not a write past the array
    s.SetPlayerByte(7, 5);
    EXPECT_EQ(s.GetPlayerByte(7), 5);
}

TEST_F(SessionTest, CountersStopAtTheirCap) {
    SessionManager& s = g_sessionManager;
    s.GetPlayerRecord(0).m_counterA = 9998;
    s.AddCounterA();
    s.AddCounterA();
    EXPECT_EQ(s.GetPlayerRecord(0).m_counterA, 9999);
    s.AddCounterC();
    EXPECT_EQ(s.GetPlayerRecord(0).m_counterC, 1);
}

TEST_F(SessionTest, MoneyMultiplierFromTheFirstJoinRecord) {
    const struct { int32 word, expected; } cases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 4}};
    for (const auto& c : cases) {
        g_sessionManager.GetJoinRecord(0).m_moneyMultiplier = c.word;
        EXPECT_EQ(g_sessionManager.GetMoneyMultiplier(), c.expected) << c.word;
    }
}

TEST_F(SessionTest, CheckpointIsLiftedAndResetMarksItUnset) {
    SessionManager& s = g_sessionManager;
    EXPECT_EQ(s.GetCheckpoint().m_position.x, SessionManager::kNoCheckpoint);
    s.SetCheckpoint(CheckpointRecord{tbVector3(1.0f, 10.0f, 0.0f), 40, 1, true, 0});
    EXPECT_FLOAT_EQ(s.GetCheckpoint().m_position.y, 10.00075f);
    EXPECT_TRUE(s.IsCheckpointSet());
    s.ClearCheckpoint();
    EXPECT_FALSE(s.IsCheckpointSet());
    EXPECT_EQ(s.GetCheckpoint().m_position, tbVector3());
}

TEST_F(SessionTest, StageRecordClearKeepsWhatTheStageDoesNotOwn) {
    SessionManager& s = g_sessionManager;
    PlayerStageRecord& r = s.GetPlayerRecord(2);
    r.m_conditions[2] = true;
    r.m_conditions[5] = true;
    r.m_deaths = 3;
    r.m_challengePosition = tbVector3(1, 2, 3);
    s.ResetPlayerRecords();
    EXPECT_TRUE(r.m_conditions[2]);
    EXPECT_FALSE(r.m_conditions[5]);
    EXPECT_EQ(r.m_deaths, 0);
    EXPECT_EQ(r.m_unknown1, 4);
    EXPECT_EQ(r.m_challengePosition, tbVector3(1, 2, 3));

    s.SetBossFightFlags(true, true);
    const bool* c = s.GetPlayerRecord(0).m_conditions;
    EXPECT_TRUE(c[0] && c[1] && c[2] && c[3] && c[4]);
    s.SetBossFightFlags(false, false);
    EXPECT_FALSE(c[1] || c[2]);
    EXPECT_TRUE(c[3]);
}

TEST_F(SessionTest, RopeBalloonsAreUniqueAndBounded) {
    SessionManager& s = g_sessionManager;
    int owner = 0;
    s.AddRopeBalloon("rope_a", &owner, 1, 2, 0);
    s.AddRopeBalloon("rope_a", &owner, 1, 9, 1);
    EXPECT_EQ(s.GetRopeBalloonCount(), 1);
    s.AddRopeBalloon("rope_a", &owner, 2, 2, 0);
    EXPECT_EQ(s.GetRopeBalloonCount(), 2);
}

TEST_F(SessionTest, FullRopeBalloonListDeathTest) {
    EXPECT_EXIT(
        {
            for (int32 i = 0; i <= SessionManager::kMaxRopeBalloon; ++i)
                g_sessionManager.AddRopeBalloon("r", nullptr, i, 0, 0);
        },
        ::testing::ExitedWithCode(255), "m_ropeAnimCount < kMaxRopeBalloon");
}

TEST_F(SessionTest, SecondInstanceDeathTest) {
    EXPECT_EXIT({ SessionManager second; }, ::testing::ExitedWithCode(255), "s_singleton == NULL");
}

TEST_F(SessionTest, NextStateAfterStage) {
    SessionManager& s = g_sessionManager;
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    s.SetCoop(true);
    EXPECT_EQ(s.GetNextStateAfterStage(false), SessionManager::kStateStageTally);
    EXPECT_EQ(s.GetNextStateAfterStage(true), SessionManager::kStateLevelMap);
    s.SetCoop(false);
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    // Outside the tower hub the reaper always goes back to it.
    EXPECT_EQ(s.GetNextStateAfterStage(false), SessionManager::kStateTowerHub);
}

TEST_F(SessionTest, ResetKeepsFlagsOnlyInDemoMode) {
    SessionManager& s = g_sessionManager;
    s.SetFlag(10, true);
    s.SetFlag(233, true);
    s.Reset();
    EXPECT_TRUE(s.IsFlagSet(10));
    s.SetFlag(233, false);
    s.Reset();
    EXPECT_FALSE(s.IsFlagSet(10));
    EXPECT_TRUE(s.AreFlagsActive());
}

TEST_F(SessionTest, StageStatsGoToTheStageOfTheMask) {
    SessionManager& s = g_sessionManager;
    s.SetPlayerCount(2);
    s.GetPlayerRecord(0).m_time = 10.0f;
    s.GetPlayerRecord(0).m_money = 30;
    s.GetPlayerRecord(1).m_money = 20;
    s.GetPlayerRecord(1).m_deaths = 2;
    s.GetLevelState().m_stageMask = 1ull << 3;
    g_saveSlot.rStageMoney[3] = 40;
    s.RecordStageStats();
    EXPECT_FLOAT_EQ(g_saveSlot.rStageTimes[3], 10.0f);
    EXPECT_EQ(g_saveSlot.rStageDeaths[3], 2u);
    EXPECT_EQ(g_saveSlot.rStageMoney[3], 50u);
    EXPECT_EQ(g_saveSlot.rStageCompletedCount[3], 1u);

    s.GetLevelState().m_stageMask = 0;
    s.RecordStageStats();
    EXPECT_EQ(g_saveSlot.rStageCompletedCount[3], 1u);
    EXPECT_EQ(g_saveSlot.rStageCompletedCount[0], 0u);
}

TEST(SessionStageIndex, MasksPerCampaign) {
    const struct {
        uint64 mask;
        uint32 hero;
        int32 expected;
    } cases[] = {
        {0, 0, -1},       {1, 0, 0},        {1ull << 11, 0, 11}, {1ull << 12, 0, -1},
        {0x80000, 2, 12}, {0x80000, 0, -1}, {1ull << 40, 3, 40}, {1ull << 44, 3, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionManager::GetStageIndex(c.mask, c.hero), c.expected) << std::hex << c.mask << " " << c.hero;
    }
}

TEST_F(SessionTest, PlayersTakeTheSlotHeroAndItsSpeakerPrefix) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_sessionManager.SetPlayersHero();
    for (int32 i = 0; i < SessionManager::kMaxPlayers; ++i) EXPECT_EQ(g_sessionManager.GetPlayerHero(i), 3);
    EXPECT_EQ(DialogueManager::GetInstance().GetSpeakerPrefix(), DialogueManager::kPrefix_ZVK);
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    g_sessionManager.SetPlayersHero();
    EXPECT_EQ(DialogueManager::GetInstance().GetSpeakerPrefix(), DialogueManager::kPrefix_GKM);
}

TEST_F(SessionTest, OwnedBuffersAndListsAreFreedAndReplaced) {
    // Leak detection in the sanitizer build checks that each replaced block is freed.
    SessionManager& s = g_sessionManager;
    s.SetRestartBuffer(std::malloc(16), 16);
    s.SetRestartBuffer(std::malloc(32), 32);
    int32 size = 0;
    EXPECT_NE(s.GetRestartBuffer(&size), nullptr);
    EXPECT_EQ(size, 32);
    s.SetRestartBuffer2(std::malloc(8), 8);
    s.ResetLevelRestartState();
    EXPECT_EQ(s.GetRestartBuffer(&size), nullptr);
    EXPECT_EQ(s.GetRestartBuffer2(&size), nullptr);

    for (int32 i = 0; i < 20; ++i) s.AddListEntry(i % 2, SessionListEntry{i, std::malloc(4), 0, 0});
    s.SetListWord(7);
    EXPECT_EQ(s.GetListCount(0), 10);
    s.ResetLists(true, false);
    EXPECT_EQ(s.GetListCount(0), 0);
    EXPECT_EQ(s.GetListCount(1), 10);
    EXPECT_EQ(s.GetListWord(), 0);
    s.FreeLists(false, true);
    EXPECT_EQ(s.GetListCount(1), 0);
}

TEST_F(SessionTest, InterludeRecordsUntilItsTimerRunsOut) {
    SessionManager& s = g_sessionManager;
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    EXPECT_TRUE(s.RequestInterlude(3, 9));
    EXPECT_EQ(s.GetInterlude().m_kind, 3);
    EXPECT_FALSE(s.RequestInterlude(4, 1));
    s.UpdateInterlude(60.0f);
    EXPECT_EQ(s.GetInterlude().m_kind, 0);
    EXPECT_TRUE(s.RequestInterlude(4, 1));
    // The first hero's level exit always asks for the dream sequence.
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    EXPECT_TRUE(s.RequestInterlude(1, 0));
    EXPECT_EQ(s.GetInterlude().m_state, SessionManager::kStateDreamSequence);
}

TEST_F(SessionTest, JapaneseTextFromLanguageOrFlag) {
    SessionManager& s = g_sessionManager;
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    tbPlatform::GetInstance().SetLanguage(kLanguage_English);
    EXPECT_FALSE(s.IsJapanese());
    s.SetFlag(208, true);
    EXPECT_TRUE(s.IsJapanese());
    s.SetFlagsActive(false);
    EXPECT_FALSE(s.IsJapanese());
    tbPlatform::GetInstance().SetLanguage(kLanguage_JapaneseKana);
    EXPECT_TRUE(s.IsJapanese());
    tbPlatform::GetInstance().SetLanguage(kLanguage_ChineseTraditional);
    EXPECT_TRUE(s.IsChinese());
    tbPlatform::GetInstance().SetLanguage(language);
}

TEST_F(SessionTest, SlotActivationAppliesHeroAndCheat) {
    SessionManager::InstallSaveHooks();
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    g_saveSlot.m_rCheatName = CheatTable::kEntries[240].nameHash;
    SaveHooks::Get().onSlotActivated(g_saveSlot);
    EXPECT_EQ(g_sessionManager.GetPlayerHero(5), 2);
    EXPECT_TRUE(g_sessionManager.IsFlagSet(240));
    EXPECT_EQ(SaveHooks::Get().findCheat(CheatTable::kEntries[204].nameHash), -1);
    SaveHooks::Get() = SaveHooks{};
}

// --- Modifier flags and name cheats ---

TEST_F(SessionTest, FlagsAnswerOnlyWhileActive) {
    SessionManager& s = g_sessionManager;
    s.SetFlag(233, true);
    EXPECT_TRUE(s.IsFlagSet(233));
    s.SetFlagsActive(false);
    EXPECT_FALSE(s.IsFlagSet(233));
    s.ClearFlags();
    EXPECT_TRUE(s.AreFlagsActive());
    EXPECT_FALSE(s.IsFlagSet(233));
}

TEST_F(SessionTest, CombinationsSetTheirMembersRecursively) {
    SessionManager& s = g_sessionManager;
    s.ApplyModifierSet(285);
    for (int32 f : {285, 282, 283, 238, 239, 240, 241}) EXPECT_TRUE(s.IsFlagSet(f)) << f;
    for (int32 f = 272; f <= 281; ++f) EXPECT_TRUE(s.IsFlagSet(f)) << f;
    for (int32 f = 6; f <= 15; ++f) EXPECT_TRUE(s.IsFlagSet(f)) << f;
    for (int32 f = 175; f <= 184; ++f) EXPECT_TRUE(s.IsFlagSet(f)) << f;
    EXPECT_FALSE(s.IsFlagSet(16));
    EXPECT_FALSE(s.IsFlagSet(185));

    s.ClearFlags();
    s.ApplyModifierSet(405);  // lists 179 twice
    for (int32 f : {405, 73, 98, 77, 179, 180, 181, 183, 175, 176}) EXPECT_TRUE(s.IsFlagSet(f)) << f;
    EXPECT_FALSE(s.IsFlagSet(178));
}

TEST_F(SessionTest, ContainsCheatWalksMembers) {
    EXPECT_TRUE(SessionManager::ContainsCheat(12, 12));
    EXPECT_TRUE(SessionManager::ContainsCheat(238, 285));  // through 282
    EXPECT_FALSE(SessionManager::ContainsCheat(16, 285));
    EXPECT_FALSE(SessionManager::ContainsCheat(2, 3));
}

TEST_F(SessionTest, FindCheatHonoursEditionAndFlags) {
    SessionManager& s = g_sessionManager;
    const auto hash = [](int32 entry) { return CheatTable::kEntries[entry].nameHash; };
    EXPECT_EQ(s.FindCheatByName("", false), -1);
    EXPECT_EQ(s.FindCheatByName(nullptr, false), -1);
    EXPECT_EQ(s.FindCheat(0, false), -1);
    EXPECT_EQ(s.FindCheatByName("MOD042", false), 42);
    EXPECT_EQ(s.FindCheat(hash(204), false), -1);  // disabled
    EXPECT_EQ(s.FindCheat(hash(0), false), 0);
    EXPECT_EQ(s.FindCheat(hash(0), true), -1);  // keeps achievements
    EXPECT_EQ(s.FindCheat(hash(266), false), 266);
    EXPECT_EQ(s.FindCheat(hash(211), false), 211);

    g_gameEdition = kGameEdition_Zova;
    EXPECT_EQ(s.FindCheat(hash(266), false), -1);
    g_gameEdition = kGameEdition_Devedid;
    EXPECT_EQ(s.FindCheat(hash(211), false), -1);  // alchemist content
    EXPECT_EQ(s.FindCheat(hash(240), false), 240);
    g_gameEdition = kGameEdition_Devove;
    EXPECT_EQ(s.FindCheat(hash(240), false), -1);
    EXPECT_TRUE(s.CheatNameContains(hash(285), 6));
    EXPECT_FALSE(s.CheatNameContains(hash(282), 238));  // reaper entries are not in this edition
}

TEST_F(SessionTest, EveryCheatHashIsDistinctAndNonZero) {
    for (int32 i = 0; i < CheatTable::kEntryCount; ++i) {
        ASSERT_NE(CheatTable::kEntries[i].nameHash, 0u) << i;
        for (int32 j = 0; j < i; ++j)
            ASSERT_NE(CheatTable::kEntries[i].nameHash, CheatTable::kEntries[j].nameHash) << i;
    }
}

TEST_F(SessionTest, ApplyCheatNameSetsFlagsAndAchievementService) {
    SessionManager& s = g_sessionManager;
    tbAchievements& service = *tbAchievements::GetInstance();
    s.SetFlag(3, true);
    g_saveSlot.m_rCheatName = CheatTable::kEntries[285].nameHash;
    s.SetFlagsActive(false);
    s.ApplyCheatName();
    EXPECT_TRUE(s.IsFlagSet(285));
    EXPECT_TRUE(s.IsFlagSet(6));
    EXPECT_FALSE(s.IsFlagSet(3));

    // An unknown name enables achievements again; a keeping entry leaves the service alone.
    g_saveSlot.m_rCheatName = 12345;
    s.ApplyCheatName();
    EXPECT_FALSE(s.IsFlagSet(285));
    g_saveSlot.m_rCheatName = CheatTable::kEntries[0].nameHash;
    service.SetEnabled(false);
    s.ApplyCheatName();
    EXPECT_TRUE(s.IsFlagSet(0));
    service.SetEnabled(true);
}

TEST_F(SessionTest, CheatsChangeANewSlot) {
    SessionManager& s = g_sessionManager;
    SaveData slot = {};
    s.ApplyCheatToSlot(&slot, 3);
    EXPECT_EQ(slot.uPlayerArmor, 4u);
    EXPECT_EQ(slot.uArmorCollected, 1u << 3);
    s.ApplyCheatsToSlot(&slot, 2, 54, 85);
    EXPECT_EQ(slot.uPlayerHealthUpgrade, 3u);
    EXPECT_EQ(slot.uMealTicketCollected, 0x7u);
    EXPECT_EQ(slot.uPlayerMoney, 50000u);
    slot.uPlayerType = kPlayerType_Devove;
    slot.uPlayerArmor = 0;
    s.ApplyCheatToSlot(&slot, 5);
    EXPECT_EQ(slot.uPlayerArmor, 0u);
    slot.uPlayerType = kPlayerType_Zova;
    s.ApplyCheatToSlot(&slot, 266);
    EXPECT_EQ(slot.uPlayerType, uint32(kPlayerType_Gorvin));
}

// --- High scores and session.bin ---

TEST(HighScoreTable, Ordering) {
    HighScoreTable t;
    EXPECT_FALSE(t.Qualifies(91, 1780.0f, 0, 0, false));
    EXPECT_FALSE(t.Insert("ABC", 91, 1780.0f, 0, 0, false));
    EXPECT_TRUE(t.Qualifies(91, 1779.0f, 0, 0, false));
    EXPECT_TRUE(t.Qualifies(101, 1600.0f, 1, 2, true));
    EXPECT_FALSE(t.Qualifies(91, 1780.0f, 1, 2, true));
    EXPECT_TRUE(t.Qualifies(100, 1600.0f, 1, 2, true));  // beats rank 1 by time
    EXPECT_FALSE(t.Qualifies(1000, 1.0f, 3, 0, false));
    // Scores compare unsigned.
    EXPECT_TRUE(t.Qualifies(0x80000000u, 9999.0f, 0, 0, false));

    ASSERT_TRUE(t.Insert("XYZ", 100, 1500.0f, 0, 1, false));
    EXPECT_STREQ(t.GetEntry(0, 0, 1).initials, "XYZ");
    EXPECT_FLOAT_EQ(t.GetEntry(0, 0, 1).time, 1500.0f);
    EXPECT_EQ(t.GetEntry(0, 1, 1).score, 100u);
    EXPECT_FLOAT_EQ(t.GetEntry(0, 1, 1).time, 1600.0f);
    EXPECT_EQ(t.GetEntry(0, 9, 1).score, 92u);   // old rank 9 dropped
    EXPECT_EQ(t.GetEntry(0, 0, 0).score, 100u);  // other columns untouched
    EXPECT_FLOAT_EQ(t.GetEntry(0, 0, 0).time, 1600.0f);
}

TEST(HighScoreTable, InitialsAreBoundedAndTerminated) {
    HighScoreTable t;
    ASSERT_TRUE(t.Insert("LONGNAME", 500, 1.0f, 2, 3, false));
    const uint8* entry = t.GetData() + HighScoreTable::GetOffset(2, 0, 3);
    EXPECT_EQ(std::memcmp(entry, "LON\0", 4), 0);
    ASSERT_TRUE(t.Insert("A", 600, 1.0f, 2, 3, false));
    EXPECT_EQ(std::memcmp(t.GetData() + HighScoreTable::GetOffset(2, 0, 3), "A\0\0\0", 4), 0);
}

TEST_F(SessionFileTest, FirstBootWritesTheDefaultTable) {
    g_sessionManager.InitHighScores();
    const std::string file = m_folder.ReadFile(SaveFile("session.bin").substr(m_folder.Path().size() + 1));
    ASSERT_EQ(file.size(), size_t(HighScoreTable::kFileBytes));
    EXPECT_EQ(file.substr(0, 4), "TBHS");
    EXPECT_EQ(HighScoreTable::kMark.Check(reinterpret_cast<const uint8*>(file.data()), uint32(file.size())), nullptr);
    const std::string bytes = file.substr(HighScoreTable::kFileHeaderBytes);
    std::string expected;
    for (int32 cat = 0; cat < 3; ++cat) {
        for (int32 rank = 0; rank < 10; ++rank) {
            for (int32 hero = 0; hero < 4; ++hero) {
                const uint32 score = uint32(100 - rank);
                const f32 time = 1600.0f + 20.0f * f32(rank);
                uint32 bits;
                std::memcpy(&bits, &time, 4);
                expected += std::string(HighScoreTable::kDefaultInitials, 3) + '\0';
                for (int32 i = 0; i < 4; ++i) expected += char(score >> (8 * i));
                for (int32 i = 0; i < 4; ++i) expected += char(bits >> (8 * i));
            }
        }
    }
    EXPECT_EQ(bytes, expected);
}

TEST_F(SessionFileTest, InsertRewritesOnlyOnChangeAndBootReadsItBack) {
    SessionManager& s = g_sessionManager;
    s.InitHighScores();
    std::filesystem::remove(SaveFile("session.bin"));
    s.InsertHighScore("ABC", 91, 1780.0f, 0, false);
    EXPECT_FALSE(SaveFileExists("session.bin"));
    s.InsertHighScore("ABC", 3, 1780.0f, 5, false);
    EXPECT_FALSE(SaveFileExists("session.bin"));

    g_saveSlot.uPlayerType = kPlayerType_Zova;
    EXPECT_EQ(s.GetHighScoreHero(), 3);
    s.InsertHighScore("KNG", 150, 10.0f, 1, false);
    ASSERT_TRUE(SaveFileExists("session.bin"));
    EXPECT_EQ(std::filesystem::file_size(SaveFile("session.bin")), uint64(HighScoreTable::kFileBytes));

    s.Destroy();
    s.InitHighScores();
    EXPECT_STREQ(s.GetHighScores()->GetEntry(1, 0, 3).initials, "KNG");
    EXPECT_EQ(s.GetHighScores()->GetEntry(1, 0, 3).score, 150u);
}

TEST_F(SessionFileTest, AnOlderBuildsBareTableIsRead) {
    HighScoreTable table;
    table.Insert("ZZZ", 999, 1.0f, 0, 0, false);
    std::filesystem::create_directories(m_saveFolder);
    {
        FILE* f = std::fopen(SaveFile("session.bin").c_str(), "wb");
        std::fwrite(table.GetData(), 1, HighScoreTable::kSizeBytes, f);
        std::fclose(f);
    }
    g_sessionManager.InitHighScores();
    EXPECT_STREQ(g_sessionManager.GetHighScores()->GetEntry(0, 0, 0).initials, "ZZZ");
    EXPECT_FALSE(SaveFileExists("session.bin.bad"));
}

TEST_F(SessionFileTest, AnUnusableFileIsKeptAsideAndTheDefaultsStart) {
    HighScoreTable table;
    table.Insert("ZZZ", 999, 1.0f, 0, 0, false);
    uint8 whole[HighScoreTable::kFileBytes];
    table.BuildFile(whole);
    std::vector<uint8> flipped(whole, whole + sizeof(whole));
    flipped[flipped.size() / 2] ^= 0xFF;
    const struct {
        const char* what;
        std::vector<uint8> bytes;
        const char* told;
    } cases[] = {
        {"cut", std::vector<uint8>(whole, whole + 12), "not of the size of a high-score table"},
        {"flipped", flipped, "damaged"},
        {"zeroed", std::vector<uint8>(sizeof(whole), 0), "not marked"},
        {"an older build's table zeroed", std::vector<uint8>(HighScoreTable::kSizeBytes, 0),
         "holds no high-score entry"},
        {"empty", {}, "is empty"},
    };
    for (const auto& c : cases) {
        tbFileFault::Reset();
        tbLogOnceReset();
        std::filesystem::remove(SaveFile("session.bin.bad"));
        std::filesystem::create_directories(m_saveFolder);
        {
            FILE* f = std::fopen(SaveFile("session.bin").c_str(), "wb");
            if (!c.bytes.empty()) std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        tbLogCapture log;
        g_sessionManager.InitHighScores();
        EXPECT_TRUE(log.Contains("\"session.bin\" ")) << c.what << ": " << log.Text();
        EXPECT_TRUE(log.Contains(c.told)) << c.what << ": " << log.Text();
        EXPECT_EQ(g_sessionManager.GetHighScores()->GetEntry(0, 0, 0).score, 100u) << c.what << ": the defaults";
        ASSERT_TRUE(SaveFileExists("session.bin.bad")) << c.what;
        EXPECT_EQ(std::filesystem::file_size(SaveFile("session.bin.bad")), c.bytes.size()) << c.what << ": kept whole";
        EXPECT_EQ(std::filesystem::file_size(SaveFile("session.bin")), uint64(HighScoreTable::kFileBytes)) << c.what;
    }
}

TEST_F(SessionFileTest, EntriesNoResultCouldHaveMadeAreDroppedAsEmpty) {
    HighScoreTable table;
    table.Insert("ZZZ", 999, 1.0f, 0, 0, false);
    uint8* data = table.GetData();
    const f32 nan = std::nanf("");
    const f32 negative = -5.0f;
    std::memset(data + HighScoreTable::GetOffset(0, 1, 0), 0xFF, 12);     // "??? 4294967295 nan"
    std::memcpy(data + HighScoreTable::GetOffset(1, 0, 2), "ABCD", 4);    // no terminator
    std::memcpy(data + HighScoreTable::GetOffset(1, 1, 2) + 8, &nan, 4);  // a time of no number
    std::memcpy(data + HighScoreTable::GetOffset(2, 9, 3) + 8, &negative, 4);
    std::memcpy(data + HighScoreTable::GetOffset(2, 0, 3), "A\x01\0", 3);  // not a letter
    std::filesystem::create_directories(m_saveFolder);
    {
        FILE* f = std::fopen(SaveFile("session.bin").c_str(), "wb");
        std::fwrite(data, 1, HighScoreTable::kSizeBytes, f);
        std::fclose(f);
    }
    tbLogCapture log;
    g_sessionManager.InitHighScores();
    EXPECT_TRUE(log.Contains("\"session.bin\" holds 5 high-score entries no result could have made")) << log.Text();
    const HighScoreTable& loaded = *g_sessionManager.GetHighScores();
    const int32 dropped[][3] = {{0, 1, 0}, {1, 0, 2}, {1, 1, 2}, {2, 9, 3}, {2, 0, 3}};
    for (const auto& at : dropped) {
        const HighScoreTable::Entry e = loaded.GetEntry(at[0], at[1], at[2]);
        EXPECT_STREQ(e.initials, "") << at[0] << at[1] << at[2];
        EXPECT_EQ(e.score, 0u);
        EXPECT_EQ(e.time, 0.0f);
    }
    EXPECT_STREQ(loaded.GetEntry(0, 0, 0).initials, "ZZZ");
    EXPECT_EQ(loaded.GetEntry(0, 2, 0).score, 99u);
    // A result enters over a dropped entry as over any lower one.
    EXPECT_TRUE(loaded.Qualifies(1, 5000.0f, 0, 0, false));
}

TEST_F(SessionFileTest, UncreatableFileIsReportedNotFatal) {
    // A folder in the file's place makes the write fail.
    std::filesystem::create_directories(SaveFile("session.bin.tmp"));
    std::filesystem::create_directories(SaveFile("session.bin") + "/x");
    tbLogCapture log;
    g_sessionManager.InitHighScores();
    g_sessionManager.InsertHighScore("ABC", 500, 1.0f, 0, false);
    EXPECT_TRUE(log.Contains("session.bin"));
    EXPECT_EQ(g_sessionManager.GetHighScores()->GetEntry(0, 0, 0).score, 500u);
}

// --- Pass-by recordings ---

TEST_F(SessionTest, PassByModeOwnsRecordersAndCountsRounds) {
    SessionManager& s = g_sessionManager;
    s.SetPassByMode(SessionManager::kPassBy_Off);
    EXPECT_EQ(s.GetRecorder1(), nullptr);
    EXPECT_EQ(s.GetRecorder2(), nullptr);
    s.SetPassByMode(SessionManager::kPassBy_Record);
    EXPECT_NE(s.GetRecorder1(), nullptr);
    for (int32 i = 0; i < 3; ++i) {
        s.AddRoundResult(1);
        s.AddRoundResult(2);
    }
    s.AddRoundResult(7);
    EXPECT_EQ(s.GetMatchResult(), 0);
    s.AddRoundResult(2);
    EXPECT_EQ(s.GetMatchResult(), 2);
    s.SetPassByMode(SessionManager::kPassBy_Race);
    EXPECT_EQ(s.GetPassByLosses(), 0);
    s.Reset();
    EXPECT_EQ(s.GetRecorder1(), nullptr);
}

TEST_F(SessionFileTest, TestFilesAlternateAndPlayBack) {
    SessionManager& s = g_sessionManager;
    EXPECT_EQ(s.CheckTestFiles(), SessionManager::kTestFiles_FirstMissing);
    EXPECT_FALSE(s.HasFirstTestFile());

    s.SetPassByMode(SessionManager::kPassBy_Record);
    s.GetRecorder1()->PushAct({0.25f, 3, tbControllerActRecorder::kPressed});
    s.SetRecordingWord(4);
    ASSERT_TRUE(s.SaveRecording());
    EXPECT_TRUE(SaveFileExists("sptest1.bin"));
    EXPECT_EQ(s.GetRecordingWord(), 0);
    EXPECT_EQ(s.GetRecorder1()->GetActCount(), 0u);
    EXPECT_EQ(s.CheckTestFiles(), SessionManager::kTestFiles_SecondMissing);
    EXPECT_TRUE(s.HasFirstTestFile());
    EXPECT_FALSE(s.HasBothTestFiles());

    s.GetRecorder1()->PushAct({0.5f, 4, tbControllerActRecorder::kPressed});
    s.GetRecorder1()->PushAct({0.75f, 4, tbControllerActRecorder::kReleased});
    ASSERT_TRUE(s.SaveRecording());
    ASSERT_TRUE(SaveFileExists("sptest2.bin"));
    Age("sptest1.bin", 10);
    EXPECT_EQ(s.CheckTestFiles(), SessionManager::kTestFiles_SecondNewer);
    EXPECT_TRUE(s.HasBothTestFiles());

    s.SetPassByMode(SessionManager::kPassBy_Race);
    ASSERT_TRUE(s.LoadRecording1());
    ASSERT_TRUE(s.LoadRecording2());
    EXPECT_EQ(s.GetRecorder1()->GetActCount(), 2u);  // the newer file is the player's own
    EXPECT_EQ(s.GetRecorder2()->GetActCount(), 1u);

    // The next recording replaces the newer one; the rival's stays.
    s.SetPassByMode(SessionManager::kPassBy_Record);
    ASSERT_TRUE(s.SaveRecording());
    EXPECT_EQ(std::filesystem::file_size(SaveFile("sptest2.bin")), tbControllerActRecorder::kHeaderBytes);

    s.RemoveTestFiles();  // mode 1 keeps them
    EXPECT_TRUE(SaveFileExists("sptest1.bin"));
    s.SetPassByMode(SessionManager::kPassBy_Test);
    s.RemoveTestFiles();
    EXPECT_FALSE(SaveFileExists("sptest1.bin"));
    EXPECT_FALSE(SaveFileExists("sptest2.bin"));
}

TEST_F(SessionFileTest, MissingOrBrokenRecordingFailsWithALog) {
    SessionManager& s = g_sessionManager;
    s.SetPassByMode(SessionManager::kPassBy_Race);
    tbLogCapture log;
    EXPECT_FALSE(s.LoadRecording2());
    EXPECT_TRUE(log.Contains("missing"));
    std::filesystem::create_directories(m_saveFolder);
    {
        FILE* f = std::fopen(SaveFile("sptest1.bin").c_str(), "wb");
        std::fwrite("\xff\xff\xff\x7f\0\0\0\0\0\0\0\0", 1, 12, f);  // claims more acts than it holds
        std::fclose(f);
    }
    EXPECT_FALSE(s.LoadRecording1());
    EXPECT_TRUE(log.Contains("could not be read"));
}

TEST_F(SessionTest, MarkPassBySeenSetsTheDialogueBit) {
    g_sessionManager.MarkPassBySeen();
    EXPECT_EQ(g_saveSlot.uDialogueFlags & 0x80u, 0x80u);
}

}  // namespace

}  // namespace SessionManagerTests
