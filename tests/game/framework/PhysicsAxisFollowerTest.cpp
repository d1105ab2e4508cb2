// A body kept on another body's x (and y) position.
#include <gtest/gtest.h>

#include <memory>

#include "framework/PhysicsAxisFollower.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"

namespace PhysicsAxisFollowerTests {

namespace {

TEST(PhysicsAxisFollower, FollowsTheSourceOnItsAxes) {
    tbPhysicsWorldComponent world(tbVector3(0.0f, -32.0f, 0.0f));
    const tbVector3 half(0.5f, 0.5f, 0.0f);
    std::unique_ptr<tbPhysicsComponentBox2D> sourceBody(
        tbPhysicsUtils::CreateBoxBody(&world, nullptr, tbBoxBodyDef(tbVector3(), half).Filter(1, 1)));
    std::unique_ptr<tbPhysicsComponentBox2D> targetBody(
        tbPhysicsUtils::CreateBoxBody(&world, nullptr, tbBoxBodyDef(tbVector3(), half).Filter(1, 1)));
    tbPhysicsComponentBox2D& source = *sourceBody;
    tbPhysicsComponentBox2D& target = *targetBody;
    source.SetPosition(tbVector3(1.0f, 2.0f, 0.0f));
    const struct {
        uint32 axes;
        tbVector3 offset;
        tbVector3 want;
    } cases[] = {
        {PhysicsAxisFollower::kAxis_X, {0.5f, 9.0f, 0.0f}, {1.5f, -6.0f, 0.0f}},
        {PhysicsAxisFollower::kAxis_X | PhysicsAxisFollower::kAxis_Y, {0.5f, 1.0f, 0.0f}, {1.5f, 3.0f, 0.0f}},
        {PhysicsAxisFollower::kAxis_Y, {0.0f, 0.0f, 0.0f}, {-5.0f, 2.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        target.SetPosition(tbVector3(-5.0f, -6.0f, 0.0f));
        PhysicsAxisFollower follower(&target, &source, c.axes);
        follower.SetOffset(c.offset);
        follower.Update(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(target.GetPosition().x, c.want.x) << c.axes;
        EXPECT_FLOAT_EQ(target.GetPosition().y, c.want.y) << c.axes;
    }
    PhysicsAxisFollower off(&target, &source, PhysicsAxisFollower::kAxis_X);
    EXPECT_TRUE(off.IsEnabled());
    off.SetEnabled(false);
    target.SetPosition(tbVector3(-5.0f, -6.0f, 0.0f));
    off.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(target.GetPosition().x, -5.0f);
}

}  // namespace

}  // namespace PhysicsAxisFollowerTests
