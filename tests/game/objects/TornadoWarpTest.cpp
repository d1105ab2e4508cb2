// The tornado warp: its palette by art and link id, what strikes it, and the vanish after a
// blow-out, which blinks at its start and end and hides it between.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/TornadoWarp.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"

namespace TornadoWarpTests {

namespace {

constexpr f32 kTornadoFrame = 1.0f / 60.0f;

TEST(TornadoWarpTable, PalettesByArtAndLinkId) {
    const struct {
        int32 artId, id, palette;
    } cases[] = {{-1, 0, 588},  {-1, 3, 591}, {-1, 6, 594}, {-1, 7, 595}, {-1, 9, 595},
                 {-1, -2, 595}, {2, 9, 590},  {7, 0, 595},  {12, 0, 595}};
    for (const auto& c : cases) EXPECT_EQ(TornadoWarp::PaletteFor(c.artId, c.id), c.palette) << c.artId << " " << c.id;
}

class TornadoWarpTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        // A blow-out of 17 loops of one 0.05 s frame, and the idle.
        tbAnbBundleWriter w;
        const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(16, 32, 0xffc0c0c0u), -8.0f, -32.0f);
        for (const char* name : {"idle", "tornadoOut", "tornadoIn", "tornadoIntro", "tornadoOutro"})
            w.AddSequenceFrame(w.AddSequence(name), frame, 0.05f);
        std::string error;
        ASSERT_TRUE(tbToolFiles::MakeDir("objects", &error) &&
                    tbToolFiles::Write(std::string("objects/tornado.anb"), w.Build(), &error))
            << error;
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override { m_screen.reset(); }

    static AttackData Attack(int32 type, int32 playerIndex) {
        AttackDef def;
        def.m_type = type;
        AttackData attack(def);
        attack.SetPlayerIndex(playerIndex);
        return attack;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(TornadoWarpTest, ItsIdsGiveItsColoursAndItsPartner) {
    auto* three = m_screen->Spawn<TornadoWarp>({{"ID", "3"}}, tbVector3(0.0f, 0.0f, 0.0f));
    auto* nine = m_screen->Spawn<TornadoWarp>({{"ID", "9"}, {"VANISH_TIME", "1.0"}}, tbVector3(10.0f, 0.0f, 0.0f));
    auto* partner = m_screen->Spawn<TornadoWarp>({{"ID", "3"}, {"ART_ID", "5"}}, tbVector3(20.0f, 0.0f, 0.0f));
    auto* alone = m_screen->Spawn<TornadoWarp>({{"ID", "-1"}}, tbVector3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(three->GetPalette(), 591);
    EXPECT_EQ(nine->GetPalette(), 595);
    EXPECT_EQ(partner->GetPalette(), 593);
    EXPECT_FLOAT_EQ(nine->GetVanishTime(), 1.0f);
    EXPECT_EQ(three->FindPartner(), partner);
    EXPECT_EQ(partner->FindPartner(), three);
    EXPECT_EQ(nine->FindPartner(), nine);
    EXPECT_TRUE(alone->HasNoPartnerId());
    EXPECT_EQ(alone->FindPartner(), alone);
}

TEST_F(TornadoWarpTest, OnlyAPlayersSpinOrDropStrikesItWhileItStands) {
    auto* tornado = m_screen->Spawn<TornadoWarp>({{"VANISH_TIME", "1.0"}}, tbVector3());
    const struct {
        int32 type, player;
        uint32 flags;
    } cases[] = {{4, 0, 1u}, {40, 1, 1u}, {4, -1, 0u}, {1, 0, 0u}};
    for (const auto& c : cases) EXPECT_EQ(tornado->GetHitFlags(Attack(c.type, c.player)), c.flags) << c.type;
    tornado->StartOut();
    for (int32 i = 0; i < 120 && tornado->GetVanishTimer() <= 0.0f; ++i) m_screen->Frame(kTornadoFrame);
    ASSERT_GT(tornado->GetVanishTimer(), 0.0f);
    EXPECT_EQ(tornado->GetHitFlags(Attack(4, 0)), 0u) << "not while it vanishes";
    tornado->SetActive(false);
    for (int32 i = 0; i < 90; ++i) m_screen->Frame(kTornadoFrame);
    EXPECT_EQ(tornado->GetHitFlags(Attack(4, 0)), 0u) << "not while switched off";
}

TEST_F(TornadoWarpTest, AVanishBlinksHidesAndBlinksBeforeItShowsAgain) {
    auto* tornado = m_screen->Spawn<TornadoWarp>({{"VANISH_TIME", "1.0"}}, tbVector3());
    tornado->StartOut();
    int32 frames = 0;
    for (; frames < 120 && tornado->GetVanishTimer() <= 0.0f; ++frames) m_screen->Frame(kTornadoFrame);
    EXPECT_NEAR(frames * kTornadoFrame, 17 * 0.05f, 0.05f) << "the vanish starts when the blow-out ends";
    std::string trace;
    for (int32 i = 0; i < 70 && tornado->GetVanishTimer() > 0.0f; ++i) {
        m_screen->Frame(kTornadoFrame);
        trace += tornado->GetAnim()->IsVisible() ? '#' : '.';
    }
    // Blinks every frame for 0.1 s, hidden for about 0.77 s, blinks for 0.13 s, then shown.
    const size_t firstHidden = trace.find("..");
    ASSERT_NE(firstHidden, std::string::npos) << trace;
    EXPECT_LE(firstHidden, 7u) << trace;
    const size_t lastHidden = trace.rfind("..");
    EXPECT_NEAR(f32(lastHidden - firstHidden) * kTornadoFrame, 0.77f, 0.05f) << trace;
    EXPECT_NE(trace.substr(0, 6).find('#'), std::string::npos) << trace;
    EXPECT_NE(trace.substr(trace.size() - 6).find('#'), std::string::npos) << trace;
    EXPECT_NE(trace.substr(trace.size() - 6).find('.'), std::string::npos) << trace;
    EXPECT_EQ(tornado->GetVanishTimer(), 0.0f);
    EXPECT_TRUE(tornado->GetAnim()->IsVisible()) << trace;
}

TEST_F(TornadoWarpTest, AnEntranceTornadoWaitsUnseenWhileTheScreenHoldsItBackAndItsColoursFollowTheClock) {
    tbSpawnPoint* point = m_screen->MakePoint({{"ID", "3"}}, tbVector3(), TornadoWarp::kPersist_Intro);
    auto* tornado = new TornadoWarp(&m_screen->Env(), point, tbVector3());
    m_screen->AddToScreen(tornado);
    ASSERT_TRUE(tornado->IsIntroMode());
    m_screen->Env().SetHideTimer(0.25f);
    tornado->SetActive(true);
    tornado->PlayIntro();
    m_screen->Frame(kTornadoFrame);
    EXPECT_FALSE(tornado->GetAnim()->IsVisible());
    for (int32 i = 0; i < 60 && m_screen->Env().GetHideTimer() > 0.0f; ++i) m_screen->Frame(kTornadoFrame);
    m_screen->Frame(kTornadoFrame);
    EXPECT_TRUE(tornado->GetAnim()->IsVisible());
    EXPECT_FLOAT_EQ(tornado->GetAnim()->GetRenderObject().m_paletteCyclePhase,
                    TornadoWarp::kPaletteCycleRate * m_screen->Env().GetTime());
    EXPECT_GT(tornado->GetClock(), 0.25f);
}

}  // namespace

}  // namespace TornadoWarpTests
