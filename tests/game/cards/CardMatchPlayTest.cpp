// Whole matches played headless: both sides (or the opponent alone) driven by the computer on
// small seeded boards, through the end plate, the prizes and the results prompt.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CardDataScope.h"
#include "framework/SaveManager.h"
#include "SaveSlotScope.h"
#include "cards/CardCollectionRules.h"
#include "cards/CardDataManager.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardInfoPlate.h"
#include "cards/CardMatchEnd.h"
#include "cards/CardResultsPrompt.h"
#include "framework/SaveData.h"
#include "math/tbRandom.h"
#include "menus/PauseMenu.h"
#include "render/tbRenderPass.h"
#include "tbCardDataWriter.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbSampleCards.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"

namespace CardMatchPlayTests {

namespace {

using M = CardGameManager;
constexpr f32 kStep = 1.0f / 60.0f;
constexpr int32 kSquire = 1, kOgre = 6;

struct Fixture {
    int32 plain = -1;
    int32 scripted = -1;
    int32 wide = -1;
    int32 even = -1;
    int32 shortDeck = -1;
    int32 limited = -1;
    std::vector<uint8> bytes;
};

Fixture SetUpData() {
    Fixture f;
    tbCardDataWriter w;
    tbSampleCards::AddSampleData(w);
    tbCardDataWriter::Deck one;
    one.name = "oneCard";
    one.cards[0] = kOgre;
    const int32 oneDeck = w.AddDeck(one);

    const auto battle = [](const char* name) {
        tbCardDataWriter::Battle b;
        b.name = name;
        b.record.board = 2;  // the small field: four cells
        b.record.firstSide = 0;
        b.record.opponentDeck = 2;
        b.record.opponentProfile = 2;
        b.record.gemCount = 2;
        b.record.m_gemStartPos[0] = -1;
        b.record.randomSeed = 77;
        b.record.coinBit = 255;
        b.record.winMoney = 100;
        b.record.winExchange = 1;
        b.record.lossExchange = 1;
        b.record.playerDeck = 1;  // the starter deck
        return b;
    };
    f.plain = w.AddBattle(battle("playPlain"));

    tbCardDataWriter::Battle shortDeck = battle("playShortDeck");
    shortDeck.record.playerDeck = oneDeck;
    f.shortDeck = w.AddBattle(shortDeck);
    tbCardDataWriter::Battle limited = battle("playLimited");
    limited.record.turnLimit = 1;
    f.limited = w.AddBattle(limited);
    tbCardDataWriter::Battle wide = battle("playWide");
    wide.record.board = 1;  // the whole field
    f.wide = w.AddBattle(wide);
    // The opponent opens with a scripted move on no cell, and its list then runs out.
    tbCardDataWriter::Battle scripted = wide;
    scripted.name = "playScripted";
    scripted.record.firstSide = 1;
    scripted.record.opponentMoves = w.AddMovesList({{0, 0, 0, 4, false}});
    f.scripted = w.AddBattle(scripted);
    // No gems: the full board ends the match level.
    tbCardDataWriter::Battle even = battle("playEven");
    even.record.gemCount = 0;
    f.even = w.AddBattle(even);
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

std::unique_ptr<CardGameManager> Match(int32 battle, bool computerSide0) {
    CardMatchParams params;
    params.sideController[0] = computerSide0 ? 1 : 0;
    params.sideController[1] = 1;
    params.battleIndex = battle;
    tbRandom::Seed(5);
    return std::unique_ptr<CardGameManager>(new CardGameManager(params));
}

/// Frames until `done` holds; the number of frames, or -1 past `limit`.
int32 RunUntil(Scope& s, CardGameManager& m, const std::function<bool()>& done, int32 limit) {
    for (int32 i = 0; i < limit; ++i) {
        if (done()) return i;
        s.input.Frame();
        m.Update(kStep);
    }
    return done() ? limit : -1;
}

}  // namespace

/// Plays the match with the controls left alone: the computer moves its sides, and a tap of
/// the accept key every few frames answers the end plate and the prompt's pages. On the retry
/// menu it plays again `retries` times, then steps down to the give-up entry. Stops once the
/// match leaves the table; the frames played, or -1 past `limit`.
int32 PlayOut(Scope& s, CardGameManager& m, int32 retries = 0, int32 limit = 30000, bool toEditor = false) {
    int32 onRetryPage = 0;
    for (int32 i = 0; i < limit; ++i) {
        if (m.GetState() == M::kMatchStateLeave) return i;
        if (toEditor && m.GetDeckEditor()) return i;
        const CardResultsPrompt* prompt = m.GetResultsPrompt();
        const bool retry = prompt && prompt->GetMode() == CardResultsPrompt::kMode_Retry;
        onRetryPage = retry ? onRetryPage + 1 : 0;
        bool accept = m.GetState() >= M::kMatchStateEndPlate && i % 20 < 2, down = false;
        if (retry) {
            // The menu takes a moment to open; the back key moves the cursor to give-up.
            const bool giveUp = retries == 0;
            down = giveUp && onRetryPage % 20 < 2 && onRetryPage < 60;
            accept = onRetryPage >= 80 && onRetryPage % 20 < 2;
            if (onRetryPage == 80 && !giveUp) --retries;
        }
        int32 arrow = 0;
        if (retry && toEditor) {
            // The second entry edits the deck.
            down = false;
            arrow = onRetryPage >= 60 && onRetryPage < 62 ? SDL_SCANCODE_DOWN : 0;
        }
        if (m.GetState() == M::kMatchStateChoosePrize && m.GetCurrentPlayer() == 0) {
            // The player walks the cursor to the first card of the loser and takes it.
            accept = false;
            for (int32 cell = 0; cell < kCardBoardCells && i % 12 == 0; ++cell) {
                const CardGameCard* card = m.GetCell(cell % kCardBoardSize, cell / kCardBoardSize);
                if (!card || card->IsRock() || card->GetBlock().owner != 1) continue;
                const int32 dx = cell % kCardBoardSize - m.m_cursorX, dy = cell / kCardBoardSize - m.m_cursorY;
                arrow = dx < 0   ? SDL_SCANCODE_LEFT
                        : dx > 0 ? SDL_SCANCODE_RIGHT
                        : dy < 0 ? SDL_SCANCODE_UP
                        : dy > 0 ? SDL_SCANCODE_DOWN
                                 : 0;
                accept = arrow == 0;
                break;
            }
        }
        for (int32 key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN})
            s.input.Key(key, key == arrow);
        s.input.Key(SDL_SCANCODE_K, accept);
        s.input.Key(SDL_SCANCODE_J, down);
        s.input.Key(SDL_SCANCODE_M, m.GetState() < M::kMatchStateResult);
        s.input.Frame();
        m.Update(kStep);
    }
    return -1;
}

TEST(CardMatchPlay, SeededBattlesPlayToEveryEnd) {
    // Both sides are the computer's; the player's side still takes its prize by hand.
    const struct {
        const char* name;
        int32 Fixture::*battle;
        int32 result;
        int32 outOfCards;
        bool turnLimit;
        uint32 moneyAfter;  // the slot starts with 30
    } cases[] = {
        {"win", &Fixture::plain, 0, -1, false, 130},
        {"out of cards", &Fixture::shortDeck, 1, 0, false, 30},
        {"turn limit", &Fixture::limited, 1, -1, true, 30},
        {"draw", &Fixture::even, 2, -1, false, 30},
    };
    for (const auto& c : cases) {
        Scope s;
        g_saveSlot.uPlayerMoney = 30;
        g_saveSlot.rCardBattleWon = 0;
        const uint32 wins = g_saveSlot.rStats[6], losses = g_saveSlot.rStats[10], draws = g_saveSlot.rStats[11];
        std::vector<int32> collection(std::begin(g_saveSlot.rCardsCollected), std::end(g_saveSlot.rCardsCollected));
        collection[kOgre] = 1;  // one ogre owned, which a loss can take
        g_saveSlot.rCardsCollected[kOgre] = 1;
        auto m = Match(s.fixture.*c.battle, true);
        ASSERT_GE(PlayOut(s, *m), 0) << c.name << " state " << m->GetState();
        // The prize card moves between the collection and the opponent; basic cards never do.
        const int32 prize = m->GetPrizeCard();
        if (prize >= 1 && !CardCollectionRules::IsBasic(prize)) collection[size_t(prize)] += c.result == 0 ? 1 : -1;
        EXPECT_EQ(std::vector<int32>(std::begin(g_saveSlot.rCardsCollected), std::end(g_saveSlot.rCardsCollected)),
                  collection)
            << c.name << " prize " << prize;
        EXPECT_EQ(m->GetMatchResult(), c.result) << c.name;
        EXPECT_EQ(m->GetSideOutOfCards(), c.outOfCards) << c.name;
        EXPECT_EQ(m->EndedByTurnLimit(), c.turnLimit) << c.name;
        EXPECT_EQ(g_saveSlot.uPlayerMoney, c.moneyAfter) << c.name;
        EXPECT_EQ(g_saveSlot.rStats[6], wins + (c.result == 0)) << c.name;
        EXPECT_EQ(g_saveSlot.rStats[10], losses + (c.result == 1)) << c.name;
        EXPECT_EQ(g_saveSlot.rStats[11], draws + (c.result == 2)) << c.name;
        EXPECT_EQ((g_saveSlot.rCardBattleWon >> (s.fixture.*c.battle)) & 1u, c.result == 0 ? 1u : 0u) << c.name;
    }
}

TEST(CardMatchPlay, ALaterWinPaysLessAndARetryPaysNothingTwice) {
    Scope s;
    g_saveSlot.uPlayerMoney = 0;
    g_saveSlot.rCardBattleWon = 0;
    {
        auto m = Match(s.fixture.plain, true);
        ASSERT_GE(PlayOut(s, *m), 0);
        ASSERT_EQ(m->GetMatchResult(), 0);
        EXPECT_EQ(g_saveSlot.uPlayerMoney, 100u);
    }
    {
        auto m = Match(s.fixture.plain, true);
        ASSERT_GE(PlayOut(s, *m), 0);
        ASSERT_EQ(m->GetMatchResult(), 0);
        EXPECT_EQ(g_saveSlot.uPlayerMoney, 100u + uint32(CardMatchEnd::kLaterWinMoney));
    }
    {
        // A lost match played again from its retry menu counts each of its two results once.
        const uint32 losses = g_saveSlot.rStats[10];
        auto m = Match(s.fixture.limited, true);
        ASSERT_GE(PlayOut(s, *m, 1), 0);
        EXPECT_EQ(g_saveSlot.rStats[10], losses + 2);
        EXPECT_EQ(g_saveSlot.uPlayerMoney, 100u + uint32(CardMatchEnd::kLaterWinMoney));
    }
}

TEST(CardMatchPlay, TheRetryMenusEditRunsTheDeckEditorAndDealsAgainFromTheWrittenDeck) {
    Scope s;
    for (int32 slot = 0; slot < 16; ++slot) g_saveSlot.rCardsDeck[slot] = uint32(kOgre);
    g_saveSlot.rCardsCollected[kOgre] = 16;
    auto m = Match(s.fixture.limited, true);
    ASSERT_GE(PlayOut(s, *m, 0, 30000, true), 0) << "state " << m->GetState();
    CardDeckManager* editor = m->GetDeckEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(m->GetState(), M::kMatchStateDeckEdit);
    EXPECT_EQ(editor->GetRenderPass(), &passMenu);
    for (int32 i = 0; i < 120 && !editor->m_allowCancel; ++i) {
        s.input.Frame();
        m->Update(kStep);
    }
    EXPECT_TRUE(editor->m_allowCancel) << "cancel is let through once the fade-in is over";
    // Swap nothing: a full deck leaves at once and is written back as it was.
    s.input.Key(SDL_SCANCODE_J, true);
    s.input.Frame();
    m->Update(kStep);
    s.input.Key(SDL_SCANCODE_J, false);
    for (int32 i = 0; i < 240 && m->GetDeckEditor(); ++i) {
        s.input.Frame();
        m->Update(kStep);
    }
    EXPECT_EQ(m->GetDeckEditor(), nullptr) << "the editor goes behind the fade";
    EXPECT_EQ(g_saveSlot.rCardsDeck[15], uint32(kOgre));
    EXPECT_EQ(CardGameCard::s_cardDepth, M::kCardDepth);
}

TEST(CardMatchPlay, GivingUpDuringAMoveLetsTheMoveFinish) {
    Scope s;
    auto m = Match(s.fixture.plain, true);
    ASSERT_NE(m->GetPauseMenu(), nullptr);
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return m->GetState() == M::kMatchStateMove; }, 3000),
              0);
    const int32 turns = m->GetTurnNumber();
    m->GetPauseMenu()->m_giveUpRequested = true;
    s.input.Frame();
    m->Update(kStep);
    EXPECT_EQ(m->GetState(), M::kMatchStateMove);  // the move under way goes on
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return m->GetState() >= M::kMatchStateResult; }, 3000),
              0);
    EXPECT_EQ(m->GetForcedResult(), 1);
    EXPECT_EQ(m->GetMatchResult(), 1);
    EXPECT_EQ(m->GetTurnNumber(), turns);  // ended at the end of that turn, no other turn began
}

TEST(CardMatchPlay, TheComputerWalksItsCursorToTheChosenMove) {
    // The cursor the computer's presses leave, one frame before it confirms, stands on the move:
    // a placement on its cell with no side, a push entering from the side opposite to its
    // direction.
    Scope s;
    auto m = Match(s.fixture.wide, true);
    int32 placements = 0, pushes = 0;
    int32 previous = -1, walkedX = 0, walkedY = 0, walkedEx = 0, walkedEy = 0;
    for (int32 i = 0; i < 20000 && m->GetState() < M::kMatchStateResult; ++i) {
        s.input.Key(SDL_SCANCODE_M, true);
        s.input.Frame();
        m->Update(kStep);
        const int32 state = m->GetState();
        if (state == M::kMatchStateMove && previous == M::kMatchStateChooseCell && m->GetComputerStepCount() > 0) {
            const CardAIMove& move = m->GetComputerMove();
            EXPECT_EQ(walkedX, move.x) << "turn " << m->GetTurnNumber();
            EXPECT_EQ(walkedY, move.y) << "turn " << m->GetTurnNumber();
            if (move.type == CardGameAI::kType_Place) {
                EXPECT_EQ(walkedEx, 0);
                EXPECT_EQ(walkedEy, 0);
                ++placements;
            } else {
                EXPECT_EQ(CardGameAI::DirectionOf(-walkedEx, -walkedEy), move.type);
                ++pushes;
            }
        }
        previous = state;
        walkedX = m->m_cursorX;
        walkedY = m->m_cursorY;
        walkedEx = m->m_entryX;
        walkedEy = m->m_entryY;
    }
    EXPECT_GE(m->GetState(), M::kMatchStateResult);
    EXPECT_GT(placements, 0);
    EXPECT_GT(pushes, 0);
}

TEST(CardMatchPlay, AScriptedMoveTheBoardRefusesGivesWayToTheSearch) {
    Scope s;
    tbLogCapture log;
    auto m = Match(s.fixture.scripted, true);
    int32 previous = -1, opponentMoves = 0;
    for (int32 i = 0; i < 20000 && m->GetState() < M::kMatchStateResult; ++i) {
        s.input.Key(SDL_SCANCODE_M, true);
        s.input.Frame();
        m->Update(kStep);
        if (m->GetState() == M::kMatchStateMove && previous != M::kMatchStateMove && m->GetCurrentPlayer() == 1) {
            const CardAIMove& move = m->GetComputerMove();
            EXPECT_FALSE(move.x == 0 && move.y == 0) << "turn " << m->GetTurnNumber();
            ++opponentMoves;
        }
        previous = m->GetState();
    }
    EXPECT_GE(m->GetState(), M::kMatchStateResult);
    EXPECT_GE(opponentMoves, 2);
    EXPECT_NE(log.Text().find("is not legal on this board"), std::string::npos);
    EXPECT_NE(log.Text().find("have run out"), std::string::npos);
}

TEST(CardMatchPlay, RibbonPiecesFollowTheTextWidth) {
    const struct {
        f32 width;
        int32 title, sweep;
    } cases[] = {
        {4.0f, 0, 4}, {6.0f, 0, 4}, {11.0f, 0, 4}, {11.1f, 2, 4}, {17.5f, 4, 5}, {20.0f, 4, 6}, {100.0f, 16, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardGameManager::TitleRibbonPieces(c.width), c.title) << c.width;
        EXPECT_EQ(CardGameManager::GemSweepPieces(c.width), c.sweep) << c.width;
    }
}

TEST(CardMatchPlay, HoldingSelectPlaysFaster) {
    Scope s;
    auto m = Match(s.fixture.wide, true);
    s.input.Key(SDL_SCANCODE_M, true);
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return m->GetState() == M::kMatchStateChooseCard && m->IsComputerReady(); }, 3000),
              0);
    EXPECT_TRUE(m->IsFastForward());
    EXPECT_FLOAT_EQ(m->GetThinkDelay(), 0.1f);
    s.input.Key(SDL_SCANCODE_M, false);
    ASSERT_GE(RunUntil(
                  s, *m,
                  [&] {
                      return m->GetState() == M::kMatchStateChooseCard && m->IsComputerReady() && !m->IsFastForward() &&
                             m->GetThinkDelay() > 0.2f;
                  },
                  3000),
              0);
    EXPECT_FLOAT_EQ(m->GetThinkDelay(), 0.3f);
}

TEST(CardMatchPlay, MoneyAndPrizeRules) {
    const struct {
        int32 total, result;
        bool wonBefore;
        uint32 slotMoney;
        int32 money;
    } cases[] = {
        {0, 0, false, 10, 100}, {0, 0, true, 10, 45},     {0, 1, false, 10, 0},
        {0, 2, false, 10, 0},   {-50, 1, false, 20, -20},  // never more taken than the slot holds
        {-50, 0, true, 20, -5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardMatchEnd::MatchMoney(c.total, c.result, c.wonBefore, 100, c.slotMoney), c.money)
            << c.total << " " << c.result << " " << c.wonBefore;
    }
}

}  // namespace CardMatchPlayTests
