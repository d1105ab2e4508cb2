// The exit warp: its keys, where each campaign's exit leads with the relic courses' stage bits,
// the story's end, the lock and the demo that idle it, and the leave prompt of an "ESCAPE" warp
// with its wait after closing.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkPauseHooks.h"
#include "objects/Warp.h"
#include "scene/tbComponent.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"

namespace WarpTests {

namespace {

constexpr f32 kWarpFrame = 1.0f / 60.0f;

void WarpGoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i)
        tbGameFlow::Update(0.05f);
}

/// The leave prompt as the warp sees it: a component that closes when the test says.
struct WarpTestPrompt : tbComponent {
    void Update(float) override { ++s_updates; }
    static int32 s_made, s_updates;
    static bool s_closed;
};
int32 WarpTestPrompt::s_made = 0, WarpTestPrompt::s_updates = 0;
bool WarpTestPrompt::s_closed = false;

class WarpTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        WarpTestPrompt::s_made = WarpTestPrompt::s_updates = 0;
        WarpTestPrompt::s_closed = false;
        m_screen = std::make_unique<ObjectTestScreen>();
        gkPauseHooks& hooks = gkPauseHooks::Get();
        // The heroes' HUDs ask for their own pause menus: they go without.
        hooks.createPauseMenu = [](int32 context, bool) -> tbComponent* {
            if (context != Warp::kPromptContext) return nullptr;
            ++WarpTestPrompt::s_made;
            WarpTestPrompt::s_closed = false;
            return new WarpTestPrompt();
        };
        hooks.isPauseMenuClosed = [](const tbComponent*) { return WarpTestPrompt::s_closed; };
    }
    void TearDown() override {
        m_screen.reset();
        tbGameFlow::Reset();
        // The session's flags outlast its reset.
        g_sessionManager.SetFlag(Warp::kDemoFlag, false);
    }
    Warp* Make(const ObjectTestScreen::Properties& keys) {
        return m_screen->Spawn<Warp>(keys, tbVector3(0.0f, 0.0f, 0.0f));
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kWarpFrame);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST(WarpTable, StageBitsAndExitStates) {
    const struct {
        int32 state;
        uint64 bit;
    } bits[] = {{GAMESTATE_RELIC_1, 0x80000u},
                {GAMESTATE_RELIC_2, 0x100000u},
                {GAMESTATE_RELIC_3, 0x200000u},
                {GAMESTATE_MENU_LEVELMAP, 0u}};
    for (const auto& c : bits) EXPECT_EQ(Warp::StageBitFor(c.state), c.bit) << c.state;
    for (int32 state : {GAMESTATE_VEVAVUZU_ZOVA, GAMESTATE_SP_ARENA, GAMESTATE_CATAPULT})
        EXPECT_EQ(Warp::ExitStateFor(state), GAMESTATE_MENU_LEVELMAP) << state;
    EXPECT_EQ(Warp::ExitStateFor(GAMESTATE_TOWER_HUB), GAMESTATE_TOWER_HUB);
}

TEST_F(WarpTest, AHeroInsideLeavesTheLevelAndARelicCourseKeepsItsBit) {
    WarpGoToState(GAMESTATE_RELIC_2);
    Warp* warp = Make({});
    EXPECT_TRUE(warp->CanLeave());
    ObjectTestHero::Add(*m_screen, tbVector3(5.0f, 0.0f, 0.0f));
    Frames(3);
    EXPECT_FALSE(warp->IsUsed()) << "nobody inside";
    EXPECT_EQ(tbGameFlow::GetNextState(), tbGameFlow::kGameStateNone);
    ObjectTestHero::Add(*m_screen, tbVector3(1.0f, 9.0f, 0.0f), 1);
    Frames(1);
    EXPECT_TRUE(warp->IsUsed());
    EXPECT_NE(tbGameFlow::GetNextState(), tbGameFlow::kGameStateNone) << "the level ends";
    EXPECT_EQ(g_saveSlot.uProgressFlags & 0x100000u, 0x100000u);
    EXPECT_EQ(WarpTestPrompt::s_made, 0);
}

TEST_F(WarpTest, TheStorysEndGoesToTheCampaignsHub) {
    const struct {
        uint32 hero;
        int32 next;
    } cases[] = {{kPlayerType_Gorvin, GAMESTATE_MENU_LEVELMAP}, {kPlayerType_Devedid, GAMESTATE_TOWER_HUB}};
    for (const auto& c : cases) {
        WarpGoToState(GAMESTATE_RELIC_1);
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        g_saveManager.SetActiveSlot(0);
        g_saveSlot.uPlayerType = c.hero;
        Warp* warp = Make({});
        warp->SetEndsStory(true);
        EXPECT_EQ(warp->GetSpawnPoint()->GetKeptValue(0), 1.0f);
        ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 0.0f, 0.0f));
        Frames(1);
        EXPECT_EQ(tbGameFlow::GetNextState(), c.next) << c.hero;
        EXPECT_EQ(g_sessionManager.GetStoredGameState(), Warp::kStoryResumeState);
        EXPECT_EQ(g_saveSlot.uProgressFlags, 0u) << "the story's end sets no stage bit";
        EXPECT_EQ(g_saveRecord.rSaveSlots[0].uPlayerType, c.hero) << "the slot is stored";
        g_saveManager.ClearActiveSlot();
    }
}

TEST_F(WarpTest, TheLockAndTheKingsDemoIdleIt) {
    WarpGoToState(GAMESTATE_RELIC_1);
    Warp* warp = Make({});
    ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 0.0f, 0.0f));
    Warp::SetLocked(&m_screen->Env(), true);
    Frames(2);
    EXPECT_FALSE(warp->IsUsed());
    Warp::SetLocked(&m_screen->Env(), false);
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_sessionManager.SetFlag(Warp::kDemoFlag, true);
    Frames(2);
    EXPECT_FALSE(warp->IsUsed());
    EXPECT_EQ(tbGameFlow::GetNextState(), tbGameFlow::kGameStateNone);
}

TEST_F(WarpTest, AnEscapeWarpOffersTheLeavePromptAtMostEveryThreeSeconds) {
    WarpGoToState(GAMESTATE_RELIC_1);
    Warp* warp = Make({{"ESCAPE", "TRUE"}});
    EXPECT_FALSE(warp->CanLeave());
    EXPECT_TRUE(m_screen->Spawn<Warp>({{"ESCAPE", "FALSE"}}, tbVector3(50.0f, 0.0f, 0.0f))->CanLeave());
    ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 0.0f, 0.0f));
    Frames(3);
    ASSERT_EQ(WarpTestPrompt::s_made, 1);
    ASSERT_NE(warp->GetPrompt(), nullptr);
    EXPECT_GE(WarpTestPrompt::s_updates, 3) << "updated by the warp each frame";
    EXPECT_EQ(tbGameFlow::GetNextState(), tbGameFlow::kGameStateNone) << "the prompt leaves, not the warp";
    WarpTestPrompt::s_closed = true;
    Frames(1);
    EXPECT_EQ(warp->GetPrompt(), nullptr);
    EXPECT_FLOAT_EQ(warp->GetPromptCooldown(), Warp::kPromptCooldown);
    Frames(int32(2.9f * 60.0f));
    EXPECT_EQ(WarpTestPrompt::s_made, 1) << "not again within three seconds";
    Frames(12);
    EXPECT_EQ(WarpTestPrompt::s_made, 2);
}

}  // namespace

}  // namespace WarpTests
