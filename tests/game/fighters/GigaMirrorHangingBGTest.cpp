// The giant mirror hall's hanging decor: it sways slowly, swings fast while a fighter brushes
// it and for 0.3 s after, and takes no notice of a fighter leaving the stage.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "fighters/GigaMirrorHangingBG.h"
#include "framework/SessionManager.h"
#include "player/Player.h"
#include "tbGLTestContext.h"

namespace GigaMirrorHangingBGTests {

namespace {

constexpr const char* kHangingDecor = "hangingDecor.anb";

class GigaMirrorHangingBGTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        ObjectTestScreen::WriteDecor(kHangingDecor);
        m_screen = std::make_unique<ObjectTestScreen>(0);
        const int32 layer = m_screen->Layer("PF_MAIN");
        tbSpawnPoint* point = m_screen->MakePoint({{"animResource", kHangingDecor}}, tbVector3(), 0, uint32(layer));
        m_piece = new GigaMirrorHangingBG(&m_screen->Env(), point, tbVector3(), tbVector3(), layer);
        m_screen->Env().AddActor(m_piece);
    }
    void TearDown() override { m_screen.reset(); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    GigaMirrorHangingBG* m_piece = nullptr;
};

TEST_F(GigaMirrorHangingBGTest, ItSwingsFastWhileBrushedAndForAMomentAfter) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(40.0f, 0.0f, 0.0f));
    for (int32 i = 0; i < 10; ++i) m_screen->Frame();
    EXPECT_FLOAT_EQ(m_piece->GetRate(), GigaMirrorHangingBG::kSwayRate);
    hero->SetPosition(m_piece->GetPosition());
    for (int32 i = 0; i < 30; ++i) {
        m_screen->Frame();
        EXPECT_FLOAT_EQ(m_piece->GetRate(), GigaMirrorHangingBG::kSwingRate) << i;
    }
    hero->SetPosition(tbVector3(40.0f, 0.0f, 0.0f));
    int32 frames = 0;
    while (m_piece->GetRate() == GigaMirrorHangingBG::kSwingRate && frames < 100) {
        m_screen->Frame();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, GigaMirrorHangingBG::kSwingTime, 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(m_piece->GetRate(), GigaMirrorHangingBG::kSwayRate);

    // A fighter on its way off the stage brushes it unnoticed.
    hero->EnterState(Player::kPlayerState_ExitStage);
    hero->SetPosition(m_piece->GetPosition());
    for (int32 i = 0; i < 10; ++i) m_screen->Frame();
    ASSERT_TRUE(hero->IsExitingStage());
    EXPECT_FLOAT_EQ(m_piece->GetRate(), GigaMirrorHangingBG::kSwayRate);
}

}  // namespace

}  // namespace GigaMirrorHangingBGTests
