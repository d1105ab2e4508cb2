#include <gtest/gtest.h>

#include <string>

#include "data/tbAnimList.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "platform/tbSoundEventSystem.h"
#include "platform/tbSoundResult.h"
#include "tbSampleBundles.h"
#include "tbSampleData.h"
#include "tbSampleDataCopy.h"
#include "tbSampleLevel.h"
#include "tbTempFolder.h"
#include "tbToolFiles.h"
#include "world/tbEnv.h"
#include "world/tbLayerFormat.h"
#include "world/tbLevel.h"
#include "world/tbLevelFormat.h"
#include <vector>

namespace tbSampleDataTests {

TEST(tbSampleData, TheBootArchivesLoad) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleData::Build(folder.File("data"), &error)) << error;
    for (const char* name : {"global", "global_vram", "global_free"}) {
        const std::string path = "data/" + std::string(name) + ".pak";
        tbPakFile* pak = tbPakFile::Acquire(path.c_str());
        ASSERT_NE(pak, nullptr) << name;
        EXPECT_GE(pak->GetEntryCount(), 1u);
        EXPECT_TRUE(tbFileReader::IsAvailable(("sample/" + std::string(name) + ".txt").c_str()));
        tbPakFile::Release(pak);
    }
}

TEST(tbSampleData, TheSampleLevelAndItsLayersLoad) {
    tbTempFolder folder;
    std::string error;
    // The build's copy is this writer's output: the first test writes its own, these read it.
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    std::vector<unsigned char> level, layers;
    ASSERT_TRUE(tbToolFiles::Read(folder.File(tbSampleLevel::kLevelPath), &level, &error)) << error;
    ASSERT_TRUE(tbToolFiles::Read(folder.File(tbSampleLevel::kLayerPath), &layers, &error)) << error;
    const char* why = "";
    EXPECT_TRUE(tbLevelFormat::Validate(level.data(), uint32(level.size()), &why)) << why;
    EXPECT_TRUE(tbLayerFormat::Validate(layers.data(), uint32(layers.size()), &why)) << why;
    tbEnv env;
    tbPhysicsWorldComponent world(tbVector3(0, -32, 0));
    tbLevel sample(&env);
    ASSERT_TRUE(sample.Load(tbSampleLevel::kLevelPath, &world));
    EXPECT_STREQ("sample_theme", sample.GetMusic());
    EXPECT_EQ(3u, sample.GetSpawnPointCount());
}

TEST(tbSampleData, ArchivesCarryTheAnimationListsThePreloadReads) {
    tbTempFolder folder;
    std::string error;
    // The build's copy is this writer's output: the first test writes its own, these read it.
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    const struct {
        const char* archive;
        std::vector<std::string> bundles;
    } cases[] = {
        {"global_vram.pak", {"menus/cursors.anb", "HUD/savingIcon.anb"}},
        {"global_free.pak", {}},
        {"challenge_global.pak", {}},
        {"gorvinPlayer.pak", {}},
    };
    for (const auto& c : cases) {
        tbPakFile* pak = tbPakFile::Acquire(c.archive);
        ASSERT_NE(nullptr, pak) << c.archive;
        tbAnimList list;
        EXPECT_TRUE(list.Read(*pak, c.archive)) << c.archive;
        std::vector<std::string> names;
        for (const tbAnimList::Entry& entry : list.GetEntries()) {
            names.push_back(entry.name);
            EXPECT_TRUE(tbFileReader::IsAvailable(entry.name)) << entry.name;
        }
        EXPECT_EQ(c.bundles, names) << c.archive;
        tbPakFile::Release(pak);
    }
    // The first stage's state preloads its waving grass.
    EXPECT_TRUE(tbFileReader::IsAvailable(tbSampleBundles::kMovingGrassPath));
}

TEST(tbSampleData, AMenuSoundPlayedAgainStartsOverWhileOtherSoundsAreRefused) {
    tbTempFolder folder;
    std::string error;
    // The build's copy is this writer's output: the first test writes its own, these read it.
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    tbSoundEventSystem* system = nullptr;
    ASSERT_EQ(tbSoundEventSystem::Create(&system), kSoundResult_Ok);
    ASSERT_EQ(system->Load("sound.fev", nullptr), kSoundResult_Ok);
    ASSERT_EQ(system->Init(8), kSoundResult_Ok);
    const struct {
        int32 event;
        int32 again;
    } cases[] = {
        {72, kSoundResult_Ok},           // the title's cursor move
        {78, kSoundResult_Ok},           // a menu's forward
        {88, kSoundResult_EventFailed},  // an enemy's sound keeps its one instance
    };
    for (const auto& c : cases) {
        tbSoundEventInstance* first = nullptr;
        ASSERT_EQ(system->GetEventBySystemID(c.event, kSoundEventMode_NonBlocking, &first), kSoundResult_Ok);
        first->Start();
        tbSoundEventInstance* second = nullptr;
        EXPECT_EQ(system->GetEventBySystemID(c.event, kSoundEventMode_NonBlocking, &second), c.again) << c.event;
    }
    system->Release();
}

}  // namespace tbSampleDataTests
