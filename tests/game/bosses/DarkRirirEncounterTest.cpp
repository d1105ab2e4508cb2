// The dark acolyte in the sample game: his map encounter from the drop-in through the fight to
// the hesmalin taking him away, and the tower hub's mirror scene that makes him.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/RirirBossPlan.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/MirrorNPC.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "world/tbLayerManager.h"

namespace DarkRirirEncounterTests {

namespace {

using D = DarkRirirBoss;

class DarkRirirEncounterTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_saved = g_saveSlot;
        ASSERT_TRUE(LoadDialogue());
    }
    void TearDown() override {
        m_watch.reset();
        g_saveSlot = m_saved;
        g_sessionManager.SetDevSceneSelector(0);
        UnloadDialogue();
        SampleGameTest::TearDown();
    }
    /// Frames until the boss reaches `state` (talks closed as they open), the states kept.
    bool RunBossUntil(D* boss, tbActorWatch& watch, int32 state, f32 seconds) {
        return RunStatesUntil(
            watch, [boss] { return boss->GetState(); }, state, seconds, m_path,
            [] {
                if (DialogueManager::GetInstance().IsRunning()) DialogueManager::GetInstance().CloseNow();
            });
    }
    /// Enters `state` of the sample game with the heroes and returns its one dark acolyte,
    /// watched from now on; null (failed) when there is not exactly one.
    D* EnterForBoss(int32 state, uint32 seed) {
        tbRandom::Seed(seed);
        BuildHeroes();
        Enter(state, 30, kFrameStep);
        gkEnv* screen = Screen();
        EXPECT_NE(screen, nullptr);
        const std::vector<D*> bosses = screen ? All<D>(screen, D::kTypeKey) : std::vector<D*>();
        EXPECT_EQ(bosses.size(), 1u) << m_log.Text();
        if (bosses.size() != 1u) return nullptr;
        m_watch.reset(new tbActorWatch(bosses[0]));
        return bosses[0];
    }
    static f32 WallOffsetY(gkEnv* screen) {
        tbLayerManager* layers = screen->GetLayerManager(0);
        const int32 wall = layers ? layers->GetLayerIndex(D::kWallLayer) : -1;
        return wall >= 0 ? layers->GetLayerOffset(wall).y : 1.0f;
    }
    SaveData m_saved;
    std::vector<int32> m_path;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST_F(DarkRirirEncounterTest, TheEncounterDropsHimInAndBeatenTheHesmalinTakesHimAway) {
    g_saveSlot.uDialogueFlags &= ~RirirBossPlan::kIntroSeenFlag;
    D* boss = EnterForBoss(GAMESTATE_ENCOUNTER_DARK_RIRIR, 3);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENCOUNTER_DARK_RIRIR));
    gkEnv* screen = Screen();
    tbActorWatch& watch = *m_watch;
    EXPECT_EQ(D::s_instance, boss);
    ASSERT_TRUE(RunBossUntil(boss, watch, D::kState_Run, 8.0f)) << ::testing::PrintToString(m_path);
    EXPECT_NE(std::find(m_path.begin(), m_path.end(), int32(D::kState_DropIn)), m_path.end());
    EXPECT_NEAR(WallOffsetY(screen), -8.0f, 0.01f) << "the boss wall has closed the arena";
    EXPECT_NE(g_saveSlot.uDialogueFlags & RirirBossPlan::kIntroSeenFlag, 0u);

    // He fights a while, then falls to one blow strong enough.
    StepFrames(120);
    ASSERT_NE(watch.Get(), nullptr);
    boss->GetCombat().SetHealth(0.5f);
    boss->RequestState(D::kState_Death);
    ASSERT_TRUE(RunBossUntil(boss, watch, D::kState_Leave, 20.0f)) << ::testing::PrintToString(m_path);
    EXPECT_NE(boss->GetHesmalin(), nullptr) << "she came for him";
    for (int32 i = 0; i < 300 && boss->GetAnim()->IsVisible(); ++i) StepFrames(1);
    ASSERT_NE(watch.Get(), nullptr) << "he waits unseen for the hero to leave";
    EXPECT_FALSE(boss->GetAnim()->IsVisible()) << "he is taken away";
    EXPECT_NEAR(WallOffsetY(screen), 0.0f, 0.01f) << "the boss wall rises again";
    EXPECT_FALSE(screen->IsDeathHandlingSuppressed());
    StepFrames(60);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENCOUNTER_DARK_RIRIR)) << "nobody walked out yet";
    EXPECT_EQ(D::s_instance, boss);
}

TEST_F(DarkRirirEncounterTest, TheTowerHubsMirrorTurnsTheAcolyteIntoHimAndTheFightBegins) {
    g_saveSlot.uDialogueFlags = 0;
    g_sessionManager.SetDevSceneSelector(MirrorNPC::kDevSelect_Rival);
    D* boss = EnterForBoss(GAMESTATE_TOWER_HUB, 4);
    ASSERT_NE(boss, nullptr);
    gkEnv* screen = Screen();
    tbActorWatch& watch = *m_watch;
    EXPECT_EQ(boss->GetMode(), D::kMode_Transformation);
    ASSERT_TRUE(RunBossUntil(boss, watch, D::kState_Transformation, 8.0f)) << ::testing::PrintToString(m_path);
    EXPECT_NE(boss->GetAcolyte(), nullptr) << "the acolyte stands in for the mirror figure";
    EXPECT_NE(boss->GetHesmalin(), nullptr);
    ASSERT_TRUE(RunBossUntil(boss, watch, D::kState_Run, 30.0f)) << ::testing::PrintToString(m_path);
    const std::vector<int32> scene = {D::kState_SceneStart,     D::kState_SceneEnter,      D::kState_Stumble,
                                      D::kState_Embarrassed,    D::kState_HesmalinArrives, D::kState_ArrivalTalk,
                                      D::kState_Transformation, D::kState_Burning,         D::kState_BackToForm,
                                      D::kState_Ready};
    EXPECT_EQ(std::vector<int32>(m_path.begin(), m_path.begin() + int32(scene.size())), scene);
    EXPECT_FALSE(boss->IsFireForm());
    EXPECT_EQ(boss->GetHesmalin(), nullptr) << "she left before he burned";
    EXPECT_NEAR(g_sessionManager.RefCheckpoint().m_position.x, D::kHubCheckpointX, 0.01f);
    EXPECT_FALSE(screen->IsUsingTimeScale()) << "the slow motion of his fall is over";
}

TEST_F(DarkRirirEncounterTest, HisChallengeBurstsHimFromTheMirrorStraightIntoTheFight) {
    g_saveSlot.uDialogueFlags = 0;
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    D* boss = EnterForBoss(GAMESTATE_CHALLENGE_DARKRIRIRDDVK, 6);
    ASSERT_NE(boss, nullptr);
    tbActorWatch& watch = *m_watch;
    EXPECT_TRUE(boss->IsIntroSkipped());
    ASSERT_TRUE(RunBossUntil(boss, watch, D::kState_Run, 6.0f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(m_path.front(), D::kState_Arrive) << "he teleports in at once";
    EXPECT_EQ(std::count(m_path.begin(), m_path.end(), int32(D::kState_SceneEnter)), 0);
}

}  // namespace

}  // namespace DarkRirirEncounterTests
