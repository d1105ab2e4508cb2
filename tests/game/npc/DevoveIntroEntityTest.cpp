// The alchemist's opening tutorial: skipped once finished or after a death, otherwise two
// minions demonstrate one after the other, or together when start is pressed at once, and the
// tutorial ends with the level's banner and both minions gone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "framework/SaveManager.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "npc/DevoveIntroEntity.h"
#include "npc/NPCEntity.h"
#include "scene/tbActorRef.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbSampleDevoveBombs.h"
#include "tbToolFiles.h"

namespace DevoveIntroEntityTests {

namespace {

using D = DevoveIntroEntity;

void WriteMinionBundle() {
    tbAnbBundleWriter w;
    for (const char* name : {"idle", "throw", "jump", "bombJump", "doubleJump"}) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < 2; ++i)
            w.AddSequenceFrame(sequence, w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 12, 0xff8040c0u), -4.0f, -12.0f),
                               0.1f);
    }
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirsFor(D::kMinionBundle, &error) &&
                tbToolFiles::Write(D::kMinionBundle, w.Build(), &error))
        << error;
}

class DevoveIntroEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot = SaveData();
        tbGameFlow::Reset();
        WriteMinionBundle();
        std::string error;
        ASSERT_TRUE(tbSampleDevoveBombs::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, 0.0f);
    }
    void TearDown() override {
        m_screen.reset();
        g_saveSlot = SaveData();
        tbGameFlow::Reset();
    }
    int32 Minions() { return int32(m_screen->Env().CountActorsByType(NPCEntity::kSceneFigureTypeKey)); }
    /// Frames until the tutorial is in `state`; false when it never got there.
    bool RunUntil(D* intro, int32 state, int32 frames) {
        for (int32 i = 0; i < frames && intro->GetState() != state; ++i) {
            m_screen->Input().Frame();
            m_screen->Frame();
        }
        return intro->GetState() == state;
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(DevoveIntroEntityTest, AFinishedTutorialOrAReturnAfterDeathSkipsIt) {
    g_saveSlot.uProgressFlags = D::kProgress_TutorialDone;
    D* done = m_screen->Spawn<D>({}, tbVector3());
    EXPECT_TRUE(done->IsDestroyPending());
    EXPECT_EQ(Minions(), 0);

    g_saveSlot = SaveData();
    tbGameFlow::ChangeState(GAMESTATE_MENU_DEATHTALLY, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::GetState() != GAMESTATE_MENU_DEATHTALLY; ++i) tbGameFlow::Update(0.05f);
    tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::GetState() != GAMESTATE_MENU_SPLASH; ++i) tbGameFlow::Update(0.05f);
    ASSERT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_MENU_DEATHTALLY);
    D* afterDeath = m_screen->Spawn<D>({}, tbVector3());
    EXPECT_TRUE(afterDeath->IsDestroyPending()) << "even though it was never finished";
    EXPECT_EQ(Minions(), 0);
}

TEST_F(DevoveIntroEntityTest, TheMinionsShowTheMovesInTurnAndTheBannerEndsIt) {
    D* intro = m_screen->Spawn<D>({}, tbVector3());
    ASSERT_FALSE(intro->IsDestroyPending());
    EXPECT_EQ(Minions(), 2);
    auto* screen = dynamic_cast<gkEnv*>(&m_screen->Env());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsTutorialActive());
    ASSERT_TRUE(RunUntil(intro, D::kState_First, 200));
    ASSERT_TRUE(RunUntil(intro, D::kState_Second, 600));
    EXPECT_EQ(intro->GetDemo(0).step, D::kStep_Done);
    EXPECT_EQ(intro->GetDemo(1).step, D::kStep_Throw) << "the second waits for the first";
    ASSERT_TRUE(RunUntil(intro, D::kState_Finish, 600));
    m_screen->Frame();
    EXPECT_FALSE(screen->IsTutorialActive());
    EXPECT_EQ(Minions(), 0);
    EXPECT_NE(screen->GetIntroBanner(), nullptr);
    // The screen deletes a finished tutorial within the frame it asks to go.
    tbActorRef watch(intro);
    for (int32 i = 0; i < 600 && watch && !intro->IsDestroyPending(); ++i) m_screen->Frame();
    EXPECT_TRUE(!watch || intro->IsDestroyPending()) << "gone once the banner is done";
}

TEST_F(DevoveIntroEntityTest, StartAtOnceMakesBothMinionsShowTogether) {
    ObjectTestHero::Add(*m_screen, tbVector3(-3.0f, 0.0f, 0.0f));
    D* intro = m_screen->Spawn<D>({}, tbVector3());
    ASSERT_TRUE(RunUntil(intro, D::kState_First, 200));
    m_screen->Input().Key(SDL_SCANCODE_RETURN, true);
    ASSERT_TRUE(RunUntil(intro, D::kState_Both, 5));
    m_screen->Input().Key(SDL_SCANCODE_RETURN, false);
    for (int32 i = 0; i < 60; ++i) {
        m_screen->Input().Frame();
        m_screen->Frame();
    }
    EXPECT_EQ(intro->GetDemo(0).step, intro->GetDemo(1).step) << "in step with each other";
    EXPECT_GT(intro->GetDemo(1).step, D::kStep_Throw);
    ASSERT_TRUE(RunUntil(intro, D::kState_Finish, 600));
    EXPECT_EQ(intro->GetDemo(0).step, intro->GetDemo(1).step);
}

}  // namespace

}  // namespace DevoveIntroEntityTests
