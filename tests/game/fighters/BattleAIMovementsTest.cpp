// What the fighters tell a computer brain of their own movements: the records each hands over
// at construction, the pumbis's list once he has no tank, the hat's lists by form, and the
// movements the king's spin and the hat's cane bounce start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/gkEnv.h"
#include "PlayerTestScreen.h"
#include "SampleBundleCache.h"
#include "fighters/BattleAIBrain.h"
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
        auto* fighter = new Fighter(&m_screen.Env(), nullptr, tbVector3(0, 1, 0), 1.0f, bundle, 0, 0,
                                    FighterAttributes(), kComputerSlot);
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

}  // namespace

}  // namespace BattleAIMovementsTests
