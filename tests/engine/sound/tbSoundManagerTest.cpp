#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/tbSoundEventSystem.h"
#include "platform/tbSoundOutput.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "tbLogCapture.h"
#include "tbSoundTestProject.h"

namespace tbSoundManagerTests {

namespace {
using namespace tbSoundTestProject;

class tbSoundManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        tbSoundManager::GetInstance().Shutdown();
        tbSoundOutput::SetHostOverrides(nullptr);
    }
    tbSoundManager& Manager() { return tbSoundManager::GetInstance(); }
};

TEST_F(tbSoundManagerTest, BootLogsTheDriversAndOpensTheDevice) {
    tbLogCapture log;
    Init();
    EXPECT_TRUE(log.Contains("Audio Drivers [NOSOUND]:\n  0 : System audio output device\n  selected driver: 0\n"))
        << log.Text();
    EXPECT_FALSE(log.Contains("error"));
    EXPECT_FALSE(Manager().HasFailed());
    EXPECT_TRUE(Manager().GetOutput()->HasDevice());
    EXPECT_EQ(Manager().GetEventChannelCount(), 17);
    EXPECT_EQ(Manager().GetSceneCount(), 3);
}

struct HostCase {
    const char* name;
    tbSoundHostOverrides host;
    bool failed;
    bool device;
    bool noDeviceLine;
    const char* logPart;
};

TEST_F(tbSoundManagerTest, DriverEnvironments) {
    const HostCase cases[] = {
        {"no drivers",
         {0, 0, nullptr, -1, -1, 0},
         false,
         false,
         false,
         "Audio Drivers [NOSOUND]:\n  selected driver: 0\n"},
        {"driver list fails", {-1, 10, nullptr, -1, -1, 0}, false, false, true, "  getNumDrivers() returned 10 ["},
        {"buffer fails once", {-1, 0, nullptr, -1, -1, 1}, false, true, false, "  selected driver: 0\n"},
        {"buffer keeps failing",
         {-1, 0, nullptr, -1, -1, 3},
         true,
         false,
         false,
         "tbSoundManager::Init() error The audio output could not be started.\n"},  // no WinMM here
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.name);
        tbSoundOutput::SetHostOverrides(&c.host);
        tbLogCapture log;
        Init();
        EXPECT_EQ(Manager().HasFailed(), c.failed);
        EXPECT_EQ(Manager().GetOutput()->HasDevice(), c.device);
        EXPECT_EQ(log.Contains("No sound device found, continuing without sound."), c.noDeviceLine);
        EXPECT_TRUE(log.Contains(c.logPart)) << log.Text();
        if (!c.failed) {
            EXPECT_FALSE(log.Contains("Init() error")) << log.Text();
        }
        Manager().Shutdown();
    }
}

TEST_F(tbSoundManagerTest, DriverQuirksChangeTheMixFormat) {
    tbSoundHostOverrides host;
    host.driverName = "SigmaTel High Definition Audio";
    host.driverCaps = kSoundCaps_HardwareEmulated;
    tbSoundOutput::SetHostOverrides(&host);
    Init();
    const tbSoundOutput* output = Manager().GetOutput();
    EXPECT_EQ(output->GetFormat(), kSoundFormat_PcmFloat);
    EXPECT_EQ(output->GetSampleRate(), 48000);
    EXPECT_EQ(output->GetDSPBufferLength(), 1024u);
    EXPECT_EQ(output->GetDSPBufferCount(), 10);
    EXPECT_EQ(output->Get3DNumListeners(), 1);
}

TEST_F(tbSoundManagerTest, AFailedManagerAnswersLoadedAndPlaysNothing) {
    tbSoundHostOverrides host;
    host.openFailures = 3;
    tbSoundOutput::SetHostOverrides(&host);
    Init();
    ASSERT_TRUE(Manager().HasFailed());
    Manager().LoadGroup("MUSIC", false);
    EXPECT_TRUE(Manager().IsGroupLoaded("MUSIC"));
    EXPECT_TRUE(Manager().AreAllGroupsLoaded());
    tbLogCapture log;
    tbSoundHandle handle;
    Manager().GetScene(0)->Play(handle, kSelect);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(log.Contains("tbSoundManager::Play() error")) << log.Text();
}

TEST_F(tbSoundManagerTest, GroupsResolveByPathAndLoad) {
    Init();
    tbSoundGroupEntry* groups = Groups();
    for (int32 i = 0; i < 4; ++i) {
        EXPECT_NE(groups[i].group, nullptr) << groups[i].name;
        EXPECT_EQ(groups[i].loadState, 0);
    }
    EXPECT_EQ(groups[4].group, nullptr);  // not in the project
    const char* name = nullptr;
    groups[2].group->GetInfo(&name);
    EXPECT_STREQ(name, "ui");

    EXPECT_FALSE(Manager().IsGroupLoaded("NOT_A_GROUP"));
    EXPECT_FALSE(Manager().IsGroupLoaded("MUSIC"));
    Manager().LoadGroup("MUSIC", true);
    EXPECT_TRUE(Manager().IsGroupLoaded("MUSIC"));

    Manager().LoadGroup("EFFECT_UI", false);
    EXPECT_FALSE(Manager().IsGroupLoaded("EFFECT_UI"));
    EXPECT_FALSE(Manager().AreAllGroupsLoaded());
    Manager().UpdateEventSystem(1.0f / 60.0f);
    EXPECT_TRUE(Manager().AreAllGroupsLoaded());
    EXPECT_TRUE(Manager().IsGroupLoaded("EFFECT_UI"));
    EXPECT_FALSE(Manager().IsGroupLoaded("EFFECT_M"));
}

TEST_F(tbSoundManagerTest, AGroupMissingFromTheProjectIsLoggedAndDoesNotHoldUpBoot) {
    Init();
    tbLogCapture log;
    Manager().LoadGroup("AMBIENCE", false);
    EXPECT_TRUE(log.Contains("sound group AMBIENCE is not in the project")) << log.Text();
    EXPECT_TRUE(Manager().IsGroupLoaded("AMBIENCE"));
}

TEST_F(tbSoundManagerTest, LoadingAGroupTheGameNeverListedDeathTest) {
    Init();
    EXPECT_EXIT(Manager().LoadGroup("NOT_A_GROUP", true), ::testing::ExitedWithCode(255), "if\\(!\\(0\\)\\)");
}

TEST_F(tbSoundManagerTest, SceneIndexOutOfRangeDeathTest) {
    Init();
    EXPECT_EXIT(Manager().GetScene(3), ::testing::ExitedWithCode(255), "scene < m_sceneCount");
}

TEST_F(tbSoundManagerTest, FindEventByName) {
    Init();
    EXPECT_EQ(Manager().FindEvent("ui_back"), kBack);
    EXPECT_EQ(Manager().FindEvent("music_title"), kMusic);
    EXPECT_EQ(Manager().FindEvent("no_such_event"), -1);
}

TEST_F(tbSoundManagerTest, PausingAllLeavesTheGamesOwnPausesAlone) {
    Init();
    tbSoundScene* scene = Manager().GetScene(0);
    tbSoundHandle music, select, roar;
    scene->Play(music, kMusic);
    scene->Play(select, kSelect);
    Manager().GetScene(1)->Play(roar, kRoar);
    music->SetPaused(true);  // the game's own pause, before the manager's

    Manager().SetPaused(true);
    EXPECT_TRUE(Manager().IsPaused());
    EXPECT_TRUE(select->IsPaused());
    EXPECT_TRUE(roar->IsPaused());
    select->SetPaused(true);  // and one more while everything is held: still the manager's

    Manager().SetPaused(false);
    EXPECT_TRUE(music->IsPaused());
    EXPECT_FALSE(select->IsPaused());
    EXPECT_FALSE(roar->IsPaused());
    bool layerPaused = false;
    music->GetLayerEvent()->GetPaused(&layerPaused);
    EXPECT_TRUE(layerPaused);
    roar->GetLayerEvent()->GetPaused(&layerPaused);
    EXPECT_FALSE(layerPaused);
}

TEST_F(tbSoundManagerTest, PausedEventsDoNotAdvance) {
    Init();
    tbSoundHandle select;
    Manager().GetScene(0)->Play(select, kSelect);
    Manager().SetPaused(true);
    for (int i = 0; i < 60; ++i) Manager().UpdateEventSystem(1.0f / 60.0f);
    ASSERT_FALSE(select.IsEmpty());
    EXPECT_FLOAT_EQ(select->GetPlayPosition(), 0.0f);
    Manager().SetPaused(false);
    Manager().UpdateEventSystem(0.6f);
    EXPECT_TRUE(select.IsEmpty());
}

TEST_F(tbSoundManagerTest, PlayCallbackSeesEveryStartedEvent) {
    static int s_calls;
    static tbSoundEvent* s_last;
    s_calls = 0;
    s_last = nullptr;
    Init(16, [](tbSoundEvent* event) {
        ++s_calls;
        s_last = event;
        return 0;
    });
    tbSoundHandle a;
    Manager().GetScene(0)->Play(a, kSelect);
    EXPECT_EQ(s_calls, 1);
    EXPECT_EQ(s_last, a.GetEvent());
    EXPECT_EQ(s_last->GetEventId(), kSelect);
    tbLogCapture log;
    Manager().GetScene(0)->Play(a, 99);  // not an event of the project
    EXPECT_EQ(s_calls, 1);
    EXPECT_TRUE(a.IsEmpty());
}

TEST_F(tbSoundManagerTest, ShutdownEmptiesEveryHandle) {
    Init();
    tbSoundHandle music, fading;
    Manager().GetScene(0)->Play(music, kMusic);
    Manager().GetScene(1)->Play(fading, kMusic + 0);  // second music instance is busy
    EXPECT_TRUE(fading.IsEmpty());
    Manager().GetScene(2)->Play(fading, kSelect);
    Manager().GetScene(2)->StopAll(true);  // out of its scene, still in use
    Manager().Shutdown();
    EXPECT_TRUE(music.IsEmpty());
    EXPECT_TRUE(fading.IsEmpty());
    EXPECT_FALSE(Manager().IsInitialised());
}

TEST_F(tbSoundManagerTest, AMissingProjectRunsSilently) {
    tbSoundInitData init = MakeInitData(16, nullptr);
    init.project = "no-such-folder/sound.fev";
    tbLogCapture log;
    Manager().Init(&init);
    EXPECT_TRUE(
        log.Contains("Sound project \"no-such-folder/sound.fev\" not found, continuing with an empty project.\n"))
        << log.Text();
    EXPECT_FALSE(Manager().HasFailed());
    Manager().LoadGroup("MUSIC", true);
    EXPECT_TRUE(Manager().IsGroupLoaded("MUSIC"));
    tbSoundHandle handle;
    Manager().GetScene(0)->Play(handle, kMusic);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(log.Contains("tbSoundManager::Play() error There is no sound event with that id.\n"));
}

}  // namespace

}  // namespace tbSoundManagerTests
