// The versus screens as a player meets them, driven by the keyboard through the real front end:
// every screen on the way is swept for texts that show a key or a stand-in, run off the screen,
// over each other or across a frame's edge.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "FrontendScreens.h"
#include "GameTextTagsScope.h"
#include "SampleGameTest.h"
#include "ScreenSweep.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "frontend/BattlePlayerMenu.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/TitleMenuBattle.h"
#include "tbTestFrame.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace VersusScreensTests {

namespace {

class VersusScreensTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadPak("global.pak", 0);
        AssetManager::GetInstance()->LoadPak("loctext_global.pak", 0);
        g_saveRecord = SaveRecord();
        BattleUnlocks::SetContentUnlockedForRun(true);
        BattleSettings::ResetOptions();
        for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::ClearSlot(i, false);
        g_versusLeadPlayer = -1;
    }
    void TearDown() override {
        BattleSettings::ReleaseCharacterTables();
        BattleUnlocks::SetContentUnlockedForRun(false);
        SampleGameTest::TearDown();
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    /// Holds the key for three frames, as a hand does.
    void Tap(int32 scancode, int32 after = 6) {
        m_input.Key(scancode, true);
        Frames(3);
        m_input.Key(scancode, false);
        Frames(after);
    }
    /// The faults the sweep finds on the screen as it stands.
    static std::string Sweep(const char* where) {
        return ScreenSweep::Report(where, ScreenSweep::Faults(ScreenSweep::Collect()));
    }
};

}  // namespace

TEST_F(VersusScreensTest, SetUpSweep) {
    GameTextTagsScope tags;
    Enter(GAMESTATE_BATTLE_TITLE, 60, kFrame);
    BattleSettings::SetMode(BattleSettings::kKind_Versus);
    Enter(GAMESTATE_BATTLE_SETUP, 120, kFrame);
    BattleSetupMenuEnv* setup = CurrentScreen<BattleSetupMenuEnv>();
    ASSERT_NE(setup, nullptr);
    Frames(60);
    std::string faults = Sweep("open set-up");
    Tap(kConfirmKey, 60);
    faults += Sweep("one joined");
    Tap(SDL_SCANCODE_E, 60);
    faults += Sweep("a computer's join prompt");
    Tap(kConfirmKey, 80);
    faults += Sweep("a computer's level");
    Tap(SDL_SCANCODE_RIGHT, 20);
    Tap(kConfirmKey, 30);
    faults += Sweep("a computer's fighter");
    Tap(kConfirmKey, 60);
    faults += Sweep("a computer ready");
    Tap(kConfirmKey, 60);
    faults += Sweep("both ready");
    ASSERT_TRUE(setup->GetBox(0)->IsReady());
    ASSERT_TRUE(setup->GetBox(1)->IsReady());
    Tap(SDL_SCANCODE_RETURN, 120);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Stage);
    faults += Sweep("the stage step");
    Tap(SDL_SCANCODE_RIGHT, 20);
    faults += Sweep("a stage chosen");
    Tap(SDL_SCANCODE_M, 120);
    EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Options);
    faults += Sweep("the rules");
    EXPECT_EQ(faults, "");
}

}  // namespace VersusScreensTests
