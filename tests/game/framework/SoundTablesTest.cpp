#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/tbHash.h"
#include "framework/Game.h"
#include "framework/GameEdition.h"
#include "framework/SaveManager.h"
#include "framework/SoundTables.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbStorageErrorReporter.h"
#include "tbSampleData.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "tbWait.h"

namespace SoundTablesTests {

namespace {

template <typename Row>
void ExpectNameHashes(const Row* rows, int32 count) {
    std::set<std::string> names;
    for (int32 i = 0; i < count; ++i) {
        ASSERT_NE(rows[i].name, nullptr) << i;
        EXPECT_EQ(rows[i].hash, tbHash::HashString(rows[i].name)) << i << " " << rows[i].name;
        EXPECT_TRUE(names.insert(rows[i].name).second) << "duplicate " << rows[i].name;
    }
}

TEST(SoundTables, EveryRowCarriesTheNameHashOfItsNameAndNamesDiffer) {
    ExpectNameHashes(g_soundEvents, kSoundEventCount);
    ExpectNameHashes(g_soundGroups, kSoundGroupCount);
    ExpectNameHashes(g_soundMusicParameters, kSoundMusicParameterCount);
    for (const tbSoundGroupEntry& group : g_soundGroups) EXPECT_EQ(group.spare, 0u);
    for (const SoundMusicParameter& parameter : g_soundMusicParameters) EXPECT_EQ(parameter.value, 0u);
}

TEST(SoundTables, RowsKeepTheirIds) {
    struct Case {
        int32 index;
        const char* name;
    };
    const Case events[] = {{0, "MUSIC_V2_VALEOFWANDERING"},
                           {72, "EFFECT_UI_TITLE_CURSOR_MOVE"},
                           {647, "ZOVA_MUSIC_AIRSHIP_UPGRADE"},
                           {845, "EFFECT_M_UI_LOGO"},
                           {876, "CLASHMOOR_SFX_UI_CONFIRM"}};
    for (const Case& c : events) EXPECT_STREQ(g_soundEvents[c.index].name, c.name);
    EXPECT_STREQ(g_soundGroups[0].name, "DEVOVE_MUSIC");
    EXPECT_STREQ(g_soundGroups[135].name, "EFFECT_BOSS");
    EXPECT_STREQ(g_soundMusicParameters[11].name, "SOUND_MUSIC_SP_ARENA_R3_SPEEDUP");
}

/// Boots stage 1 of an edition over its sample data folder and hands back which groups loaded.
class EditionSound : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_folder.Path(), GetParam(), &error)) << error;
        Game::ResetForTests();
        g_gameEdition = Game::DetectEdition();
    }
    void TearDown() override {
        // The first read runs on the save thread; it must be done before the folder goes.
        tbWaitUntil([] { return !g_saveManager.IsLoadPending(); });
        tbStorageErrorReporter::GetInstance().Reset();
        // Undo what boot's first stage made (session, save manager, assets), so the next
        // edition boots into a clean process as the game would.
        Game::Shutdown();
        tbSoundManager::GetInstance().Shutdown();
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
        Game::ResetForTests();
        g_gameEdition = kGameEdition_Collection;
    }
    tbTempFolder m_folder;
};

TEST_P(EditionSound, BootLoadsTheEditionsGroupsFromTheSampleProject) {
    const int edition = GetParam();
    ASSERT_EQ(g_gameEdition, edition);
    Game::OnBootStage(1);
    tbSoundManager& sound = tbSoundManager::GetInstance();
    ASSERT_TRUE(sound.IsInitialised());
    EXPECT_EQ(sound.GetEventChannelCount(), kSoundEventChannels + 1);
    EXPECT_EQ(sound.GetExtraTable(), static_cast<const void*>(g_soundMusicParameters));
    for (int32 scene = 0; scene < kSoundSceneCount; ++scene)
        EXPECT_FLOAT_EQ(sound.GetScene(scene)->GetBaseVolume(), 0.8f);

    // Every group of the table exists in the project, and every event plays by its id.
    for (const tbSoundGroupEntry& group : g_soundGroups) EXPECT_NE(group.group, nullptr) << group.name;
    EXPECT_EQ(sound.FindEvent("ZOVA_MUSIC_AIRSHIP_UPGRADE"), 647);

    const char* const common[] = {"MUSIC", "EFFECT_M_UI", "EFFECT_UI", "VO", "EFFECT", "EFFECT_M_BOSS", "BRAKKLES"};
    for (const char* name : common) EXPECT_NE(sound.FindGroup(name)->loadState, 0) << name;
    struct Campaign {
        const char* name;
        bool loaded;
    };
    const Campaign campaign[] = {
        {"DEVOVE_SFX", edition == 0 || edition == 2},   {"DEVEDID_SFX", edition == 0 || edition == 3},
        {"ZOVA_SFX", edition == 0 || edition == 4},     {"MUSIC_V2", edition == 0 || edition == 3 || edition == 4},
        {"DEVOVE_MUSIC", edition == 0 || edition == 2}, {"DEVEDID_MUSIC", edition == 0 || edition == 3},
        {"ZOVA_MUSIC", edition == 0 || edition == 4},
    };
    for (const Campaign& c : campaign) EXPECT_EQ(sound.FindGroup(c.name)->loadState != 0, c.loaded) << c.name;

    // Stage 5 waits for the front end's groups, which finish on the event layer's updates.
    for (int32 frame = 0; frame < 100 && !Game::OnBootStage(5); ++frame) sound.UpdateEventSystem(1.0f / 60.0f);
    EXPECT_TRUE(Game::OnBootStage(5));
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionSound, ::testing::Range(0, tbSampleData::kEditionCount));

}  // namespace

}  // namespace SoundTablesTests
