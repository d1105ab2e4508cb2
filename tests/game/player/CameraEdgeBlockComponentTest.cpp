// The camera edge block on a character built in code: which edge holds the body, what motion
// it takes away, and when the camera's bounds override lets a body leave the view.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "framework/PlayerUtil.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/CameraEdgeBlockComponent.h"
#include "tbTestFrame.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace CameraEdgeBlockComponentTests {

namespace {

// A view 10 wide around x = 0: limits at -5.96 and 5.96; the body is 1 wide.
constexpr float kViewWidth = 10.0f;
constexpr float kHalfBody = 0.5f;

class CameraEdgeBlockTest : public ::testing::Test {
protected:
    CameraEdgeBlockTest() : world(std::make_unique<tbPhysicsWorldComponent>(tbVector3())) {
        camera.SetViewSize(kViewWidth, 6.0f);
        camera.SetPosition(tbVector3());
        tbShape bounds;
        bounds.SetMin(tbVector3(-20.0f, -20.0f, -20.0f));
        bounds.SetMax(tbVector3(20.0f, 20.0f, 20.0f));
        camera.SetBoundsOverride(bounds);
        env.SetGameCamera(&camera);
        body.reset(tbPhysicsUtils::CreateCharacterBody(
            world.get(), nullptr,
            tbCharacterBodyDef(tbVector3(), tbVector3(kHalfBody, 1.0f, 0.0f)).Priority(1).PlaceBody()));
        body->SetStepTime(0.0f);
        block.SetEnv(&env);
        block.SetBody(body.get());
    }
    ~CameraEdgeBlockTest() override {
        env.SetGameCamera(nullptr);
        body.reset();
        world.reset();
    }

    std::unique_ptr<tbPhysicsWorldComponent> world;
    tbGameCamera camera;
    tbEnv env;
    std::unique_ptr<tbPhysicsCharacterBox2D> body;
    CameraEdgeBlockComponent block;
};

struct EdgeCase {
    const char* name;
    float x;
    float velocityX;
    float movementX;
    bool respectOverride;
    float overrideMaxX;  // the bounds override spans -overrideMaxX..overrideMaxX
    bool left;
    bool right;
    float velocityAfter;
    float movementAfter;
};

// A body is held once its edge reaches the view edge plus the margin, so it may stand partly
// off screen; only motion toward the edge is taken away.
constexpr EdgeCase kEdgeCases[] = {
    {"inside", 0.0f, -3.0f, -1.0f, true, 20.0f, false, false, -3.0f, -1.0f},
    {"partly off screen, not yet held", -5.2f, 0.0f, 0.0f, true, 20.0f, false, false, 0.0f, 0.0f},
    {"crossing left", -5.5f, -3.0f, -1.0f, true, 20.0f, true, false, 0.0f, 0.0f},
    {"crossing right", 5.5f, 3.0f, 1.0f, true, 20.0f, false, true, 0.0f, 0.0f},
    {"moving away keeps its motion", -5.5f, 3.0f, 1.0f, true, 20.0f, true, false, 3.0f, 1.0f},
    {"outside the override with the flag on", 5.5f, 3.0f, 1.0f, true, 5.0f, false, false, 3.0f, 1.0f},
    {"outside the override with the flag off", 5.5f, 3.0f, 1.0f, false, 5.0f, false, true, 0.0f, 0.0f},
};

}  // namespace

TEST_F(CameraEdgeBlockTest, EdgeTable) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        tbShape bounds;
        bounds.SetMin(tbVector3(-c.overrideMaxX, -20.0f, -20.0f));
        bounds.SetMax(tbVector3(c.overrideMaxX, 20.0f, 20.0f));
        camera.SetBoundsOverride(bounds);
        block.SetRespectBoundsOverride(c.respectOverride);
        body->SetPosition(tbVector3(c.x, 0.0f, 0.0f));
        body->SetVelocity(tbVector3(c.velocityX, 2.0f, 0.0f));
        body->SetMovement(tbVector3(c.movementX, 0.5f, 0.0f));
        block.Update(1.0f / 60.0f);
        EXPECT_EQ(block.IsBlockedLeft(), c.left);
        EXPECT_EQ(block.IsBlockedRight(), c.right);
        EXPECT_EQ(block.IsBlocked(), c.left || c.right);
        EXPECT_EQ(block.IsBlockedOnSide(true), c.left);
        EXPECT_FLOAT_EQ(body->GetVelocity().x, c.velocityAfter);
        EXPECT_FLOAT_EQ(body->GetMovement().x, c.movementAfter);
        EXPECT_FLOAT_EQ(body->GetVelocity().y, 2.0f);
        EXPECT_FLOAT_EQ(body->GetMovement().y, 0.5f);
    }
}

TEST_F(CameraEdgeBlockTest, TheStepDisplacementDecidesTheEdge) {
    body->SetPosition(tbVector3(-5.0f, 0.0f, 0.0f));
    body->SetVelocity(tbVector3(-30.0f, 0.0f, 0.0f));
    body->SetStepTime(0.1f);  // the next x is -8: past the left limit
    block.Update(0.1f);
    EXPECT_TRUE(block.IsBlockedLeft());
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 0.0f);
}

TEST_F(CameraEdgeBlockTest, DisabledOrNoCharacterClearsTheFlags) {
    body->SetPosition(tbVector3(-5.5f, 0.0f, 0.0f));
    body->SetVelocity(tbVector3(-3.0f, 0.0f, 0.0f));
    block.Update(0.0f);
    ASSERT_TRUE(block.IsBlockedLeft());

    block.SetEnabled(false);
    body->SetVelocity(tbVector3(-3.0f, 0.0f, 0.0f));
    block.Update(0.0f);
    EXPECT_FALSE(block.IsBlocked());
    EXPECT_FLOAT_EQ(body->GetVelocity().x, -3.0f);

    block.SetEnabled(true);
    std::unique_ptr<tbPhysicsComponentBox2D> box(tbPhysicsUtils::CreateBoxBody(
        world.get(), nullptr,
        tbBoxBodyDef(tbVector3(-5.5f, 0.0f, 0.0f), tbVector3(kHalfBody, 1.0f, 0.0f)).Filter(1, 0).Static()));
    block.SetBody(box.get());
    block.Update(0.0f);
    EXPECT_FALSE(block.IsBlocked());

    block.SetBody(nullptr);
    block.Update(0.0f);
    EXPECT_FALSE(block.IsBlocked());
    EXPECT_EQ(block.GetTypeId(), 0);
}

}  // namespace CameraEdgeBlockComponentTests

namespace CameraEdgeBlockComponentTests {

// A hero walking right in a room wider than the still camera's view stops at the view's edge,
// a little past it, and walks freely back.
TEST(CameraEdgeBlockHeroTest, AWalkingHeroStopsAtTheViewEdge) {
    EnemyTestKit kit;
    tbGameCamera& camera = kit.Screen().Camera();
    camera.SetViewSize(kViewWidth * 2.0f, 12.0f);
    camera.SetFollowTargets(false);
    TestHero* hero = kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    hero->SetScriptedInput(PlayerUtil::kButtonRight, true);
    const f32 limit = kViewWidth + CameraEdgeBlockComponent::kEdgeMargin;
    bool held = false;
    for (int32 i = 0; i < 240; ++i) {
        camera.SetPosition(tbVector3());
        kit.Frames(1);
        held = held || hero->GetCameraEdgeBlock().IsBlockedRight();
    }
    EXPECT_TRUE(held);
    EXPECT_GT(hero->GetPosition().x, kViewWidth - 1.0f) << "he walked up to the edge";
    EXPECT_LT(hero->GetPosition().x, limit) << "and no further";
    hero->SetScriptedInput(PlayerUtil::kButtonRight, false);
    hero->SetScriptedInput(PlayerUtil::kButtonLeft, true);
    const f32 before = hero->GetPosition().x;
    for (int32 i = 0; i < 30; ++i) {
        camera.SetPosition(tbVector3());
        kit.Frames(1);
    }
    EXPECT_LT(hero->GetPosition().x, before - 1.0f) << "away from the edge he walks on";
}

}  // namespace CameraEdgeBlockComponentTests
