// The developer's match runner: its option ranges and texts, the cell words and features of a
// card record, generated decks under quotas, the opponent's self-test, a seeded simulation and
// the real match it hands to its screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CardDataScope.h"
#include "SaveSlotScope.h"
#include "cards/CardBoardModel.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameEnv.h"
#include "cards/CardGameManager.h"
#include "cards/CardMatchParams.h"
#include "cards/CardMatchRunner.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "tbCardDataWriter.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbSampleCards.h"
#include "text/tbFont.h"

namespace CardMatchRunnerTests {

namespace {

using Runner = CardMatchRunner;
using Model = CardBoardModel;

/// The sample card data with a battle that plays the second deck record.
std::vector<uint8> RunnerCardData(int32* battle) {
    tbCardDataWriter w;
    tbSampleCards::AddSampleData(w);
    tbCardDataWriter::Battle b;
    b.name = "runnerDuel";
    b.record.board = 1;
    b.record.opponentDeck = 2;
    b.record.opponentProfile = 2;
    b.record.gemCount = 3;
    b.record.m_gemStartPos[0] = -1;
    b.record.m_rockStartPos[0] = -1;
    b.record.m_pitStartPos[0] = -1;
    *battle = w.AddBattle(b);
    return w.Build();
}

struct RunnerScope {
    int32 battle = -1;
    tbInputTestScope input;
    CardDataScope data{RunnerCardData(&battle)};
    SaveSlotScope slot;
    RunnerScope() {
        Runner::ResetSettings();
        tbRandom::Seed(11);
    }
    ~RunnerScope() {
        Runner::ResetSettings();
        tbFont::FreeAll();
    }
};

CardRecord MakeRecord(std::initializer_list<std::pair<int32, int32>> kindSide, std::initializer_list<int32> abilities,
                      int32 normalStrength = 1) {
    CardRecord r = {};
    for (const auto& ks : kindSide) r.arrows[ks.first][ks.second] = ks.first == kCardArrow_Normal ? normalStrength : 1;
    for (int32 a : abilities) r.abilities[a] = 1;
    return r;
}

}  // namespace

TEST(CardMatchRunner, OptionsKeepTheirRanges) {
    RunnerScope s;
    Runner runner(nullptr);
    Runner::Settings& set = Runner::GetSettings();

    // Rounds double and halve between 1 and 524288.
    for (int32 i = 0; i < 25; ++i) runner.ChangeOption(4, 1);
    EXPECT_EQ(set.rounds, Runner::kMaxRounds);
    runner.ChangeOption(4, -1);
    EXPECT_EQ(set.rounds, Runner::kMaxRounds / 2);
    for (int32 i = 0; i < 25; ++i) runner.ChangeOption(4, -1);
    EXPECT_EQ(set.rounds, 1);

    // Gems and rocks together stay below eight, so 3 and 4 cannot grow; pits count against
    // the gems only.
    for (int32 i = 0; i < 4; ++i) runner.ChangeOption(9, 1);
    runner.ChangeOption(8, 1);
    runner.ChangeOption(9, 1);
    EXPECT_EQ(set.gems, 3);
    EXPECT_EQ(set.rocks, 4);
    runner.ChangeOption(10, -1);
    EXPECT_EQ(set.pits, 0) << "lowering at 0";
    for (int32 i = 0; i < 8; ++i) runner.ChangeOption(10, 1);
    EXPECT_EQ(set.pits, 4);

    // The arrow limits: 64 can only come down, then they stay within 1 ... 48.
    runner.ChangeOption(15, 1);
    EXPECT_EQ(set.arrowsMax[0], 64);
    runner.ChangeOption(15, -1);
    EXPECT_EQ(set.arrowsMax[0], 63);
    for (int32 i = 0; i < 20; ++i) runner.ChangeOption(26, -1);
    EXPECT_EQ(set.arrowsMin[1], 1);
    for (int32 i = 0; i < 60; ++i) runner.ChangeOption(26, 1);
    EXPECT_EQ(set.arrowsMin[1], Runner::kMaxArrows);

    // Balance in steps of 5 up to 100; quotas to 48 or 16; toggles only move for a step.
    for (int32 i = 0; i < 30; ++i) runner.ChangeOption(28, 1);
    EXPECT_EQ(set.balance[1], 100);
    for (int32 i = 0; i < 60; ++i) {
        runner.ChangeOption(18, 1);  // blue bombs
        runner.ChangeOption(37, 1);  // red cascades
    }
    EXPECT_EQ(set.quota[0][Runner::kFeature_Bomb], 48);
    EXPECT_EQ(set.quota[1][Runner::kFeature_Fan], 16);
    runner.ChangeOption(11, 0);
    runner.ChangeOption(12, 0);
    EXPECT_EQ(set.boardSize, 3);
    EXPECT_TRUE(set.autoAI);
    runner.ChangeOption(11, -1);
    runner.ChangeOption(13, 1);
    EXPECT_EQ(set.boardSize, 2);
    EXPECT_TRUE(set.fastAI);

    // Profiles, battles and decks stay within the card data.
    for (int32 i = 0; i < 100; ++i) {
        runner.ChangeOption(0, 1);
        runner.ChangeOption(2, 1);
        runner.ChangeOption(5, 1);
    }
    EXPECT_EQ(set.ai[0], g_cardData.GetAICount() - 1);
    EXPECT_EQ(set.battle, g_cardData.GetBattleCount() - 1);
    EXPECT_EQ(set.deckMode[0], g_cardData.GetDeckCount() + 1);
}

TEST(CardMatchRunner, OptionLinesReadTheSettings) {
    RunnerScope s;
    Runner runner(nullptr);
    Runner::Settings& set = Runner::GetSettings();
    set.ai[1] = 2;
    set.deckMode[0] = 1;
    set.deckMode[1] = 3;  // deck record 2
    set.logLevel = 2;
    set.quota[1][Runner::kFeature_Conveyor] = 4;
    const struct {
        int32 line;
        const char* text;
    } cases[] = {
        {0, "Blue: Player"},
        {1, "Red AI: 2"},
        {2, "Battle: Freeform (0)"},
        {3, "Board: Custom (0)"},
        {4, "Rounds: 1"},
        {5, "Blue deck: [playerdeck] (1)"},
        {6, "Red deck: opponentBasic (3)"},
        {7, "Log level: Moves!"},
        {9, "Roxx: 0"},
        {11, "Board size: 3x3"},
        {13, "Fast AI: no"},
        {14, "Blue arrows min: 16"},
        {16, "Blue arrows balance: 0%"},
        {19, "Blue wall arrows: 0"},
        {31, "Red wall arrows: 0"},
        {33, "Red switch cards: 0"},
        {34, "Red conveyor cards: 4"},
        {37, "Red cascade cards: 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(runner.FormatOption(c.line), c.text) << c.line;
}

TEST(CardMatchRunner, CardRecordsBecomeCellWordsAndFeatures) {
    const struct {
        const char* what;
        CardRecord card;
        uint32 word;
        int32 arrows;
        std::vector<int32>
            features;  ///< doubles, bombs, blockers, countdowns, switches, conveyors, slammers, graves, fans
    } cases[] = {
        {"single up, double right",
         [] {
             CardRecord r = MakeRecord({{kCardArrow_Normal, 0}}, {});
             r.arrows[kCardArrow_Normal][3] = 2;
             return r;
         }(),
         0x12001u,
         2,
         {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a bomb outranks a normal arrow",
         MakeRecord({{kCardArrow_Normal, 1}, {kCardArrow_Bomb, 1}}, {}),
         0x10030u,
         1,
         {0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"blocker, conveyor and switches",
         MakeRecord({{kCardArrow_Blocker, 0}, {kCardArrow_Conveyor, 2}}, {kCardAbility_SwitchH, kCardAbility_SwitchV}),
         0xD0807u,
         0,
         {0, 0, 1, 0, 1, 1, 0, 0, 0}},
        {"countdown 2 and every other ability",
         [] {
             CardRecord r = MakeRecord({}, {kCardAbility_Slammer, kCardAbility_GraveWalker, kCardAbility_Fan});
             r.arrows[kCardArrow_Countdown][1] = 2;
             return r;
         }(),
         0x710050u,
         0,
         {0, 0, 0, 1, 0, 0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const uint32 word = Runner::CardRecordCellWord(c.card);
        EXPECT_EQ(word, c.word) << c.what;
        EXPECT_EQ(word & Model::kWord_Unique, 0u) << c.what;
        const Runner::Features f = Runner::CountCardFeatures(word);
        EXPECT_EQ(f.arrows, c.arrows) << c.what;
        EXPECT_EQ(std::vector<int32>(f.counts, f.counts + Runner::kFeatureCount), c.features) << c.what;
    }
}

TEST(CardMatchRunner, DecksComeFromTheSlotARecordOrTheQuotas) {
    RunnerScope s;
    Runner::Settings& set = Runner::GetSettings();
    SaveData& slot = SaveManager::GetSaveSlot();
    for (int32 i = 0; i < kCardDeckSize; ++i) slot.rCardsDeck[i] = uint32(1 + i % 5);
    int32 deck[kCardDeckSize];

    set.deckMode[0] = 1;
    Runner::BuildDeck(0, deck);
    for (int32 i = 0; i < kCardDeckSize; ++i) EXPECT_EQ(deck[i], 1 + i % 5) << i;
    set.deckMode[1] = 3;
    Runner::BuildDeck(1, deck);
    for (int32 i = 0; i < kCardDeckSize; ++i) EXPECT_EQ(deck[i], g_cardData.GetDeck(2).cards[i]) << i;

    // Without quotas a generated deck holds no feature that a quota bounds.
    set.deckMode[0] = 0;
    Runner::BuildDeck(0, deck);
    for (int32 i = 0; i < kCardDeckSize; ++i) {
        ASSERT_GT(deck[i], 0) << i;
        const Runner::Features f = Runner::CountCardFeatures(Runner::CardRecordCellWord(g_cardData.GetCard(deck[i])));
        for (int32 k = 0; k < Runner::kFeatureCount; ++k) {
            if (k == Runner::kFeature_Slammer) continue;
            EXPECT_EQ(f.counts[k], 0) << "card " << deck[i] << " feature " << k;
        }
    }

    // A quota of 16 fans asks every position for a fan: the windmill is the only one.
    set.quota[0][Runner::kFeature_Fan] = 16;
    Runner::BuildDeck(0, deck);
    for (int32 i = 0; i < kCardDeckSize; ++i) EXPECT_EQ(deck[i], g_cardData.FindCardIndex("windmill")) << i;
    // Fans and bombs on every card cannot be met: the positions stay empty.
    set.quota[0][Runner::kFeature_Bomb] = 16;
    Runner::BuildDeck(0, deck);
    for (int32 i = 0; i < kCardDeckSize; ++i) EXPECT_EQ(deck[i], 0) << i;
}

TEST(CardMatchRunner, TheSelfTestAndASeededSimulationReport) {
    RunnerScope s;
    {
        tbLogCapture log;
        EXPECT_TRUE(Runner::RunSelfTest());
        EXPECT_TRUE(log.Contains("before")) << log.Text();
    }
    Runner runner(nullptr);
    Runner::Settings& set = Runner::GetSettings();
    set.rounds = 8;
    set.gems = 2;
    set.rocks = 1;
    tbLogCapture log;
    tbRandom::Seed(21);
    const Runner::Tally first = runner.Simulate();
    EXPECT_EQ(first.wins[0] + first.wins[1] + first.draws, 8);
    int32 ended = 0;
    for (int32 r = 0; r < Runner::kEndReasonCount; ++r) ended += first.reasons[r];
    EXPECT_EQ(ended, 8);
    EXPECT_EQ(first.reasons[Runner::kEnd_Unknown], 0);
    // Log level 0 prints the final report only.
    EXPECT_TRUE(log.Contains("Final results: Player wins = ")) << log.Text();
    EXPECT_FALSE(log.Contains("Sim round")) << log.Text();
    EXPECT_FALSE(log.Contains("deck 0:")) << log.Text();
    EXPECT_EQ(runner.GetResultText().rfind("Result:\nPlr: ", 0), 0u) << runner.GetResultText();

    // The same seed plays the same rounds.
    tbRandom::Seed(21);
    const Runner::Tally again = runner.Simulate();
    EXPECT_EQ(again.wins[0], first.wins[0]);
    EXPECT_EQ(again.wins[1], first.wins[1]);
    EXPECT_EQ(again.draws, first.draws);

    // With a battle side 1 plays the battle's deck, whatever the red deck says.
    set.rounds = 2;
    set.logLevel = 1;
    set.battle = s.battle;
    set.deckMode[1] = 1;
    log.Clear();
    runner.Simulate();
    const CardDeckRecord& battleDeck = g_cardData.GetDeck(2);
    const std::string name = g_cardData.GetCard(battleDeck.cards[0]).GetName();
    const size_t red = log.Text().find("deck 1: { ");
    ASSERT_NE(red, std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("(" + name + ")", red), std::string::npos) << log.Text();
    EXPECT_TRUE(log.Contains("Sim round 1 result: winner = "));
}

TEST(CardMatchRunner, OneRoundHandsARealMatchToTheScreen) {
    RunnerScope s;
    Runner::Settings& set = Runner::GetSettings();
    set.ai[1] = 1;
    set.gems = 2;
    set.pits = 1;
    set.fastAI = true;
    CardGameEnv env(GAMESTATE_CARDURR_SETUP);
    Runner* runner = env.GetRunner();
    ASSERT_NE(runner, nullptr);
    const CardMatchParams params = runner->BuildMatchParams();
    EXPECT_EQ(params.battleIndex, CardMatchParams::kBattleNone);
    EXPECT_EQ(params.sideController[1], 1);
    EXPECT_EQ(params.gemCount, 2u);
    EXPECT_EQ(params.pitCount, 1u);
    EXPECT_TRUE(params.fastThinking);

    runner->Confirm();
    ASSERT_NE(env.GetManager(), nullptr);
    EXPECT_EQ(env.GetRunner(), nullptr);
    EXPECT_EQ(env.GetPendingDelete(), runner) << "kept to the end of the frame";
    EXPECT_TRUE(env.GetManager()->m_fastThinking);
    env.Update(1.0f / 60.0f);
    EXPECT_EQ(env.GetPendingDelete(), nullptr);
}

}  // namespace CardMatchRunnerTests
