// The scarab and the torpedo turtle: flip throws by cause, the scarab's walk rate by speed and
// the spiked beetle's stomp answer, the turtle's hit table, shell damage and engage window as
// tables; the screen's scarab list, a flipped scarab that dies landing or lies on a safe strip
// (for good in a challenge room), a target-practice kill's score, a versus stage's scarabs, a turtle's charge into a wall and back to its walk, and a
// stomp that finishes a flipped turtle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "TestHero.h"
#include "enemies/ScarabEnemy.h"
#include "enemies/TurtleEnemy.h"
#include "effects/NumberEffect.h"
#include "framework/gkEnvTargetPractice.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkLevelHooks.h"
#include "tbActorWatch.h"

namespace ScarabTurtleTests {

namespace {

using Turtle = TurtleEnemy;

TEST(ScarabTurtleRulesTest, FlipThrowsByCause) {
    const struct {
        int32 cause;
        f32 scarabX, scarabY, turtleX, turtleY;
    } cases[] = {{5, 4, 12, 4, 12}, {35, 4, 12, 4, 12}, {26, 4, 19, 4, 19}, {34, 20, 18, 10, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        EXPECT_FLOAT_EQ(ScarabEnemy::FlipVelocity(c.cause).x, c.scarabX);
        EXPECT_FLOAT_EQ(ScarabEnemy::FlipVelocity(c.cause).y, c.scarabY);
        EXPECT_FLOAT_EQ(Turtle::FlipVelocity(c.cause).x, c.turtleX);
        EXPECT_FLOAT_EQ(Turtle::FlipVelocity(c.cause).y, c.turtleY);
    }
}

TEST(ScarabTurtleRulesTest, ScarabWalkRateAndSpikedStompAnswer) {
    const struct {
        f32 speed, rate;
    } rates[] = {{2.0f, 1.0f}, {3.99f, 1.0f}, {4.0f, 1.5f}, {7.9f, 1.5f}, {8.0f, 2.0f}, {12.0f, 2.0f}};
    for (const auto& r : rates) EXPECT_FLOAT_EQ(ScarabEnemy::WalkPlayRate(r.speed), r.rate) << r.speed;
    for (int32 type : {27, 4, 40}) EXPECT_EQ(ScarabEnemy::SpikedWalkAnswer(type), 6u) << type;
    for (int32 type : {1, 5, 34}) EXPECT_EQ(ScarabEnemy::SpikedWalkAnswer(type), 0u) << type;
}

TEST(ScarabTurtleRulesTest, TurtleHitAnswers) {
    const struct {
        Turtle::Blow blow;
        bool clash, flipped;
        uint32 answer;
        bool death;
    } cases[] = {
        {{1, false, true, true}, true, false, 1, false},      {{1, false, true, false}, true, false, 0, false},
        {{1, false, true, false}, false, false, 74, false},   {{7, false, false, false}, false, false, 1, false},
        {{19, false, false, false}, false, false, 1, false},  {{20, true, false, false}, false, false, 1, false},
        {{5, false, false, false}, false, false, 321, false}, {{34, false, false, false}, false, false, 321, false},
        {{35, true, false, false}, false, false, 65, false},  {{6, false, false, false}, false, false, 65, false},
        {{1, true, false, false}, false, false, 65, false},   {{4, false, false, false}, false, false, 74, false},
        {{4, false, false, false}, false, true, 74, true},    {{40, false, false, false}, false, true, 74, true},
        {{2, false, false, false}, false, true, 74, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.blow.type << " heavy " << c.blow.heavy << " turtle "
                                        << c.blow.fromTurtle << " flipped " << c.flipped);
        bool death = false;
        EXPECT_EQ(Turtle::HitAnswer(c.blow, c.clash, c.flipped, &death), c.answer);
        EXPECT_EQ(death, c.death);
    }
    for (int32 type : {4, 6, 7, 19, 20, 40}) EXPECT_TRUE(Turtle::Hurts(type, false)) << type;
    for (int32 type : {1, 5, 34, 35}) {
        EXPECT_FALSE(Turtle::Hurts(type, false)) << type;
        EXPECT_TRUE(Turtle::Hurts(type, true)) << type;
    }
}

TEST(ScarabTurtleRulesTest, TurtleEngageWindowIsAheadPastArmsReach) {
    const struct {
        f32 dx, dy;
        bool right, engages;
    } cases[] = {
        {5.0f, 0.0f, true, true},   {16.0f, 1.0f, true, true}, {16.1f, 0.0f, true, false},
        {1.6f, 0.0f, true, false},  {1.0f, 0.0f, true, false}, {-5.0f, 0.0f, true, false},
        {-5.0f, 0.0f, false, true}, {5.0f, 1.2f, true, false}, {-1.5f, 0.0f, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Turtle::IsInEngageWindow(c.dx, c.dy, c.right, Turtle::kDefaultEngageX, Turtle::kDefaultEngageY),
                  c.engages)
            << c.dx << ", " << c.dy << (c.right ? " facing right" : " facing left");
    }
}

TEST(ScarabTurtleSceneTest, ScarabsJoinTheScreensListAndLeaveIt) {
    EnemyTestKit kit;
    tbList& list = kit.Env().GetRegistry(gkEnv::kRegistry_Scarabs);
    EXPECT_EQ(list.GetHead(), nullptr);
    ScarabEnemy* scarab = kit.Spawn<ScarabEnemy>({{"SPEED", "8"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0);
    ASSERT_NE(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetHead()->Get<ScarabEnemy>(), scarab);
    EXPECT_FLOAT_EQ(scarab->GetWalkSpeed(), 8.0f);
    kit.Frames(10);
    EXPECT_GT(scarab->GetVelocity().x, 7.0f);
    delete scarab;
    EXPECT_EQ(list.GetHead(), nullptr);
}

TEST(ScarabTurtleSceneTest, FlippedScarabDiesLandingButLiesOnASafeStripInAChallenge) {
    const struct {
        bool safe, challenge;
        bool diesBy1s, diesBy4s;
    } cases[] = {{false, false, true, true}, {true, false, false, true}, {true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "safe " << c.safe << " challenge " << c.challenge);
        EnemyTestKit kit(false);
        kit.AddSolid(-20.0f, 20.0f, -2.0f, 0.0f, c.safe ? 0x20001u : 0x1u);
        EnemyTestKit::Properties keys = {{"SPEED", "2"}};
        if (c.challenge) keys.push_back({"CHALLENGE", "1"});
        ScarabEnemy* scarab = kit.Spawn<ScarabEnemy>(keys, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0);
        tbActorWatch watch(scarab);
        kit.Frames(5);
        scarab->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, scarab->GetPosition() - tbVector3(1, 0, 0), 1.0f), 0);
        kit.Frames(2);
        ASSERT_EQ(scarab->GetState(), ScarabEnemy::kState_Flipped);
        EXPECT_EQ(scarab->GetFlipCause(), 5);
        EXPECT_GT(scarab->GetVelocity().y, 0.0f);
        auto dead = [&] { return watch.IsLeaving() || scarab->GetState() == EnemyEntity::kState_Death; };
        kit.RunFor(1.0f);
        EXPECT_EQ(dead(), c.diesBy1s);
        if (!dead()) kit.RunFor(3.0f);
        EXPECT_EQ(dead(), c.diesBy4s);
    }
}

TEST(ScarabTurtleSceneTest, ATargetPracticeKillScoresTheTargetsWorthForItsKiller) {
    // Outside the mode the kill scores for no one; in it, the first player to strike the scarab
    // scores 50 times the factor, which a number shows above the body.
    for (const bool inMode : {false, true}) {
        SCOPED_TRACE(inMode);
        gkEnvTargetPractice mode;
        mode.SetScoreFactor(3);
        g_targetPracticeManager = inMode ? &mode : nullptr;
        EnemyTestKit kit(false);
        kit.AddSolid(-20.0f, 20.0f, -2.0f, 0.0f);
        ScarabEnemy* scarab = kit.Spawn<ScarabEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0);
        tbActorWatch watch(scarab);
        kit.Frames(5);
        AttackData blow = EnemyTestKit::Blow(5, scarab->GetPosition() - tbVector3(1, 0, 0), 1.0f);
        blow.SetPlayerIndex(2);
        scarab->GetCombat().ReceiveHit(blow, 0);
        const auto dead = [&] { return watch.IsLeaving() || scarab->GetState() == EnemyEntity::kState_Death; };
        for (int32 i = 0; i < 120 && !dead(); ++i) kit.Frames(1);
        ASSERT_TRUE(dead()) << "the flipped scarab dies landing";
        kit.Frames(1);
        EXPECT_EQ(mode.GetScore(2), inMode ? 150 : 0);
        EXPECT_EQ(mode.GetScore(0), 0);
        tbActor* shown[4] = {};
        EXPECT_EQ(kit.Env().FindActorsByType(4, shown, NumberEffect::kTypeKey), inMode ? 1u : 0u);
        g_targetPracticeManager = nullptr;
    }
}

/// A versus match whose set-up either keeps the stage's level enemies or not.
class ScarabBattle : public gkEnvBattle {
    TB_COMPONENT_TYPE(ScarabBattle)

public:
    static bool s_keep;
    void Update(float) override {}
    void OnPlayerAdded(gkEnvPlayer*) override {}
    void OnPlayerRemoved(gkEnvPlayer*) override {}
    void SetupArena(gkEnv*, tbSpawnManager*, tbLevel*) override {}
    bool IsNoHazards() const override { return false; }
    void UpdateMatch(f32) override {}
    bool KeepsLevelEnemies() const override { return s_keep; }
};
bool ScarabBattle::s_keep = false;

TEST(ScarabTurtleSceneTest, AVersusStageKeepsItsScarabsOnlyWhenTheSetUpSaysSo) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        ScarabBattle::s_keep = keep;
        EnemyTestKit kit(false);
        // After the kit's own set-up, which installs the game's match manager.
        gkLevelHooks::Get().createBattleManager = [] { return static_cast<gkEnvBattle*>(new ScarabBattle()); };
        kit.Screen().Reset(gkEnv::kMode_Battle);
        kit.Screen().AddFloor();
        ASSERT_NE(kit.Env().GetBattleManager(), nullptr);
        ScarabEnemy* placed = kit.Spawn<ScarabEnemy>({{"SPEED", "2"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0);
        tbActorWatch watch(placed);
        const uint32 mode = placed->GetSpawnPoint()->GetPersistMode();
        auto* made = new ScarabEnemy(&kit.Env(), nullptr, tbVector3(4, 0, 0), tbVector3(1, 1, 1), 0);
        tbActorWatch madeWatch(made);
        kit.Env().AddActor(made);
        kit.Frames(2);
        EXPECT_EQ(watch.IsLeaving(), !keep) << "a placed scarab leaves unless level enemies are kept";
        EXPECT_EQ(mode, keep ? 0u : 1u) << "and leaves its point spent";
        EXPECT_FALSE(madeWatch.IsLeaving()) << "one the match makes itself stays";
    }
}

TEST(ScarabTurtleSceneTest, TurtleChargesIntoAWallBonksAndWalksAgain) {
    EnemyTestKit kit;
    kit.AddSolid(8.0f, 10.0f, 0.0f, 6.0f);
    kit.AddHero(tbVector3(6.0f, 0.0f, 0.0f));
    Turtle* turtle = kit.Spawn<Turtle>({{"IDLE", "1"}}, tbVector3(-4.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    kit.Frames(2);
    EXPECT_TRUE(turtle->GetState() == Turtle::kState_Idle || turtle->GetState() == Turtle::kState_Antic);
    std::vector<int32> seen;
    for (int32 i = 0; i < 300; ++i) {
        kit.Frames(1);
        if (seen.empty() || seen.back() != turtle->GetState()) seen.push_back(turtle->GetState());
        if (seen.back() == Turtle::kState_Walk && seen.size() > 2) break;
    }
    const std::vector<int32> expected = {Turtle::kState_Antic, Turtle::kState_Run, Turtle::kState_Bonk,
                                         Turtle::kState_Walk};
    std::vector<int32> tail(seen.end() - std::min(seen.size(), expected.size()), seen.end());
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(turtle->GetCombat().GetAttackMask(), 1u) << "the charge's attack bits go with the charge";
}

TEST(ScarabTurtleSceneTest, StompOnAFlippedTurtleFinishesIt) {
    EnemyTestKit kit;
    Turtle* turtle = kit.Spawn<Turtle>({{"IDLE", "1"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    kit.Frames(2);
    turtle->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, turtle->GetPosition()), 0);
    kit.Frames(2);
    EXPECT_NE(turtle->GetState(), EnemyEntity::kState_Death) << "the shell shrugs a plain blow off";
    turtle->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, turtle->GetPosition() - tbVector3(1, 0, 0)), 0);
    kit.Frames(2);
    ASSERT_EQ(turtle->GetState(), Turtle::kState_Flipped);
    EXPECT_TRUE(turtle->IsUpsideDown());
    turtle->GetCombat().ReceiveHit(EnemyTestKit::Blow(4, turtle->GetPosition()), 0);
    kit.Frames(1);
    EXPECT_EQ(turtle->GetState(), EnemyEntity::kState_Death);
}

}  // namespace

}  // namespace ScarabTurtleTests
