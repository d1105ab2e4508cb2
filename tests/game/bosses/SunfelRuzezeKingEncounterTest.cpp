// The king campaign's sunfel encounter of the sample data through the game flow: the boss waits
// in its bath until the scene is triggered, the moles flee, the water drains, the boss leaps out
// of the pool and lands, and the intro talk leads into the fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/HeroSceneTrigger.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbTestFrame.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace SunfelRuzezeKingEncounterTests {

namespace {

using B = SunfelRuzezeBoss;

class SunfelRuzezeKingEncounterTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_savedType = g_saveSlot.uPlayerType;
        m_savedFlags = g_saveSlot.uMapEncounterFlags;
        ASSERT_TRUE(LoadDialogue());
    }
    void TearDown() override {
        g_saveSlot.uPlayerType = m_savedType;
        g_saveSlot.uMapEncounterFlags = m_savedFlags;
        UnloadDialogue();
        SampleGameTest::TearDown();
    }
    /// Frames until the boss reaches `state`, the states it passes kept in `m_path`.
    bool RunBossUntil(B* boss, tbActorWatch& watch, int32 state, f32 seconds) {
        return RunStatesUntil(
            watch, [boss] { return boss->GetState(); }, state, seconds, m_path,
            [this] {
                if (m_closeTalk) DialogueManager::GetInstance().CloseNow();
            });
    }
    /// The category bits of every body of the level's collision layer, in order.
    static std::vector<uint32> LayerCategories(gkEnv* screen, const char* name) {
        std::vector<uint32> out;
        tbLevel* level = screen->GetLevel();
        const int32 layer = level ? level->FindLayerIndex(name) : -1;
        if (layer < 0) return out;
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
        for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(layer); ++i) {
            if (bodies[i]) out.push_back(bodies[i]->GetCategoryBits());
        }
        return out;
    }
    /// The hero steps up onto the bank, where the level's scene trigger lies, and back down.
    static void PulseSceneTrigger(gkEnv* screen) {
        const std::vector<HeroSceneTrigger*> triggers = All<HeroSceneTrigger>(screen, HeroSceneTrigger::kTypeKey);
        ASSERT_EQ(triggers.size(), 1u);
        ASSERT_GT(screen->GetActiveCount(), 0);
        tbActor* hero = screen->GetActivePlayer(0)->GetActor();
        const tbVector3 from = hero->GetPosition();
        EXPECT_FALSE(triggers[0]->GetBox().ContainsPoint(from)) << "the hero starts off the bank";
        hero->SetPosition(triggers[0]->GetBox().GetCenterRef());
        StepFrames(2);
        EXPECT_FALSE(screen->IsHeroSceneFlagClear());
        hero->SetPosition(from);
        StepFrames(2);
        EXPECT_TRUE(screen->IsHeroSceneFlagClear());
    }
    decltype(g_saveSlot.uPlayerType) m_savedType{};
    decltype(g_saveSlot.uMapEncounterFlags) m_savedFlags{};
    std::vector<int32> m_path;
    bool m_closeTalk = false;
};

TEST_F(SunfelRuzezeKingEncounterTest, TheBossIsDrivenFromItsBathIntoTheFight) {
    tbLogCapture log;
    tbRandom::Seed(5);
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.uMapEncounterFlags &= ~0x20000u;
    BuildHeroes();
    Enter(GAMESTATE_ZVK_ENCOUNTER_SUNFEL, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_ENCOUNTER_SUNFEL));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u) << log.Text();
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_FALSE(boss->SkipsIntro());
    EXPECT_EQ(LayerCategories(screen, "collision_hard_k"), std::vector<uint32>{1u}) << "the bank holds the heroes";

    // Untriggered, the boss keeps waiting.
    StepFrames(60);
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(boss->GetState(), B::kState_Waiting);
    PulseSceneTrigger(screen);
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Bath, 1.0f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(boss->GetSceneMoleCount(), B::kBathMoles);
    for (int32 i = 0; i < B::kBathMoles; ++i) {
        ASSERT_NE(boss->GetSceneMole(i), nullptr);
        EXPECT_NE(boss->GetSceneMole(i)->anim, nullptr) << "mole " << i << " stands at its marker";
    }

    // The moles flee and the water drains; the boss waits in the pool for the next cue.
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_BathDrain, 3.0f)) << ::testing::PrintToString(m_path);
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 water = layers->GetLayerIndex("WATER");
    ASSERT_GE(water, 0);
    StepFrames(60 * 5);
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(boss->GetState(), B::kState_BathDrain);
    EXPECT_FLOAT_EQ(layers->GetLayerOffset(water).y, -4.8f);
    PulseSceneTrigger(screen);

    // Out of the pool, a landing, and the intro talk before the jump into the fight.
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Intro, 6.0f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(boss->GetSceneMoleCount(), 0);
    EXPECT_NEAR(boss->GetPosition().x, boss->GetHomePosition().x, 0.01f) << "it digs up to its place";
    EXPECT_NEAR(boss->GetPosition().y, boss->GetHomePosition().y, 0.5f);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    for (int32 i = 0; i < 60 * 10 && watch.Get() && !dialogue.IsRunning(); ++i) StepFrames(1);
    ASSERT_TRUE(dialogue.IsRunning()) << log.Text();
    StepFrames(30);
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(boss->GetState(), B::kState_Intro) << "the boss waits for its words";
    m_closeTalk = true;
    ASSERT_TRUE(RunBossUntil(boss, watch, B::kState_Idle, 30.0f)) << ::testing::PrintToString(m_path);
    const std::vector<int32> opening = {B::kState_Bath,     B::kState_BathDrain,   B::kState_BathLeap,
                                        B::kState_BathLand, B::kState_Intro,       B::kState_JumpIn,
                                        B::kState_Land,     B::kState_ArenaCloses, B::kState_Idle};
    EXPECT_EQ(m_path, opening);
    EXPECT_FALSE(log.Contains("no dialogue")) << log.Text();
    EXPECT_FALSE(log.Contains("the level has no")) << log.Text();
    EXPECT_EQ(LayerCategories(screen, "collision_hard_k"), std::vector<uint32>{0u}) << "the bank lets them in";
    EXPECT_NE(g_saveSlot.uMapEncounterFlags & 0x20000u, 0u) << "a second visit skips the bath";
}

}  // namespace

}  // namespace SunfelRuzezeKingEncounterTests
