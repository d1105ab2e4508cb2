// The battle manager as level objects read it: the sudden-death flag and the slot
// test, the hazards option resolved when a match starts, and the stage background's flag.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "ObjectTestScreen.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbGLTestContext.h"
#include "versus/BattleBGManager.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace BattleManagerTests {

namespace {

class BattleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Battle);
        m_manager = static_cast<BattleManager*>(m_screen->Env().GetBattleManager());
    }
    void TearDown() override {
        m_screen.reset();
        BattleSettings::SetHazardOption(BattleSettings::kHazards_On);
        BattleSettings::ResolveHazards();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    BattleManager* m_manager = nullptr;
};

TEST_F(BattleManagerTest, SuddenDeathMakesEmptySlotsInactive) {
    ASSERT_NE(m_manager, nullptr);
    EXPECT_FALSE(m_manager->IsSlotInactive(-1));
    EXPECT_FALSE(m_manager->IsSlotInactive(2));
    m_manager->SetSuddenDeath(true);
    EXPECT_TRUE(m_manager->IsSlotInactive(-1));
    EXPECT_TRUE(m_manager->IsSlotInactive(2)) << "no player holds the slot";
    m_manager->SetBattleState(4);
    EXPECT_EQ(m_manager->GetBattleState(), 4);
}

TEST_F(BattleManagerTest, TheHazardsOptionIsResolvedWhenTheMatchStarts) {
    const struct {
        int32 option;
        bool noHazards;
    } cases[] = {{BattleSettings::kHazards_Off, true}, {BattleSettings::kHazards_On, false}, {7, false}};
    for (const auto& c : cases) {
        BattleSettings::SetHazardOption(c.option);
        m_manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
        EXPECT_EQ(m_manager->IsNoHazards(), c.noHazards) << c.option;
    }
    BattleSettings::SetHazardOption(BattleSettings::kHazards_Random);
    tbRandom::Seed(11);
    std::set<int32> picked;
    for (int32 i = 0; i < 32; ++i) {
        m_manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
        picked.insert(g_battleHazards);
    }
    EXPECT_EQ(picked, (std::set<int32>{0, 1})) << "a random option picks off or on";
    BattleSettings::SetHazardOption(BattleSettings::kHazards_On);
    m_manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
    m_manager->SetNoHazards(true);
    EXPECT_TRUE(m_manager->IsNoHazards()) << "the manager's own switch";
}

TEST_F(BattleManagerTest, TheStageBackgroundsFlag) {
    m_manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
    EXPECT_FALSE(m_manager->IsBackgroundFlagSet()) << "no background manager";
    auto* background = new BattleBGManager(&m_screen->Env(), nullptr, tbVector3());
    m_screen->Env().AddActor(background);
    EXPECT_FALSE(m_manager->IsBackgroundFlagSet());
    background->SetBackgroundFlag(true);
    EXPECT_TRUE(m_manager->IsBackgroundFlagSet());
}

}  // namespace

}  // namespace BattleManagerTests
