// The player HUD over the sample data: a hero joining the level gym gets its HUD from the screen,
// and one frame of each layout shows that layout's border and caption, with the texts and bubbles
// at the layout's height.
#include <gtest/gtest.h>

#include <map>

#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "framework/GameStateTable.h"
#include "player/HealthHUD.h"
#include "player/Player.h"
#include "player/PlayerHUD.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "SampleGameTest.h"
#include "tbSampleHud.h"
#include "text/tbTextComponent.h"

namespace tbSampleHudTests {

namespace {

class tbSampleHudTest : public SampleGameTest {
protected:
    /// Counts of each colour of one frame with a hero's HUD built in the given layout.
    std::map<uint32, int32> DrawHud(bool croppedHeight, PlayerHUD** hud) {
        std::map<uint32, int32> drawn;
        Enter(GAMESTATE_LEVEL_GYM);
        gkWorld* world = World();
        if (!world) return drawn;
        gkEnv* env = world->GetEnv();
        m_gl.Device()->SetCroppedHeight(croppedHeight);
        ShowRoom(20.0f);
        auto* hero = new Player(env, nullptr, tbVector3(20.0f, -8.0f, 0.0f), 0);
        env->AddActor(hero);
        env->AddPlayer(hero);
        *hud = dynamic_cast<PlayerHUD*>(env->GetHud(0));
        for (int32 i = 0; i < 10; ++i) world->Update(1.0f / 60);
        m_gl.Device()->Render(0.0f);
        tbRenderTarget::Bind(0);
        uint32 width = 0, height = 0;
        tbRenderTarget::GetTargetSize(0, &width, &height);
        for (uint32 pixel : tbGLTestContext::ReadPixels(0, 0, int32(width), int32(height))) ++drawn[pixel & 0xFFFFFFu];
        return drawn;
    }
};

TEST_F(tbSampleHudTest, TheFiveByThreeLayoutDrawsItsBorderAndBubbles) {
    PlayerHUD* hud = nullptr;
    std::map<uint32, int32> drawn = DrawHud(false, &hud);
    ASSERT_NE(hud, nullptr) << m_log.Text();
    EXPECT_EQ(hud->GetTarget(), static_cast<gkEnvPlayer*>(hud->GetPlayer()));
    EXPECT_STREQ(hud->GetBorderPath(), "HUD/HUD_border5_3.anb");
    EXPECT_NEAR(hud->GetMoneyText()->GetPosition().y, 9.86f, 1e-4f) << "texts sit 0.3 higher";
    EXPECT_GT(drawn[tbSampleHud::kBorderTallColor & 0xFFFFFFu], 1000) << "the 5:3 border";
    EXPECT_EQ(drawn[tbSampleHud::kBorderColor & 0xFFFFFFu], 0) << "not the cropped one";
    EXPECT_GT(drawn[tbSampleHud::kCaptionColor & 0xFFFFFFu], 100) << "the caption";
    EXPECT_GT(drawn[tbSampleHud::kCaptionLetterColor & 0xFFFFFFu], 10) << "the caption spells its language";
    ASSERT_NE(hud->GetHealthBubbles(), nullptr);
    EXPECT_TRUE(hud->GetHealthBubbles()->IsBubbleShown(0));
    EXPECT_GT(drawn[tbSampleHud::kBubbleColor & 0xFFFFFFu], 20) << "the bubbles are in the frame";
}

TEST_F(tbSampleHudTest, TheCroppedLayoutDrawsItsBorderAndBubbles) {
    PlayerHUD* hud = nullptr;
    std::map<uint32, int32> drawn = DrawHud(true, &hud);
    ASSERT_NE(hud, nullptr) << m_log.Text();
    EXPECT_STREQ(hud->GetBorderPath(), "HUD/HUD_border.anb");
    EXPECT_NEAR(hud->GetMoneyText()->GetPosition().y, 9.56f, 1e-4f);
    EXPECT_GT(drawn[tbSampleHud::kBorderColor & 0xFFFFFFu], 1000) << "the cropped border";
    EXPECT_EQ(drawn[tbSampleHud::kBorderTallColor & 0xFFFFFFu], 0);
    ASSERT_NE(hud->GetHealthBubbles(), nullptr);
    EXPECT_TRUE(hud->GetHealthBubbles()->IsBubbleShown(0));
    EXPECT_GT(drawn[tbSampleHud::kBubbleColor & 0xFFFFFFu], 20) << "the bubbles are in the frame";
}

}  // namespace

}  // namespace tbSampleHudTests
