// The versus unlock reveal: which entry comes next by category, the ray build-up (none for a
// second fighter in a row), the stage quick lines and palette icon places, a save with
// fighters, a stage and a palette presented once each in order, and the fallback stage shown
// when nothing waits, and a stage's name drawn under its white outline, which shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "VersusScreenTest.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/MenuLevel.h"
#include "framework/SaveRecord.h"
#include "frontend/BattleUnlockShowEnv.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace BattleUnlockShowEnvTests {

namespace {

constexpr f32 kUnlockShowFrame = 1.0f / 60.0f;

TEST(BattleUnlockShowEnvTable, RaysStageLinesAndIconPlaces) {
    EXPECT_EQ(BattleUnlockShowEnv::GetRayPalette(0.0f, 1.0f), 778);
    EXPECT_EQ(BattleUnlockShowEnv::GetRayPalette(0.5f, 1.0f), 776);
    EXPECT_EQ(BattleUnlockShowEnv::GetRayPalette(1.0f, 1.0f), 774);
    EXPECT_EQ(BattleUnlockShowEnv::GetRayPalette(0.5f, 0.001f), 774) << "no build-up: straight to the last";
    const struct {
        int32 entry;
        const char* key;
    } lines[] = {{36, "battle_shuffle_ad"}, {53, "battle_shuffle_ad"}, {37, "battle_hazards_ad"},
                 {55, "battle_hazards_ad"}, {35, "battle_wiltop_ad"},  {41, "battle_wiltop_ad"}};
    for (const auto& c : lines) EXPECT_STREQ(BattleUnlockShowEnv::GetStageLineKey(c.entry), c.key) << c.entry;
    const f32 places[4][2] = {{0.5f, -1.5f}, {-9.5f, -1.5f}, {0.5f, -8.5f}, {-9.5f, -8.5f}};
    for (int32 k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(BattleUnlockShowEnv::GetPaletteIconPlace(k).x, places[k][0]) << k;
        EXPECT_FLOAT_EQ(BattleUnlockShowEnv::GetPaletteIconPlace(k).y, places[k][1]) << k;
    }
}

class BattleUnlockShowEnvTest : public VersusScreenTest {
protected:
    void SetUp() override {
        VersusScreenTest::SetUp();
        BattleSettings::GetOptions().noSave = true;
        BattleSettings::SetUnlockShowReturnState(GAMESTATE_BATTLE_SETUP);
    }
    /// Runs until the screen reaches `state` or leaves; false when it never does.
    static bool RunTo(int32 state, int32 frames = 600) { return RunScreenTo<BattleUnlockShowEnv>(state, frames); }
};

TEST_F(BattleUnlockShowEnvTest, EachWaitingUnlockIsPresentedOnceInCategoryOrder) {
    ASSERT_TRUE(BattleUnlocks::Unlock(40, true));  // a stage
    ASSERT_TRUE(BattleUnlocks::Unlock(1, true));   // two fighters
    ASSERT_TRUE(BattleUnlocks::Unlock(0, true));
    ASSERT_TRUE(BattleUnlocks::Unlock(15, true));  // a palette
    Enter(GAMESTATE_BATTLE_UNLOCKS_SHOW, 20, kUnlockShowFrame);
    BattleUnlockShowEnv* screen = CurrentScreen<BattleUnlockShowEnv>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCurrentEntry(), 0) << "fighters first, from the table's start";
    EXPECT_TRUE(BattleUnlocks::IsRevealed(0));
    EXPECT_TRUE(BattleUnlocks::IsRevealed(1)) << "the next is picked, and marked, at once";
    EXPECT_GT(screen->GetRayDuration(), 0.4f);
    // The reveals stand in front of the versus character-select level; a fighter's rays hide it.
    ASSERT_TRUE(screen->GetStage().IsLevelLoaded());
    EXPECT_NE(screen->GetStage().GetSpawnManager()->FindMarker("latin"), nullptr);
    tbLayerManager* layers = screen->GetStage().GetLayers();
    ASSERT_NE(layers, nullptr);
    StepFrames(1);
    EXPECT_FALSE(layers->IsLayerVisible(0));

    std::vector<int32> shown;
    for (int32 step = 0; step < 6 && CurrentScreen<BattleUnlockShowEnv>() == screen; ++step) {
        const int32 state = screen->GetState();
        if (state == BattleUnlockShowEnv::kState_CharacterReveal) {
            ASSERT_TRUE(RunTo(BattleUnlockShowEnv::kState_CharacterShown));
            shown.push_back(screen->GetCurrentEntry());
            if (shown.size() == 2) {
                EXPECT_FLOAT_EQ(screen->GetRayDuration(), 0.001f) << "no build-up the second time";
            }
            EXPECT_EQ(screen->GetRayPaletteShown(), 774);
            // While the fighter is on show the second ray's colours roll on.
            const f32 phase = screen->GetSecondRayCyclePhase();
            StepFrames(2);
            EXPECT_LT(screen->GetSecondRayCyclePhase(), phase);
        } else if (state == BattleUnlockShowEnv::kState_OtherReveal) {
            ASSERT_TRUE(RunTo(BattleUnlockShowEnv::kState_OtherShown));
            StepFrames(1);
            shown.push_back(screen->GetCurrentEntry());
            EXPECT_TRUE(layers->IsLayerVisible(0)) << "shown again for a stage or a palette";
            // A stage stands in a white frame round its preview; the other reveals draw none.
            const DrawnOutline frame = ReadDrawnOutline(screen->GetShapes());
            ASSERT_NE(screen->GetShapes(), nullptr);
            EXPECT_EQ(frame.drawn, shown.back() == 40) << shown.back();
            if (frame.drawn) {
                EXPECT_NEAR(frame.minX, -8.5f, 1e-4f);
                EXPECT_NEAR(frame.maxX, 8.5f, 1e-4f);
                EXPECT_NEAR(frame.minY, 3.4f - 4.15f, 1e-4f);
                EXPECT_NEAR(frame.maxY, 3.4f + 4.15f, 1e-4f);
                EXPECT_EQ(frame.colour, 0xFFFFFFFFu);
            }
            if (shown.back() == 15) {
                // Drawn where they are placed, not at the screen's origin.
                for (int32 k = 0; k < BattleUnlockShowEnv::kIconCount; ++k) {
                    EXPECT_NEAR(screen->GetIcon(k)->GetPosition().x, BattleUnlockShowEnv::GetPaletteIconPlace(k).x,
                                1e-4f)
                        << k;
                    EXPECT_NEAR(screen->GetIcon(k)->GetPosition().y, BattleUnlockShowEnv::GetPaletteIconPlace(k).y,
                                1e-4f)
                        << k;
                }
            }
        } else {
            StepFrames(1);
            continue;
        }
        StepFrames(60);
        Press(kConfirmKey);
        StepFrames(30);
    }
    EXPECT_EQ(shown, (std::vector<int32>{0, 1, 40, 15}));
    RunUntil(GAMESTATE_BATTLE_SETUP, 200, kUnlockShowFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP);
    EXPECT_FALSE(BattleUnlocks::HasUnseenUnlock());
}

TEST_F(BattleUnlockShowEnvTest, WithNothingWaitingTheFallbackStageIsShownAndStaysUnrevealed) {
    Enter(GAMESTATE_BATTLE_UNLOCKS_SHOW, 20, kUnlockShowFrame);
    BattleUnlockShowEnv* screen = CurrentScreen<BattleUnlockShowEnv>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunTo(BattleUnlockShowEnv::kState_OtherShown));
    StepFrames(1);
    EXPECT_EQ(screen->GetCurrentEntry(), BattleUnlockShowEnv::kFallbackEntry);
    EXPECT_STREQ(screen->GetQuick()->GetText(), "Its platforms shuffle as you fight.") << "a stage that shuffles";
    EXPECT_STREQ(screen->GetNextPrompt()->GetText(), "DONE") << "the last entry";
    EXPECT_FALSE(BattleUnlocks::IsRevealed(BattleUnlockShowEnv::kFallbackEntry))
        << "a later real unlock of it must still be presented";
    StepFrames(60);
    Press(kConfirmKey);
    RunUntil(GAMESTATE_BATTLE_SETUP, 200, kUnlockShowFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP);
}

TEST_F(BattleUnlockShowEnvTest, AStagesNameStandsUnderItsPreviewNotOnIt) {
    Enter(GAMESTATE_BATTLE_UNLOCKS_SHOW, 20, kUnlockShowFrame);
    BattleUnlockShowEnv* screen = CurrentScreen<BattleUnlockShowEnv>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunTo(BattleUnlockShowEnv::kState_OtherShown));
    StepFrames(2);
    ASSERT_TRUE(screen->GetName()->IsVisible());
    ASSERT_STRNE(screen->GetName()->GetText(), "");
    RenderFrame();
    // The frame's white edges as drawn, found down a column right of the name's letters, from
    // inside the stage's outline.
    const auto white = [](f32 x, f32 y) { return ScreenColour(x, y) == 0xFFFFFFu; };
    const f32 column = 4.0f;
    f32 top = 0.0f, bottom = 0.0f;
    bool inside = false, found = false;
    for (f32 y = 7.4f; y > -11.0f && !found; y -= 0.05f) {
        if (!inside && white(column, y)) {
            inside = true;
            while (white(column, y)) y -= 0.05f;
            top = y;
        } else if (inside && white(column, y)) {
            bottom = y + 0.05f;
            found = true;
        }
    }
    ASSERT_TRUE(found) << "no frame drawn round the preview";
    ASSERT_GT(top - bottom, 1.0f);
    EXPECT_EQ(CountScreenLight(-3.0f, bottom + 0.1f, 3.0f, top - 0.1f), 0) << "letters on the preview";
    // The name's lines start under the frame's lower edge, where their letters are drawn down from.
    f32 outer = bottom;
    while (white(column, outer - 0.05f)) outer -= 0.05f;
    const tbTextComponent* name = screen->GetName();
    ASSERT_GT(name->GetRenderObject().GetRenderCharCount(), 0);
    EXPECT_LE(name->GetPosition().y + name->GetCharPosition(0).y, outer) << "the name stands over the frame";
}

TEST_F(BattleUnlockShowEnvTest, AStagesWhiteOutlineIsDrawnOverTheBackdrop) {
    Enter(GAMESTATE_BATTLE_UNLOCKS_SHOW, 20, kUnlockShowFrame);
    BattleUnlockShowEnv* screen = CurrentScreen<BattleUnlockShowEnv>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunTo(BattleUnlockShowEnv::kState_OtherShown));
    StepFrames(2);
    RenderFrame();
    // Crossing each edge of the outline where nothing else white stands: a white pixel.
    const auto whiteAcross = [](f32 x0, f32 y0, f32 dx, f32 dy) {
        for (int32 i = -6; i <= 6; ++i) {
            if (ScreenColour(x0 + dx * f32(i), y0 + dy * f32(i)) == 0xFFFFFFu) return true;
        }
        return false;
    };
    constexpr f32 kStep = 0.02f, kCentreY = 3.4f, kHalfW = 8.5f, kHalfH = 4.15f;
    EXPECT_TRUE(whiteAcross(kHalfW, kCentreY, kStep, 0.0f)) << "right edge";
    EXPECT_TRUE(whiteAcross(-kHalfW, kCentreY, kStep, 0.0f)) << "left edge";
    EXPECT_TRUE(whiteAcross(7.0f, kCentreY + kHalfH, 0.0f, kStep)) << "top edge";
    EXPECT_TRUE(whiteAcross(7.0f, kCentreY - kHalfH, 0.0f, kStep)) << "bottom edge";
}

}  // namespace

}  // namespace BattleUnlockShowEnvTests
