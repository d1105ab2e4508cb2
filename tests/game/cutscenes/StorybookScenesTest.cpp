// The king's storybook levels over the sample data: where each ends, skipped or not; the three
// talks with their figures, their line reveal against scripted presses, their end at 15 s into
// the balloon scenes, and the hawfel's bounce inside the framed view.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "cutscenes/StorybookSceneController.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "render/tbShapeDraw.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"

namespace StorybookScenesTests {

namespace {

using Controller = StorybookSceneController;
constexpr int32 kControllerType = 367;

class StorybookScenesTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        g_sessionManager.ClearRopeBalloons();
    }

    static Controller* Find() {
        if (!Screen()) return nullptr;
        const std::vector<tbActor*> all = FindAll(Screen(), kControllerType);
        return all.empty() ? nullptr : dynamic_cast<Controller*>(all.front());
    }

    Controller* Open(int32 state) {
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = 3;
        Enter(state, 60, kFrameStep);
        Controller* controller = Find();
        // Past the two-frame start delay.
        for (int32 i = 0; i < 4; ++i) Frame();
        return controller;
    }

    /// Frames until the controller's clock passes t (at most 20 s of frames).
    void Until(Controller* c, f32 t) {
        for (int32 i = 0; i < 60 * 20 && c->GetClock() < t && Find() == c; ++i) Frame();
    }
};

}  // namespace

TEST(StorybookSceneControllerTables, EndTargetsAndFadesByState) {
    const struct {
        int32 state;
        bool skipped;
        Controller::Change change;
    } cases[] = {
        {96, false, {32, 11, 10, 1.0f, 1.5f, 0.3f}}, {96, true, {32, 4, 5, -1.0f, -1.0f, 0.0f}},
        {97, false, {51, 11, 10, 1.0f, 1.5f, 0.3f}}, {97, true, {51, 4, 5, -1.0f, -1.0f, 0.0f}},
        {98, false, {66, 4, 5, -1.0f, -1.0f, 0.3f}}, {98, true, {66, 4, 5, -1.0f, -1.0f, 0.0f}},
        {99, false, {77, 11, 10, 1.0f, 1.5f, 0.3f}}, {99, true, {77, 4, 5, -1.0f, -1.0f, 0.0f}},
        {100, false, {85, 15, 5, 1.0f, 2.0f, 0.3f}}, {101, true, {90, 15, 5, -1.0f, -1.0f, 0.0f}},
        {102, false, {94, 15, 5, 1.0f, 2.0f, 0.3f}},
    };
    const int32 talkNext[] = {85, 90, 94};
    for (const auto& c : cases) {
        const int32 next = c.state >= 100 ? talkNext[c.state - 100] : 0;
        const Controller::Change got = Controller::GetEndChange(c.state, c.skipped, next);
        EXPECT_EQ(got.state, c.change.state) << c.state;
        EXPECT_EQ(got.fadeOut, c.change.fadeOut) << c.state;
        EXPECT_EQ(got.fadeIn, c.change.fadeIn) << c.state;
        EXPECT_FLOAT_EQ(got.fadeOutTime, c.change.fadeOutTime) << c.state;
        EXPECT_FLOAT_EQ(got.fadeInTime, c.change.fadeInTime) << c.state;
        EXPECT_FLOAT_EQ(got.hold, c.change.hold) << c.state;
    }
    // Outside the storybook states: back to the hub, with the talks' fades.
    const Controller::Change other = Controller::GetEndChange(25, false, 0);
    EXPECT_EQ(other.state, g_sessionManager.GetNextStateAfterStage(false));
    EXPECT_EQ(other.fadeOut, 15);
    EXPECT_STREQ(Controller::GetTalkKey(101), "zova_dtalk_vevavuzu_1");
    EXPECT_STREQ(Controller::GetTalkKey(25), "zova_dtalk_1");
}

TEST_F(StorybookScenesTest, EachTalkSetsUpItsFigures) {
    const struct {
        int32 state;
        int32 next;
        bool pa, guards, hawfel;
        int32 passengerRow;
    } cases[] = {
        {GAMESTATE_ZVK_DADTALK_VUVAVARUV, GAMESTATE_ZVK_BALLOON_VUVAVARUV, true, true, false, 4},
        {GAMESTATE_ZVK_DADTALK_VEVAVUZU, GAMESTATE_ZVK_BALLOON_VEVAVUZU, false, false, false, 5},
        {GAMESTATE_ZVK_DADTALK_HAWFEL, GAMESTATE_ZVK_BALLOON_HAWFEL, false, false, true, 6},
    };
    for (const auto& c : cases) {
        Controller* controller = Open(c.state);
        ASSERT_NE(controller, nullptr) << c.state;
        EXPECT_FALSE(controller->IsBossIntro());
        EXPECT_EQ(controller->GetNextState(), c.next);
        EXPECT_NE(controller->GetZova(), nullptr);
        EXPECT_EQ(controller->GetPa() != nullptr, c.pa);
        EXPECT_EQ(controller->GetGuard(0) != nullptr, c.guards);
        EXPECT_EQ(controller->GetGuard(1) != nullptr, c.guards);
        EXPECT_EQ(controller->GetHawfel() != nullptr, c.hawfel);
        EXPECT_GE(g_sessionManager.FindRopeBalloon(ZovaDefines::GetConditionRow(c.passengerRow).bundle), 0);
        EXPECT_GT(controller->GetLineCount(), 0);
        ASSERT_NE(controller->GetFrame(), nullptr);
        EXPECT_EQ(controller->GetFrame()->GetMaxLineVerts(), 32) << "four outlined rectangles";
        if (c.hawfel) {
            EXPECT_FLOAT_EQ(controller->GetBounce().x, 9.0f);
        }
    }
}

TEST_F(StorybookScenesTest, LinesRevealOneByOneAndAFaceButtonHurriesOne) {
    Controller* c = Open(GAMESTATE_ZVK_DADTALK_VUVAVARUV);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetLineCount(), 3);
    EXPECT_EQ(c->GetTextStage(), 0);
    EXPECT_FALSE(c->GetLine(0)->IsVisible());
    Until(c, 1.05f);
    EXPECT_EQ(c->GetTextStage(), 1);
    Until(c, 2.1f);
    ASSERT_EQ(c->GetTextStage(), 2);
    for (int32 i = 0; i < 3; ++i) EXPECT_TRUE(c->GetLine(i)->IsVisible());
    EXPECT_EQ(c->GetLineShown(), 0);
    // A press shows the line at once and starts the next in the same frame.
    m_input.Key(kConfirmKey, true);
    Frame();
    m_input.Key(kConfirmKey, false);
    EXPECT_EQ(c->GetLineShown(), 1);
    EXPECT_FLOAT_EQ(c->GetTextTimer(), 0.0f);
    Frame();
    // The next lines come every 1.5 s on their own.
    const f32 start = c->GetClock();
    Until(c, start + 1.45f);
    EXPECT_EQ(c->GetLineShown(), 1);
    Until(c, start + 1.6f);
    EXPECT_EQ(c->GetLineShown(), 2);
    Until(c, start + 3.1f);
    EXPECT_EQ(c->GetTextStage(), 3) << "every line is shown: the hold";
    // The hold, the fade and the end at 15 s into the balloon scene.
    RunUntil(GAMESTATE_ZVK_BALLOON_VUVAVARUV, 60 * 16, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_BALLOON_VUVAVARUV);
}

TEST_F(StorybookScenesTest, ALongTalkEndsAtFifteenSecondsWithLinesLeft) {
    Controller* c = Open(GAMESTATE_ZVK_DADTALK_HAWFEL);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetLineCount(), Controller::kMaxLines) << "lines past the twentieth are not made";
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const tbGameCamera* camera = screen->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    // The two bounce inside the framed view until 2 s before the end.
    bool outside = false;
    f32 lastLeft = c->GetTimeLeft();
    for (int32 i = 0; i < 60 * 14 && Find() == c && c->GetTimeLeft() > 2.0f; ++i) {
        Frame();
        lastLeft = c->GetTimeLeft();
        const tbActor* zova = c->GetZova();
        if (zova && (camera->IsAboveView(zova->GetPosition().y, 1.0f, 1.0f, true) ||
                     camera->IsBelowView(zova->GetPosition().y, 1.0f, 1.0f, true)))
            outside = true;
        const tbActor* hawfel = c->GetHawfel();
        if (hawfel && (camera->IsRightOfView(hawfel->GetPosition().x, 1.0f, 1.0f, true) ||
                       camera->IsLeftOfView(hawfel->GetPosition().x, 1.0f, 1.0f, true)))
            outside = true;
    }
    EXPECT_FALSE(outside);
    EXPECT_LE(lastLeft, 2.0f);
    EXPECT_LT(c->GetLineShown(), c->GetLineCount()) << "twenty lines take longer than the talk";
    RunUntil(GAMESTATE_ZVK_BALLOON_HAWFEL, 60 * 10, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_BALLOON_HAWFEL);
}

TEST_F(StorybookScenesTest, SkipWaitsHalfASecondAndASecondEndIsInert) {
    Controller* c = Open(GAMESTATE_ZVK_DADTALK_VEVAVUZU);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->GetSkip().m_enabled);
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(c->HasEnded()) << "a skip before 0.5 s is ignored";
    Until(c, 0.6f);
    EXPECT_TRUE(c->GetSkip().m_enabled);
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_RETURN);
    for (int32 i = 0; i < 3 && !c->HasEnded(); ++i) Frame();
    ASSERT_TRUE(c->HasEnded());
    EXPECT_TRUE(tbGameFlow::IsChangingState());
    // A second end request asks for nothing more.
    c->EndScene(false);
    RunUntil(GAMESTATE_ZVK_BALLOON_VEVAVUZU, 240, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_BALLOON_VEVAVUZU);
}

}  // namespace StorybookScenesTests
