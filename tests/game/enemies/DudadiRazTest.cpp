// The devove rat: its reaction to a killing blow by attack type and sub-kind, the run that
// turns at a ledge, the room's bounds kept or passed by "ROOM_LOCK", the spawn point that
// follows an "UPDATESPAWN" rat, the leap at a hero ahead, and the knock that bursts it where
// it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "enemies/DudadiRaz.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"

namespace DudadiRazTests {

namespace {

using Rat = DudadiRaz;

TEST(DudadiRazRulesTest, KillingBlowsKnockPopOrBurstByType) {
    const struct {
        int32 type, subKind;
        f32 knockX;
        int32 state;
        f32 vx, vy;
        int32 face;
        uint32 deathFlags;
    } cases[] = {
        {5, 0, 1.0f, Rat::kState_Knocked, -8.0f, 20.0f, -1, 0},
        {26, 0, -1.0f, Rat::kState_Knocked, -8.0f, 20.0f, 1, 0},
        {43, 0, 0.0f, Rat::kState_Knocked, -8.0f, 20.0f, 0, 0},
        {5, 5, 1.0f, Rat::kState_Knocked, -10.0f, 20.0f, -1, 0},
        {39, 6, 1.0f, Rat::kState_Knocked, -10.0f, 20.0f, -1, 0},
        {34, 0, 1.0f, Rat::kState_Knocked, -16.0f, 14.0f, -1, 0},
        {34, 5, -1.0f, Rat::kState_Knocked, -20.0f, 14.0f, 1, 0},
        {4, 5, 1.0f, Rat::kState_Knocked, 0.0f, 15.0f, 0, 0},
        {40, 0, -1.0f, Rat::kState_Knocked, 0.0f, 15.0f, 0, 0},
        {10, 0, 1.0f, EnemyEntity::kState_Death, 0.0f, 0.0f, 0, EnemyEntity::kDeath_BonusMoney},
        {1, 5, 1.0f, EnemyEntity::kState_Death, 0.0f, 0.0f, 0, 0},
    };
    for (const auto& c : cases) {
        const Rat::Reaction r = Rat::ReactionFor(c.type, c.subKind, c.knockX);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " sub-kind " << c.subKind);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.setVelocity, c.state == Rat::kState_Knocked);
        EXPECT_FLOAT_EQ(r.velocity.x, c.vx);
        EXPECT_FLOAT_EQ(r.velocity.y, c.vy);
        EXPECT_EQ(r.face, c.face);
        EXPECT_EQ(r.deathFlags, c.deathFlags);
    }
}

TEST(DudadiRazSceneTest, RunsBackAndForthOnALedgeWithoutFalling) {
    EnemyTestKit kit(false);
    kit.AddSolid(-4.0f, 4.0f, -2.0f, 0.0f);
    Rat* rat = kit.Spawn<Rat>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    tbActorWatch watch(rat);
    bool turnedLeft = false, turnedBack = false;
    for (int32 i = 0; i < 240 && !watch.IsLeaving(); ++i) {
        kit.Frames(1);
        if (rat->IsFacingLeft()) turnedLeft = true;
        if (turnedLeft && !rat->IsFacingLeft()) turnedBack = true;
        ASSERT_GT(rat->GetPosition().y, -1.0f) << "it ran off the ledge";
        if (rat->GetState() == Rat::kState_Run) {
            EXPECT_LT(std::fabs(rat->GetPosition().x), 4.5f);
        }
    }
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_TRUE(turnedLeft && turnedBack);
    EXPECT_EQ(rat->GetState(), Rat::kState_Run);
}

TEST(DudadiRazSceneTest, RoomLockKeyLetsItRunPastTheRoomBounds) {
    for (const bool runsOn : {false, true}) {
        EnemyTestKit kit(false);
        kit.AddSolid(-40.0f, 40.0f, -2.0f, 0.0f);
        EnemyTestKit::Properties keys = {{"CULLROOM", "1"}};
        if (runsOn) keys.push_back({"ROOM_LOCK", "1"});
        Rat* rat = kit.Spawn<Rat>(keys, tbVector3(14.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(rat->KeepsToRoom(), !runsOn);
        tbActorWatch watch(rat);
        f32 furthest = 0.0f;
        for (int32 i = 0; i < 90 && !watch.IsLeaving(); ++i) {
            kit.Frames(1);
            furthest = std::max(furthest, rat->GetPosition().x);
        }
        if (runsOn) {
            EXPECT_GT(furthest, EnemyTestKit::kRoomHalfX + 2.0f);
        } else {
            EXPECT_LT(furthest, EnemyTestKit::kRoomHalfX);
            EXPECT_TRUE(rat->IsFacingLeft());
        }
    }
}

TEST(DudadiRazSceneTest, UpdateSpawnRatMovesItsSpawnPointUntilItLeavesTheRun) {
    {
        EnemyTestKit kit;
        Rat* rat = kit.Spawn<Rat>({{"UPDATESPAWN", "1"}}, tbVector3(-6.0f, 0.0f, 0.0f), tbVector3(-1.0f, 1.0f, 1.0f));
        ASSERT_TRUE(rat->UpdatesSpawn());
        kit.Frames(30);
        ASSERT_EQ(rat->GetState(), Rat::kState_Run);
        EXPECT_NEAR(rat->GetSpawnPoint()->GetPosition().x, rat->GetPosition().x, 0.5f);
        EXPECT_LT(rat->GetSpawnPoint()->GetPosition().x, -7.0f);
        rat->Throw(tbVector3(0.0f, 10.0f, 0.0f));
        kit.Frames(2);
        EXPECT_FALSE(rat->UpdatesSpawn()) << "leaving the run ends the following";
    }
    EnemyTestKit plain;
    Rat* still = plain.Spawn<Rat>({{"SPEED", "1"}}, tbVector3(-6.0f, 0.0f, 0.0f), tbVector3(-1.0f, 1.0f, 1.0f));
    const f32 placed = still->GetSpawnPoint()->GetPosition().x;
    plain.Frames(30);
    EXPECT_FLOAT_EQ(still->GetSpawnPoint()->GetPosition().x, placed);
}

TEST(DudadiRazSceneTest, LeapsAtAHeroAheadOnlyAfterRunningASecond) {
    {
        EnemyTestKit kit;
        kit.AddHero(tbVector3(8.0f, 0.0f, 0.0f));
        Rat* rat = kit.Spawn<Rat>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
        bool leapt = false;
        int32 frame = 0;
        for (; frame < 120 && !leapt; ++frame) {
            kit.Frames(1);
            leapt = rat->GetState() == Rat::kState_Leap;
        }
        ASSERT_TRUE(leapt);
        EXPECT_GE(frame, 60) << "no leap in its first second";
        kit.Frames(1);
        EXPECT_GT(rat->GetVelocity().y, 0.0f);
    }

    EnemyTestKit behind;
    behind.AddHero(tbVector3(-3.0f, 0.0f, 0.0f));
    Rat* away = behind.Spawn<Rat>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    for (int32 i = 0; i < 75; ++i) {
        behind.Frames(1);
        ASSERT_NE(away->GetState(), Rat::kState_Leap) << "the hero is behind it";
    }
}

TEST(DudadiRazSceneTest, KnockedRatFliesBackAndBurstsWhereItLands) {
    EnemyTestKit kit;
    Rat* rat = kit.Spawn<Rat>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    tbActorWatch watch(rat);
    kit.Frames(2);
    rat->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, rat->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f), 1.0f), 0);
    kit.Frames(2);
    ASSERT_EQ(rat->GetState(), Rat::kState_Knocked);
    EXPECT_TRUE(rat->IsFacingLeft()) << "it turns to face the blow";
    EXPECT_GT(rat->GetVelocity().x, 0.0f) << "and flies away from it";
    bool burst = false;
    for (int32 i = 0; i < 180 && !burst; ++i) {
        kit.Frames(1);
        burst = watch.IsLeaving() || rat->GetState() == EnemyEntity::kState_Death;
    }
    ASSERT_TRUE(burst);
    if (!watch.IsLeaving()) {
        EXPECT_GT(rat->GetPosition().x, 2.0f);
    }
}

}  // namespace

}  // namespace DudadiRazTests
