// The mole minion boss's room of the enemy gym, played over the sample data through the game
// flow: the boss is built from its point, steps out to the room's left, walks in and fights, and
// its death sets off the balloon waiting hidden above the room.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "FrameRun.h"
#include "bosses/MoleMinionBoss.h"
#include "combat/AttackData.h"
#include "EnemyTestKit.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "objects/RatRopeBalloon.h"
#include "tbActorWatch.h"
#include "tbSampleMoleBoss.h"
#include "tbSampleParts.h"

namespace MoleMinionBossGymTests {

namespace {

/// Room 16 of the gym: rooms are 40 wide from -40.
constexpr f32 kRoomLeft = -40.0f + 17.0f * 40.0f;

using MoleMinionBossGymTest = SampleGameTest;

TEST_F(MoleMinionBossGymTest, TheBossWalksInFightsAndItsDeathSetsOffTheBalloon) {
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    ASSERT_NE(hero, nullptr);
    gkEnv* screen = Screen();
    PutHeroInRoom(hero, kRoomLeft + 34.0f, kRoomLeft + tbSampleParts::kRoomW * 0.5f);
    const auto boss = [&] {
        return static_cast<MoleMinionBoss*>(Named(screen, MoleMinionBoss::kTypeKey, "moleMinionBoss"));
    };
    for (int32 i = 0; i < 120 && !boss(); ++i) StepFrames(1);
    ASSERT_NE(boss(), nullptr) << m_log.Text();
    tbActorWatch watch(boss());
    auto* balloon = static_cast<RatRopeBalloon*>(Named(screen, tbSampleMoleBoss::kTypeRope, "moleBalloon"));
    ASSERT_NE(balloon, nullptr);
    tbActorWatch balloonWatch(balloon);

    // It steps out against the room's left wall, then walks in and paces.
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(0.5f), [] { StepFrames(1); },
        [&] { return boss()->GetState() == MoleMinionBoss::kState_Arrive; }));
    EXPECT_LT(boss()->GetPosition().x, kRoomLeft + 4.0f);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(8.0f), [] { StepFrames(1); },
        [&] { return boss()->GetState() == MoleMinionBoss::kState_Pace; }));
    EXPECT_GT(boss()->GetPosition().x, kRoomLeft + 4.0f);
    EXPECT_EQ(balloon->GetState(), RatRopeBalloon::kState_HiddenAbove);
    EXPECT_FALSE(m_log.Contains("has no body")) << m_log.Text();

    boss()->GetCombat().SetHealth(1.0f);
    boss()->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss()->GetPosition(), 1.0f, 3.0f), 0);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(5.0f), [] { StepFrames(1); }, [&] { return watch.IsDeleted(); }));
    StepFrames(2);
    ASSERT_NE(balloonWatch.Get(), nullptr);
    EXPECT_NE(balloon->GetState(), RatRopeBalloon::kState_HiddenAbove);
}

}  // namespace

}  // namespace MoleMinionBossGymTests
