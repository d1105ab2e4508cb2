// The boss powers and the cheat cards of a match: the turn schedule, the choice of targets, the
// portrait plate, and the powers and cards played through the state machine at a fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CardDataScope.h"
#include "SaveSlotScope.h"
#include "anim/tbAnimComponent.h"
#include "cards/CardBossPowerPlate.h"
#include "cards/CardCheatPlay.h"
#include "cards/CardCollectionRules.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardScarab.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "system/tbAchievements.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "text/tbFont.h"

namespace CardBossPowerTests {

namespace {

using M = CardGameManager;
constexpr f32 kStep = 1.0f / 60.0f;
/// The one match state the flow never enters: a match parked there changes only as a test says.
constexpr int32 kIdleState = 8;
constexpr int32 kSquire = 1, kGuard = 5, kOgre = 6, kGhoul = 14, kJester = 16, kWarlord = 17, kScout = 18, kHerald = 19,
                kPage = 2, kMiller = 4;

/// The player's side plays the starter deck.
struct Scope {
    tbInputTestScope input;
    CardDataScope data;
    SaveSlotScope slot;
    Scope() {
        g_saveSlot = SaveData();
        CardCollectionRules::GrantStarterDeck(g_saveSlot);
    }
    ~Scope() { tbFont::FreeAll(); }
};

std::unique_ptr<M> Match(const char* battle, bool computerSide0 = true) {
    CardMatchParams params;
    params.sideController[0] = computerSide0 ? 1 : 0;
    params.sideController[1] = 1;
    params.battleIndex = g_cardData.FindBattleIndex(battle);
    tbRandom::Seed(11);
    return std::unique_ptr<M>(new M(params));
}

/// A match parked in the idle state with empty hands and an empty board.
std::unique_ptr<M> ParkedMatch(const char* battle) {
    std::unique_ptr<M> m = Match(battle);
    m->Update(kStep);
    m->GetStateMachine().ForceState(kIdleState);
    m->Update(kStep);
    for (int32 side = 0; side < M::kSides; ++side) {
        for (int32 slot = 0; slot < M::kHandSlots; ++slot) m->SetHand(side, slot, nullptr);
    }
    for (int32 i = 0; i < kCardBoardCells; ++i) m->PutCard(i % kCardBoardSize, i / kCardBoardSize, nullptr);
    return m;
}

CardGameCard* Place(M& m, int32 x, int32 y, int32 id, int32 owner) {
    CardGameCard* card = m.MakeCard(id, owner, true);
    m.PutCard(x, y, card);
    return card;
}

CardGameCard* Hold(M& m, int32 side, int32 slot, int32 id) {
    CardGameCard* card = m.MakeCard(id, side, false);
    m.SetHand(side, slot, card);
    return card;
}

/// Frames until `done` holds; the frames played, or -1 past `limit`.
int32 RunUntil(Scope& s, M& m, const std::function<bool()>& done, int32 limit) {
    for (int32 i = 0; i < limit; ++i) {
        if (done()) return i;
        s.input.Frame();
        m.Update(kStep);
    }
    return done() ? limit : -1;
}

/// The seconds the match stays in its current state, or -1 past `limit` frames.
f32 TimeInState(Scope& s, M& m, int32 limit = 3000) {
    const int32 state = m.GetState();
    f32 spent = m.GetStateMachine().GetTimeInState();
    for (int32 i = 0; i < limit; ++i) {
        s.input.Frame();
        m.Update(kStep);
        if (m.GetState() != state) return spent;
        spent = m.GetStateMachine().GetTimeInState();
    }
    return -1.0f;
}

std::vector<int32> s_unlocked;
void RecordUnlock(int32 index, const tbAchievements::Record*, float) { s_unlocked.push_back(index); }

}  // namespace

TEST(CardBossPower, TheScheduleAnnouncesAndStrikesOnTheOpponentsTurns) {
    using S = M::BossSchedule;
    const struct {
        const char* name;
        S s;
        bool due, turn;
    } cases[] = {
        // boss, power, t0, t1, offset, side, markers
        {"meteor announced", {1, 1, 2, 2, 0, 1, 0}, true, false},
        {"meteor strikes", {1, 1, 3, 3, 0, 1, 5}, false, true},
        {"meteor not on the player's turn", {1, 1, 3, 3, 0, 0, 5}, false, false},
        {"meteor every sixth turn later", {1, 1, 8, 4, 0, 1, 0}, true, false},
        {"meteor late strike", {1, 1, 8, 5, 0, 1, 5}, false, true},
        {"announcement carried into the longer period", {1, 1, 8, 7, 0, 1, 5}, false, true},
        {"nothing carried without markers", {1, 1, 8, 7, 0, 1, 0}, false, false},
        {"final boss keeps the period of 4", {5, 1, 9, 10, 0, 1, 0}, true, false},
        {"final boss strikes at 4n + 3", {5, 1, 9, 11, 0, 1, 5}, false, true},
        {"transmutation announced on the player's turn", {2, 2, 3, 2, 0, 0, 0}, true, false},
        {"not on the opponent's", {2, 2, 3, 2, 0, 1, 0}, false, false},
        {"transmutation strikes", {2, 2, 3, 3, 0, 1, 2}, false, true},
        {"a cancelled one does not strike", {2, 2, 3, 3, 0, 1, 0}, false, false},
        {"after a cancel the next comes at s mod 4 = 2", {2, 2, 4, 3, 3, 0, 0}, true, false},
        {"and strikes one turn later", {2, 2, 4, 4, 3, 1, 2}, false, true},
        {"scratch announced", {3, 3, 2, 6, 0, 0, 0}, true, false},
        {"scratch strikes", {3, 3, 3, 7, 0, 1, 2}, false, true},
        {"lightning never from the schedule", {4, 4, 2, 2, 0, 1, 2}, false, false},
        {"no power", {0, 0, 2, 2, 0, 1, 0}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M::IsBossAttackDue(c.s), c.due) << c.name;
        EXPECT_EQ(M::IsBossAttackTurn(c.s), c.turn) << c.name;
    }
}

TEST(CardBossPower, MeteorRowsGoToTheFullestRowNearestTheMiddle) {
    const struct {
        int32 counts[kCardBoardSize];
        bool excluded[kCardBoardSize];
        int32 row;
    } cases[] = {
        {{0, 0, 0, 0, 0}, {}, 2},  // an empty board keeps every row
        {{1, 0, 0, 0, 1}, {}, 0},  // equally far: the first
        {{0, 2, 0, 2, 1}, {}, 1},
        {{3, 0, 1, 0, 0}, {}, 0},
        {{0, 1, 5, 1, 0}, {false, false, true, false, false}, 1},  // the fullest row spared
        {{4, 4, 4, 4, 4}, {true, true, true, true, true}, 2},      // every row spared
    };
    for (const auto& c : cases) EXPECT_EQ(M::ChooseMeteorRow(c.counts, c.excluded), c.row);

    // On a board: the first boss's own card spares its row for three powers, and from the
    // fourth the player's cards on gems no longer draw the meteor.
    Scope s;
    const int32 boss = g_cardData.FindCardIndex("doderUvedir");
    ASSERT_GT(boss, 0);
    const struct {
        int32 powers;
        bool bossCard;
        int32 row;
    } boards[] = {{0, true, 3}, {3, true, 1}, {0, false, 2}, {3, false, 0}};
    for (const auto& b : boards) {
        auto m = ParkedMatch("fenmok");
        ASSERT_EQ(m->GetBossId(), 1);
        if (b.bossCard) {
            Place(*m, 0, 1, boss, 1);
            Place(*m, 2, 1, kSquire, 1);
            Place(*m, 1, 3, kSquire, 0);
        } else {
            for (int32 x : {1, 2, 3}) Place(*m, x, 2, kSquire, 0);  // (2, 2) is a gem slot
            for (int32 x : {0, 1, 2}) Place(*m, x, 0, kSquire, 1);
        }
        m->SetBossPowerCount(b.powers);
        m->LaunchBossAttack();
        EXPECT_EQ(m->GetBossTargetY(), b.row) << b.powers << " " << b.bossCard;
        EXPECT_EQ(m->GetBossMarkerCount(), M::kBossMarkers);
    }
}

TEST(CardBossPower, TransmutationModesPickTheirSourceAndVictim) {
    Scope s;
    {
        auto m = ParkedMatch("vudi");
        EXPECT_EQ(m->GetBossId(), 2);
        EXPECT_EQ(m->GetBossPowerCount(), 4);  // the second boss's first power uses mode 4
    }
    const struct {
        int32 mode, source, victim;
    } cases[] = {
        {0, kWarlord, kMiller},  // board source, the opponent's weakest hand card
        {1, kWarlord, kSquire},  // the player's weakest board card; the one on a gem counts as 99000
        {2, kJester, kMiller},  {3, kJester, kSquire},
        {4, kWarlord, kScout},   // the opponent's page on the graveyard is never a victim
        {5, kWarlord, kHerald},  // the player's weakest hand card, nearest the middle slot
    };
    for (const auto& c : cases) {
        auto m = ParkedMatch("vudi");
        Place(*m, 1, 2, kWarlord, 0);
        Place(*m, 3, 3, kGuard, 0);  // on a gem
        Place(*m, 2, 1, kSquire, 0);
        Place(*m, 2, 3, kOgre, 1);
        Place(*m, 1, 3, kScout, 1);
        Place(*m, 0, 2, kPage, 1);  // a graveyard cell
        Hold(*m, 0, 0, kGhoul);
        Hold(*m, 0, 1, kHerald);
        Hold(*m, 0, 2, kJester);
        Hold(*m, 1, 0, kMiller);
        Hold(*m, 1, 1, kOgre);
        Hold(*m, 1, 2, kScout);
        m->SetBossPowerCount(c.mode);
        m->LaunchBossAttack();
        ASSERT_EQ(m->GetBossMarkerCount(), 2) << c.mode;
        ASSERT_NE(m->GetTransmuteSource(), nullptr) << c.mode;
        ASSERT_NE(m->GetTransmuteVictim(), nullptr) << c.mode;
        EXPECT_EQ(m->GetTransmuteSource()->GetCardId(), c.source) << c.mode;
        EXPECT_EQ(m->GetTransmuteVictim()->GetCardId(), c.victim) << c.mode;
        if (c.mode == 0) {
            // The victim leaves the game before the strike: the announcement is cancelled and
            // the schedule moves three turns on.
            m->SetHand(1, 0, nullptr);
            m->UpdateBossMarkers();
            EXPECT_EQ(m->GetBossMarkerCount(), 0);
            EXPECT_EQ(m->GetTransmuteOffset(), 3);
            EXPECT_EQ(m->GetTransmuteVictim(), nullptr);
        }
    }
    {
        // No pair at all: the announcement is cancelled at once.
        auto m = ParkedMatch("vudi");
        m->SetBossPowerCount(4);
        m->LaunchBossAttack();
        EXPECT_EQ(m->GetBossMarkerCount(), 0);
        EXPECT_EQ(m->GetTransmuteOffset(), 3);
    }
}

TEST(CardBossPower, PlatesHoldAndSlideFromTheirSide) {
    tbInputTestScope input;
    const struct {
        int32 kind;
        f32 hold;
        f32 side;
    } cases[] = {{1, 1.2f, 1.0f}, {2, 0.5f, 1.0f},  {3, 0.5f, 1.0f},  {4, 0.5f, 1.0f},
                 {5, 0.5f, 1.0f}, {6, 0.7f, -1.0f}, {7, 0.7f, -1.0f}, {8, 0.7f, -1.0f}};
    for (const auto& c : cases) {
        CardBossPowerPlate plate(c.kind);
        EXPECT_FLOAT_EQ(plate.GetPortrait()->GetScale().x, c.side > 0.0f ? -1.0f : 1.0f) << c.kind;
        EXPECT_FLOAT_EQ(plate.GetPlate()->GetScale().x, c.side > 0.0f ? 1.0f : -1.0f) << c.kind;
        f32 t = 0.0f;
        for (int32 i = 0; i < 600 && plate.GetState() != CardBossPowerPlate::kState_Shown; ++i) {
            plate.Update(kStep);
            t += kStep;
        }
        ASSERT_EQ(plate.GetState(), CardBossPowerPlate::kState_Shown) << c.kind;
        EXPECT_NEAR(t, c.hold, 2.0f * kStep) << c.kind;
        EXPECT_FLOAT_EQ(plate.GetCurrent().x, c.side * CardBossPowerPlate::kSlideTo) << c.kind;
        plate.SendAway();
        for (int32 i = 0; i < 600 && plate.GetState() != CardBossPowerPlate::kState_Gone; ++i) plate.Update(kStep);
        EXPECT_EQ(plate.GetState(), CardBossPowerPlate::kState_Gone) << c.kind;
        EXPECT_FLOAT_EQ(plate.GetCurrent().x, c.side * CardBossPowerPlate::kSlideFrom) << c.kind;
    }
}

TEST(CardBossPower, TheScarabSeesItsLandingFromEitherSide) {
    const struct {
        f32 x0, x1, y1, vy;
        bool lands;
    } cases[] = {
        {-1.0f, 1.0f, 0.0f, -2.0f, true},  // toward +x
        {1.0f, -1.0f, 0.0f, -2.0f, true},  // toward -x
        {-1.0f, 1.0f, 0.0f, 2.0f, false},  // still rising
        {1.0f, 2.0f, 0.0f, -2.0f, false},  // not across
        {0.0f, 0.0f, -0.5f, -2.0f, true},  // straight down, at the target's height
        {0.0f, 0.0f, 3.0f, -2.0f, false},  // straight down, above it
    };
    for (const auto& c : cases) EXPECT_EQ(CardScarab::SeesLanding(c.x0, c.x1, c.y1, c.vy, 0.0f, 0.0f), c.lands);
}

TEST(CardBossPower, AScratchWithoutACardIsOneSecondShorterAndStillMovesTheGem) {
    Scope s;
    for (const bool withCard : {true, false}) {
        auto m = ParkedMatch("dogs");
        ASSERT_EQ(m->GetBossId(), 3);
        m->SetCurrentPlayer(1);
        std::vector<CardGameCard*> onGems;
        if (withCard) {
            for (int32 i = 0; i < m->GetGemSlotCount(); ++i)
                onGems.push_back(Place(*m, m->GetGem(i).x, m->GetGem(i).y, kOgre, 0));
        }
        m->LaunchBossAttack();
        ASSERT_EQ(m->GetBossMarkerCount(), 2);
        const int32 gem = m->GetBossGemIndex(), tx = m->GetBossTargetX(), ty = m->GetBossTargetY();
        const int32 inPlay = m->GetCardsInPlay(0);
        m->StartBossPower();
        ASSERT_GE(RunUntil(
                      s, *m, [&] { return m->GetState() == M::kMatchStateBossPowerStrike; }, 600),
                  0);
        EXPECT_EQ(m->GetBossMarkerCount(), 0);  // the scratch's markers vanish at once
        // The plate is told to go at c + 3.0 s, c = 0 with a card on the gem and -1 without.
        ASSERT_GE(RunUntil(
                      s, *m,
                      [&] {
                          return m->GetPowerPlate() &&
                                 m->GetPowerPlate()->GetState() >= CardBossPowerPlate::kState_GoingOut;
                      },
                      600),
                  0);
        EXPECT_NEAR(m->GetStateMachine().GetTimeInState(), withCard ? 3.0f : 2.0f, 2.0f * kStep) << withCard;
        ASSERT_GE(RunUntil(
                      s, *m, [&] { return !m->IsBossPowerRunning(); }, 3000),
                  0)
            << withCard;
        EXPECT_EQ(m->GetCardsInPlay(0), withCard ? inPlay - 1 : inPlay);
        EXPECT_EQ(m->GetCell(tx, ty), nullptr);
        bool pit = false;
        for (int32 i = 0; i < m->GetPitCount(); ++i) pit = pit || (m->GetPit(i).x == tx && m->GetPit(i).y == ty);
        EXPECT_TRUE(pit) << withCard;
        EXPECT_EQ(m->GetGem(gem).x, m->GetBossDropX());
        EXPECT_EQ(m->GetGem(gem).y, m->GetBossDropY());
        EXPECT_EQ(m->GetScratchEffect(), nullptr);  // the claw goes with the power
    }
    {
        // A board without gems gives the scratch nothing to take: it is skipped, not drawn.
        tbLogCapture log;
        CardMatchParams params;
        params.battleIndex = CardMatchParams::kBattleNone;
        params.gemCount = 0;
        M m(params);
        m.Update(kStep);
        m.SetBossAttack(M::kBossPower_Scratch);
        m.LaunchBossAttack();
        EXPECT_EQ(m.GetBossMarkerCount(), 0);
        EXPECT_NE(log.Text().find("no gem to take"), std::string::npos);
    }
}

TEST(CardBossPower, AMeteorShowerCutShortHidesItsCardsAndEndsTwiceHarmlessly) {
    Scope s;
    auto m = ParkedMatch("fenmok");
    m->SetCurrentPlayer(1);
    CardGameCard* last = nullptr;
    for (int32 x = 0; x < kCardBoardSize; ++x) last = Place(*m, x, 2, kSquire, 1);
    m->LaunchBossAttack();
    ASSERT_EQ(m->GetBossTargetY(), 2);
    m->StartBossPower();
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return m->GetState() == M::kMatchStateBossPowerStrike; }, 600),
              0);
    EXPECT_EQ(m->GetCell(4, 2), nullptr);  // carried off by its meteor
    // Column 4's meteor waits 1.6 s; the power is cut short before.
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return m->GetStateMachine().GetTimeInState() > 0.5f; }, 600),
              0);
    m->GetStateMachine().SetState(M::kMatchStatePause);
    bool hidden = false;
    for (int32 i = 0; i < 10 && !hidden; ++i) {
        s.input.Frame();
        m->Update(kStep);
        const tbStateComponent& card = last->GetStateComponent();
        hidden = card.GetState() == CardGameCard::kState_Gone ||
                 (card.IsStatePending() && card.GetPendingState() == CardGameCard::kState_Gone);
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(m->GetPowerPlate(), nullptr);
    m->EndBossPower(true);  // no plate: nothing happens
    m->EndBossPower(false);
    EXPECT_EQ(m->GetPowerPlate(), nullptr);
    EXPECT_EQ(m->GetBossEffect(0), nullptr);
}

TEST(CardBossPower, EveryBossPlaysItsPowerToItsEndInAMatch) {
    Scope s;
    for (const char* battle : {"fenmok", "vudi", "dogs", "zavodo", "cardia2"}) {
        auto m = Match(battle);
        int32 powers = 0, previous = -1;
        f32 longestStrike = 0.0f;
        std::vector<int32> attacks;
        for (int32 i = 0; i < 40000 && powers < 2 && m->GetState() < M::kMatchStateResult; ++i) {
            s.input.Frame();
            m->Update(kStep);
            const int32 state = m->GetState();
            if (state == M::kMatchStateBossPowerIntro && previous != state) attacks.push_back(m->GetBossAttack());
            if (previous == M::kMatchStateBossPowerEnd && state != previous) ++powers;
            if (state == M::kMatchStateBossPowerStrike)
                longestStrike = std::max(longestStrike, m->GetStateMachine().GetTimeInState());
            previous = state;
        }
        // Every power finishes its work; none waits out the long durations it starts with.
        EXPECT_LT(longestStrike, 10.0f) << battle;
        EXPECT_GE(powers, 1) << battle << " state " << m->GetState() << " turn " << m->GetTurnNumber() << " attack "
                             << m->GetBossAttack() << " result " << m->GetMatchResult() << " noMoves "
                             << m->EndedWithNoMoves() << " out " << m->GetSideOutOfCards();
        EXPECT_FALSE(m->IsBossPowerRunning()) << battle;
        if (std::string(battle) == "zavodo") {
            ASSERT_FALSE(attacks.empty());
            EXPECT_TRUE(m->IsStormActive() || m->GetState() >= M::kMatchStateResult);
        }
    }
}

TEST(CardBossPower, TheStormStrikesWhenThePlayerTakesElevenSeconds) {
    Scope s;
    auto m = Match("zavodo", false);
    // The first turn start raises the storm with its first power.
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return m->GetState() == M::kMatchStateBossPowerIntro; }, 3000),
              0);
    EXPECT_TRUE(m->IsStormActive());
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return !m->IsBossPowerRunning(); }, 3000),
              0);
    // The player's next turn: the controls are left alone, so the storm's time runs out.
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return m->GetState() == M::kMatchStateTurnStart && m->GetCurrentPlayer() == 0; }, 20000),
              0);
    EXPECT_FLOAT_EQ(m->GetStormTimer(), 11.0f);
    f32 waited = 0.0f;
    for (int32 i = 0; i < 2000 && m->GetState() != M::kMatchStateBossPowerIntro; ++i) {
        s.input.Frame();
        m->Update(kStep);
        waited += kStep;
    }
    ASSERT_EQ(m->GetState(), M::kMatchStateBossPowerIntro);
    EXPECT_EQ(m->GetBossAttack(), M::kBossPower_Lightning);
    EXPECT_NEAR(waited, 11.0f, 3.0f * kStep);
    ASSERT_GE(RunUntil(
                  s, *m, [&] { return m->GetState() == M::kMatchStatePause; }, 3000),
              0);
    EXPECT_EQ(m->GetNextPlayer(), 1);  // the strike ended the player's turn
}

class CardCheatCards : public ::testing::Test {
protected:
    void SetUp() override {
        s_unlocked.clear();
        m_madeFeats = !tbAchievements::Exists();
        if (m_madeFeats) tbAchievements::Create();
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &RecordUnlock);
    }
    void TearDown() override {
        if (!tbAchievements::Exists()) return;
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        if (m_madeFeats) tbAchievements::Destroy();
    }

    /// Starts a match on "battle3" with the slot's cheat cards and plays `id` on the player's
    /// first turn; false when that card is not in the row.
    bool PlayCheat(Scope& s, std::unique_ptr<M>& m, int32 id, const std::function<void(M&)>& before = nullptr) {
        m = Match("battle3", false);
        if (RunUntil(
                s, *m, [&] { return m->GetState() == M::kMatchStateChooseCard && m->GetCurrentPlayer() == 0; }, 3000) <
            0)
            return false;
        for (int32 i = 0; i < M::kCheatSlots; ++i) {
            const CardGameCard* card = m->GetCheatCard(0, i);
            if (card && card->GetCardId() == id) m->m_cheatCursor = i;
        }
        if (m->m_cheatCursor < 0) return false;
        if (before) before(*m);
        m->GetStateMachine().SetState(M::kMatchStateCheatCard);
        s.input.Frame();
        m->Update(kStep);
        return m->GetState() == M::kMatchStateCheatCard;
    }
    bool m_madeFeats = false;
};

TEST_F(CardCheatCards, EachCardPlaysForItsTimeAndAllThreeUnlockTheAchievement) {
    Scope s;
    g_saveSlot.rCardsCheat[0] = CardCheatPlay::kOneTurnHand;
    g_saveSlot.rCardsCheat[1] = CardCheatPlay::kAllGemsFlip;
    g_saveSlot.rCardsCheat[2] = CardCheatPlay::kBumkelTransmute;
    g_saveSlot.uDonation = 0;
    std::unique_ptr<M> m;

    // "oneTurnHand": the whole hand and one more, the side keeps the move.
    ASSERT_TRUE(PlayCheat(s, m, CardCheatPlay::kOneTurnHand));
    EXPECT_EQ(g_saveSlot.rCardsCheat[0], 0);  // used up at once
    EXPECT_EQ(m->GetPowerPlate()->GetKind(), 8);
    EXPECT_NEAR(TimeInState(s, *m), 1.75f, 1.5f * kStep);
    ASSERT_EQ(m->GetState(), M::kMatchStateExtraMoves);
    int32 hand = 0;
    for (int32 slot = 0; slot < M::kHandSlots; ++slot) hand += m->GetHand(0, slot) ? 1 : 0;
    EXPECT_EQ(m->GetExtraMovesGranted(), std::min(hand, 3) + 1);
    EXPECT_NEAR(TimeInState(s, *m), 1.75f, 1.5f * kStep);
    EXPECT_EQ(m->GetNextPlayer(), 0);
    EXPECT_EQ(m->GetPowerPlate(), nullptr);  // gone with the cheat card states
    EXPECT_EQ(g_saveSlot.uDonation, CardCheatPlay::DonationBit(CardCheatPlay::kOneTurnHand));
    EXPECT_TRUE(s_unlocked.empty());

    // "allGemsFlip" with nothing of the other side on a gem: n x 0.4 + 2.75 s.
    ASSERT_TRUE(PlayCheat(s, m, CardCheatPlay::kAllGemsFlip));
    EXPECT_EQ(m->GetPowerPlate()->GetKind(), 7);
    EXPECT_EQ(g_saveSlot.rCardsCheat[1], 0);
    TimeInState(s, *m);
    ASSERT_EQ(m->GetState(), M::kMatchStateGemFlip);
    const int32 gems = m->GetGemSlotCount();
    EXPECT_NEAR(TimeInState(s, *m), f32(gems) * 0.4f + 2.75f, 1.5f * kStep);

    // "bumkelTransmute": the opponent's hand becomes bumkels, k x 0.3 + 2.0 s.
    ASSERT_TRUE(PlayCheat(s, m, CardCheatPlay::kBumkelTransmute));
    EXPECT_EQ(m->GetPowerPlate()->GetKind(), 6);
    TimeInState(s, *m);
    ASSERT_EQ(m->GetState(), M::kMatchStateTransmuteHand);
    int32 theirs = 0;
    for (int32 slot = 0; slot < M::kHandSlots; ++slot) theirs += m->GetHand(1, slot) ? 1 : 0;
    ASSERT_GT(theirs, 0);
    EXPECT_NEAR(TimeInState(s, *m), f32(theirs) * 0.3f + 2.0f, 1.5f * kStep);
    const int32 bumkel = g_cardData.FindCardIndex("bumkel");
    for (int32 slot = 0; slot < M::kHandSlots; ++slot) {
        if (const CardGameCard* card = m->GetHand(1, slot)) {
            EXPECT_EQ(card->GetCardId(), bumkel) << slot;
        }
    }
    EXPECT_EQ(g_saveSlot.uDonation, 7u);
    EXPECT_EQ(std::vector<int32>({CardCheatPlay::kCheatAchievement}),
              std::vector<int32>(s_unlocked.begin(), s_unlocked.begin() + std::min<size_t>(s_unlocked.size(), 1)));
}

TEST_F(CardCheatCards, TurnedGemsAndAnEmptyHandChangeTheDurations) {
    Scope s;
    g_saveSlot.rCardsCheat[0] = CardCheatPlay::kAllGemsFlip;
    g_saveSlot.rCardsCheat[1] = CardCheatPlay::kBumkelTransmute;
    g_saveSlot.rCardsCheat[2] = 0;
    std::unique_ptr<M> m;
    CardGameCard* turned = nullptr;
    ASSERT_TRUE(PlayCheat(s, m, CardCheatPlay::kAllGemsFlip,
                          [&](M& match) { turned = Place(match, match.GetGem(0).x, match.GetGem(0).y, kOgre, 1); }));
    TimeInState(s, *m);
    const int32 gems = m->GetGemSlotCount();
    EXPECT_NEAR(TimeInState(s, *m), 0.3f + 4.5f + f32(gems - 1) * 0.4f, 1.5f * kStep);
    ASSERT_EQ(m->GetCell(m->GetGem(0).x, m->GetGem(0).y), turned);
    EXPECT_EQ(turned->GetBlock().owner, 0);

    ASSERT_TRUE(PlayCheat(s, m, CardCheatPlay::kBumkelTransmute, [&](M& match) {
        for (int32 slot = 0; slot < M::kHandSlots; ++slot) match.SetHand(1, slot, nullptr);
    }));
    TimeInState(s, *m);
    EXPECT_NEAR(TimeInState(s, *m), 1.25f, 1.5f * kStep);
}

}  // namespace CardBossPowerTests
