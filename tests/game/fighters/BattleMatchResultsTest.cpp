// What a match leaves for the tally: the battle manager writes the fighters' knock-outs, deaths,
// damage, food, items, gems or target score and the match time into the results while the match
// runs, from nothing at each new arena, and into the story kind's own arrays in a story fight,
// where the story run also keeps the kind of the last blow.
#include <gtest/gtest.h>

#include "BattleGameTest.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "fighters/btPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnvTargetPractice.h"
#include "versus/BattleManager.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"

namespace BattleMatchResultsTests {

namespace {

class BattleMatchResultsTest : public BattleGameTest {
protected:
    void TearDown() override {
        BattleResults::Reset();
        BattleStoryRecord::Reset();
        BattleGameTest::TearDown();
    }
    /// The gym with a person in slot 0 and a computer in slot 1; its line-up still runs.
    void EnterGym() {
        BattleSettings::SetSlotCharacter(0, 0);
        BattleSettings::SetSlotCharacter(1, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
        Enter(GAMESTATE_BATTLE_GYM);
        ClearBattleItemPickups();
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        ASSERT_NE(Fighter(0), nullptr);
        ASSERT_NE(Fighter(1), nullptr);
        // The computer stands still: every count here comes from the test's own hits.
        Fighter(1)->SetPadOverride(true);
    }
    void StartMatch() {
        m_manager->EndLineUp();
        for (int32 slot = 0; slot < 2; ++slot) Fighter(slot)->SetProtectTime(0.0f);
    }
    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// A hit of `damage` from slot `from`.
    static void Hit(btPlayer* fighter, f32 damage, int32 from) {
        AttackDef def;
        def.m_damage = damage;
        def.m_force = 10.0f;
        def.m_knockbackDir = tbVector3(0.2f, 0.5f, 0.0f);
        def.m_type = 5;
        AttackData hit(def);
        hit.SetPlayerIndex(from);
        fighter->GetCombat().ReceiveHit(hit, 0);
    }
    static const BattleResults::Record& Record(int32 slot, bool story = false) {
        return *BattleResults::Get(slot, story);
    }
    BattleManager* m_manager = nullptr;
};

TEST_F(BattleMatchResultsTest, TheMatchCountsKnockOutsDeathsDamageAndTimeFromNothing) {
    // What the last match left is gone once a new arena is set up.
    BattleResults::Get(0, false)->kos = 9;
    BattleResults::Get(1, true)->deaths = 9;
    EnterGym();
    EXPECT_EQ(Record(0).kos, 0);
    EXPECT_EQ(Record(1, true).deaths, 0);
    for (int32 i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(m_manager->GetMatchTime(), 0.0f) << "the line-up is no match time";
    StartMatch();
    for (int32 i = 0; i < 60; ++i) Frame();
    EXPECT_GT(m_manager->GetMatchTime(), 0.9f);
    EXPECT_FLOAT_EQ(Record(0).runTime, m_manager->GetMatchTime());

    // Damage is the health the hits took, in half points; a knock-out by slot 1 is its KO and
    // the victim's death.
    const f32 full = Fighter(0)->GetCombat().GetHealth();
    Hit(Fighter(0), 1.5f, 1);
    for (int32 i = 0; i < 40; ++i) Frame();
    const f32 health = Fighter(0)->GetCombat().GetHealth();
    ASSERT_LT(health, full);
    EXPECT_EQ(Record(0).damage, int32((full - health) * 2.0f));
    Hit(Fighter(0), 100.0f, 1);
    for (int32 i = 0; i < 600 && Record(0).deaths == 0; ++i) Frame();
    EXPECT_EQ(Record(1).kos, 1);
    EXPECT_EQ(Record(0).deaths, 1);
    EXPECT_EQ(Record(0).damage, int32(full * 2.0f)) << "the knock-out takes what health was left";
    EXPECT_EQ(Record(1).deaths, 0);
    EXPECT_EQ(Record(0).kos, 0);
    EXPECT_EQ(Record(0, true).kos + Record(0, true).deaths, 0) << "outside the story its arrays stay empty";

    // Food and items the fighter took.
    Fighter(1)->OnBattleFoodEaten();
    Fighter(1)->ApplyBattleItem(nullptr, 236, true, tbVector3());
    Frame();
    EXPECT_EQ(Record(1).food, 1);
    EXPECT_EQ(Record(1).powerups, 1);

    // The record outlives the fighter: a fighter that leaves keeps what it counted.
    const f32 time = Record(1).runTime;
    m_manager->OnPlayerRemoved(Screen()->GetPlayer(1));
    Frame();
    EXPECT_EQ(Record(1).kos, 1);
    EXPECT_FLOAT_EQ(Record(1).runTime, time);
}

TEST_F(BattleMatchResultsTest, GemsAreTheTeamScoreCountedOncePerTeam) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
    EnterGym();
    StartMatch();
    m_manager->SetScore(BattleSettings::GetTeamOrSlot(0), 7);
    m_manager->SetScore(BattleSettings::GetTeamOrSlot(1), 4);
    Frame();
    EXPECT_EQ(Record(0).gems, 7);
    EXPECT_EQ(Record(1).gems, 4);
    // One team: its score stands on its first slot, so that a sum over the team counts it once.
    BattleSettings::SetTeamsOn(true);
    BattleSettings::SetSlotTeam(0, 1);
    BattleSettings::SetSlotTeam(1, 1);
    m_manager->SetScore(1, 12);
    Frame();
    EXPECT_EQ(Record(0).gems, 12);
    EXPECT_EQ(Record(1).gems, 0);
}

TEST_F(BattleMatchResultsTest, ATargetMatchRecordsEachPlayersScoreAndTargetsHit) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Targets);
    EnterGym();
    StartMatch();
    ASSERT_NE(g_targetPracticeManager, nullptr);
    g_targetPracticeManager->AddScore(0, 50);
    g_targetPracticeManager->AddScore(0, 100);
    g_targetPracticeManager->AddScore(1, 50);
    m_manager->SetScore(BattleSettings::GetTeamOrSlot(0), 3);
    Frame();
    EXPECT_EQ(Record(0).gems, 150) << "the target score, not the gems";
    EXPECT_EQ(Record(0).targetsHit, 2);
    EXPECT_EQ(Record(1).gems, 50);
    EXPECT_EQ(Record(1).targetsHit, 1);
}

TEST_F(BattleMatchResultsTest, AStoryFightFillsTheStoryArraysToo) {
    // The story record outlives a test: a fight of an earlier one may have left a blow's kind.
    for (BattleStoryRecord::Human& human : BattleStoryRecord::s_humans) human.lastDamageKind = -1;
    EnterGym();
    StartMatch();
    for (int32 i = 0; i < 60; ++i) Frame();
    Hit(Fighter(1), 100.0f, 0);
    for (int32 i = 0; i < 60; ++i) Frame();
    ASSERT_EQ(Record(0).kos, 1);
    EXPECT_EQ(Record(0, true).kos, 0);
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    Frame();
    for (int32 slot = 0; slot < 2; ++slot) {
        const BattleResults::Record& own = Record(slot);
        const BattleResults::Record& story = Record(slot, true);
        EXPECT_EQ(story.kos, own.kos) << slot;
        EXPECT_EQ(story.deaths, own.deaths) << slot;
        EXPECT_EQ(story.damage, own.damage) << slot;
        EXPECT_EQ(story.gems, own.gems) << slot;
        EXPECT_FLOAT_EQ(story.runTime, own.runTime) << slot;
    }
    EXPECT_GT(Record(1, true).damage, 0);
    EXPECT_GT(Record(0, true).runTime, 0.9f);
    // The story run keeps the kind of the blow for the game over; the recorded fight clears it.
    EXPECT_EQ(BattleStoryRecord::s_humans[1].lastDamageKind, 5);
    EXPECT_EQ(BattleStoryRecord::s_humans[0].lastDamageKind, -1) << "slot 0 was never hurt";
    const bool won[BattleStoryRecord::kHumanMax] = {true, false};
    BattleStoryRecord::RecordResult(won, 1, 1, 1.0f);
    EXPECT_EQ(BattleStoryRecord::s_humans[1].lastDamageKind, -1);
}

}  // namespace

}  // namespace BattleMatchResultsTests
