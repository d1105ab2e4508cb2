// The story's game over: how beaten players lie, the choice that either human may flip or
// confirm (computer slots are never read), and where each answer leads, through the unlock
// reveal when an unlock still waits.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "GameTextTagsScope.h"
#include "GlyphActions.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "VersusScreenTest.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ButtonGlyphTag.h"
#include "framework/InputButtonAnim.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "frontend/BattleGameOver.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "scene/tbActor.h"
#include "render/tbCamera.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "text/tbTextTag.h"
#include "world/tbGameCamera.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleUnlocks.h"

namespace BattleGameOverTests {

namespace {

TEST(BattleGameOverTable, LieDownSequences) {
    const struct {
        int32 kind;
        bool hasLand;
        const char* sequence;
    } cases[] = {
        {0, true, "deathLand"},  {14, true, "death"}, {15, true, "death"},
        {16, true, "deathLand"}, {17, true, "death"}, {-1, false, "death"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(BattleGameOver::GetLieDownSequence(c.kind, c.hasLand), c.sequence) << c.kind << c.hasLand;
    EXPECT_FLOAT_EQ(BattleGameOver::GetReviveTime(0), 0.2f);
    EXPECT_FLOAT_EQ(BattleGameOver::GetReviveTime(2), 0.4f);
}

class BattleGameOverTest : public VersusScreenTest {
protected:
    void SetUp() override {
        VersusScreenTest::SetUp();
        BattleSettings::GetOptions().noSave = true;
        BattleSettings::SetSlotCharacter(0, 2);
    }
    /// Binds battle slot `slot` to the keyboard (the others to nothing).
    static void KeyboardFor(int32 slot) {
        for (int32 s = 0; s < 4; ++s) tbInput::SetPlayerChannel(s, s == slot ? tbInput::kKeyboardChannel : -1);
        tbInput::GetController(tbInput::kKeyboardChannel)->LoadActionMap(tbInput::kActionMapFile);
    }
    static bool RunScreenState(BattleGameOver* scene, int32 state) {
        for (int32 i = 0; i < 200 && scene->GetState() != state; ++i) StepFrames(1);
        return scene->GetState() == state;
    }
    static BattleGameOver* Scene() {
        tbEnv* env = Screen();
        tbActor* found[2] = {};
        if (!env || env->FindActorsByType(2, found, BattleGameOver::kTypeKey) == 0) return nullptr;
        return dynamic_cast<BattleGameOver*>(found[0]);
    }
    /// Enters the game over and answers it with the keyboard of `slot`.
    int32 Answer(int32 slot, bool no) {
        KeyboardFor(slot);
        Enter(GAMESTATE_BATTLE_GAMEOVER, 60, kFrameStep);
        BattleGameOver* scene = Scene();
        if (!scene) return -1;
        EXPECT_EQ(scene->GetState(), BattleGameOver::kState_Question);
        EXPECT_FALSE(scene->IsNoChosen()) << "\"yes\" first";
        if (no) Press(SDL_SCANCODE_RIGHT);
        EXPECT_EQ(scene->IsNoChosen(), no);
        Press(kConfirmKey);
        StepFrames(1);
        EXPECT_EQ(scene->GetState(), BattleGameOver::kState_Answer);
        for (int32 i = 0; i < 400 && !tbGameFlow::IsChangingState(); ++i) StepFrames(1);
        return tbGameFlow::GetNextState();
    }
};

TEST_F(BattleGameOverTest, YesContinuesToTheSetUpAndNoGivesUpToTheTitle) {
    EXPECT_EQ(Answer(0, false), GAMESTATE_BATTLE_SETUP);
    RunUntil(GAMESTATE_BATTLE_SETUP, 200, kFrameStep);
    EXPECT_EQ(Answer(0, true), GAMESTATE_BATTLE_TITLE);
}

TEST_F(BattleGameOverTest, AKeyLineNamesTheBoundKeysThatChooseAndConfirm) {
    GameTextTagsScope gameTags;
    KeyboardFor(0);
    Enter(GAMESTATE_BATTLE_GAMEOVER, 60, kFrameStep);
    BattleGameOver* scene = Scene();
    ASSERT_NE(scene, nullptr);
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    auto keys = [&] { return GlyphActions(*scene->GetKeys(), *controller); };
    EXPECT_TRUE(scene->GetKeys()->IsVisible());
    EXPECT_EQ(keys(), "left right buttonA");
    const int32 confirm = controller->GetBindingCode("buttonA", true, 0);
    controller->SetBinding("buttonA", SDL_SCANCODE_U, true, 0, false);
    ASSERT_NE(controller->GetBindingCode("buttonA", true, 0), confirm);
    StepFrames(1);
    EXPECT_EQ(keys(), "left right buttonA") << "a new binding shows on the next frame";
    controller->SetBinding("buttonA", confirm, true, 0, false);
    StepFrames(1);
    Press(kConfirmKey);
    StepFrames(1);
    EXPECT_FALSE(scene->GetKeys()->IsVisible()) << "answered, the line goes";
}

TEST_F(BattleGameOverTest, OnYesTheBeatenFighterGetsUpWithSparklesAndWalksOffRight) {
    KeyboardFor(0);
    Enter(GAMESTATE_BATTLE_GAMEOVER, 60, kFrameStep);
    BattleGameOver* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // The title keeps to the camera of the pass it is drawn on, wherever the game camera
    // frames the level; the answers stand either side of it.
    tbGameCamera* game = Screen()->GetGameCamera();
    ASSERT_NE(game, nullptr);
    game->SetPosition(game->GetPosition() + tbVector3(40.0f, 25.0f, 0.0f));
    StepFrames(1);
    tbVector3 view;
    passMenu.GetCamera(0)->GetPosition(&view);
    const tbVector3 title = scene->GetPosition();
    EXPECT_NEAR(title.x, view.x + 1.4f, 1e-4f);
    EXPECT_NEAR(title.y, view.y + 0.8f, 1e-4f);
    EXPECT_NEAR(scene->GetYes()->GetPosition().x, title.x - 4.0f, 1e-4f);
    EXPECT_NEAR(scene->GetNo()->GetPosition().x, title.x + 4.0f, 1e-4f);
    EXPECT_NEAR(scene->GetNo()->GetPosition().y, title.y - 1.0f, 1e-4f);
    ASSERT_EQ(PlayerUtil::GetPlayerActiveCount(), 1) << "slot 0's fighter stands in the level";
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsInputEnabled()) << "the beaten lie still";
    Press(kConfirmKey);
    EXPECT_EQ(scene->GetSparkle(0), nullptr) << "not before 0.2 s";
    StepFrames(int32(0.25f / kFrameStep));
    EXPECT_NE(scene->GetSparkle(0), nullptr);
    ASSERT_TRUE(RunScreenState(scene, BattleGameOver::kState_Continue));
    const f32 x = player->GetActor()->GetPosition().x;
    StepFrames(30);
    EXPECT_GT(player->GetActor()->GetPosition().x, x) << "walking off to the right";
}

TEST_F(BattleGameOverTest, TheFighterLiesDownByTheKindOfTheBlowThatBeatHim) {
    // The story run kept the kind of the lost fight's last blow; the fighter of the game over's
    // own arena was never hit and leaves it as it is.
    const struct {
        int32 kind;
        const char* lies;
    } cases[] = {{14, "death"}, {17, "death"}, {3, "deathLand"}, {-1, "deathLand"}};
    for (const auto& c : cases) {
        BattleStoryRecord::s_humans[0].lastDamageKind = c.kind;
        KeyboardFor(0);
        Enter(GAMESTATE_BATTLE_GAMEOVER, 60, kFrameStep);
        ASSERT_NE(Scene(), nullptr);
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
        ASSERT_NE(player, nullptr);
        tbAnimComponent* anim = player->GetAnim();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->IsPlaying(c.lies)) << c.kind;
        EXPECT_EQ(anim->GetFrame(), anim->GetFrameCount() - 1) << c.kind << ": lying still from the first frame";
        StepFrames(10);
        EXPECT_EQ(BattleStoryRecord::s_humans[0].lastDamageKind, c.kind);
    }
    BattleStoryRecord::Reset();
}

TEST_F(BattleGameOverTest, AWaitingUnlockIsShownFirstAndReturnsWhereTheAnswerLed) {
    ASSERT_TRUE(BattleUnlocks::Unlock(40, true));
    EXPECT_EQ(Answer(0, true), GAMESTATE_BATTLE_UNLOCKS_SHOW);
    EXPECT_EQ(BattleSettings::GetUnlockShowReturnState(), GAMESTATE_BATTLE_TITLE);
    RunUntil(GAMESTATE_BATTLE_UNLOCKS_SHOW, 200, kFrameStep);
    BattleUnlocks::MarkSeen(40);
    ASSERT_TRUE(BattleUnlocks::Unlock(41, true));
    EXPECT_EQ(Answer(0, false), GAMESTATE_BATTLE_UNLOCKS_SHOW);
    EXPECT_EQ(BattleSettings::GetUnlockShowReturnState(), GAMESTATE_BATTLE_SETUP);
}

TEST_F(BattleGameOverTest, EitherHumanAnswersButComputerSlotsAreNeverRead) {
    BattleSettings::SetSlotCharacter(1, 5);
    EXPECT_EQ(Answer(1, true), GAMESTATE_BATTLE_TITLE) << "the second human gives up";
    RunUntil(GAMESTATE_BATTLE_TITLE, 200, kFrameStep);
    // With only computers in the slots nobody's controller is read.
    BattleSettings::SetSlotCharacter(1, -1);
    BattleSettings::SetSlotComputerLevel(0, 3);
    KeyboardFor(0);
    Enter(GAMESTATE_BATTLE_GAMEOVER, 60, kFrameStep);
    BattleGameOver* scene = Scene();
    ASSERT_NE(scene, nullptr);
    Press(SDL_SCANCODE_RIGHT);
    Press(kConfirmKey);
    StepFrames(5);
    EXPECT_FALSE(scene->IsNoChosen());
    EXPECT_EQ(scene->GetState(), BattleGameOver::kState_Question);
}

}  // namespace

}  // namespace BattleGameOverTests
