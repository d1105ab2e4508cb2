// The battle manager as level objects read it: the sudden-death flag and the slot
// test, the hazards option resolved when a match starts, and the stage background's flag.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "ObjectTestScreen.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "fighters/FighterAttributes.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvAutoScroll.h"
#include "math/tbRandom.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"
#include "versus/BattleBGManager.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleUnlocks.h"

namespace BattleManagerTests {

namespace {

class BattleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Battle);
        m_manager = static_cast<BattleManager*>(m_screen->Env().GetBattleManager());
    }
    void TearDown() override {
        m_screen.reset();
        BattleSettings::SetHazardOption(BattleSettings::kHazards_On);
        BattleSettings::ResolveHazards();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    BattleManager* m_manager = nullptr;
};

TEST_F(BattleManagerTest, TheBattleIsInactiveInSuddenDeathAndASlotOnceTheMatchIsDecidedWithoutIt) {
    ASSERT_NE(m_manager, nullptr);
    EXPECT_FALSE(m_manager->IsSlotInactive(-1));
    EXPECT_FALSE(m_manager->IsSlotInactive(2));
    m_manager->SetSuddenDeath(true);
    EXPECT_TRUE(m_manager->IsSlotInactive(-1));
    EXPECT_FALSE(m_manager->IsSlotInactive(2)) << "sudden death alone decides nothing";
    // The decided flag with the slots' own result entries: the winner plays on, the others not.
    m_manager->SetSlotResult(1, 1);
    m_manager->SetResult(true);
    EXPECT_TRUE(m_manager->IsSlotInactive(2));
    EXPECT_FALSE(m_manager->IsSlotInactive(1)) << "the winner's entry is set";
    m_manager->SetBattleState(4);
    EXPECT_EQ(m_manager->GetBattleState(), 4);
}

TEST_F(BattleManagerTest, TheHazardsOptionIsResolvedWhenTheMatchStarts) {
    const struct {
        int32 option;
        bool noHazards;
    } cases[] = {{BattleSettings::kHazards_Off, true}, {BattleSettings::kHazards_On, false}, {7, false}};
    for (const auto& c : cases) {
        BattleSettings::SetHazardOption(c.option);
        m_manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
        EXPECT_EQ(m_manager->IsNoHazards(), c.noHazards) << c.option;
    }
    BattleSettings::SetHazardOption(BattleSettings::kHazards_Random);
    tbRandom::Seed(11);
    std::set<int32> picked;
    for (int32 i = 0; i < 32; ++i) {
        m_manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
        picked.insert(g_battleHazards);
    }
    EXPECT_EQ(picked, (std::set<int32>{0, 1})) << "a random option picks off or on";
    BattleSettings::SetHazardOption(BattleSettings::kHazards_On);
    m_manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
    m_manager->SetNoHazards(true);
    EXPECT_TRUE(m_manager->IsNoHazards()) << "the manager's own switch";
}

TEST_F(BattleManagerTest, TheStageBackgroundsFlag) {
    m_manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
    EXPECT_FALSE(m_manager->IsBackgroundFlagSet()) << "no background manager";
    auto* background = new BattleBGManager(&m_screen->Env(), nullptr, tbVector3());
    m_screen->Env().AddActor(background);
    EXPECT_FALSE(m_manager->IsBackgroundFlagSet());
    background->SetBackgroundFlag(true);
    EXPECT_TRUE(m_manager->IsBackgroundFlagSet());
}

TEST_F(BattleManagerTest, ScoresPlacesAndTheLeader) {
    for (int32 slot : {0, 1, 2}) BattleSettings::SetSlotCharacter(slot, slot);
    const int32 scores[] = {3, 5, 5};
    for (int32 slot = 0; slot < 3; ++slot) m_manager->SetScore(slot, scores[slot]);
    m_manager->RankPlayers();
    EXPECT_EQ(m_manager->GetPlace(0), 2);
    EXPECT_EQ(m_manager->GetPlace(1), 0);
    EXPECT_EQ(m_manager->GetPlace(2), 0);
    EXPECT_FALSE(m_manager->IsLeader(1)) << "a shared first place leads nobody";
    m_manager->TakeTeamGem(2);
    m_manager->RankPlayers();
    EXPECT_TRUE(m_manager->IsLeader(1));
    EXPECT_FALSE(m_manager->IsLeader(2));
    for (int32 i = 0; i < 6; ++i) m_manager->TakeTeamGem(0);
    EXPECT_EQ(m_manager->GetScore(0), 0);
    EXPECT_EQ(m_manager->GetScore(9), 0);
    BattleSettings::Reset();
}

TEST_F(BattleManagerTest, ItemIndicesFlagsAndSlotPalettes) {
    const struct { int32 id, index; } items[] = {{233, -1}, {234, 0}, {240, 6}, {253, 19}, {254, -1}};
    for (const auto& c : items) EXPECT_EQ(BattleManager::GetItemIndex(c.id), c.index) << c.id;

    // No fighter joined, so no slot has a plate; a bad slot has none either.
    EXPECT_EQ(m_manager->GetHud(3), nullptr);
    EXPECT_EQ(m_manager->GetHud(8), nullptr);

    EXPECT_FALSE(m_manager->IsFightOn());
    m_manager->SetFightOn(true);
    EXPECT_TRUE(m_manager->IsFightOn());
    EXPECT_TRUE(m_manager->IsMatchRunning());
    m_manager->SetBattleState(gkEnvBattle::kState_Result);
    EXPECT_FALSE(m_manager->IsMatchRunning());

    EXPECT_EQ(BattleSettings::GetTeamPalette(0), 780);
    EXPECT_EQ(BattleSettings::GetOverheadPalette(7), 1358);
    EXPECT_EQ(BattleSettings::GetWrapPalette(3), 972);
    EXPECT_EQ(BattleSettings::GetBombPalette(4), 1089);
    // With teams the slot takes its team's colours.
    BattleSettings::SetSlotTeam(6, 1);
    BattleSettings::SetTeamsOn(true);
    EXPECT_EQ(BattleSettings::GetTeamOrSlot(6), 1);
    EXPECT_EQ(BattleSettings::GetTeamPalette(6), 779);
    BattleSettings::Reset();
    EXPECT_EQ(BattleSettings::GetTeamOrSlot(6), 6);
}

TEST_F(BattleManagerTest, LeadingTrailingAndMatchPointByTheModesMargin) {
    // Three slots; the lead margin is 3 gems in battle mode 0 and 2 in mode 2; only a running
    // plain match has a match point (one gem from the target of 7).
    const struct {
        int32 battleMode;
        int32 scores[3];
        bool leading[3], trailing[3], matchPoint[3];
    } cases[] = {
        {0, {6, 3, 2}, {true, false, false}, {false, false, true}, {true, false, false}},
        {0, {5, 3, 2}, {false, false, false}, {false, false, true}, {false, false, false}},
        {2, {5, 3, 2}, {true, false, false}, {false, false, true}, {false, false, false}},
        {0, {6, 6, 2}, {false, false, false}, {false, false, true}, {false, false, false}},
        {0, {2, 2, 2}, {false, false, false}, {false, false, false}, {false, false, false}},
    };
    for (int32 slot : {0, 1, 2}) BattleSettings::SetSlotCharacter(slot, 0);
    m_manager->SetTargetScore(7);
    for (const auto& c : cases) {
        BattleSettings::SetBattleMode(c.battleMode);
        for (int32 slot = 0; slot < 3; ++slot) m_manager->SetScore(slot, c.scores[slot]);
        m_manager->RankPlayers();
        for (int32 slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(testing::Message() << "mode " << c.battleMode << " slot " << slot << " scores " << c.scores[0]
                                            << "/" << c.scores[1] << "/" << c.scores[2]);
            EXPECT_EQ(m_manager->IsSlotLeading(slot), c.leading[slot]);
            EXPECT_EQ(m_manager->IsSlotTrailing(slot), c.trailing[slot]);
            EXPECT_EQ(m_manager->IsMatchPoint(slot), c.matchPoint[slot]);
        }
    }
    // A decided match leads and trails nobody.
    BattleSettings::SetBattleMode(0);
    const int32 decided[3] = {6, 3, 2};
    for (int32 slot = 0; slot < 3; ++slot) m_manager->SetScore(slot, decided[slot]);
    m_manager->SetResult(true);
    m_manager->RankPlayers();
    EXPECT_FALSE(m_manager->IsSlotLeading(0));
    EXPECT_FALSE(m_manager->IsSlotTrailing(2));
    EXPECT_FALSE(m_manager->IsMatchPoint(0));
    BattleSettings::Reset();
}

TEST_F(BattleManagerTest, UnlockGrantsAreWrittenOnlyWhereProgressCounts) {
    g_saveRecord.uBattleUnlocked = g_saveRecord.uBattleRevealUnlocked = 0;
    EXPECT_TRUE(BattleUnlocks::Grant(13, true, 0));
    EXPECT_EQ(g_saveRecord.uBattleUnlocked, uint64(1) << 13);
    EXPECT_EQ(g_saveRecord.uBattleRevealUnlocked, uint64(1) << 13) << "the reveal screen presents it";
    EXPECT_TRUE(BattleUnlocks::Grant(62, true, -1));
    EXPECT_TRUE(BattleUnlocks::Grant(13, false, -1));
    EXPECT_EQ(g_saveRecord.uBattleUnlocked, uint64(1) << 62);
    for (int32 entry : {-1, 63, 64}) EXPECT_FALSE(BattleUnlocks::Grant(entry, true, -1)) << entry;

    // Practice and session flag 233 record nothing.
    BattleSettings::SetMode(1);
    EXPECT_FALSE(BattleUnlocks::MayRecord());
    EXPECT_FALSE(BattleUnlocks::Grant(5, true, 0));
    BattleSettings::SetMode(0);
    g_sessionManager.SetFlag(233, true);
    EXPECT_FALSE(BattleUnlocks::Grant(5, true, 0));
    g_sessionManager.SetFlag(233, false);
    EXPECT_EQ(g_saveRecord.uBattleUnlocked, uint64(1) << 62);
    g_saveRecord.uBattleUnlocked = g_saveRecord.uBattleRevealUnlocked = 0;

    // The battle gyms are the states of the developer menu's "Battle/Gyms" folder.
    EXPECT_TRUE(BattleManager::IsGymState(3));
    EXPECT_TRUE(BattleManager::IsGymState(5));
    EXPECT_FALSE(BattleManager::IsGymState(340));
    EXPECT_FALSE(BattleManager::IsGymState(-1));
}

TEST_F(BattleManagerTest, CharacterTablesAreReadByColumnName) {
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirs("battle", &error)) << error;
    tbStringTableWriter attributes({"Health", "Walk Speed", "Jump Vel"});
    ASSERT_TRUE(attributes.AddRow("ATTRIBUTE_NONE", {"0", "0", "0"}, &error)) << error;
    ASSERT_TRUE(attributes.AddRow("ATTRIBUTE_1", {"8", "9.75", "fast"}, &error)) << error;
    ASSERT_TRUE(attributes.AddRow("ATTRIBUTE_2", {"300", "-1", "29"}, &error)) << error;
    ASSERT_TRUE(tbToolFiles::Write(BattleCharacterTable::kAttributeTable, attributes.BuildTable(), &error)) << error;
    tbStringTableWriter entries({"IconAnim", "Anim"});
    ASSERT_TRUE(entries.AddRow("ENTRY_1", {"icons/one.anb", "battle/one.anb"}, &error)) << error;
    ASSERT_TRUE(entries.AddRow("ENTRY_2", {"icons/two.anb", ""}, &error)) << error;
    ASSERT_TRUE(tbToolFiles::Write(BattleCharacterTable::kEntryTable, entries.BuildTable(), &error)) << error;
    BattleCharacterTable::Release();

    tbLogCapture log;
    BattleCharacterAttributes row;
    ASSERT_TRUE(BattleManager::LoadCharacterAttributes(1, &row));
    EXPECT_EQ(row.Get(BattleCharacterAttributes::kHealth), 8.0f);
    EXPECT_EQ(row.Get(BattleCharacterAttributes::kWalkSpeed), 9.75f);
    EXPECT_EQ(row.Get(BattleCharacterAttributes::kJumpVel), 0.0f);
    EXPECT_TRUE(log.Contains("\"Jump Vel\" of \"fast\" is no number")) << log.Text();
    EXPECT_EQ(row.Get(BattleCharacterAttributes::kHitType), 0.0f) << "a column the table lacks reads 0";
    const FighterAttributes fighter = FighterAttributes::FromRow(row);
    EXPECT_EQ(fighter.health, 8);
    EXPECT_EQ(fighter.movement.maxRunSpeed, 9.75f);
    EXPECT_EQ(fighter.movement.bounceJumpSpeed, 0.0f) << "what no key fills stays zero";

    ASSERT_TRUE(BattleManager::LoadCharacterAttributes(2, &row));
    EXPECT_EQ(FighterAttributes::FromRow(row).health, 255) << "health is kept to a byte";
    row.values[BattleCharacterAttributes::kHealth] = -4.0f;
    EXPECT_EQ(FighterAttributes::FromRow(row).health, 0);

    // Rows that are not there leave the answer untouched.
    row.values[BattleCharacterAttributes::kWalkSpeed] = 5.0f;
    for (int32 index : {0, 3, -1}) EXPECT_FALSE(BattleManager::LoadCharacterAttributes(index, &row)) << index;
    EXPECT_EQ(row.Get(BattleCharacterAttributes::kWalkSpeed), 5.0f);

    EXPECT_STREQ(BattleCharacterTable::GetAnimBundle(1), "battle/one.anb");
    EXPECT_EQ(BattleCharacterTable::GetAnimBundle(2), nullptr) << "an empty cell";
    EXPECT_EQ(BattleCharacterTable::GetAnimBundle(21), nullptr);
    BattleCharacterTable::Release();
}

}  // namespace

}  // namespace BattleManagerTests

namespace BattleManagerTests {

namespace {

class BattleLivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        BattleSettings::Reset();
        BattleSettings::SetTeamsOn(true);
        for (int32 slot = 0; slot < 3; ++slot) {
            BattleSettings::SetSlotCharacter(slot, 0);
            BattleSettings::SetSlotTeam(slot, 1);
        }
    }
    void TearDown() override { BattleSettings::Reset(); }
};

TEST_F(BattleLivesTest, AStealTargetIsATeamMateWithALifeToSpare) {
    const struct {
        int32 stocks[3];
        int32 teamOfSecond;
        bool keepsOne;
        int32 target;
        const char* why;
    } cases[] = {
        {{1, 2, 0}, 1, true, 1, "one team-mate with two lives"},
        {{1, 1, 0}, 1, true, -1, "one team-mate whose last life would go"},
        {{1, 1, 0}, 1, false, 1, "its last life, when that may go too"},
        {{1, 2, 0}, 2, true, -1, "a slot of another team"},
        {{1, 1, 3}, 1, true, 2, "two team-mates: the first with a life to spare"},
        {{1, 2, 3}, 1, true, 1, "two team-mates: the first in slot order"},
        {{0, 2, 3}, 1, true, -1, "unlimited lives never take one"},
        {{1, 0, 0}, 1, true, -1, "a team-mate on unlimited lives has none to give"},
    };
    for (const auto& c : cases) {
        BattleManager manager;
        for (int32 slot = 0; slot < 3; ++slot) {
            manager.DealLives(slot, c.stocks[slot]);
            BattleSettings::SetSlotCharacter(slot, c.stocks[slot] > 0 || slot == 0 ? 0 : BattleSettings::kNoCharacter);
        }
        BattleSettings::SetSlotTeam(1, c.teamOfSecond);
        EXPECT_EQ(manager.FindStealTarget(0, c.keepsOne), c.target) << c.why;
    }
}

TEST_F(BattleLivesTest, TakingALifeMovesItAndOutOfLivesFollowsTheCount) {
    BattleManager manager;
    manager.DealLives(0, 1);
    manager.DealLives(1, 2);
    EXPECT_TRUE(manager.IsOutOfLives(0, 1));
    EXPECT_FALSE(manager.IsOutOfLives(2, 9)) << "a slot without a stock never runs out";
    ASSERT_TRUE(manager.TakeLife(0, 1));
    EXPECT_FALSE(manager.IsOutOfLives(0, 1));
    EXPECT_EQ(manager.GetLifeCount(1), 1);
    EXPECT_EQ(manager.FindStealTarget(0, true), -1) << "the giver is down to its last life";
    EXPECT_FALSE(manager.TakeLife(0, 0));
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    EXPECT_EQ(manager.FindStealTarget(0, false), -1) << "the story battle takes no lives";
}

}  // namespace

}  // namespace BattleManagerTests

namespace BattleManagerTests {

namespace {

TEST_F(BattleManagerTest, TheSpawnersReadTheRuleKindAndGoalOfTheSetUp) {
    ASSERT_NE(m_manager, nullptr);
    const gkEnvBattle* battle = m_manager;
    m_manager->SetTargetScore(12);
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    EXPECT_EQ(battle->GetBattleKind(), BattleSettings::kKind_Story);
    EXPECT_EQ(battle->GetMatchRule(), BattleSettings::kGameMode_Survival);
    EXPECT_EQ(battle->GetTreasureGoal(), 0) << "survival counts no treasure";
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
    EXPECT_EQ(battle->GetTreasureGoal(), 12);
    BattleSettings::SetMode(BattleSettings::kKind_Versus);
    EXPECT_EQ(battle->GetBattleKind(), BattleSettings::kKind_Versus);
}

/// A scroller moving the view at a set speed.
class BattleManagerTestScroll : public gkEnvAutoScroll {
public:
    tbVector3 GetScrollVelocity() const override { return tbVector3(-4.0f, 1.5f, 0.0f); }
    bool IsRightWallActive() const override { return false; }
    bool IsLeftWallActive() const override { return false; }
    tbVector3 GetSafePosition(f32 x, f32 y, f32 z) const override { return tbVector3(x, y, z); }
};

TEST_F(BattleManagerTest, TheStageScrollsWithTheRunningAutoScrollOnly) {
    ASSERT_NE(m_manager, nullptr);
    EXPECT_EQ(m_manager->GetStageScrollVelocity().x, 0.0f) << "a still stage";
    BattleManagerTestScroll scroll;
    g_autoScroll = &scroll;
    const tbVector3 v = m_manager->GetStageScrollVelocity();
    g_autoScroll = nullptr;
    EXPECT_EQ(v.x, -4.0f);
    EXPECT_EQ(v.y, 1.5f);
    EXPECT_EQ(m_manager->GetStageScrollVelocity().y, 0.0f) << "the scroll has ended";
}

TEST(BattleStoryPlayersTest, TheLeadIsTheFirstOfTheTwoSlotsAPersonPlays) {
    // -1 no fighter, 0 a person, 1 the computer.
    const struct {
        int32 first, second, lead, partner;
    } cases[] = {
        {0, 0, 0, 1}, {-1, 0, 1, -1}, {1, 0, 1, -1}, {0, -1, 0, -1}, {0, 1, 0, -1}, {-1, -1, 0, -1},
    };
    for (const auto& c : cases) {
        const int32 setup[] = {c.first, c.second};
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::Slot* s = BattleSettings::GetSlot(slot);
            s->character = setup[slot] < 0 ? BattleSettings::kNoCharacter : 3;
            s->computerLevel = setup[slot] > 0 ? 2 : 0;
        }
        int32 partner = 7;
        EXPECT_EQ(BattleSettings::SelectStoryPlayers(&partner), c.lead) << c.first << " " << c.second;
        EXPECT_EQ(partner, c.partner) << c.first << " " << c.second;
    }
    // A third slot's person plays no part in the story.
    BattleSettings::GetSlot(0)->character = BattleSettings::kNoCharacter;
    BattleSettings::GetSlot(1)->character = BattleSettings::kNoCharacter;
    BattleSettings::GetSlot(2)->character = 3;
    EXPECT_EQ(BattleSettings::SelectStoryPlayers(), 0);
    for (int32 slot = 0; slot < 3; ++slot) BattleSettings::ClearSlot(slot, false);
}

}  // namespace

TEST_F(BattleManagerTest, AStoryFightGoesOnByThePeoplesResultNotTheOpponentsInTheSecondSlot) {
    // The story's opponent comes on in slot 1, the second person's slot when one plays alone.
    BattleStoryRecord::StartRun(0, BattleSettings::kStory_Medium);
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::SetSlotCharacter(0, 0);
    BattleSettings::SetSlotComputerLevel(0, 0);
    BattleSettings::SetSlotCharacter(1, 3);
    BattleSettings::SetSlotComputerLevel(1, 4);
    const struct {
        bool personWon;
        int32 lives, stage, next;
    } cases[] = {
        {false, 0, 0, GAMESTATE_BATTLE_GAMEOVER},
        {false, 1, 0, GAMESTATE_BATTLE_ADVENTURE},
        {true, 0, 0, GAMESTATE_BATTLE_ADVENTURE},
        {true, 2, BattleStoryRecord::kBossStage, GAMESTATE_BATTLE_STORY_OUTRO},
    };
    for (const auto& c : cases) {
        BattleSettings::GetSlot(0)->won = c.personWon;
        BattleSettings::GetSlot(1)->won = !c.personWon;
        BattleStoryRecord::s_lives = c.lives;
        BattleStoryRecord::s_stageIndex = c.stage;
        tbGameFlow::Reset();
        m_manager->FinishStoryStage();
        EXPECT_EQ(tbGameFlow::GetNextState(), c.next) << "won " << c.personWon << ", lives " << c.lives;
    }
    tbGameFlow::Reset();
    BattleStoryRecord::Reset();
    for (int32 slot : {0, 1}) {
        BattleSettings::GetSlot(slot)->won = false;
        BattleSettings::SetSlotCharacter(slot, BattleSettings::kNoCharacter);
        BattleSettings::SetSlotComputerLevel(slot, 0);
    }
    BattleSettings::SetMode(BattleSettings::kKind_Versus);
}

}  // namespace BattleManagerTests
