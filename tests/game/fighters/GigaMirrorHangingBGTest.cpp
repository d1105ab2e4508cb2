// The giant mirror hall's hanging decor: it sways slowly, swings fast while a fighter brushes
// it and for 0.3 s after, and takes no notice of a fighter leaving the stage.
#include <gtest/gtest.h>

#include <memory>

#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "fighters/GigaMirrorHangingBG.h"
#include "framework/SessionManager.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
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
        tbSpawnPoint* point = m_screen->MakePoint({{"animResource", kHangingDecor}, {"animSequence", "idle"}},
                                                  tbVector3(), 0, uint32(layer));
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

TEST_F(GigaMirrorHangingBGTest, OnlyAFighterInsideTheDrawnFrameBrushesIt) {
    // The frame is 16 pixels square: a fighter a unit clear of its drawn edge passes by, one
    // overlapping that edge brushes it.
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(40.0f, 0.0f, 0.0f));
    m_screen->Frame();
    const f32 half = m_piece->GetAnim()->GetFrameSize().x * 0.5f * kPixelsToUnits;
    ASSERT_GT(half, 0.0f);
    const tbVector3 edge = m_piece->GetPosition() + m_piece->GetAnim()->GetOffset() + tbVector3(half, 0.0f, 0.0f);
    const struct {
        f32 clearance;
        f32 rate;
    } cases[] = {{1.0f, GigaMirrorHangingBG::kSwayRate}, {-0.3f, GigaMirrorHangingBG::kSwingRate}};
    for (const auto& c : cases) {
        const tbShape body = hero->GetBodyShape();
        const f32 bodyLeft = body.GetCenterRef().x - body.GetHalfExtentsRef().x;
        const f32 shift = edge.x + c.clearance - bodyLeft;
        hero->SetPosition(tbVector3(hero->GetPosition().x + shift, edge.y, 0.0f));
        for (int32 i = 0; i < 30; ++i) m_screen->Frame();
        EXPECT_FLOAT_EQ(m_piece->GetRate(), c.rate) << c.clearance;
    }
}

}  // namespace

}  // namespace GigaMirrorHangingBGTests
