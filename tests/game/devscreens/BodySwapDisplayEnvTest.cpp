// The body-swap viewer over the sample data, driven by keys: its four variants side by side,
// stepping animations and sequences with the held-key repeat and the wraps, the move mode and
// a reload that keeps the whole view.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "devscreens/BodySwapDisplayEnv.h"
#include "framework/BodySwap.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"
#include "world/tbWorld.h"
#include "tbTestFrame.h"

namespace BodySwapDisplayEnvTests {

namespace {

BodySwapDisplayEnv* Viewer() {
    const tbListNode* node = tbGameFlow::GetWorlds().GetHead();
    if (!node) return nullptr;
    const tbListNode* env = node->Get<tbWorld>()->GetEnvs().GetHead();
    return env ? dynamic_cast<BodySwapDisplayEnv*>(const_cast<tbEnv*>(env->Get<tbEnv>())) : nullptr;
}

class BodySwapDisplayEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        BodySwapDisplayEnv::ResetView();
    }
    void TearDown() override {
        SampleGameTest::TearDown();
        BodySwapDisplayEnv::ResetView();
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(1);
    }
    BodySwapDisplayEnv* Open() {
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
        Enter(GAMESTATE_BODY_SWAP_DISPLAY, 60, kFrame);
        Frames(1);
        return Viewer();
    }
};

TEST_F(BodySwapDisplayEnvTest, FourVariantsSideBySideOnGrey) {
    BodySwapDisplayEnv* viewer = Open();
    ASSERT_NE(viewer, nullptr);
    const struct { f32 x, y; } places[] = {{-8.0f, 4.8f}, {8.0f, 4.8f}, {-8.0f, -4.8f}, {8.0f, -4.8f}};
    for (int32 i = 0; i < BodySwapDisplayEnv::kVariantCount; ++i) {
        const tbAnimComponent* anim = viewer->GetAnim(i);
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->IsVisible()) << i;
        EXPECT_TRUE(anim->IsFrameSet(BodySwap::GetPathOrBase(0, i))) << i;
        EXPECT_NEAR(anim->GetPosition().x, places[i].x, 1e-4f) << i;
        EXPECT_NEAR(anim->GetPosition().y, places[i].y, 1e-4f) << i;
    }
    EXPECT_FALSE(viewer->GetAnim(0)->IsFrameSet(BodySwap::GetPathOrBase(0, 1))) << "each variant its own file";
    EXPECT_EQ(tbRenderPass::GetScreenClearColor(), BodySwapDisplayEnv::kGrey);
    EXPECT_EQ(viewer->GetHelpText()->GetColor(), 0xFF8F8F8Fu);
    EXPECT_NE(std::strstr(viewer->GetHelpText()->GetText(), "Up/Down Switch Anim"), nullptr);
    // An animation whose files the data lacks hides its slots.
    ASSERT_FALSE(MenuAnim::IsAvailable(BodySwap::GetPathOrBase(1, 0)));
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().anim, 1);
    for (int32 i = 0; i < BodySwapDisplayEnv::kVariantCount; ++i) EXPECT_FALSE(viewer->GetAnim(i)->IsVisible()) << i;
    Press(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(viewer->GetAnim(0)->IsVisible());
}

TEST_F(BodySwapDisplayEnvTest, HeldStepsRepeatAndWrap) {
    BodySwapDisplayEnv* viewer = Open();
    ASSERT_NE(viewer, nullptr);
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().anim, 121) << "below 0 wraps to the last";
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().anim, 0);

    m_input.Key(SDL_SCANCODE_DOWN, true);
    Frames(1);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().anim, 1) << "at once";
    Frames(20);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().anim, 1) << "not before 0.4 s";
    Frames(5);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().anim, 2) << "after 0.4 s";
    Frames(20);
    const int32 stepped = BodySwapDisplayEnv::GetView().anim - 2;
    EXPECT_GE(stepped, 9) << "then every 0.033 s";
    EXPECT_LE(stepped, 11);
    m_input.Key(SDL_SCANCODE_DOWN, false);
    Frames(1);

    // Sequences wrap within the first variant's count.
    BodySwapDisplayEnv::GetView().anim = 0;
    Press(SDL_SCANCODE_UP);
    Press(SDL_SCANCODE_DOWN);
    const int32 count = viewer->GetAnim(0)->GetSequenceCount();
    ASSERT_GT(count, 1);
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().sequence, count - 1);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().sequence, 0);
}

TEST_F(BodySwapDisplayEnvTest, MoveModeAndAReloadKeepTheView) {
    BodySwapDisplayEnv* viewer = Open();
    ASSERT_NE(viewer, nullptr);
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_M);
    EXPECT_EQ(BodySwapDisplayEnv::GetView().mode, BodySwapDisplayEnv::kMode_Move);
    EXPECT_NE(std::strstr(viewer->GetHelpText()->GetText(), "Left/Right Move Anims"), nullptr);
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    Frames(30);
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    Frames(1);
    const BodySwapDisplayEnv::View before = BodySwapDisplayEnv::GetView();
    EXPECT_EQ(before.anim, 2) << "moving steps nothing";
    EXPECT_NEAR(before.offset.x, 4.0f, 0.2f);
    BodySwapDisplayEnv::GetView().background = 1;

    Press(SDL_SCANCODE_F4);
    RunUntil(GAMESTATE_BODY_SWAP_DISPLAY, 120, kFrame);
    Frames(2);
    BodySwapDisplayEnv* again = Viewer();
    ASSERT_NE(again, nullptr);
    const BodySwapDisplayEnv::View& after = BodySwapDisplayEnv::GetView();
    EXPECT_EQ(after.anim, before.anim);
    EXPECT_EQ(after.sequence, before.sequence);
    EXPECT_EQ(after.mode, BodySwapDisplayEnv::kMode_Move);
    EXPECT_EQ(after.background, 1);
    EXPECT_NEAR(after.offset.x, before.offset.x, 1e-4f);
    EXPECT_NEAR(after.spread.x, 16.0f, 1e-4f);
    EXPECT_EQ(tbRenderPass::GetScreenClearColor(), BodySwapDisplayEnv::kBlack);
    EXPECT_EQ(again->GetHelpText()->GetColor(), 0xFFFFFFFFu);
    EXPECT_NEAR(again->GetAnim(0)->GetPosition().x, before.offset.x - 8.0f, 1e-3f);
    EXPECT_TRUE(again->GetAnim(0)->IsFrameSet(BodySwap::GetPathOrBase(2, 0)));
}

}  // namespace

}  // namespace BodySwapDisplayEnvTests
