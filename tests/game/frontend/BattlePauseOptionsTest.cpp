// The versus pause options: the controller sync's traces (a computer between two people, a
// half-pressed trigger, the step back, cancel-to-resume, the co-op leave request) and the options
// review's rows.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <memory>

#include "MenuTestScope.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "frontend/BattleOptionObject.h"
#include "frontend/BattlePauseOptions.h"
#include "input/tbInput.h"
#include "menus/ButtonHoldBox.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleSettings.h"

namespace BattlePauseOptionsTests {

namespace {

using Reading = ControllerSync::Reading;
constexpr f32 kOptionsFrame = 1.0f / 60.0f;

class BattlePauseOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        m_env = std::make_unique<gkEnv>(gkEnv::kMode_Battle);
        BattleSettings::Reset();
        for (int32 s = 0; s < BattleSettings::kSlotCount; ++s) BattleSettings::ClearSlot(s, false);
        // People in slots 0 and 2, a computer between them.
        const int32 characters[3] = {0, 1, 2}, levels[3] = {0, 3, 0};
        for (int32 s = 0; s < 3; ++s) {
            BattleSettings::GetSlot(s)->character = characters[s];
            BattleSettings::GetSlot(s)->computerLevel = levels[s];
        }
    }
    void TearDown() override {
        m_options.reset();
        m_env.reset();
    }
    int32 Count(int32 event) {
        for (const MenuTestScope::Sound& s : m_scope.TakeSounds()) m_sounds.push_back(s.event);
        return int32(std::count(m_sounds.begin(), m_sounds.end(), event));
    }
    void ClearSounds() {
        m_scope.TakeSounds();
        m_sounds.clear();
    }

    /// A sync driven by `m_input`, not by the devices.
    BattlePauseOptions* MakeSync(int32 player) {
        m_options.reset(new BattlePauseOptions(false, player, BattlePauseOptions::kState_SyncSetUp));
        m_options->GetSync().SetReader([this](bool listen, const tbController*) {
            Reading r = m_input;
            if (!listen) r.cancel = r.select = false;
            m_input.cancel = m_input.select = false;
            return r;
        });
        return m_options.get();
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) {
            m_scope.Frame();
            m_options->Update(kOptionsFrame);
        }
    }
    /// Holds `channel` at `value` for a frame past the debounce and the pause after an assignment.
    void Press(int32 channel, f32 value) {
        Frames(20);
        m_input = Reading{channel, value, false, false};
        Frames(1);
        m_input = Reading{};
        Frames(10);
    }
    void Cancel() {
        Frames(20);
        m_input = Reading{-1, 0.0f, true, false};
        Frames(2);
    }

    MenuTestScope m_scope;
    std::unique_ptr<gkEnv> m_env;
    std::vector<int32> m_sounds;
    std::unique_ptr<BattlePauseOptions> m_options;
    Reading m_input;
};

}  // namespace

TEST_F(BattlePauseOptionsTest, TheSyncSkipsTheComputerAndMapsEachPersonToHisPad) {
    BattlePauseOptions* sync = MakeSync(0);
    Frames(2);
    ASSERT_EQ(sync->GetState(), BattlePauseOptions::kState_SyncWait);
    EXPECT_EQ(sync->GetSync().GetCurrentPlayer(), 0);
    // A button held down from the pause does not count before the debounce.
    m_input = Reading{5, 1.0f, false, false};
    Frames(3);
    EXPECT_EQ(sync->GetSync().GetAssignedCount(), 0);
    m_input = Reading{};
    ClearSounds();
    Press(5, 1.0f);
    EXPECT_EQ(tbInput::GetPlayerChannel(0), 5);
    EXPECT_EQ(Count(78), 1);
    // The computer in slot 1 is passed over with one sound; the person of slot 2 is asked next.
    EXPECT_EQ(Count(77), 1);
    EXPECT_EQ(sync->GetSync().GetCurrentPlayer(), 2);

    // Half a trigger fills half the box and assigns nothing.
    Frames(20);
    m_input = Reading{6, 0.5f, false, false};
    Frames(1);
    EXPECT_FLOAT_EQ(sync->GetSync().GetHoldBox()->GetAmount(), 0.5f);
    EXPECT_EQ(sync->GetSync().GetAssignedCount(), 1);
    m_input = Reading{6, 1.0f, false, false};
    Frames(1);
    m_input = Reading{};
    Frames(10);
    EXPECT_EQ(tbInput::GetPlayerChannel(2), 6);
    EXPECT_TRUE(sync->IsIdle());
    EXPECT_EQ(sync->GetSync().GetHoldBox(), nullptr);
    EXPECT_EQ(sync->GetLeaveRequest(), 0);
}

TEST_F(BattlePauseOptionsTest, CancelStepsBackToThePreviousPersonAndTheFirstCancelDoesNothing) {
    BattlePauseOptions* sync = MakeSync(0);
    Press(5, 1.0f);
    ASSERT_EQ(sync->GetSync().GetCurrentPlayer(), 2);
    ClearSounds();
    Cancel();
    // Back past the computer to the person asked before, and the count with him.
    EXPECT_EQ(sync->GetSync().GetCurrentPlayer(), 0);
    EXPECT_EQ(sync->GetSync().GetAssignedCount(), 0);
    EXPECT_GE(Count(77), 1);
    // The first person's cancel is not even read.
    Cancel();
    EXPECT_EQ(sync->GetState(), BattlePauseOptions::kState_SyncWait);
    EXPECT_EQ(sync->GetSync().GetCurrentPlayer(), 0);
    EXPECT_EQ(sync->GetSync().GetAssignedCount(), 0);
    // Asked again, he may take the pad he had.
    Press(5, 1.0f);
    EXPECT_EQ(sync->GetSync().GetChannels()[0], 5);
    EXPECT_EQ(sync->GetSync().GetCurrentPlayer(), 2);
}

TEST_F(BattlePauseOptionsTest, CancelToResumeLeavesOnlyWhileThePausingPadIsGone) {
    // Player 0 plays on a channel that has no pad (its controller was pulled).
    tbInput::SetPlayerChannel(0, 3);
    BattlePauseOptions* sync = MakeSync(0);
    sync->SetCancelToResume(true);
    Frames(2);
    EXPECT_TRUE(sync->IsCancelToResume());
    Cancel();
    EXPECT_TRUE(sync->IsIdle());

    // On the keyboard, which is always there, the flag falls at once and the cancel is not read.
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    sync = MakeSync(0);
    sync->SetCancelToResume(true);
    Frames(2);
    EXPECT_FALSE(sync->IsCancelToResume());
    Cancel();
    EXPECT_EQ(sync->GetState(), BattlePauseOptions::kState_SyncWait);
}

TEST_F(BattlePauseOptionsTest, InCoopTheSecondPlayerMayAskToLeave) {
    m_env.reset();
    m_env = std::make_unique<gkEnv>(gkEnv::kMode_Stage);
    g_sessionManager.SetPlayerCount(2);
    BattlePauseOptions* sync = MakeSync(0);
    Press(4, 1.0f);
    ASSERT_EQ(sync->GetSync().GetCurrentPlayer(), 1);
    EXPECT_TRUE(sync->GetSync().GetLeaveText()->IsVisible());
    Frames(20);
    m_input = Reading{-1, 0.0f, false, true};
    Frames(2);
    EXPECT_EQ(sync->GetLeaveRequest(), 1);
    // The sync goes on until the pause menu answers the request.
    EXPECT_EQ(sync->GetState(), BattlePauseOptions::kState_SyncWait);
    g_sessionManager.SetPlayerCount(1);
}

TEST_F(BattlePauseOptionsTest, TheReviewBuildsElevenRowsLinkedDownAndClosesOnCancel) {
    m_options.reset(new BattlePauseOptions(false, 0, BattlePauseOptions::kState_Options));
    Frames(2);
    ASSERT_EQ(m_options->GetState(), BattlePauseOptions::kState_Options);
    for (int32 k = 0; k < BattlePauseOptions::kRowCount; ++k) {
        const BattleOptionObject* row = m_options->GetRow(k);
        ASSERT_NE(row, nullptr) << k;
        EXPECT_EQ(row->GetKind(), k);
    }
    EXPECT_EQ(m_options->GetRow(BattlePauseOptions::kRowCount), nullptr);
    // The page opens on its return item; down walks the rows in order and up comes back.
    const tbMenuManager* menu = m_options->GetMenu();
    EXPECT_EQ(menu->GetSelectedId(), BattlePauseOptions::kReturnItem);
    uint32 id = BattlePauseOptions::kReturnItem;
    for (uint32 expected = 1000; expected <= 1002; ++expected) {
        const tbMenuAction* action = menu->FindActionById(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->GetTarget(kMenuInput_Down), expected);
        EXPECT_EQ(menu->FindActionById(expected)->GetTarget(kMenuInput_Up), id);
        id = expected;
    }
    ClearSounds();
    m_options->OnSecondaryAction(0);
    Frames(2);
    EXPECT_TRUE(m_options->IsIdle());
    EXPECT_EQ(m_options->GetRow(0), nullptr);
    EXPECT_EQ(Count(77), 1);
}

}  // namespace BattlePauseOptionsTests
