// The versus unlocks list: its order, pages and play time, the progress counters, what a locked
// entry shows, paging with wrap-around, the single and multiplayer lists, and its form in a match.
#include <gtest/gtest.h>

#include <string>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "VersusScreenTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkPauseHooks.h"
#include "frontend/BattleUnlocksEnv.h"
#include "frontend/UnlockCell.h"
#include "frontend/UnlockGrid.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace BattleUnlocksEnvTests {

namespace {

constexpr f32 kUnlocksFrame = 1.0f / 60.0f;
constexpr int32 kUnlocksDownKey = 22;    // SDL_SCANCODE_S
constexpr int32 kUnlocksSelectKey = 16;  // SDL_SCANCODE_M

TEST(BattleUnlocksEnvTable, OrderPagesAndPlayTime) {
    const std::vector<int32> order = BattleUnlocksEnv::SortedEntries();
    ASSERT_EQ(order.size(), size_t(BattleUnlocks::kUnlockEntryCount));
    for (size_t i = 1; i < order.size(); ++i) {
        const int32 a = BattleUnlocks::GetEntry(order[i - 1])->order, b = BattleUnlocks::GetEntry(order[i])->order;
        EXPECT_TRUE(a < b || (a == b && order[i - 1] < order[i])) << i;
    }
    EXPECT_EQ(BattleUnlocksEnv::GetPageCount(50, 4), 13);
    EXPECT_EQ(BattleUnlocksEnv::GetPageCount(3, 4), 1);
    EXPECT_EQ(BattleUnlocksEnv::GetPageCount(0, 4), 1);
    const struct {
        f64 seconds;
        const char* text;
    } times[] = {{0.0, "0:00"},
                 {3599.0, "0:59"},
                 {3600.0 * 25 + 60 * 7, "25:07"},
                 {1000000.0 * 60.0, "8760:00"},
                 {-4.0, "0:00"}};
    for (const auto& c : times) {
        char text[32];
        BattleUnlocksEnv::FormatPlayTime(c.seconds, text, int32(sizeof(text)));
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

using BattleUnlocksEnvTest = VersusScreenTest;

TEST_F(BattleUnlocksEnvTest, CountersAreClampedAndTheItemCounterNeedsAnItem) {
    SaveRecord& save = SaveManager::GetSaveData();
    save.rBattleStats[0] = 25;
    int32 have = -1, of = -1;
    ASSERT_TRUE(UnlockCell::GetProgress(41, &have, &of));
    EXPECT_EQ(have, 10) << "clamped to what it counts to";
    EXPECT_EQ(of, 10);
    save.uBattleRouletteSeen = 0x3u | (1u << 24) | (1u << 30);
    ASSERT_TRUE(UnlockCell::GetProgress(55, &have, &of));
    EXPECT_EQ(have, 3) << "only the low 25 bits count";
    EXPECT_EQ(of, 20);
    EXPECT_FALSE(UnlockCell::GetProgress(0, &have, &of)) << "a fighter counts nothing";
    BattleSettings::GetOptions().itemEnableMask = 0;
    BattleSettings::GetOptions().itemAvailableMask = 0;
    EXPECT_FALSE(UnlockCell::GetProgress(43, &have, &of)) << "no item switched on: no counter";
}

TEST_F(BattleUnlocksEnvTest, PagesWrapTheListsToggleAndALockedEntryIsDarkAndEmpty) {
    ASSERT_TRUE(BattleUnlocks::Unlock(0, true));
    Enter(GAMESTATE_BATTLE_UNLOCKS, 20, kUnlocksFrame);
    BattleUnlocksEnv* screen = CurrentScreen<BattleUnlocksEnv>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetShownCount(), 56) << "the other rewards are not listed";
    EXPECT_EQ(screen->GetPageCount(), 14);
    UnlockGrid* grid = screen->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetCellCount(), 4);
    EXPECT_EQ(grid->GetCell(0)->GetName()->GetColor(), UnlockCell::kUnlockedColor);
    EXPECT_STREQ(grid->GetCell(0)->GetIconSequence(), "character");
    EXPECT_EQ(grid->GetCell(1)->GetName()->GetColor(), UnlockCell::kLockedColor) << "locked, its name still known";
    EXPECT_STREQ(grid->GetCell(1)->GetIconSequence(), "empty");
    // The name's box starts right of the icon, inside the view, not half its width further left.
    const tbTextComponent* name = grid->GetCell(0)->GetName();
    EXPECT_NEAR(name->GetPosition().x - name->GetBoxWidth() * 0.5f, UnlockGrid::kLeft + 3.2f, 1e-3f);
    const std::string single = screen->GetListName()->GetText();

    Press(kUnlocksSelectKey);
    StepFrames(1);
    EXPECT_FALSE(screen->IsSingleList());
    EXPECT_NE(std::string(screen->GetListName()->GetText()), single);
    EXPECT_FALSE(screen->GetPlayTime()->IsVisible()) << "the play time belongs to the single list";

    // Up from the first page wraps to the last, which holds what is left.
    for (int32 i = 0; i < 13; ++i) {
        Press(kUnlocksDownKey);
        StepFrames(10);
    }
    EXPECT_EQ(screen->GetPage(), 13);
    EXPECT_EQ(screen->GetGrid()->GetCellCount(), 0 + 56 - 13 * 4);
    Press(kUnlocksDownKey);
    StepFrames(10);
    EXPECT_EQ(screen->GetPage(), 0) << "down from the last page wraps to the first";
    EXPECT_EQ(screen->GetGrid()->GetState(), UnlockGrid::kState_Shown);
}

TEST_F(BattleUnlocksEnvTest, InAVersusLevelThePauseMenusChecklistOpensTheListAndConfirmClosesIt) {
    BattleSettings::SetSlotCharacter(0, 2);
    Enter(GAMESTATE_BATTLE_GAMEOVER, 60, kFrameStep);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(Screen()->IsModeBattle());
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    ASSERT_NE(hooks.createAchievements, nullptr);
    tbEnv* list = hooks.createAchievements();
    auto* unlocks = dynamic_cast<BattleUnlocksEnv*>(list);
    ASSERT_NE(unlocks, nullptr) << "the versus unlocks, not the campaign checklist";
    for (int32 i = 0; i < 30; ++i) unlocks->Update(kFrameStep);
    EXPECT_FALSE(hooks.isAchievementsExiting(list));
    // The pause menu updates the list in its own frame, as here.
    m_input.Key(kConfirmKey, true);
    m_input.Frame(kFrameStep);
    unlocks->Update(kFrameStep);
    m_input.Key(kConfirmKey, false);
    EXPECT_TRUE(hooks.isAchievementsExiting(list));
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_GAMEOVER) << "closing it in game changes no state";
    delete list;
    int32 w = 0, h = 0;
    m_gl.Device()->GetGameResolution(&w, &h);
    EXPECT_EQ(w, 400) << "no stage size to give back: the base size stays";
    EXPECT_EQ(h, 240);
}

// A large stage plays enlarged; the list shows at the base size over the hidden level and gives
// the stage back its size, its crop, the session word, the passes, the clear colour and the light.
TEST_F(BattleUnlocksEnvTest, OverALargeStageTheListShowsAtTheBaseSizeAndLeavingRestoresTheStage) {
    BattleSettings::SetSlotCharacter(0, 2);
    Enter(GAMESTATE_BATTLE_CINDER_CITADEL, 60, kFrameStep);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(Screen()->IsModeBattle());
    tbRenderDevice* device = m_gl.Device();
    int32 w = 0, h = 0;
    device->GetGameResolution(&w, &h);
    ASSERT_EQ(w, 608);
    ASSERT_FALSE(device->IsCroppedHeight());
    LevelState& level = g_sessionManager.GetLevelState();
    level.m_returnMenu = 7;
    const uint32 clear = 0xFF203040u, light = 0xFF3366CCu, other = 0xFF00FF00u;
    tbRenderPass::SetScreenClearColor(clear);
    ControllerLight::SetAllPriorities(ControllerLight::kPriority_Reset);
    ControllerLight::SetColorAll(light, ControllerLight::kPriority_Normal);

    const gkPauseHooks& hooks = gkPauseHooks::Get();
    tbEnv* list = hooks.createAchievements();
    auto* unlocks = dynamic_cast<BattleUnlocksEnv*>(list);
    ASSERT_NE(unlocks, nullptr);
    device->GetGameResolution(&w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 240);
    EXPECT_TRUE(device->IsCroppedHeight());
    EXPECT_EQ(level.m_returnMenu, 1);
    EXPECT_FALSE(passWorld.IsEnabled());
    EXPECT_FALSE(passHud.IsEnabled());
    EXPECT_TRUE(passMenu.IsEnabled()) << "the list draws there";
    EXPECT_EQ(tbRenderPass::GetScreenClearColor(), 0xFF000000u);
    EXPECT_TRUE(unlocks->GetTotal()->IsVisible());

    ControllerLight::SetColorAll(other, ControllerLight::kPriority_Normal);
    for (int32 i = 0; i < 10; ++i) unlocks->Update(kFrameStep);
    m_input.Key(kConfirmKey, true);
    m_input.Frame(kFrameStep);
    unlocks->Update(kFrameStep);
    m_input.Key(kConfirmKey, false);
    ASSERT_TRUE(hooks.isAchievementsExiting(list));
    EXPECT_EQ(ControllerLight::GetColor(int32(tbInput::GetControllerForPlayer(0)->GetChannel())),
              ControllerLight::FilterColor(light))
        << "the light it found comes back on leaving";
    delete list;

    device->GetGameResolution(&w, &h);
    EXPECT_EQ(w, 608) << "the large class's size";
    EXPECT_EQ(h, 342);
    EXPECT_FALSE(device->IsCroppedHeight());
    EXPECT_EQ(level.m_returnMenu, 7);
    EXPECT_TRUE(passWorld.IsEnabled());
    EXPECT_TRUE(passHud.IsEnabled());
    EXPECT_EQ(tbRenderPass::GetScreenClearColor(), clear);
}

}  // namespace

}  // namespace BattleUnlocksEnvTests
