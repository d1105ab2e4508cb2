// The cauldron spider and its drips: the drips of a walk cycle, the drip's hit answers by age
// and state, its sprite turned by its heading; a walking spider that spills drips while it
// stays on its platform, and a drip struck back that flies the other way and ends on the wall
// it meets, while one struck too young flies on.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "enemies/Spider.h"
#include "enemies/SpiderProj.h"
#include "math/tbMathUtil.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"

namespace SpiderTests {

namespace {

TEST(SpiderRulesTest, WalkFramesOneAndThreeSpillForwardAndBackward) {
    tbVector3 offset, velocity;
    ASSERT_TRUE(Spider::DripFor(1, Spider::kDefaultDripSpeed, Spider::kDefaultDripRise, &offset, &velocity));
    EXPECT_FLOAT_EQ(velocity.x, 15.0f);
    EXPECT_FLOAT_EQ(velocity.y, 28.0f);
    EXPECT_GT(offset.x, 0.0f);
    ASSERT_TRUE(Spider::DripFor(3, Spider::kDefaultDripSpeed, Spider::kDefaultDripRise, &offset, &velocity));
    EXPECT_FLOAT_EQ(velocity.x, -3.0f);
    EXPECT_LT(offset.x, 0.0f);
    ASSERT_TRUE(Spider::DripFor(1, 2.0f, 10.0f, &offset, &velocity));
    EXPECT_FLOAT_EQ(velocity.x, 10.0f);
    EXPECT_FLOAT_EQ(velocity.y, 10.0f);
    for (int32 frame : {0, 2, 4}) EXPECT_FALSE(Spider::DripFor(frame, 3.0f, 28.0f, &offset, &velocity)) << frame;
}

TEST(SpiderRulesTest, DripAnswersByTypeStateAndAge) {
    using D = SpiderProj;
    const struct {
        int32 type, state;
        f32 age;
        uint32 answer;
    } cases[] = {
        {5, D::kDrip_Falling, 0.2f, 257}, {5, D::kDrip_Falling, 0.1f, 1},  {5, D::kDrip_Falling, 0.05f, 1},
        {5, D::kDrip_Reflected, 0.5f, 1}, {1, D::kDrip_Falling, 0.5f, 1},  {4, D::kDrip_Falling, 0.5f, 0},
        {40, D::kDrip_Falling, 0.5f, 0},  {28, D::kDrip_Falling, 0.5f, 0}, {34, D::kDrip_Reflected, 0.5f, 0},
        {35, D::kDrip_Falling, 0.5f, 0},  {1, D::kDrip_Gone, 0.5f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D::HitAnswer(c.type, c.state, c.age), c.answer)
            << "type " << c.type << " state " << c.state << " age " << c.age;
    }
    EXPECT_FLOAT_EQ(D::RotationFor(tbVector3(1, 1, 0)), 0.0f);
    EXPECT_FLOAT_EQ(D::RotationFor(tbVector3(1, -1, 0)), -kHalfPi);
    EXPECT_FLOAT_EQ(D::RotationFor(tbVector3(-1, -1, 0)), -kPi);
    EXPECT_FLOAT_EQ(D::RotationFor(tbVector3(-1, 1, 0)), kHalfPi);
}

TEST(SpiderSceneTest, WalkingSpiderSpillsDripsAndKeepsToItsPlatform) {
    EnemyTestKit kit(false);
    kit.AddSolid(-5.0f, 5.0f, -2.0f, 0.0f);
    Spider* spider = kit.Spawn<Spider>({{"CHECK_EDGE_WIDTH", "1"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    EXPECT_TRUE(spider->ChecksEdgeWidth());
    for (int32 i = 0; i < 240; ++i) {
        kit.Frames(1);
        ASSERT_GT(spider->GetPosition().y, -1.0f) << "it walked off its platform";
    }
    EXPECT_GE(spider->GetDripsSpilled(), 4);
}

TEST(SpiderSceneTest, StruckBackDripFliesTheOtherWayAndEndsOnTheWall) {
    EnemyTestKit kit;
    kit.AddSolid(-12.0f, -10.0f, 0.0f, 12.0f);
    SpiderProj* drip = new SpiderProj(kit.ScreenEnv(), tbVector3(0.0f, 4.0f, 0.0f), tbVector3(6.0f, 30.0f, 0.0f));
    kit.AddToScreen(drip);
    tbActorWatch watch(drip);
    kit.Frames(2);
    drip->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, drip->GetPosition(), -1.0f), 0);
    kit.Frames(1);
    EXPECT_EQ(drip->GetState(), SpiderProj::kDrip_Falling) << "too young to strike back";
    kit.RunFor(0.1f);
    const f32 vy = drip->GetVelocity().y;
    drip->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, drip->GetPosition(), -1.0f), 0);
    kit.Frames(1);
    ASSERT_EQ(drip->GetState(), SpiderProj::kDrip_Reflected);
    EXPECT_LT(drip->GetVelocity().x, 0.0f);
    EXPECT_LT(drip->GetVelocity().y * vy, 0.0f) << "its climb turns over";
    bool gone = false;
    for (int32 i = 0; i < 120 && !gone; ++i) {
        kit.Frames(1);
        gone = watch.IsLeaving() || watch.IsDeleted();
    }
    EXPECT_TRUE(gone);
}

}  // namespace

}  // namespace SpiderTests
