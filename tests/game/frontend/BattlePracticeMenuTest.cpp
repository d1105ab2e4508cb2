// The versus practice menu: which opponent rows apply, the item queue and its refusals, the
// second player's sync and its cancel, the settings applied on closing (a hazard change
// restarting the match without the queued items), the remembered page, and quitting through
// the unlock reveal.
#include <gtest/gtest.h>

#include <memory>

#include "MenuTestScope.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "frontend/BattleMovesMenu.h"
#include "frontend/BattlePracticeMenu.h"
#include "frontend/BattlePracticeOption.h"
#include "input/tbInput.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace BattlePracticeMenuTests {

namespace {

using Practice = BattleSettings::PracticeOptions;
constexpr f32 kPracticeFrame = 1.0f / 60.0f;

TEST(BattlePracticeRowsTest, OpponentRowsApplyByControlAndBehaviour) {
    const struct {
        int32 control, behaviour;
        bool state, difficulty, parry;
    } cases[] = {
        {0, 0, true, false, false}, {0, 1, true, false, false},  {0, 2, true, false, true},
        {0, 3, true, true, true},   {1, 0, false, false, false}, {1, 3, false, false, false},
    };
    for (const auto& c : cases) {
        BattleSettings::GetPracticeOptions().control = c.control;
        BattleSettings::GetPracticeOptions().behaviour = c.behaviour;
        EXPECT_EQ(BattlePracticeOption::IsKindEnabled(BattlePracticeOption::kKind_EnemyState), c.state)
            << c.control << c.behaviour;
        EXPECT_EQ(BattlePracticeOption::IsKindEnabled(BattlePracticeOption::kKind_EnemyDifficulty), c.difficulty)
            << c.control << c.behaviour;
        EXPECT_EQ(BattlePracticeOption::IsKindEnabled(BattlePracticeOption::kKind_EnemyParry), c.parry)
            << c.control << c.behaviour;
        EXPECT_TRUE(BattlePracticeOption::IsKindEnabled(BattlePracticeOption::kKind_Hazards));
    }
    BattleSettings::GetPracticeOptions() = Practice();
}

TEST(BattlePracticeRowsTest, FourItemsQueueAndTheFifthOrANoSpawnIsRefused) {
    int32 slots[4] = {-1, -1, -1, -1};
    for (int32 i = 0; i < 4; ++i) EXPECT_EQ(BattlePracticeOption::QueueInSlots(slots, 4, 253 - i, true), i);
    EXPECT_EQ(BattlePracticeOption::QueueInSlots(slots, 4, 240, true), -1);
    EXPECT_EQ(slots[3], 250);
    // A slot given back (below 1) is used again; nothing goes in while no spawn is possible.
    slots[1] = 0;
    EXPECT_EQ(BattlePracticeOption::QueueInSlots(slots, 4, 240, false), -1);
    EXPECT_EQ(BattlePracticeOption::QueueInSlots(slots, 4, 240, true), 1);
}

class BattlePracticeMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        tbGameFlow::Reset();
        g_saveRecord = SaveRecord();
        BattleSettings::Reset();
        BattleSettings::GetPracticeOptions() = Practice();
        BattleSettings::SetHazardOption(BattleSettings::kHazards_On);
        for (int32 s = 0; s < BattleSettings::kSlotCount; ++s) BattleSettings::ClearSlot(s, false);
        for (int32 s = 0; s < 2; ++s) {
            BattleSettings::GetSlot(s)->character = s;
            BattleSettings::GetSlot(s)->activeCharacter = s;
        }
        BattleSettings::GetSlot(1)->computerLevel = 3;
        BattlePracticeMenu::SetLastPage(BattlePracticeMenu::kState_Options);
        BattlePracticeMenu::ResetLastSelection();
        m_env = std::make_unique<gkEnv>(gkEnv::kMode_Battle);
    }
    void TearDown() override {
        m_menu.reset();
        m_env.reset();
        BattleSettings::GetPracticeOptions() = Practice();
        tbGameFlow::Reset();
    }
    void Open() {
        m_menu = std::make_unique<BattlePracticeMenu>(false, 0, 3);
        Frames(2);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) {
            m_scope.Frame();
            m_menu->Update(kPracticeFrame);
        }
    }
    MenuTestScope m_scope;
    std::unique_ptr<gkEnv> m_env;
    std::unique_ptr<BattlePracticeMenu> m_menu;
};

}  // namespace

TEST_F(BattlePracticeMenuTest, TheRowsOpenOnResumeAndGreyOutWhereTheyDoNotApply) {
    Open();
    ASSERT_EQ(m_menu->GetState(), BattlePracticeMenu::kState_Options);
    for (int32 k = 0; k < BattlePracticeMenu::kRowCount; ++k) ASSERT_NE(m_menu->GetRow(k), nullptr) << k;
    EXPECT_EQ(m_menu->GetMenu()->GetSelectedId(), BattlePracticeMenu::kResumeItem);
    // The opponent stands idle: its level and parrying do not apply and show grey.
    Frames(1);
    EXPECT_FALSE(m_menu->GetRow(BattlePracticeOption::kKind_EnemyDifficulty)->IsEnabled());
    EXPECT_EQ(m_menu->GetRow(BattlePracticeOption::kKind_EnemyParry)->GetTextColour(), BattlePracticeOption::kGrey);
    EXPECT_TRUE(m_menu->GetRow(BattlePracticeOption::kKind_Hazards)->IsEnabled());
    EXPECT_FALSE(m_menu->CanChangeSelection(BattlePracticeMenu::kFirstRowId + 5, BattlePracticeMenu::kFirstRowId + 6));
}

TEST_F(BattlePracticeMenuTest, ARefusedItemFlashesBlueAndPlaysTheRefusal) {
    Open();
    BattlePracticeOption* items = m_menu->GetRow(BattlePracticeOption::kKind_Items);
    m_scope.TakeSounds();
    // No fighter stands in this arena, so nothing can spawn.
    EXPECT_FALSE(m_menu->CanSpawnItem());
    EXPECT_FALSE(items->QueueItem());
    EXPECT_EQ(m_scope.TakeSounds().back().event, BattlePracticeOption::kSound_Refused);
    Frames(1);
    EXPECT_EQ(items->GetTextColour(), BattlePracticeOption::kRefusedFlashEarly);
    Frames(8);
    EXPECT_EQ(items->GetTextColour(), BattlePracticeOption::kRefusedFlashLate);
    Frames(6);
    EXPECT_EQ(items->GetTextColour(), 0xFFFFFFFFu);
    for (int32 slot : BattleSettings::GetPracticeOptions().itemSlots) EXPECT_EQ(slot, -1);
}

TEST_F(BattlePracticeMenuTest, ChoosingThePlayerForTheOpponentSyncsHimAndCancelGivesHimBack) {
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    Open();
    BattleSettings::GetPracticeOptions().control = BattleSettings::kPracticeControl_SecondPlayer;
    Frames(3);
    ASSERT_EQ(m_menu->GetState(), BattlePracticeMenu::kState_SyncWait);
    // The first player keeps his pad; the opponent, number 2, is asked.
    EXPECT_EQ(m_menu->GetSync().GetCurrentPlayer(), 1);
    EXPECT_EQ(m_menu->GetSync().GetChannels()[0], tbInput::kKeyboardChannel);
    m_menu->GetSync().SetReader([](bool listen, const tbController*) {
        ControllerSync::Reading r;
        r.cancel = listen;
        return r;
    });
    Frames(20);
    EXPECT_EQ(m_menu->GetState(), BattlePracticeMenu::kState_Options);
    EXPECT_EQ(BattleSettings::GetPracticeOptions().control, BattleSettings::kPracticeControl_Computer);
    Frames(1);
    EXPECT_EQ(m_menu->GetState(), BattlePracticeMenu::kState_Options);
    // With the computer back, its level follows the difficulty.
    EXPECT_EQ(BattleSettings::GetSlot(1)->computerLevel, BattleSettings::GetPracticeOptions().difficulty + 1);
}

TEST_F(BattlePracticeMenuTest, AHazardChangeRestartsTheMatchAndDropsTheQueuedItems) {
    Open();
    BattleSettings::GetPracticeOptions().itemSlots[0] = 253;
    BattleSettings::GetPracticeOptions().itemSlots[1] = 240;
    BattleSettings::SetHazardOption(BattleSettings::kHazards_Off);
    BattleSettings::GetSlot(0)->channel = -7;
    m_menu->ApplySettings();
    EXPECT_TRUE(m_menu->HasRestarted());
    // The new match starts with the players on the pads they hold now.
    EXPECT_EQ(BattleSettings::GetSlot(0)->channel, tbInput::GetPlayerChannel(0));
    for (int32 slot : BattleSettings::GetPracticeOptions().itemSlots) EXPECT_EQ(slot, -1);
    EXPECT_EQ(m_env->CountActorsByType(52), 0u);
    // The same hazards again: no restart.
    tbGameFlow::Reset();
    m_menu->ApplySettings();
    EXPECT_FALSE(m_menu->HasRestarted());
}

TEST_F(BattlePracticeMenuTest, TheMovesPageIsRememberedForTheNextOpening) {
    Open();
    m_menu->OnSelectAction(BattlePracticeMenu::kMovesItem);
    Frames(2);
    ASSERT_EQ(m_menu->GetState(), BattlePracticeMenu::kState_MoveList);
    ASSERT_NE(m_menu->GetMovesMenu(), nullptr);
    EXPECT_EQ(BattlePracticeMenu::GetLastPage(), BattlePracticeMenu::kState_MoveList);
    m_menu.reset();
    Open();
    EXPECT_EQ(m_menu->GetState(), BattlePracticeMenu::kState_MoveList);
    // Leaving the list comes back to the rows, which the next opening shows again.
    m_menu->GetMovesMenu()->OnSecondaryAction(0);
    Frames(3);
    EXPECT_EQ(m_menu->GetState(), BattlePracticeMenu::kState_Options);
    EXPECT_EQ(BattlePracticeMenu::GetLastPage(), BattlePracticeMenu::kState_Options);
}

TEST_F(BattlePracticeMenuTest, QuittingWithAnUnseenUnlockPassesThroughTheReveal) {
    const struct {
        uint32 item;
        bool unseen;
        int32 next, after, setupReturn;
    } cases[] = {
        {BattlePracticeMenu::kQuitFighters, true, GAMESTATE_BATTLE_UNLOCKS_SHOW, GAMESTATE_BATTLE_SETUP, 0},
        {BattlePracticeMenu::kQuitMode, false, GAMESTATE_BATTLE_SETUP, GAMESTATE_BATTLE_SETUP, -1},
        {BattlePracticeMenu::kQuitTitle, true, GAMESTATE_BATTLE_UNLOCKS_SHOW, GAMESTATE_BATTLE_TITLE, 0},
    };
    for (const auto& c : cases) {
        tbGameFlow::Reset();
        g_saveRecord = SaveRecord();
        BattleSettings::GetOptions().setupReturn = 0;
        if (c.unseen) {
            ASSERT_TRUE(BattleUnlocks::Unlock(0, true));
        }
        Open();
        m_menu->OnSelectAction(BattlePracticeMenu::kQuitItem);
        Frames(2);
        ASSERT_EQ(m_menu->GetState(), BattlePracticeMenu::kState_Quit);
        m_menu->OnSelectAction(c.item);
        EXPECT_EQ(tbGameFlow::GetNextState(), c.next) << c.item;
        if (c.unseen) {
            EXPECT_EQ(BattleSettings::GetUnlockShowReturnState(), c.after) << c.item;
        }
        EXPECT_EQ(BattleSettings::GetOptions().setupReturn, c.setupReturn) << c.item;
    }
}

}  // namespace BattlePracticeMenuTests
