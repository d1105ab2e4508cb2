// The versus title's select answer and selection change: its guards, the lead player, the
// remembered entry, the sounds by id and player 1's channel.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SampleGameTest.h"
#include "frontend/TitleMenuBattle.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "tbTestFrame.h"

namespace TitleMenuBattleTests {

namespace {

class TitleMenuBattleTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        g_versusLeadPlayer = -1;
        g_lastVersusTitleSelection = 5;
    }
    /// The select action made in a frame in which the confirm key is (or is not) pressed.
    void Select(TitleMenuBattle& screen, uint32 id, bool confirm) {
        if (confirm) m_input.Key(SDL_SCANCODE_K, true);
        m_input.Frame(kFrame);
        screen.OnSelectAction(id);
        if (confirm) m_input.Key(SDL_SCANCODE_K, false);
        m_input.Frame(kFrame);
    }
};

}  // namespace

TEST_F(TitleMenuBattleTest, GuardsLetAnEntryThroughOnlyPastTheBusyStates) {
    const struct {
        uint32 blockA;
        int32 state, subState;
        f32 screenTime;
        int32 stateAfter;
        bool accepted;
    } cases[] = {
        {1, 6, 5, 1.0f, 6, false},  // a blocking slot
        {0, 0, 0, 0.3f, 0, false},  // too soon
        {0, 0, 0, 1.0f, 2, false},  // the first confirmation only moves on
        {0, 3, 5, 1.0f, 3, false},  // a busy state
        {0, 6, 4, 1.0f, 6, false},  // the sub-state does not let it through
        {0, 6, 5, 1.0f, 6, true},
    };
    for (const auto& c : cases) {
        TitleMenuBattle screen;
        screen.SetBlockingSlots(c.blockA, 0);
        screen.SetState(c.state, c.subState);
        screen.SetScreenTime(c.screenTime);
        Select(screen, 7, true);
        EXPECT_EQ(screen.GetState(), c.stateAfter) << c.state << " " << c.subState;
        EXPECT_EQ(screen.IsEntryAccepted(), c.accepted) << c.state << " " << c.subState;
        if (c.state == 0 && c.screenTime > 0.4f) {
            EXPECT_EQ(screen.GetLastSound(), TitleMenuBattle::kSound_Forward);
        }
    }
}

TEST_F(TitleMenuBattleTest, AcceptedIdsSetTheLeadAndPlayTheirSound) {
    const struct {
        uint32 id;
        int32 sound;
    } cases[] = {{5, 73}, {6, 73}, {8, 78}, {9, 78}, {11, -1}, {12, 78}, {30, -1}};
    for (const auto& c : cases) {
        g_versusLeadPlayer = -1;
        TitleMenuBattle screen;
        screen.SetState(6, TitleMenuBattle::kSubState_AcceptsEntry);
        screen.SetScreenTime(1.0f);
        // Without a press nothing is accepted.
        Select(screen, c.id, false);
        EXPECT_FALSE(screen.IsEntryAccepted()) << c.id;
        Select(screen, c.id, true);
        EXPECT_TRUE(screen.IsEntryAccepted()) << c.id;
        EXPECT_EQ(g_versusLeadPlayer, 0) << c.id;
        EXPECT_EQ(g_lastVersusTitleSelection, int32(c.id));
        EXPECT_EQ(screen.GetLastSound(), c.sound) << c.id;
        // Accepted once only.
        g_lastVersusTitleSelection = 99;
        Select(screen, c.id, true);
        EXPECT_EQ(g_lastVersusTitleSelection, 99) << c.id;
    }
}

TEST_F(TitleMenuBattleTest, SilentSelectionChangesAndTheChannelOfPlayerOne) {
    TitleMenuBattle screen;
    screen.SetSilentSelectionChanges(2);
    screen.OnSelectionChanged(6);
    screen.OnSelectionChanged(7);
    EXPECT_EQ(screen.GetLastSound(), -1);
    screen.OnSelectionChanged(8);
    EXPECT_EQ(screen.GetLastSound(), TitleMenuBattle::kSound_CursorMove);

    // Entry 5 gives player 1 the channel the confirmation came from: player 1 reads channel 3,
    // the confirmation comes from the keyboard, which player 1 then reads.
    tbInput::SetPlayerChannel(0, 3);
    TitleMenuBattle adventure;
    adventure.SetState(6, TitleMenuBattle::kSubState_AcceptsEntry);
    adventure.SetScreenTime(1.0f);
    Select(adventure, 5, true);
    ASSERT_TRUE(adventure.IsEntryAccepted());
    EXPECT_EQ(g_versusLeadPlayer, 0);
    EXPECT_EQ(tbInput::GetPlayerChannel(0), tbInput::kKeyboardChannel);
}

}  // namespace TitleMenuBattleTests
