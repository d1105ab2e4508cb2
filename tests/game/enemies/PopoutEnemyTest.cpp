// The pop-out: its start by its keys, the whole rise, toss, idle and duck with one bolo, the
// trigger range that starts only the first rise, the room rhythm that raises pop-outs together
// whenever they were made, what blows on its helmet answer, its flight at death, and the slow,
// harmless climb of one made again after a kill.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/PopoutEnemy.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace PopoutEnemyTests {

namespace {

using P = PopoutEnemy;

class PopoutEnemyTest : public ::testing::Test {
protected:
    P* Make(tbSpawnPoint* point, f32 x = 0.0f, f32 facing = 1.0f) {
        auto* popout = new P(m_kit.ScreenEnv(), point, tbVector3(x, 0.0f, 0.0f), tbVector3(facing, 1.0f, 1.0f));
        popout->SetCullMode(tbActor::kCull_Never);
        m_kit.AddToScreen(popout);
        return popout;
    }
    P* Spawn(const EnemyTestKit::Properties& keys, f32 x = 0.0f, f32 facing = 1.0f) {
        return Make(keys.empty() ? nullptr : m_kit.Screen().MakePoint(keys), x, facing);
    }
    int32 RunUntil(P* popout, int32 state, f32 seconds) {
        for (int32 i = 0; i <= int32(seconds * 60.0f); ++i) {
            if (popout->GetState() == state) return i;
            m_kit.Frames(1);
        }
        return -1;
    }
    /// The bolos in flight; the first in `first` when there is one.
    int32 CountBolos(tbActor** first = nullptr) {
        tbActor* found[8] = {};
        const uint32 n = m_kit.Env().FindActorsByType(8, found, Projectile::kTypeKey);
        if (first) *first = found[0];
        return int32(n);
    }
    EnemyTestKit m_kit;
};

}  // namespace

TEST_F(PopoutEnemyTest, ItsKeysPickWhereItStarts) {
    const struct {
        EnemyTestKit::Properties keys;
        int32 state;
    } cases[] = {
        {{}, P::kPopoutState_Hidden},
        {{{"QUICK_CAST", "TRUE"}}, P::kPopoutState_Toss},
        {{{"QUICK_CAST", "YES"}}, P::kPopoutState_Hidden},
        {{{"START_IDLE", ""}}, P::kPopoutState_Idle},
        {{{"QUICK_CAST", "TRUE"}, {"START_IDLE", ""}}, P::kPopoutState_Toss},
    };
    for (const auto& c : cases) {
        const std::string label = c.keys.empty() ? "none" : c.keys[0].first + "=" + c.keys[0].second;
        P* popout = Spawn(c.keys);
        m_kit.Frames(1);
        EXPECT_EQ(popout->GetState(), c.state) << label;
        popout->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(PopoutEnemyTest, ItRisesTossesOneBoloAndDucksBack) {
    m_kit.AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    P* popout = Spawn({{"GROUND_TIME", "1"}});
    m_kit.Frames(2);
    const f32 ground = popout->GetPosition().y;
    const int32 hidden = RunUntil(popout, P::kPopoutState_Rise, 3.0f);
    EXPECT_NEAR(hidden * kFrame, 1.0f, 3.0f * kFrame) << "after its ground time";
    ASSERT_GE(RunUntil(popout, P::kPopoutState_Toss, 2.0f), 0) << "it lands after the leap";
    ASSERT_GE(RunUntil(popout, P::kPopoutState_Idle, 2.0f), 0);
    EXPECT_EQ(popout->GetBoloCount(), 1);
    tbActor* bolo = nullptr;
    EXPECT_EQ(CountBolos(&bolo), 1);
    ASSERT_NE(bolo, nullptr);
    EXPECT_LT(bolo->GetPosition().x, popout->GetPosition().x) << "thrown at the hero on the left";
    const int32 idle = RunUntil(popout, P::kPopoutState_Duck, 2.0f);
    EXPECT_NEAR(idle * kFrame, P::kIdleTime, 3.0f * kFrame);
    ASSERT_GE(RunUntil(popout, P::kPopoutState_Hidden, 2.0f), 0);
    m_kit.Frames(2);
    EXPECT_NEAR(popout->GetPosition().y, ground, 0.1f) << "back at its rest, not sunk through the floor";
}

TEST_F(PopoutEnemyTest, OutOfTheGroundItFallsAndStrikesAgainWhateverComesNext) {
    P* popout = Spawn({});
    m_kit.Frames(1);
    popout->GetStateComponent().SetState(P::kPopoutState_ClimbOut);
    m_kit.Frames(2);
    ASSERT_EQ(popout->GetState(), P::kPopoutState_ClimbOut);
    ASSERT_NE(popout->GetPhysicsCharacter(), nullptr);
    ASSERT_FLOAT_EQ(popout->GetPhysicsCharacter()->GetGravityScale(), 0.0f);
    popout->GetStateComponent().SetState(P::kPopoutState_Idle);
    m_kit.Frames(1);
    ASSERT_EQ(popout->GetState(), P::kPopoutState_Idle);
    EXPECT_FLOAT_EQ(popout->GetPhysicsCharacter()->GetGravityScale(), 1.0f);
    EXPECT_TRUE(popout->GetCombat().IsAttackEnabled());
}

TEST_F(PopoutEnemyTest, ATriggerRangeStartsTheFirstRiseOnly) {
    TestHero* hero = m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    P* popout = Spawn({{"TRIGGER_RANGE_X", "4"}, {"GROUND_TIME", "1"}});
    m_kit.RunFor(3.0f);
    EXPECT_EQ(popout->GetState(), P::kPopoutState_Hidden) << "the hero is out of range";
    hero->SetPosition(tbVector3(-3.0f, hero->GetPosition().y, 0.0f));
    EXPECT_LE(RunUntil(popout, P::kPopoutState_Rise, 0.2f), 3);
    EXPECT_EQ(popout->GetTriggerRangeX(), 0.0f);
    // Hidden again, it rises on its ground time even with the hero gone.
    ASSERT_GE(RunUntil(popout, P::kPopoutState_Hidden, 4.0f), 0);
    hero->SetPosition(tbVector3(-16.0f, hero->GetPosition().y, 0.0f));
    EXPECT_NEAR(RunUntil(popout, P::kPopoutState_Rise, 3.0f) * kFrame, 1.0f, 3.0f * kFrame);
}

TEST_F(PopoutEnemyTest, PopoutsOnOneRoomRhythmRiseTogether) {
    P* early = Spawn({{"ROOM_TIME", "2"}}, -6.0f);
    m_kit.RunFor(0.7f);
    P* late = Spawn({{"ROOM_TIME", "2"}}, 6.0f);
    int32 earlyAt = -1, lateAt = -1;
    for (int32 i = 0; i < 300 && (earlyAt < 0 || lateAt < 0); ++i) {
        m_kit.Frames(1);
        if (earlyAt < 0 && early->GetState() == P::kPopoutState_Rise) earlyAt = i;
        if (lateAt < 0 && late->GetState() == P::kPopoutState_Rise) lateAt = i;
    }
    ASSERT_GE(earlyAt, 0);
    EXPECT_EQ(earlyAt, lateAt);
    EXPECT_FALSE(P::RoomBeat(0.5f, kFrame, 0.0f)) << "no period, no rhythm";
}

TEST_F(PopoutEnemyTest, WhatBlowsAnswer) {
    P* popout = Spawn({{"QUICK_CAST", "TRUE"}});
    P* hidden = Spawn({}, 6.0f);
    m_kit.Frames(2);
    ASSERT_EQ(popout->GetState(), P::kPopoutState_Toss);
    const f32 y = popout->GetPosition().y;
    const struct {
        P* target;
        int32 type;
        f32 above;
        bool helmet;
    } cases[] = {
        {hidden, 1, 0.0f, true},   {popout, 4, 0.0f, true},  {popout, 40, 1.0f, true},
        {popout, 40, 0.2f, false}, {popout, 1, 0.0f, false},
    };
    for (const auto& c : cases) {
        const AttackData blow =
            EnemyTestKit::Blow(c.type, tbVector3(c.target->GetPosition().x, y + c.above, 0.0f), 1.0f);
        const uint32 flags = c.target->GetHitFlags(blow);
        if (c.helmet) {
            EXPECT_EQ(flags, P::kHelmetAnswer) << c.type << " " << c.above;
        } else {
            EXPECT_NE(flags, P::kHelmetAnswer) << c.type << " " << c.above;
        }
    }
}

TEST_F(PopoutEnemyTest, ItFliesOffAsTheKillingBlowSendsIt) {
    const struct {
        int32 type;
        f32 knock, facing;
        tbVector3 velocity;
    } cases[] = {
        {1, 1.0f, 1.0f, {9.0f, 22.0f, 0.0f}},
        {7, -1.0f, 1.0f, {-21.0f, 18.0f, 0.0f}},
        {34, 0.0f, 1.0f, {-21.0f, 18.0f, 0.0f}},
        {2, 0.0f, -1.0f, {9.0f, 22.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const tbVector3 v = P::DeathVelocity(c.type, c.knock, c.facing);
        EXPECT_EQ(v.x, c.velocity.x) << c.type;
        EXPECT_EQ(v.y, c.velocity.y) << c.type;
    }
}

TEST_F(PopoutEnemyTest, KilledItMarksItsPointAndComesBackClimbingHarmlessly) {
    tbSpawnPoint* point = m_kit.Screen().MakePoint({{"GROUND_TIME", "5"}});
    P* first = Make(point);
    m_kit.Frames(1);
    first->GetCombat().SetDead(true);
    first->GetStateComponent().SetState(EnemyEntity::kState_Death);
    tbActorWatch watch(first);
    for (int32 i = 0; i < 200 && !watch.IsDeleted(); ++i) m_kit.Frames(1);
    ASSERT_TRUE(watch.IsDeleted()) << "gone after its fall";
    ASSERT_EQ(point->GetKeptValue(0), 1.0f);

    P* again = Make(point);
    EXPECT_EQ(point->GetKeptValue(0), 0.0f) << "the mark is taken up";
    m_kit.Frames(1);
    ASSERT_EQ(again->GetState(), P::kPopoutState_ClimbOut);
    EXPECT_FALSE(again->GetCombat().IsAttackEnabled());
    m_kit.RunFor(0.5f);
    EXPECT_FALSE(again->GetCombat().IsAttackEnabled()) << "harmless for its first 0.6 s";
    m_kit.RunFor(0.2f);
    EXPECT_TRUE(again->GetCombat().IsAttackEnabled());
    EXPECT_GE(RunUntil(again, P::kPopoutState_Hidden, 0.5f), 0);
}

}  // namespace PopoutEnemyTests
