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

TEST_F(BattleManagerTest, ScoresPlacesAndTheLeader) {
    for (int32 slot : {0, 1, 2}) BattleSettings::SetSlotCharacter(slot, slot);
    const int32 scores[] = {3, 5, 5};
    for (int32 slot = 0; slot < 3; ++slot) m_manager->SetScore(slot, scores[slot]);
    m_manager->RankPlayers();
    EXPECT_EQ(m_manager->GetPlace(0), 2);
    EXPECT_EQ(m_manager->GetPlace(1), 0);
    EXPECT_EQ(m_manager->GetPlace(2), 0);
    EXPECT_FALSE(m_manager->IsLeader(1)) << "a shared first place leads nobody";
    m_manager->TakeTeamGem(2);
    m_manager->RankPlayers();
    EXPECT_TRUE(m_manager->IsLeader(1));
    EXPECT_FALSE(m_manager->IsLeader(2));
    for (int32 i = 0; i < 6; ++i) m_manager->TakeTeamGem(0);
    EXPECT_EQ(m_manager->GetScore(0), 0);
    EXPECT_EQ(m_manager->GetScore(9), 0);
    BattleSettings::Reset();
}

TEST_F(BattleManagerTest, ItemIndicesFlagsAndSlotPalettes) {
    const struct { int32 id, index; } items[] = {{233, -1}, {234, 0}, {240, 6}, {253, 19}, {254, -1}};
    for (const auto& c : items) EXPECT_EQ(BattleManager::GetItemIndex(c.id), c.index) << c.id;

    // A slot's panel flashes a quarter second.
    m_manager->GetHud(3)->Flash();
    m_manager->UpdateMatch(0.2f);
    EXPECT_TRUE(m_manager->GetHud(3)->IsFlashing());
    m_manager->UpdateMatch(0.06f);
    EXPECT_FALSE(m_manager->GetHud(3)->IsFlashing());
    EXPECT_EQ(m_manager->GetHud(8), nullptr);

    EXPECT_FALSE(m_manager->IsFightOn());
    m_manager->SetFightOn(true);
    EXPECT_TRUE(m_manager->IsFightOn());
    EXPECT_TRUE(m_manager->IsMatchRunning());
    m_manager->SetBattleState(gkEnvBattle::kState_Result);
    EXPECT_FALSE(m_manager->IsMatchRunning());

    EXPECT_EQ(BattleSettings::GetTeamPalette(0), 780);
    EXPECT_EQ(BattleSettings::GetOverheadPalette(7), 1358);
    EXPECT_EQ(BattleSettings::GetWrapPalette(3), 972);
    EXPECT_EQ(BattleSettings::GetBombPalette(4), 1089);
    // With teams the slot takes its team's colours.
    BattleSettings::SetSlotTeam(6, 1);
    BattleSettings::SetTeamsOn(true);
    EXPECT_EQ(BattleSettings::GetTeamOrSlot(6), 1);
    EXPECT_EQ(BattleSettings::GetTeamPalette(6), 779);
    BattleSettings::Reset();
    EXPECT_EQ(BattleSettings::GetTeamOrSlot(6), 6);
}

}  // namespace

}  // namespace BattleManagerTests
