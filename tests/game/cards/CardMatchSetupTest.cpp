#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CardDataScope.h"
#include "SaveSlotScope.h"
#include "anim/tbAnimComponent.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameEnv.h"
#include "cards/CardGameManager.h"
#include "cards/CardMatchSetup.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "render/tbRenderPass.h"
#include "world/tbGameCamera.h"
#include "tbCardDataWriter.h"
#include "tbInputTestScope.h"
#include "tbSampleCards.h"
#include "text/tbFont.h"

namespace CardMatchSetupTests {

namespace {

constexpr f32 kStep = 1.0f / 60.0f;
constexpr int32 kHerald = 19, kWarlord = 17, kOgre = 6, kPage = 2, kSquire = 1;

/// The battles this file adds after the sample rows.
struct Fixture {
    int32 seeded = -1;
    int32 forcedSecond = -1;
    int32 twoPlaced = -1;
    int32 listedObstacles = -1;
    std::vector<uint8> bytes;
};

Fixture SetUpData() {
    Fixture f;
    tbCardDataWriter w;
    tbSampleCards::AddSampleData(w);

    // Side 0: eight early cards among sixteen.
    tbCardDataWriter::Deck early;
    early.name = "earlyEight";
    for (int32 i = 0; i < kCardDeckSize; ++i) {
        early.cards[i] = i < 8 ? kHerald : kSquire;
        if (i < 8) early.flags[i] = kCardDeckFlag_EarlyInDeck;
    }
    const int32 earlyDeck = w.AddDeck(early);
    // Side 1: four slots that take a won card back.
    tbCardDataWriter::Deck taking;
    taking.name = "takesWonCards";
    for (int32 i = 0; i < 12; ++i) {
        taking.cards[i] = kSquire;
        if (i < 4) taking.flags[i] = kCardDeckFlag_TakesWonCard;
    }
    const int32 takingDeck = w.AddDeck(taking);

    tbCardDataWriter::Board two;
    two.name = "twoPlaced";
    two.baseBoard = 1;
    two.cells[1 + kCardBoardSize * 1] = kOgre;
    two.cells[3 + kCardBoardSize * 1] = kPage;
    const int32 twoBoard = w.AddBoard(two);

    const auto battle = [](const char* name) {
        tbCardDataWriter::Battle b;
        b.name = name;
        b.record.board = 1;
        b.record.firstSide = -1;
        b.record.opponentDeck = 2;
        b.record.lossExchange = 1;
        return b;
    };
    tbCardDataWriter::Battle seeded = battle("seeded");
    seeded.record.randomSeed = 1234;
    seeded.record.playerDeck = earlyDeck;
    seeded.record.opponentDeck = takingDeck;
    seeded.record.gemCount = 2;
    seeded.record.m_gemStartPos[0] = -1;
    seeded.record.rockCount = 2;
    seeded.record.m_rockStartPos[0] = -1;
    seeded.record.rocksAvoidGems = 1;
    seeded.record.pitCount = 2;
    seeded.record.m_pitStartPos[0] = -1;
    f.seeded = w.AddBattle(seeded);

    tbCardDataWriter::Battle second = battle("forcedSecond");
    second.record.firstSide = 1;
    second.record.table = 0;
    second.record.gemCount = 3;
    second.record.m_gemStartPos[0] = -7;
    f.forcedSecond = w.AddBattle(second);

    tbCardDataWriter::Battle placed = battle("twoPlaced");
    placed.record.board = twoBoard;
    placed.record.playerDeck = 1;
    placed.record.table = 5;
    f.twoPlaced = w.AddBattle(placed);

    tbCardDataWriter::Battle listed = battle("listedObstacles");
    listed.record.table = 1;
    listed.record.gemCount = 9;  // more than a board holds; cut to the listed cells
    listed.record.m_gemStartPos[0] = 6;
    listed.record.m_gemStartPos[1] = 8;
    listed.record.m_gemStartPos[2] = 99;  // no cell: the list ends here
    listed.record.rockCount = 1;
    listed.record.m_rockStartPos[0] = 12;
    listed.record.pitCount = 1;
    listed.record.m_pitStartPos[0] = 18;
    f.listedObstacles = w.AddBattle(listed);

    f.bytes = w.Build();
    return f;
}

struct Scope {
    tbInputTestScope input;
    Fixture fixture = SetUpData();
    CardDataScope data{fixture.bytes};
    SaveSlotScope slot;
    ~Scope() { tbFont::FreeAll(); }
};

std::unique_ptr<CardGameManager> Battle(int32 index) {
    CardMatchParams params;
    params.sideController[1] = 1;
    params.battleIndex = index;
    return std::unique_ptr<CardGameManager>(new CardGameManager(params));
}

struct Cells {
    std::vector<int32> gems, rocks, pits;
    bool operator==(const Cells& o) const { return gems == o.gems && rocks == o.rocks && pits == o.pits; }
};

Cells CellsOf(const CardGameManager& m) {
    Cells c;
    for (int32 i = 0; i < m.GetGemSlotCount(); ++i) c.gems.push_back(m.GetGem(i).x + 5 * m.GetGem(i).y);
    for (uint32 i = 0; i < m.GetRockCount(); ++i)
        c.rocks.push_back(m.GetRockPos(int32(i)).x + 5 * m.GetRockPos(int32(i)).y);
    for (int32 i = 0; i < m.GetPitCount(); ++i) c.pits.push_back(m.GetPit(i).x + 5 * m.GetPit(i).y);
    return c;
}

std::vector<int32> PositionsOf(const CardGameManager& m, int32 side, int32 cardType) {
    std::vector<int32> at;
    for (int32 p = 0; p < m.GetDeckSize(side); ++p) {
        if (m.GetDeckPiece(side, p).cardType == cardType) at.push_back(p);
    }
    return at;
}

/// Runs the deal until the rock of cell (2, 2) lies there; it drops before the hands are dealt.
void DealTheRock(CardGameManager& m) {
    for (int32 frame = 0; frame < 120 && !m.GetCell(2, 2); ++frame) m.Update(kStep);
}

}  // namespace

TEST(CardMatchSetup, ASeededBattleRepeatsEveryStreamChoice) {
    Scope scope;
    g_saveSlot.AddNPCOwnedCard(uint32(scope.fixture.seeded), uint32(kOgre));
    g_saveSlot.AddNPCOwnedCard(uint32(scope.fixture.seeded), uint32(kWarlord));
    g_saveSlot.AddNPCOwnedCard(uint32(scope.fixture.seeded + 1), 18u);  // another battle's

    Cells cells[2];
    std::vector<int32> early[2], won[2];
    int32 first[2];
    for (int32 run = 0; run < 2; ++run) {
        auto m = Battle(scope.fixture.seeded);
        cells[run] = CellsOf(*m);
        early[run] = PositionsOf(*m, 0, kHerald);
        won[run] = PositionsOf(*m, 1, kWarlord);
        first[run] = m->GetCurrentPlayer();

        EXPECT_EQ(int32(cells[run].gems.size()), 2);
        EXPECT_EQ(int32(cells[run].rocks.size()), 2);
        EXPECT_EQ(int32(cells[run].pits.size()), 2);
        // Rocks avoid the gems here, and pits avoid both.
        for (int32 rock : cells[run].rocks) {
            for (int32 gem : cells[run].gems) EXPECT_NE(rock, gem);
        }
        for (int32 pit : cells[run].pits) {
            for (int32 gem : cells[run].gems) EXPECT_NE(pit, gem);
            for (int32 rock : cells[run].rocks) EXPECT_NE(pit, rock);
            EXPECT_EQ(m->GetLayout(pit % 5, pit / 5), kCardCell_Empty);
        }
        // Seven of the eight early heralds take the first seven places; the eighth is left out.
        ASSERT_EQ(early[run].size(), 8u);
        for (int32 i = 0; i < 7; ++i) EXPECT_EQ(early[run][size_t(i)], i);
        EXPECT_GE(early[run][7], 7);
        // The opponent's most valuable won card stands at a slot that takes won cards.
        ASSERT_EQ(won[run].size(), 1u);
        int32 startAt = -1;
        for (int32 p = 0; p < m->GetDeckSize(1); ++p) {
            if (m->GetStartingPiece(1, p).cardType == kWarlord) startAt = p;
        }
        ASSERT_GE(startAt, 0);
        EXPECT_LT(startAt, 4);
        EXPECT_EQ(m->GetWonCardEntry(1, startAt), 1);
        EXPECT_LT(won[run][0], 7);  // and is drawn early
        EXPECT_EQ(m->GetDeckSize(1), 12);
        EXPECT_EQ(m->GetPileSize(1), 12);
        EXPECT_EQ(m->GetInitialPileSize(0), 16);
    }
    EXPECT_EQ(cells[0], cells[1]);
    EXPECT_EQ(first[0], first[1]);
}

TEST(CardMatchSetup, TablesCoinsGemRulesAndListedObstacles) {
    Scope scope;
    {
        auto m = Battle(scope.fixture.forcedSecond);
        EXPECT_EQ(m->GetCurrentPlayer(), 1);
        ASSERT_NE(m->GetCoin(), nullptr);
        EXPECT_STREQ(m->GetTablePath(), "levels/card/tableWood.ltb");
        EXPECT_EQ(m->GetGemSlotCount(), 3);
        std::vector<int32> expected[4] = {{6, 7, 11}, {7, 8, 13}, {11, 16, 17}, {17, 18, 13}};
        const std::vector<int32> gems = CellsOf(*m).gems;
        bool known = false;
        for (const auto& set : expected) known = known || set == gems;
        EXPECT_TRUE(known) << gems[0] << " " << gems[1] << " " << gems[2];
    }
    {
        auto m = Battle(scope.fixture.listedObstacles);
        EXPECT_STREQ(m->GetTablePath(), "levels/card/tableCinderCitadel.ltb");
        const Cells cells = CellsOf(*m);
        EXPECT_EQ(cells.gems, (std::vector<int32>{6, 8}));
        EXPECT_EQ(cells.rocks, (std::vector<int32>{12}));
        EXPECT_EQ(cells.pits, (std::vector<int32>{18}));
        DealTheRock(*m);
        ASSERT_NE(m->GetCell(2, 2), nullptr);
        EXPECT_TRUE(m->GetCell(2, 2)->IsRock());
    }
    int32 cells[3];
    EXPECT_EQ(CardMatchSetup::GemRuleCells(
                  -7, [] { return 6u; }, cells),
              3);
    EXPECT_EQ(std::vector<int32>(cells, cells + 3), (std::vector<int32>{11, 16, 17}));
    EXPECT_EQ(CardMatchSetup::GemRuleCells(
                  -3, [] { return 1u; }, cells),
              1);
    EXPECT_EQ(cells[0], 13);
    EXPECT_STREQ(CardMatchSetup::TablePath(5), "levels/card/tableWood.ltb");
    EXPECT_EQ(CardMatchSetup::TwoPlayerObstacleLimit(14), 3);
}

TEST(CardMatchSetup, PreplacedCardsStandFirstAndThePileStartsAfterThem) {
    Scope scope;
    auto m = Battle(scope.fixture.twoPlaced);
    EXPECT_STREQ(m->GetTablePath(), "levels/card/tableWood.ltb");
    EXPECT_EQ(m->GetPreplacedCount(0), 2);
    ASSERT_NE(m->GetCell(1, 1), nullptr);
    EXPECT_EQ(m->GetCell(1, 1)->GetCardId(), kOgre);
    EXPECT_EQ(m->GetCell(3, 1)->GetCardId(), kPage);
    EXPECT_EQ(m->GetDeckPiece(0, 0).cardType, kOgre);
    EXPECT_EQ(m->GetDeckPiece(0, 1).cardType, kPage);
    EXPECT_FALSE(m->GetDeckPiece(0, 0).fresh);
    // The starter deck of sixteen follows them, and only it is drawn.
    EXPECT_EQ(m->GetPileSize(0), 16);
    const CardPiece third = m->GetDeckPiece(0, 2);
    const CardPiece drawn = m->PopDrawPile(0);
    EXPECT_EQ(drawn.cardType, third.cardType);
    EXPECT_EQ(drawn.deckSlot, third.deckSlot);
    EXPECT_TRUE(drawn.fresh);
}

TEST(CardMatchSetup, TwoPlayerMatchesDrawTheirGemsAndTable) {
    Scope scope;
    g_saveSlot = SaveData();  // no card house cleared: only the wood table is open
    CardMatchParams params;
    params.battleIndex = CardMatchParams::kBattleTwoPlayer;
    params.boardIndex = 14;  // past the two-player boards: the params' gems stand
    params.gemCount = 5;
    for (int32 run = 0; run < 4; ++run) {
        CardGameManager m(params);
        EXPECT_TRUE(m.IsTwoPlayer());
        EXPECT_EQ(m.GetGemSlotCount(), 5);
        EXPECT_STREQ(m.GetTablePath(), "levels/card/tableWood.ltb");
        EXPECT_EQ(m.GetRockCount(), 0u);
        EXPECT_EQ(m.GetPitCount(), 0);
    }
    params.boardIndex = 0;  // two gems, one of them dropped now and then
    for (int32 run = 0; run < 4; ++run) {
        CardGameManager m(params);
        EXPECT_GE(m.GetGemSlotCount(), 1);
        EXPECT_LE(m.GetGemSlotCount(), 2);
    }
}

TEST(CardMatchSetup, AMatchCanBeSetUpAgain) {
    Scope scope;
    auto m = Battle(scope.fixture.listedObstacles);
    DealTheRock(*m);
    m->TearDownMatch();
    CardMatchParams params;
    params.sideController[1] = 1;
    params.battleIndex = scope.fixture.listedObstacles;
    m->SetUpMatch(params);
    DealTheRock(*m);
    EXPECT_EQ(CellsOf(*m).rocks, (std::vector<int32>{12}));
    ASSERT_NE(m->GetCell(2, 2), nullptr);
    EXPECT_TRUE(m->GetCell(2, 2)->IsRock());
    EXPECT_EQ(m->GetPileSize(1), 16);
}

TEST(CardGameEnv, StatesChooseTheirBattles) {
    Scope scope;
    EXPECT_EQ(CardGameEnv::ParamsForState(GAMESTATE_CARDURR_1).battleIndex, 1);
    EXPECT_EQ(CardGameEnv::ParamsForState(GAMESTATE_CARDURR_1 + 63).battleIndex, 64);
    EXPECT_FALSE(CardGameEnv::ParamsForState(GAMESTATE_CARDURR_1).challenge);
    const CardMatchParams challenge = CardGameEnv::ParamsForState(GAMESTATE_CHALLENGE_48);
    EXPECT_EQ(challenge.battleIndex, g_cardData.FindBattleIndex("challenge3"));
    EXPECT_EQ(challenge.battleIndex, 3);
    EXPECT_TRUE(challenge.challenge);
    EXPECT_EQ(CardGameEnv::CreateForState(GAMESTATE_CARDURR_1 - 10), nullptr);
    // The deck screens open the editor on the slot's own deck.
    for (int32 state : {GAMESTATE_CARDURR_DECK, GAMESTATE_CARDURR_DECKUTIL}) {
        std::unique_ptr<tbEnv> screen(CardGameEnv::CreateForState(state));
        auto* env = dynamic_cast<CardGameEnv*>(screen.get());
        ASSERT_NE(env, nullptr) << state;
        ASSERT_NE(env->GetDeckEditor(), nullptr) << state;
        EXPECT_TRUE(env->GetDeckEditor()->m_allowCancel);
        EXPECT_EQ(env->GetManager(), nullptr);
    }
    // The developer runner's state opens its option page and no match.
    {
        std::unique_ptr<tbEnv> screen(CardGameEnv::CreateForState(GAMESTATE_CARDURR_SETUP));
        auto* env = dynamic_cast<CardGameEnv*>(screen.get());
        ASSERT_NE(env, nullptr);
        EXPECT_NE(env->GetRunner(), nullptr);
        EXPECT_EQ(env->GetManager(), nullptr);
    }

    // A battle beyond the data becomes a plain match.
    auto beyond = Battle(64);
    EXPECT_FALSE(beyond->HasBattleRecord());
}

TEST(CardGameEnv, ANumberedMatchGrantsTheStarterDeckOnlyToAnEmptyCollection) {
    Scope scope;
    SaveData& slot = SaveManager::GetSaveSlot();
    slot = SaveData();
    {
        CardGameEnv env(GAMESTATE_CARDURR_1);
        EXPECT_EQ(env.GetMode(), CardGameEnv::kModeNumberedMatch);
        ASSERT_NE(env.GetManager(), nullptr);
        EXPECT_EQ(env.GetManager()->GetBattleIndex(), 1);
        EXPECT_GT(slot.CountCollectedCards(), 0u);
    }
    slot = SaveData();
    slot.SetCardCount(uint32(kOgre), 1);
    {
        CardGameEnv env(GAMESTATE_CARDURR_1 + 1);
        EXPECT_EQ(slot.CountCollectedCards(), 1u);
    }
}

TEST(CardGameEnv, AReplacedMatchLivesUntilTheNextUpdate) {
    Scope scope;
    CardGameEnv env(GAMESTATE_CHALLENGE_48);
    CardGameManager* old = env.GetManager();
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->IsChallengeMatch());
    env.Update(kStep);

    CardMatchParams params = CardGameEnv::ParamsForState(GAMESTATE_CARDURR_1);
    params.fastThinking = true;
    env.ReplaceManager(old, params);
    CardGameManager* fresh = env.GetManager();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(env.GetPendingDelete(), old);
    EXPECT_EQ(old->GetBattleIndex(), 3);  // still whole for the rest of the frame
    EXPECT_TRUE(fresh->m_fastThinking);

    env.Update(kStep);
    EXPECT_EQ(env.GetPendingDelete(), nullptr);
    // The old match gave the screen back as it went; the new one holds it again.
    EXPECT_FALSE(passHud.IsEnabled());
    EXPECT_EQ(passWorld.GetCamera(0), static_cast<tbCamera*>(fresh->GetGameCamera()));
}

}  // namespace CardMatchSetupTests
