// Test entry: a headless environment unless the developer's own display is wanted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/tbLogOnce.h"
#include "core/tbThread.h"
#include "data/tbFileFault.h"
#include "enemies/DireWolf.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveHooks.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionHooks.h"
#include "framework/SessionManager.h"
#include "game/GameAreas.h"
#include "math/tbRandom.h"
#include "player/OxygenBubbleComponent.h"
#include "scene/tbEntityFactory.h"
#include "system/tbAchievements.h"
#include "tbTempFolder.h"
#include "tbTestDisplay.h"
#include "text/tbFont.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleSettings.h"

namespace {

/// The game frees its fonts at shutdown, and so does a test program once its tests have run
/// (each test's own fonts are freed at its end, see FreshGameState).
class FontCacheRelease : public ::testing::Environment {
public:
    void TearDown() override { tbFont::FreeAll(); }
};

/// The engine-wide stream seeds itself from the performance counter, so a test that draws from
/// it without seeding would see other numbers on every run: one run in many would find no blow
/// or no dive. Every test starts from the same seed instead; a test that wants its own seeds it.
/// The streams the game's classes share for the whole run start again from their own seeds, so
/// that what a test draws from them never depends on which tests ran before it.
class FixedRandomSeed : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        DireWolf::ResetHowlStream();
        OxygenBubbleComponent::ResetBreathStream();
        tbRandom::Seed(kTestSeed);
    }

private:
    static constexpr uint32 kTestSeed = 12345u;
};

/// The tests of a folder share one process, so each starts from the state a fresh process
/// has: no save thread left running by an earlier test, none of the worlds, screens, classes
/// and hooks an earlier test's game set-up installed, an empty save record, slot and session,
/// the achievement service on (a cheat slot's activation turns it off, and the slot is
/// emptied here), and no cached font: each test reads its fonts from its own data folder on
/// its own device, and a font an earlier test failed to read would stay empty in the cache.
class FreshGameState : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        g_saveManager.Shutdown();
        tbThread::ShutdownAll();
        // Everything the game's assembly installs: a rope test after a whole-game test would
        // otherwise have the king grab its rope and hang a second figure on it.
        GameAreas::Uninstall();
        GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, nullptr);
        EntityFactory::SetScreenHooks(EntityFactory::ScreenHooks());
        tbEntityFactory::SetCreateFunction(nullptr);
        SessionHooks::Get() = SessionHooks();
        // The game's start and some tests fill the framework's own entries of these.
        SaveHooks::Get() = SaveHooks();
        PlayerUtilHooks::Get() = PlayerUtilHooks();
        // A test that installs the game's menu hooks (the panels' tiled frames) leaves the next
        // test the engine's plain menus.
        tbMenuManager::SetGameHooks(tbMenuManager::GameHooks());
        g_saveRecord = SaveRecord();
        g_saveSlot = SaveData();
        g_sessionManager.Reset();
        g_sessionManager.ResetDemoRun();
        // The versus hazards live for the whole run: a match that picked them off must not take
        // the next test's arena hazards away.
        BattleSettings::SetHazardOption(BattleSettings::kHazards_On);
        BattleSettings::ResolveHazards();
        // So are the fighters' availabilities, which the set-up menu works out from the save: a
        // test that made every fighter available must not hand the next one clones to fight.
        for (int32 entry = 0; entry < BattleSettings::kCharacterEntryMax; ++entry)
            BattleSettings::SetCharacterAvailability(entry, BattleSettings::kNotShown);
        if (tbAchievements::Exists()) tbAchievements::GetInstance()->SetEnabled(true);
        tbFont::FreeAll();
        tbLogOnceReset();
        tbFileFault::Reset();
    }
};

/// A test program runs in a working folder of its own, made empty inside its run folder: a
/// test that writes a file into the folder it runs in, instead of a temporary folder of its
/// own, fails here, named by the file it left, and never litters the build or source tree.
class LeftoverFileCheck : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string run = tbTempFolder::RunFolder();
        if (run.empty()) return;
        m_folder = run + "/work";
        std::error_code failure;
        std::filesystem::create_directories(m_folder, failure);
        if (failure || chdir(m_folder.c_str()) != 0) {
            ADD_FAILURE() << "no working folder " << m_folder;
            m_folder.clear();
        }
    }
    void TearDown() override {
        if (m_folder.empty()) return;
        std::error_code failure;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, failure)) {
            ADD_FAILURE() << "a test left " << entry.path().filename().string() << " in its working folder";
        }
    }

private:
    std::string m_folder;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TB_HEADLESS", "1", 0);
    // A run from a desktop session draws as a run on a bare machine does, with no window: only
    // the window script, which names SDL's X11 driver, asks for the X server it starts.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "x11") {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    if (!std::getenv("DISPLAY")) setenv("EGL_PLATFORM", "surfaceless", 0);
    tbTestDisplay::KeepSurfaceless();
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // Before any test: the children of death tests must find the run folder to use.
    tbTempFolder::StartRun();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new FontCacheRelease);
    ::testing::AddGlobalTestEnvironment(new LeftoverFileCheck);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FixedRandomSeed);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
    return RUN_ALL_TESTS();
}
