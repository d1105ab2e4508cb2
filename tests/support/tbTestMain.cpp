// Test entry: a headless environment unless the developer's own display is wanted.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/tbLogOnce.h"
#include "core/tbThread.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionHooks.h"
#include "framework/SessionManager.h"
#include "framework/gkCreditsHooks.h"
#include "framework/gkLevelHooks.h"
#include "math/tbRandom.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"

namespace {

/// The game frees its fonts at shutdown, and so does a test program once its tests have run:
/// fonts a suite's own set-up or tear-down loaded outlive the per-test release below.
class FontCacheRelease : public ::testing::Environment {
public:
    void TearDown() override { tbFont::FreeAll(); }
};

/// The engine-wide stream seeds itself from the performance counter, so a test that draws from
/// it without seeding would see other numbers on every run: one run in many would find no blow
/// or no dive. Every test starts from the same seed instead; a test that wants its own seeds it.
class FixedRandomSeed : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { tbRandom::Seed(kTestSeed); }

private:
    static constexpr uint32 kTestSeed = 12345u;
};

/// The tests of a folder share one process, so each starts from the state a fresh process
/// has: no save thread left running by an earlier test, none of the worlds, screens, classes
/// and hooks an earlier test's game set-up installed, an empty save record, slot and session,
/// and an empty font cache. The cache is keyed by path alone, and every test reads from a
/// folder of its own: a player's name tag in a folder without fonts caches an empty font,
/// which would wrap every later test's text as if it had no glyphs.
class FreshGameState : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        g_saveManager.Shutdown();
        tbThread::ShutdownAll();
        MenuWorld::ClearScreenBuilders();
        for (int32 type : {kWorldType_Gameplay, kWorldType_DevMenu}) GameStatePopulator::SetWorldBuilder(type, nullptr);
        EntityFactory::ClearRegistry();
        gkLevelHooks::Get() = gkLevelHooks();
        gkCreditsHooks::Get() = gkCreditsHooks();
        SessionHooks::Get() = SessionHooks();
        g_saveRecord = SaveRecord();
        g_saveSlot = SaveData();
        g_sessionManager.Reset();
        tbFont::FreeAll();
        tbLogOnceReset();
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TB_HEADLESS", "1", 0);
    if (!std::getenv("DISPLAY")) setenv("EGL_PLATFORM", "surfaceless", 0);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // Before any test: the children of death tests must find the run folder to use.
    tbTempFolder::StartRun();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new FontCacheRelease);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FixedRandomSeed);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
    return RUN_ALL_TESTS();
}
