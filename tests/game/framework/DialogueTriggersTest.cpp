// The trigger words with effects of their own: the painter's prices and revisions, the donation
// jar, card matches and the end of the demo, and the listener events around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "framework/DialogueCardMatch.h"
#include "framework/DialogueHooks.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueTriggers.h"
#include "framework/GameStateTable.h"
#include "framework/NPCEventListener.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "tbLogCapture.h"
#include "text/tbTextComponent.h"
#include "DialogueTestScope.h"

namespace DialogueTriggersTests {

namespace {

class CountingListener : public NPCEventListener {
public:
    void OnEvent(int32 event) override { events.push_back(event); }
    std::vector<int32> events;
};

class IdleMatch : public DialogueCardMatch {
public:
    void Start() override { started = true; }
    void Update(f32) override {}
    bool IsDone() const override { return false; }
    const char* GetResultKey() const override { return nullptr; }
    bool started = false;
};

class DialogueTriggersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    DialogueManager& Dm() { return DialogueManager::GetInstance(); }
    /// The text of the dialogue the trigger started, empty for none.
    std::string Started() { return Dm().GetLineCount() > 0 ? Dm().GetLine(0)->text->GetText() : std::string(); }
    void Line(const char* trigger) {
        Dm().Stop();
        DialogueTriggers::HandleLineTrigger(Dm(), trigger);
    }
    void End(const char* trigger) {
        Dm().Stop();
        DialogueTriggers::HandleEndTrigger(Dm(), trigger);
    }

    DialogueTestScope m_scope;
};

}  // namespace

TEST_F(DialogueTriggersTest, PaintingsCostMoreEachTimeAndRefusalsChargeNothing) {
    const struct {
        uint32 money, flagsBefore;
        bool refused;
        uint32 flagsAfter, spent;
    } cases[] = {
        {1499, 0, true, 0, 0},
        {1500, 0, false, 0x40, 1500},
        {2499, 0x40, true, 0x40, 0},
        {2500, 0x40, false, 0xC0, 2500},
        {3500, 0xC0, false, 0x1C0, 3500},
        {1500, 0x1C0, false, 0x1C0, 1500},  // all three bought: the base price, nothing marked
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerMoney = c.money;
        g_saveSlot.uHubFlags = c.flagsBefore;
        g_saveSlot.uMoneySpent = 0;
        Line("TriggerPainter");
        EXPECT_EQ(g_saveSlot.uHubFlags, c.flagsAfter) << c.money;
        EXPECT_EQ(g_saveSlot.uMoneySpent, c.spent) << c.money;
        EXPECT_EQ(g_saveSlot.uPlayerMoney, c.money - c.spent) << c.money;
        EXPECT_EQ(Started(), c.refused ? "Painter: Come back when you can pay." : "") << c.money;
    }
}

TEST_F(DialogueTriggersTest, RevisionsByPaintingsOwnedAndTheThirdPayout) {
    const struct {
        uint32 paintings;
        const char* word;
        uint32 bit;
    } cases[] = {
        {0, "TriggerPainterRev1", 0},         {0, "TriggerPainterRev2", 0},
        {0x40, "TriggerPainterRev1", 0x1000}, {0x40, "TriggerPainterRev2", 0x2000},
        {0xC0, "TriggerPainterRev1", 0x800},  {0xC0, "TriggerPainterRev2", 0x2000},
        {0x1C0, "TriggerPainterRev1", 0x800}, {0x1C0, "TriggerPainterRev2", 0x1000},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerMoney = 1000;
        g_saveSlot.uHubFlags = c.paintings;
        g_saveSlot.uBrakklePayout = 0;
        g_saveSlot.uMoneySpent = 0;
        Line(c.word);
        EXPECT_EQ(g_saveSlot.uHubFlags, c.paintings | c.bit) << c.paintings << c.word;
        EXPECT_EQ(g_saveSlot.uBrakklePayout, 1u);
        EXPECT_EQ(g_saveSlot.uMoneySpent, 1000u);
        EXPECT_EQ(g_saveSlot.uPlayerMoney, 0u);
    }
    // The third paid revision starts the painter's complaint and still charges and records.
    g_saveSlot.uPlayerMoney = 5000;
    g_saveSlot.uHubFlags = 0x40;
    g_saveSlot.uBrakklePayout = 2;
    Line("TriggerPainterRev2");
    EXPECT_EQ(Started(), "Painter: No more changes!");
    EXPECT_EQ(g_saveSlot.uBrakklePayout, 3u);
    EXPECT_EQ(g_saveSlot.uHubFlags, 0x2040u);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 4000u);
    g_saveSlot.uPlayerMoney = 999;
    Line("TriggerPainterRev1");
    EXPECT_EQ(Started(), "Painter: Come back when you can pay.");
    EXPECT_EQ(g_saveSlot.uBrakklePayout, 3u);
}

TEST_F(DialogueTriggersTest, DonationsFillTheirThreeBits) {
    g_saveSlot.uPlayerMoney = 10000;
    for (int32 i = 0; i < 4; ++i) End("TriggerCurioDonate");
    EXPECT_EQ(g_saveSlot.uDonation, 0x7u);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 6000u);  // the fourth still pays
    for (int32 i = 0; i < 2; ++i) End("TriggerArmorDonate");
    EXPECT_EQ(g_saveSlot.uDonation, 0x37u);
    EXPECT_EQ(g_saveSlot.uMoneySpent, 5600u);
    g_saveSlot.uPlayerMoney = 799;
    End("TriggerArmorDonate");
    EXPECT_EQ(Started(), "Elder: The jar needs more gold.");
    EXPECT_EQ(g_saveSlot.uDonation, 0x37u);

    // With a player the money is the player's.
    static uint32 s_money = 0;
    s_money = 1200;
    DialogueHooks::Get().getMoney = [] { return s_money; };
    DialogueHooks::Get().spendMoney = [](uint32 amount) { s_money -= amount; };
    g_saveSlot.uPlayerMoney = 0;
    End("TriggerCurioDonate");
    EXPECT_EQ(s_money, 200u);
}

TEST_F(DialogueTriggersTest, CardMatchesDemoEndAndTheListener) {
    static IdleMatch* s_match = nullptr;
    DialogueHooks& hooks = DialogueHooks::Get();
    hooks.getCardBattleName = [](int32 index) -> const char* { return index == 0 ? "elderDuel" : nullptr; };
    hooks.createCardMatch = [](int32, const char*) -> DialogueCardMatch* { return s_match = new IdleMatch(); };
    End("TriggerCard_elderDuel");
    ASSERT_NE(Dm().GetCardMatch(), nullptr);
    EXPECT_TRUE(s_match->started);
    EXPECT_FALSE(Dm().IsFinished());
    Dm().SetCardMatch(nullptr);

    tbLogCapture log;
    End("TriggerCard_someoneElse");
    EXPECT_EQ(Dm().GetCardMatch(), nullptr);
    EXPECT_TRUE(log.Contains("no battle \"someoneElse\""));

    // Outside demo mode the demo's end word does nothing; in it, the demo-end screen follows.
    tbGameFlow::ChangeState(GAMESTATE_PLAINS, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::GetState() != GAMESTATE_PLAINS; ++i) tbGameFlow::Update(0.05f);
    End("TriggerEndDemo");
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    g_sessionManager.SetFlag(233, true);
    End("TriggerEndDemo_Now");
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_DEMOEND);
    tbGameFlow::Reset();

    // The text display screen runs none of them.
    tbGameFlow::ChangeState(GAMESTATE_TEXT_DISPLAY, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && tbGameFlow::GetState() != GAMESTATE_TEXT_DISPLAY; ++i) tbGameFlow::Update(0.05f);
    g_saveSlot.uPlayerMoney = 5000;
    CountingListener listener;
    Dm().SetTriggerListener(&listener);
    DialogueTriggers::HandleLineTrigger(Dm(), "TriggerPainter");
    DialogueTriggers::HandleEndTrigger(Dm(), "TriggerCard_elderDuel");
    DialogueTriggers::HandleLineTrigger(Dm(), nullptr);
    DialogueTriggers::HandleEndTrigger(Dm(), nullptr);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 5000u);
    EXPECT_EQ(Dm().GetCardMatch(), nullptr);
    EXPECT_EQ(listener.events, (std::vector<int32>{8, 7}));
    Dm().SetTriggerListener(nullptr);
    tbGameFlow::Reset();
}

TEST_F(DialogueTriggersTest, ThePainterQuestionLeavesOutOneAnswerByPaintingsOwned) {
    const struct {
        uint32 flags;
        const char* first;
        const char* second;
    } cases[] = {{0, "Sea", "Hills"}, {0x40, "Sea", "Hills"}, {0xC0, "Sky", "Hills"}, {0x1C0, "Sky", "Sea"}};
    for (const auto& c : cases) {
        g_saveSlot.uHubFlags = c.flags;
        const char* texts[3] = {};
        ASSERT_EQ(Dm().CollectChoices("Question_painterRevYesNo_1", texts, 3), 2) << c.flags;
        EXPECT_STREQ(texts[0], c.first) << c.flags;
        EXPECT_STREQ(texts[1], c.second) << c.flags;
    }
    const char* texts[3] = {};
    EXPECT_EQ(Dm().CollectChoices("DEF_ElderQuestion_A1", texts, 3), 3);
}

}  // namespace DialogueTriggersTests
