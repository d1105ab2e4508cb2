// What the fighters tell a computer brain of their own movements: the records each hands over
// at construction, the pumbis's list once he has no tank, the hat's lists by form, and the
// movements the king's spin and the hat's cane bounce start, and which of the records the brain
// can carry out.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/gkEnv.h"
#include "PlayerTestScreen.h"
#include "SampleBundleCache.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAITravelMoves.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btDarkRirir.h"
#include "fighters/btDoroDoduzu.h"
#include "fighters/btHat.h"
#include "fighters/btZidizoDovazu.h"
#include "tbSampleHatFighter.h"
#include "tbSamplePumbisFighter.h"
#include "tbSampleRiririFighter.h"
#include "tbSampleZovaFighter.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace BattleAIMovementsTests {

namespace {

/// The computer's slot: fighters added there get a brain.
constexpr int32 kComputerSlot = 1;

class BattleAIMovementsTest : public ::testing::Test {
protected:
    BattleAIMovementsTest() {
        BattleSettings::Reset();
        BattleSettings::SetSlotCharacter(kComputerSlot, 1);
        BattleSettings::SetSlotComputerLevel(kComputerSlot, 5);
        std::string error;
        for (SampleBundleCache::Writer writer : {&tbSampleZovaFighter::Write, &tbSampleRiririFighter::Write,
                                                 &tbSampleHatFighter::Write, &tbSamplePumbisFighter::Write})
            EXPECT_TRUE(SampleBundleCache::Write(writer, ".", &error)) << error;
        m_screen.AddFloor();
    }
    ~BattleAIMovementsTest() override { BattleSettings::Reset(); }

    template <class Fighter>
    Fighter* Computer(const char* bundle) {
        auto* fighter = new Fighter(&m_screen.Env(), GymFighterDef(tbVector3(0, 1, 0), 1.0f, bundle, kComputerSlot));
        m_screen.Env().AddActor(fighter);
        return fighter;
    }
    static std::vector<int32> Kinds(const btPlayer* fighter) {
        std::vector<int32> kinds;
        if (!fighter->GetBrain()) return kinds;
        for (const BattleAIMovementConfig& record : fighter->GetBrain()->GetMovementConfigurations())
            kinds.push_back(record.kind);
        return kinds;
    }

    PlayerTestScreen m_screen;
};

TEST_F(BattleAIMovementsTest, EachFighterHandsItsBrainItsOwnMovementsAtConstruction) {
    auto* king = Computer<btDoroDoduzu>(tbSampleZovaFighter::kBundle);
    auto* knight = Computer<btDarkRirir>(tbSampleRiririFighter::kBundle);
    auto* hat = Computer<btHat>(tbSampleHatFighter::kBundle);
    auto* pumbis = Computer<btZidizoDovazu>(tbSamplePumbisFighter::kBundle);
    ASSERT_TRUE(king->GetBrain() && knight->GetBrain() && hat->GetBrain() && pumbis->GetBrain());
    EXPECT_EQ(Kinds(king), (std::vector<int32>{4, 5}));
    EXPECT_EQ(king->GetBrain()->GetMovementConfigurations()[0].sequence, 0x1601u);
    EXPECT_EQ(Kinds(knight), (std::vector<int32>{7, 6, 6}));
    EXPECT_EQ(Kinds(hat), (std::vector<int32>{4, 6, 5}));
    EXPECT_EQ(hat->GetBrain()->GetMovementConfigurations()[0].state, 104);
    ASSERT_EQ(Kinds(pumbis), (std::vector<int32>{10}));
    EXPECT_EQ(pumbis->GetBrain()->GetMovementConfigurations()[0].tail[1], 3) << "two command groups before a frame";
    // His first mapping finds no tank: from then on the brain holds the three-step list.
    m_screen.Frame();
    ASSERT_EQ(Kinds(pumbis), (std::vector<int32>{10}));
    EXPECT_EQ(pumbis->GetBrain()->GetMovementConfigurations()[0].tail[0], 3);
    EXPECT_EQ(pumbis->GetBrain()->GetMovementConfigurations()[0].tail[1], 0);
}

TEST_F(BattleAIMovementsTest, TheKingsSpinAndTheFancyCaneBounceStartAMovementOfKindFive) {
    auto* king = Computer<btDoroDoduzu>(tbSampleZovaFighter::kBundle);
    m_screen.Frame();
    king->GetState().SetState(btDoroDoduzu::kState_SpinAttack, true);
    m_screen.Frame();
    EXPECT_EQ(king->GetBrain()->GetCurrentMove().kind, 5);
    EXPECT_EQ(king->GetBrain()->GetCurrentMove().word, 8);
    EXPECT_EQ(king->GetBrain()->GetCurrentMove().sequence, 0x1600u);

    auto* hat = Computer<btHat>(tbSampleHatFighter::kBundle);
    m_screen.Frame();
    hat->GetState().SetState(btPlayer::kStateLaunchedUp, true);
    m_screen.Frame();
    EXPECT_EQ(hat->GetBrain()->GetCurrentMove().sequence, 0x2102u);
    EXPECT_EQ(Kinds(hat), (std::vector<int32>{4, 6, 5}));
}

TEST_F(BattleAIMovementsTest, TheMilitaryHatClearsTheFancyMovementsWhenLaunched) {
    auto* hat = Computer<btHat>(tbSampleHatFighter::kBundle);
    m_screen.Frame();
    hat->SetForm(btHat::kForm_Military);
    hat->GetState().SetState(btPlayer::kStateLaunchedUp, true);
    m_screen.Frame();
    EXPECT_TRUE(Kinds(hat).empty());
    EXPECT_EQ(hat->GetBrain()->GetCalls().moveNotices, 0) << "only the fancy form starts a movement";
}

// A travelling move is carried out by the row its record names: by number with the record's
// first flag, else by a state the row performs. A record that names no row the table has, or
// a kind that is no travelling move, is left out.
TEST(BattleAITravelMovesTest, EachRecordFindsTheRowThatPerformsItOrIsLeftOut) {
    static const BattleAIAttackEntry kRows[] = {
        BattleAIAttackEntry::Row(0, "Slash", {102}),
        BattleAIAttackEntry::Row(1, "Slam", {103, 104}).Class(2),
        BattleAIAttackEntry::Row(2, "Dash", {105}).Class(1),
    };
    BattleAIAttacks attacks;
    attacks.SetAttacks(3, kRows);
    const std::vector<BattleAIMovementConfig> records = {
        {4, {22.4f, 0.0f, 0.0f}, 1, 2, -1, 0x1500, 3, 0, {}},    // row 2 by number
        {5, {4.8f, 4.8f, 0.0f}, 0, 104, -1, 0x1501, 3, 0, {}},   // the row that performs state 104
        {6, {0.0f, 14.4f, 0.0f}, 0, 999, -1, 0, 0, 0, {}},       // no row performs it
        {5, {6.76f, 4.95f, 0.0f}, 1, -1, -1, 0x1600, 2, 8, {}},  // names nothing: the fighter's own
        {3, {}, 1, 0, -1, 0, 0, 0, {}},                          // a kind the brain always has
        {6, {0.0f, 14.4f, 0.0f}, 1, 1, -1, 0, 0, 0, {}},
    };
    BattleAITravelMoves moves;
    moves.Build(records, attacks);
    ASSERT_EQ(moves.GetMoves().size(), 3u);
    const struct {
        int32 kind, row;
        BattleAITravelMoves::Way way;
    } expected[] = {
        {4, 2, BattleAITravelMoves::kWay_Across},
        {5, 1, BattleAITravelMoves::kWay_Climb},
        {6, 1, BattleAITravelMoves::kWay_Down},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const BattleAITravelMoves::Move& m = moves.GetMoves()[i];
        EXPECT_EQ(m.kind, expected[i].kind) << i;
        EXPECT_EQ(m.row, expected[i].row) << i;
        EXPECT_EQ(BattleAITravelMoves::WayOf(m), expected[i].way) << i;
    }
    // A climb is found only among the kinds the fighter names, and only one that rises as high
    // as the ledge is above.
    const int32 kinds[] = {1, 2, 5};
    const auto any = [](const BattleAITravelMoves::Move&) { return true; };
    const BattleAITravelMoves::Move* climb = moves.FindClimb(3.0f, 4.0f, kinds, 3, any);
    ASSERT_NE(climb, nullptr);
    EXPECT_EQ(climb->row, 1);
    EXPECT_EQ(moves.FindClimb(3.0f, 5.0f, kinds, 3, any), nullptr) << "the ledge lies higher than it rises";
    EXPECT_EQ(moves.FindClimb(3.0f, 4.0f, kinds, 2, any), nullptr) << "kind 5 is not among the choices";
    EXPECT_EQ(moves.FindClimb(3.0f, 4.0f, kinds, 3, [](const BattleAITravelMoves::Move&) { return false; }), nullptr);
    // Kinds past 6 go by their values.
    for (const auto& c : {std::pair<BattleAITravelMoves::Move, BattleAITravelMoves::Way>{
                              {7, 0, 0.0f, 0.0f}, BattleAITravelMoves::kWay_None},
                          {{8, 0, 2.0f, 0.0f}, BattleAITravelMoves::kWay_Across},
                          {{9, 0, 0.0f, 3.0f}, BattleAITravelMoves::kWay_Climb},
                          {{8, 0, 8.0f, -6.15f}, BattleAITravelMoves::kWay_Down}})
        EXPECT_EQ(BattleAITravelMoves::WayOf(c.first), c.second) << c.first.kind;
}

}  // namespace

}  // namespace BattleAIMovementsTests
