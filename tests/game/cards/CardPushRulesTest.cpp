#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CardDataScope.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "tbCardDataWriter.h"
#include "tbInputTestScope.h"
#include "tbSampleCards.h"
#include "text/tbFont.h"

namespace CardPushRulesTests {

namespace {

constexpr f32 kStep = 1.0f / 60.0f;
constexpr int32 kIdleState = 8;

// Sample cards (sides up, left, down, right).
constexpr int32 kSquire = 1;     // up 1
constexpr int32 kPage = 2;       // left 1, right 1
constexpr int32 kFarmer = 3;     // up 1, down 1
constexpr int32 kGuard = 5;      // up 2
constexpr int32 kBomber = 7;     // up bomb, right 1
constexpr int32 kMason = 8;      // up blocker, left 1
constexpr int32 kHourglass = 9;  // up countdown
constexpr int32 kCarter = 10;    // left conveyor
constexpr int32 kSmith = 13;     // up 1, slammer
constexpr int32 kGhoul = 14;     // up 1, down 1, grave walker
constexpr int32 kWindmill = 15;  // left 1, fan
constexpr int32 kScout = 18;     // down 1
// Cards this file adds after the sample rows.
constexpr int32 kDown2 = tbSampleCards::kSampleCardCount, kUpTriple = kDown2 + 1, kConveyRight = kDown2 + 2,
                kConveyUp = kDown2 + 3, kConveyDown = kDown2 + 4;

std::vector<uint8> PushCards() {
    tbCardDataWriter w;
    tbSampleCards::AddSampleData(w);
    const auto add = [&w](const char* name, int32 kind, int32 side, int32 strength) {
        tbCardDataWriter::Card card;
        card.name = name;
        card.arrows[kind][side] = strength;
        w.AddCard(card);
    };
    add("down2", kCardArrow_Normal, 2, 2);
    add("upTriple", kCardArrow_Normal, 0, 3);
    add("conveyRight", kCardArrow_Conveyor, 3, 1);
    add("conveyUp", kCardArrow_Conveyor, 0, 1);
    add("conveyDown", kCardArrow_Conveyor, 2, 1);
    return w.Build();
}

CardMatchParams PlainParams() {
    CardMatchParams params;
    params.battleIndex = CardMatchParams::kBattleNone;
    params.gemCount = 0;
    return params;
}

/// A plain match with no gems, decks or obstacles, whose board each test draws itself.
class Board {
public:
    Board() : m_input(), m_data(PushCards()), m_match(new CardGameManager(PlainParams())) {
        // The first frame enters the deal; the match then waits in the one state number its flow
        // leaves unused, so that only the moves these tests play change the board.
        m_match->Update(kStep);
        m_match->GetStateMachine().ForceState(kIdleState);
        m_match->Update(kStep);
    }
    ~Board() {
        m_match.reset();
        tbFont::FreeAll();
    }

    CardGameManager& M() { return *m_match; }

    /// Five rows of five tokens. The first character is the cell: '.' none, '=' graveyard, '_'
    /// a place cell, 'o' a place cell with a pit, '*' a gem slot. What follows is its card: 'R' a
    /// rock, 'A<id>' a placed card of side 0, 'B<id>' one of side 1.
    void Draw(const std::vector<std::string>& rows) {
        int32 gems = 0;
        for (int32 y = 0; y < kCardBoardSize; ++y) {
            std::istringstream line(rows[size_t(y)]);
            for (int32 x = 0; x < kCardBoardSize; ++x) {
                std::string token;
                line >> token;
                ASSERT_FALSE(token.empty()) << "row " << y;
                const char kind = token[0];
                M().SetLayout(x, y, kind == '.' ? kCardCell_None : (kind == '=' ? kCardCell_Edge : kCardCell_Empty));
                if (kind == 'o') M().PlacePit(y, x);
                if (kind == '*') M().PlaceGem(gems++, x, y);
                if (token.size() < 2) continue;
                CardGameCard* card = token[1] == 'R' ? M().MakeCard(CardGameCard::kId_Rock, -1, true)
                                                     : M().MakeCard(std::stoi(token.substr(2)), token[1] == 'B', true);
                ASSERT_NE(card, nullptr) << token;
                FaceUp(card, CardGameCard::kState_TurnedOver);
                M().PutCard(x, y, card);
            }
        }
        M().SetCurrentPlayer(0);
        M().SaveBoardSnapshot();
    }

    /// A card of `side` as it comes from the hand, not yet on the board.
    CardGameCard* Hand(int32 id, int32 side = 0) {
        return FaceUp(M().MakeCard(id, side, false), CardGameCard::kState_Resting);
    }

    /// A match card as the deal leaves it: its face shown and its countdowns wound.
    static CardGameCard* FaceUp(CardGameCard* card, int32 state) {
        card->BuildLayers();
        card->RefreshFace();
        card->GetStateComponent().ForceState(state);
        return card;
    }

    /// Carries out a move to its end, frame by frame, as the match's update does.
    void Play(CardGameCard* card, int32 x, int32 y, int32 dx, int32 dy, bool preview = false) {
        M().BeginMove({card, x, y, dx, dy}, preview, false);
        for (int32 frame = 0; frame < 600; ++frame) {
            M().SetFrameStep(kStep);
            if (M().ExecuteMove(kStep)) {
                // A committed move becomes the board that the next one starts from.
                if (!preview) M().SaveBoardSnapshot();
                return;
            }
            M().Update(kStep);
        }
        ADD_FAILURE() << "the move did not end";
    }

    /// Lets the cards' own animations (turning over, hits) run out.
    void Settle(int32 frames = 120) {
        for (int32 frame = 0; frame < frames; ++frame) M().Update(kStep);
    }

    int32 IdAt(int32 x, int32 y) const {
        const CardGameCard* card = m_match->GetCell(x, y);
        return card ? card->GetBlock().cardId : 0;
    }

private:
    tbInputTestScope m_input;
    CardDataScope m_data;
    std::unique_ptr<CardGameManager> m_match;
};

}  // namespace

TEST(CardPushRules, PushChainsMeetTheStrongestArrowSoFar) {
    // Each case draws column 2 (top first) and pushes up into row 3 with a card from the hand,
    // or down into row 1 where `down` is set.
    const struct {
        const char* column[5];
        int32 pusher;
        bool down;
        CardPlaceResult result;
        int32 blockedY;
    } cases[] = {
        {{"_", "_", "_", "_B3", "_"}, kSquire, false, kPlaceBlocked, 3},     // single against single
        {{"_", "_", "_", "_B3", "_"}, kGuard, false, kPlaceOk, -1},          // double against single
        {{"_", "_", "_B22", "_A5", "_"}, kSquire, false, kPlaceBlocked, 2},  // carried 2 meets 2
        {{"_", "_", "_B22", "_A23", "_"}, kSquire, false, kPlaceOk, -1},     // carried 3 passes 2
        {{"_", "_B8", "_", "_", "_"}, kScout, true, kPlaceWall, 1},          // a blocker faces the push
        {{"_", "_B9", "_", "_", "_"}, kScout, true, kPlaceBlocked, 1},       // a live countdown resists
        {{"_A1", "_A1", "_A1", "_A1", "_"}, kSquire, false, kPlaceEdgeVertical, -1},
        {{"_B3", "_A1", "_A1", "_A1", "_"}, kSquire, false, kPlaceEdgeVertical, -1},  // the last would resist
        {{".", "=A1", "_A1", "_A1", "_"}, kSquire, false, kPlaceEdgeVertical, -1},    // the ring ends the line
        {{"_", "_", "o", "_B2", "_"}, kSquire, false, kPlaceOk, -1},                  // a pit takes the front card
        {{"_", "_", "_R", "_B2", "_"}, kSquire, false, kPlaceRock, 2},                // a rock stops a plain chain
        {{"_", "_", "_R", "_B7", "_"}, kSquire, false, kPlaceOk, -1},                 // an armed bomb faces it
        {{"_", "_", "_B2", "_B7", "_"}, kSquire, false, kPlaceOk, -1},                // the bomb's victim needs no room
    };
    for (const auto& c : cases) {
        Board board;
        std::vector<std::string> rows;
        for (const char* cell : c.column) rows.push_back(std::string(". . ") + cell + " . .");
        board.Draw(rows);
        const int32 y = c.down ? 1 : 3;
        const CardPlaceResult result = board.M().TestPush(board.Hand(c.pusher), 2, y, 0, c.down ? 1 : -1, false);
        EXPECT_EQ(result, c.result) << c.column[0] << c.column[1] << c.column[2] << c.column[3] << " by " << c.pusher;
        if (c.blockedY >= 0) {
            EXPECT_EQ(board.M().GetBlockedY(), c.blockedY);
            EXPECT_EQ(board.M().GetBlockedCard(), board.M().GetCell(2, c.blockedY));
        }
    }
}

TEST(CardPushRules, EdgesCountdownsAndOddCalls) {
    Board board;
    board.Draw({". . . . .", ". . . . .", "_A18 _A18 _A18 _ .", ". . _B9 . .", ". . _ . ."});
    CardGameManager& m = board.M();
    // A row full up to its end is a horizontal edge.
    EXPECT_EQ(m.TestPush(board.Hand(kPage), 2, 2, -1, 0, false), kPlaceEdgeHorizontal);
    EXPECT_EQ(m.TestPush(board.Hand(kPage), 2, 2, 1, 0, false), kPlaceOk);
    // A spent countdown neither pushes nor resists.
    CardGameCard* hourglass = m.GetCell(2, 3);
    EXPECT_EQ(m.TestPush(board.Hand(kScout), 2, 3, 0, 1, false), kPlaceBlocked);
    hourglass->GetBlock().m_countdown[0] = 1;
    EXPECT_EQ(m.TestPush(board.Hand(kScout), 2, 3, 0, 1, false), kPlaceBlocked);
    hourglass->GetBlock().m_countdown[0] = 0;
    EXPECT_EQ(m.TestPush(board.Hand(kScout), 2, 3, 0, 1, false), kPlaceOk);
    CardGameCard* spent = board.Hand(kHourglass);
    spent->GetBlock().m_countdown[0] = 0;
    EXPECT_EQ(m.TestPush(spent, 2, 4, 0, -1, false), kPlaceNoArrow);
    // A blocker has no strength toward its own side.
    EXPECT_EQ(m.TestPush(board.Hand(kMason), 2, 4, 0, -1, false), kPlaceNoArrow);
    // No card, a zero vector, a start outside the board's cells, an empty first cell that must
    // hold a card.
    EXPECT_EQ(m.TestPush(nullptr, 2, 2, 1, 0, false), kPlaceOccupied);
    EXPECT_EQ(m.TestPush(board.Hand(kPage), 2, 2, 0, 0, false), kPlaceInvalidCell);
    EXPECT_EQ(m.TestPush(board.Hand(kPage), 4, 2, -1, 0, false), kPlaceInvalidCell);
    EXPECT_EQ(m.GetBlockedX(), 4);
    EXPECT_EQ(m.TestPush(board.Hand(kPage), 3, 2, -1, 0, true), kPlaceBlocked);
    EXPECT_EQ(m.GetBlockedX(), -2);
    EXPECT_EQ(m.TestPush(board.Hand(kPage), 9, 9, -1, 0, false), kPlaceInvalidCell);
}

TEST(CardPushRules, PlacementTestsTheSelection) {
    Board board;
    board.Draw({". . . . .", ". = _ * .", ". _ _A1 _ .", ". . . . .", ". . . . ."});
    CardGameManager& m = board.M();
    m.SetHand(0, 0, board.Hand(kSquire));
    m.SetHand(0, 1, board.Hand(kGhoul));
    m.m_handCursor = 0;
    const struct {
        int32 slot, x, y, ex, ey;
        CardPlaceResult result;
    } cases[] = {
        {0, 2, 1, 0, 0, kPlaceOk}, {0, 0, 0, 0, 0, kPlaceInvalidCell}, {0, 1, 1, 0, 0, kPlaceInvalidCell},
        {1, 1, 1, 0, 0, kPlaceOk}, {0, 3, 1, 0, 0, kPlaceGemSlot},     {0, 2, 2, 0, 0, kPlaceOccupied},
        {0, 2, 2, 0, 1, kPlaceOk}, {0, 2, 2, 1, 0, kPlaceNoArrow},     {2, 2, 2, 0, 1, kPlaceOccupied},
    };
    for (const auto& c : cases) {
        m.m_handCursor = c.slot;
        m.m_cursorX = c.x;
        m.m_cursorY = c.y;
        m.m_entryX = c.ex;
        m.m_entryY = c.ey;
        EXPECT_EQ(m.TestPlacement(), c.result)
            << c.slot << " at " << c.x << "," << c.y << " from " << c.ex << "," << c.ey;
    }
}

TEST(CardPushRules, GemsCountForTheirHolders) {
    Board board;
    board.Draw({"*A1 *B1 *R * _", "_ _ _ _ _", "_ _ _ _ _", "_ _ _ _ _", "_ _ _ _ _"});
    CardGameManager& m = board.M();
    int32 count[2];
    m.CountGems(count);
    EXPECT_EQ(count[0], 1);
    EXPECT_EQ(count[1], 1);
    // A card turning over counts for the side it turns to.
    m.GetCell(1, 0)->GetStateComponent().ForceState(CardGameCard::kState_FanFlip);
    m.CountGems(count);
    EXPECT_EQ(count[0], 2);
    EXPECT_EQ(count[1], 0);
    m.m_matchResult = 0;
    EXPECT_FALSE(m.HasAllGems());
    EXPECT_TRUE(m.IsGemSlot(3, 0));
    EXPECT_FALSE(m.IsGemSlot(4, 0));
    EXPECT_TRUE(m.IsRockOnGemSlot(m.GetCell(2, 0)));
}

TEST(CardPushRules, APushMovesTheChainAndCountsThePushedCards) {
    Board board;
    board.Draw({"_ _ _ _ _", "_ _ _ _ _", "_ _ _B2 _ _", "_ _ _B2 _ _", "_ _ _ _ _"});
    CardGameManager& m = board.M();
    CardGameCard* front = m.GetCell(2, 2);
    CardGameCard* back = m.GetCell(2, 3);
    const uint32 pushed = SaveManager::GetSaveSlot().rStats[CardGameManager::kStatPushedCards];
    CardGameCard* guard = board.Hand(kGuard);
    board.Play(guard, 2, 3, 0, -1);
    EXPECT_EQ(m.GetCell(2, 1), front);
    EXPECT_EQ(m.GetCell(2, 2), back);
    EXPECT_EQ(m.GetCell(2, 3), guard);
    EXPECT_TRUE(guard->GetBlock().m_placed);
    EXPECT_EQ(SaveManager::GetSaveSlot().rStats[CardGameManager::kStatPushedCards], pushed + 2);
    const tbVector3 at = m.CardCellToWorld(2, 1, 0);
    EXPECT_NEAR(front->GetPosition().x, at.x, 1e-3f);
    EXPECT_NEAR(front->GetPosition().y, at.y, 1e-3f);
}

TEST(CardPushRules, SlammersBombsFansAndPits) {
    {  // A slammer placed plainly hits the card in front; a resisting one stops it.
        Board board;
        board.Draw({"_ _ _ _ _", "_ _ _ _B3 _", "_ _B2 _ _B3 _", "_ _ _ _ _", "_ _ _ _ _"});
        CardGameCard* page = board.M().GetCell(1, 2);
        board.Play(board.Hand(kSmith), 1, 3, 0, 0);
        EXPECT_EQ(board.M().GetCell(1, 1), page);
        EXPECT_EQ(board.IdAt(1, 3), kSmith);
        EXPECT_FALSE(board.M().GetCell(1, 3)->SlammerHits(0));
        CardGameCard* farmer = board.M().GetCell(3, 2);
        board.Play(board.Hand(kSmith), 3, 3, 0, 0);
        EXPECT_EQ(board.M().GetCell(3, 2), farmer);
        EXPECT_EQ(board.IdAt(3, 1), kFarmer);
    }
    {  // An armed bomb destroys the card it pushes; the card goes back to its owner's pile.
        Board board;
        board.Draw({"_ _ _ _ _", "_ _ _ _ _", "_ _ _A2 _ _", "_ _ _B7 _ _", "_ _ _ _ _"});
        CardGameCard* page = board.M().GetCell(2, 2);
        CardGameCard* bomber = board.M().GetCell(2, 3);
        const int32 pile = board.M().GetPileSize(0);
        board.Play(board.Hand(kSquire), 2, 3, 0, -1);
        EXPECT_EQ(board.M().GetCell(2, 2), bomber);
        EXPECT_EQ(board.IdAt(2, 3), kSquire);
        EXPECT_EQ(board.M().GetCell(2, 1), nullptr);
        EXPECT_FALSE(board.M().IsOnBoard(page));
        EXPECT_EQ(board.M().GetPileSize(0), pile + 1);
    }
    {  // A fan turns over the cards it pushes.
        Board board;
        board.Draw({"_ _ _ _ _", "_ _ _ _ _", "_ _ _B18 _B18 _", "_ _ _ _ _", "_ _ _ _ _"});
        board.Play(board.Hand(kWindmill), 3, 2, -1, 0);
        board.Settle();
        EXPECT_EQ(board.IdAt(1, 2), kScout);
        EXPECT_EQ(board.M().GetCell(1, 2)->GetBlock().owner, 0);
        EXPECT_EQ(board.M().GetCell(2, 2)->GetBlock().owner, 0);
        EXPECT_EQ(board.M().GetCell(3, 2)->GetBlock().owner, 0);
    }
    {  // A pit swallows the front card and is covered for good.
        Board board;
        board.Draw({"_ _ _ _ _", "_ _ _ _ _", "_ _ o _ _", "_ _ _B2 _ _", "_ _ _ _ _"});
        CardGameCard* page = board.M().GetCell(2, 3);
        board.Play(board.Hand(kSquire), 2, 3, 0, -1);
        EXPECT_EQ(board.M().GetCell(2, 2), nullptr);
        EXPECT_EQ(board.IdAt(2, 3), kSquire);
        EXPECT_TRUE(board.M().GetPit(0).covered);
        EXPECT_FALSE(board.M().IsOnBoard(page));
        EXPECT_EQ(board.M().GetPileSize(1), 1);
        // A card played onto a covered pit stays.
        board.Play(board.Hand(kScout), 2, 2, 0, 0);
        EXPECT_EQ(board.IdAt(2, 2), kScout);
    }
}

TEST(CardPushRules, ConveyorTrainsMoveFrontCardFirst) {
    // Two conveyor cards in a line move one cell each, whatever the pass order of the board.
    const struct {
        int32 id;
        int32 from[2][2];
        int32 to[2][2];
    } cases[] = {
        {kCarter, {{2, 2}, {3, 2}}, {{1, 2}, {2, 2}}},
        {kConveyRight, {{1, 2}, {2, 2}}, {{2, 2}, {3, 2}}},
        {kConveyUp, {{2, 2}, {2, 3}}, {{2, 1}, {2, 2}}},
        {kConveyDown, {{2, 1}, {2, 2}}, {{2, 2}, {2, 3}}},
    };
    for (const auto& c : cases) {
        Board board;
        board.Draw({"_ _ _ _ _", "_ _ _ _ _", "_ _ _ _ _", "_ _ _ _ _", "_ _ _ _ _"});
        CardGameCard* cards[2];
        for (int32 i = 0; i < 2; ++i) {
            cards[i] = board.M().MakeCard(c.id, 0, true);
            cards[i]->GetBlock().m_turnsOnBoard[0] = 1;
            board.M().PutCard(c.from[i][0], c.from[i][1], cards[i]);
        }
        board.M().SaveBoardSnapshot();
        board.Play(board.Hand(kScout), 0, 4, 0, 0);
        for (int32 i = 0; i < 2; ++i)
            EXPECT_EQ(board.M().GetCell(c.to[i][0], c.to[i][1]), cards[i]) << "card " << c.id << " #" << i;
    }
    // A conveyor whose way is shut bumps and stays; one of the other side waits its turn.
    Board board;
    board.Draw({". . . . .", ". . . . .", ". _ _ _ .", ". . . . .", ". . . . _"});
    CardGameCard* stuck = board.M().MakeCard(kCarter, 0, true);
    stuck->GetBlock().m_turnsOnBoard[0] = 1;
    board.M().PutCard(1, 2, stuck);
    CardGameCard* other = board.M().MakeCard(kCarter, 1, true);
    other->GetBlock().m_turnsOnBoard[1] = 1;
    board.M().PutCard(3, 2, other);
    board.M().SaveBoardSnapshot();
    board.Play(board.Hand(kScout), 4, 4, 0, 0);
    EXPECT_EQ(board.M().GetCell(1, 2), stuck);
    EXPECT_EQ(board.M().GetCell(3, 2), other);
}

TEST(CardPushRules, APreviewIsUndoneByTheSnapshot) {
    Board board;
    board.Draw({"_ _ _ _ _", "_ _A2 _ _ _", "_ _B7 _ _ _", "_ _ o _B18 _", "_ _ _ _ _"});
    CardGameManager& m = board.M();
    CardGameCard* hand = board.Hand(kSquire);
    m.SetHand(0, 0, hand);
    m.m_handCursor = 0;
    std::vector<CardGameCard*> before;
    std::vector<int32> owners;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        before.push_back(m.GetCell(i % kCardBoardSize, i / kCardBoardSize));
        owners.push_back(before.back() ? before.back()->GetBlock().owner : -1);
    }
    const uint32 pushed = SaveManager::GetSaveSlot().rStats[CardGameManager::kStatPushedCards];
    const int32 piles[2] = {m.GetPileSize(0), m.GetPileSize(1)};

    // The bomber destroys the page; then the page of row 3 is pushed into the pit.
    board.Play(hand, 1, 2, 0, -1, true);
    board.Play(board.Hand(kPage), 3, 3, -1, 0, true);
    EXPECT_NE(m.GetCell(1, 1), before[1 + 5 * 1]);
    EXPECT_TRUE(m.GetPit(0).covered);
    // The preview restarts while the destroyed page is still on its way off the board.
    m.RestoreBoardSnapshot();
    board.Settle();
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        CardGameCard* card = m.GetCell(i % kCardBoardSize, i / kCardBoardSize);
        ASSERT_EQ(card, before[size_t(i)]) << "cell " << i;
        if (!card) continue;
        EXPECT_EQ(card->GetBlock().owner, owners[size_t(i)]) << "cell " << i;
        // Also the page the bomb destroyed lies on its cell again, not on its way off the board.
        EXPECT_EQ(card->GetState(), CardGameCard::kState_TurnedOver) << "cell " << i;
        const tbVector3 at = m.CardCellToWorld(i % kCardBoardSize, i / kCardBoardSize, 0);
        EXPECT_NEAR(card->GetPosition().x, at.x, 1e-3f) << "cell " << i;
        EXPECT_NEAR(card->GetPosition().y, at.y, 1e-3f) << "cell " << i;
    }
    EXPECT_FALSE(m.GetPit(0).covered);
    EXPECT_EQ(m.GetHand(0, 0), hand);
    EXPECT_EQ(m.GetPileSize(0), piles[0]);
    EXPECT_EQ(m.GetPileSize(1), piles[1]);
    EXPECT_EQ(SaveManager::GetSaveSlot().rStats[CardGameManager::kStatPushedCards], pushed);
}

}  // namespace CardPushRulesTests
