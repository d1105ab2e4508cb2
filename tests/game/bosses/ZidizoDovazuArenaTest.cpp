// The pumbis fight in the sample data's challenge arena, through the game flow: the knight is
// drawn and, the intro skipped, fights on foot, and beaten falls with the hero through the floor
// of his room into the room below, where his walking machine lights up and fights until it is
// wrecked and the stage restarts; and in the reaper's and king's gearwork spire, his ride on the
// gear and his machine's chase to its wreck.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "bosses/ZidizoDovazuPlatformMissile.h"
#include "combat/CombatCore.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbSamplePumbisBoss.h"

namespace ZidizoDovazuArenaTests {

namespace {

using Z = ZidizoDovazuBoss;

class ZidizoDovazuArenaTest : public SampleGameTest {
protected:
    /// Frames (each dialogue line confirmed as a player would) until the boss stands in
    /// `state`, or (for kGone) until the level's restart has taken him; the states passed go
    /// into the path.
    static constexpr int32 kGone = -100;
    bool RunUntil(Z* boss, int32 state, f32 seconds) {
        const tbActorWatch watch(boss);
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            if (IsLineTyped()) ConfirmLine();
            PlayerUtil::RefillHealthAllActive();
            Frame();
            if (!watch.Get()) return state == kGone;
            if (m_path.empty() || m_path.back() != boss->GetState()) m_path.push_back(boss->GetState());
            if (boss->GetState() == state) return true;
        }
        return false;
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }
    static void Strike(Z* boss, f32 damage) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(2, 0, 0), 1.0f, damage), 0);
    }
    void RunChase(uint32 heroType);
    std::vector<int32> m_path;
};

}  // namespace

TEST_F(ZidizoDovazuArenaTest, TheChallengeFightRunsFromTheIntroToTheWreck) {
    tbActor* hero = EnterWithFirstHero(GAMESTATE_CHALLENGE_PUMBISGK);
    ASSERT_NE(hero, nullptr);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Z*> bosses = All<Z>(screen, Z::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    Z* boss = bosses[0];
    EXPECT_EQ(Z::Get(), boss);

    // A challenge skips the intro: the arrival leads straight to the fight.
    ASSERT_TRUE(RunUntil(boss, Z::kState_Run, 10.0f)) << PathText();
    EXPECT_TRUE(boss->SkipsIntro());
    EXPECT_EQ(std::count(m_path.begin(), m_path.end(), int32(Z::kState_Surprise)), 0) << PathText();
    RenderFrame();
    EXPECT_GT(boss->GetPosition().y, tbSamplePumbisBoss::kFightFloorTop) << "he stands on his floor";
    EXPECT_EQ(DrawnColour(boss->GetPosition() + tbVector3(0.0f, 0.5f, 0.0f)), 0x3c8c50u) << "the knight is drawn";

    // Beaten on foot: his floor gives way and he and the hero land in the room below.
    Strike(boss, 40.0f);
    m_path.clear();
    ASSERT_TRUE(RunUntil(boss, Z::kState_Walk, 30.0f)) << PathText();
    EXPECT_LT(boss->GetPosition().y, tbSamplePumbisBoss::kFightFloorTop - 10.0f);
    EXPECT_LT(hero->GetPosition().y, tbSamplePumbisBoss::kFightFloorTop - 10.0f) << "the hero fell too";
    EXPECT_TRUE(boss->IsMachinePhase());
    RenderFrame();

    // The machine fires its first round (platform missiles from its cannon), then is wrecked;
    // the stage restarts.
    bool fired = false;
    for (int32 i = 0; i < 60 * 3 && !fired; ++i) {
        Frame();
        fired = !FindAll(screen, ZidizoDovazuPlatformMissile::kTypeKey).empty();
    }
    EXPECT_TRUE(fired);
    Strike(boss, 40.0f);
    m_path.clear();
    ASSERT_TRUE(RunUntil(boss, Z::kState_Down, 20.0f)) << PathText();
    EXPECT_TRUE(boss->IsMachineDestroyed());
    EXPECT_EQ(boss->GetUpperBody(), nullptr) << "the wreck is cleared";
    // The players celebrate, and once they are done the stage restarts, which takes him away.
    ASSERT_TRUE(RunUntil(boss, kGone, 40.0f)) << PathText();
}

// The reaper's and king's gearwork spire: the knight rides his gear; beaten, his machine
// assembles in his room, opens its right wall and chases the hero right until it is wrecked.
void ZidizoDovazuArenaTest::RunChase(uint32 heroType) {
    BuildHeroes();
    g_saveSlot.uPlayerType = heroType;
    Enter(GAMESTATE_GEARWORK_SPIRE);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    tbActor* hero = nullptr;
    for (int32 i = 0; i < 240 && !hero; ++i) {
        Frame();
        hero = screen->FindActorByType(1);
    }
    ASSERT_NE(hero, nullptr) << m_log.Text();
    const std::vector<Z*> bosses = All<Z>(screen, Z::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    Z* boss = bosses[0];
    ASSERT_TRUE(boss->IsChaseVariant());

    ASSERT_TRUE(RunUntil(boss, Z::kState_GearDrive, 20.0f)) << PathText();
    EXPECT_FLOAT_EQ(boss->GetDoorOffset(), Z::kDoorDrop) << "the room's door slid shut before the ride";
    Strike(boss, 40.0f);
    m_path.clear();
    ASSERT_TRUE(RunUntil(boss, Z::kState_Chase, 40.0f)) << PathText();
    const std::vector<int32> chase = {Z::kState_Death,  Z::kState_Down,       Z::kState_ChaseStart,
                                      Z::kState_ToGear, Z::kState_JumpOnGear, Z::kState_MachineCloses,
                                      Z::kState_Chase};
    EXPECT_EQ(m_path, chase) << PathText();
    EXPECT_FALSE(m_log.Contains("collision_hard_boss")) << "the room's door is there to open";
    const f32 left = boss->GetArenaBounds().GetMin().x;
    for (int32 i = 0; i < 60; ++i) Frame();
    EXPECT_GT(boss->GetArenaBounds().GetMin().x, left) << "the arena scrolls right";
    EXPECT_GT(boss->GetBlockCount(), 0) << "the ground is laid ahead";
    RenderFrame();

    // Wrecked, the arena stops and the stage restarts after the celebration.
    Strike(boss, 40.0f);
    m_path.clear();
    ASSERT_TRUE(RunUntil(boss, Z::kState_Down, 20.0f)) << PathText();
    EXPECT_TRUE(boss->IsMachineDestroyed());
    EXPECT_EQ(boss->GetScrollSpeed(), 0.0f);
    ASSERT_TRUE(RunUntil(boss, kGone, 40.0f)) << PathText();
}

TEST_F(ZidizoDovazuArenaTest, TheReapersKnightRidesHisGearThenHisMachineChasesToTheWreck) { RunChase(2); }

TEST_F(ZidizoDovazuArenaTest, TheKingsKnightRidesHisGearThenHisMachineChasesToTheWreck) { RunChase(3); }

}  // namespace ZidizoDovazuArenaTests
