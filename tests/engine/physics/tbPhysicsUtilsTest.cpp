// The body factories that take their box from an animation's rectangle node.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "anim/tbAnimComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbActor.h"
#include "tbAnbBundleWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace tbPhysicsUtilsTests {

namespace {

/// What tbPhysicsShape reports beyond a box's own half extents.
constexpr float kShapeMargin = 0.102f;

/// One frame, with the rectangle "world_collision" 6 x 12 pixels either way, centred 4 right of
/// and 12 above the origin.
std::vector<uint8> ShapeBundle() {
    tbAnbBundleWriter w;
    const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xffffffffu), -4.0f, -8.0f);
    const int32 s = w.AddSequence("idle");
    w.AddSequenceFrame(s, frame, 1.0f);
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("world_collision", 4.0f, 12.0f, 6.0f, 12.0f));
    w.AddBundleNode(tbAnbBundleWriter::Node::Point("not_a_rect", 0.0f, 0.0f));
    return w.Build();
}

class PhysicsUtilsTest : public ::testing::Test {
protected:
    PhysicsUtilsTest() : world(std::make_unique<tbPhysicsWorldComponent>(tbVector3(0.0f, -32.0f, 0.0f))) {
        folder.WriteFile("shape.anb", ShapeBundle());
        anim.SetAnimResource("shape.anb");
        anim.PlaySequence("idle");
    }
    ~PhysicsUtilsTest() override {
        bodies.clear();
        world.reset();
    }

    tbTempFolder folder;
    std::unique_ptr<tbPhysicsWorldComponent> world;
    tbAnimComponent anim{nullptr};
    tbActor owner{nullptr, nullptr};
    std::vector<std::unique_ptr<tbPhysicsComponentBox2D>> bodies;
};

TEST_F(PhysicsUtilsTest, ACharacterTakesTheRectangleScaledByTheOwnersXScale) {
    struct Case {
        float scaleX, scaleY, angle;
        bool positive;
        tbVector3 half, offset;
    } const cases[] = {
        {1.0f, 1.0f, 0.0f, false, {0.6f, 1.2f, 0.5f}, {0.4f, 1.2f, 0.0f}},
        {2.0f, 1.0f, 0.0f, false, {1.2f, 2.4f, 0.5f}, {0.8f, 1.2f, 0.0f}},
        {-1.0f, 1.0f, 0.0f, false, {0.6f, 1.2f, 0.5f}, {-0.4f, 1.2f, 0.0f}},
        {-1.0f, 1.0f, 0.0f, true, {0.6f, 1.2f, 0.5f}, {0.4f, 1.2f, 0.0f}},
        {1.0f, 1.0f, 1.5707964f, false, {1.2f, 0.6f, 0.5f}, {-1.2f, 0.4f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleX << " " << c.angle << (c.positive ? " positive" : ""));
        owner.GetTransform().SetScale(tbVector3(c.scaleX, c.scaleY, 1.0f));
        anim.SetAngle(c.angle);
        anim.SetOffset(tbVector3(0.0f, 0.0f, 5.0f));
        tbPhysicsUtils::SetPositiveShapeOffsets(c.positive);
        tbVector3 half;
        tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world.get(), &owner,
            tbAnimShapeBodyDef(tbVector3(10.0f, 2.0f, 0.0f), &anim, "world_collision")
                .Gravity(1.0f)
                .Priority(1)
                .HalfExtentsOut(&half));
        tbPhysicsUtils::SetPositiveShapeOffsets(false);
        ASSERT_NE(body, nullptr);
        bodies.emplace_back(body);
        EXPECT_NEAR(half.x, c.half.x, 1e-5f);
        EXPECT_NEAR(half.y, c.half.y, 1e-5f);
        EXPECT_NEAR(half.z, c.half.z, 1e-5f);
        EXPECT_NEAR(body->GetHalfExtents().x - kShapeMargin, c.half.x, 1e-4f);
        EXPECT_NEAR(body->GetHalfExtents().y - kShapeMargin, c.half.y, 1e-4f);
        // The position is the bottom of the box; the owner sits at its centre.
        EXPECT_NEAR(owner.GetLocalPosition().y, 2.0f + c.half.y + 0.001f, 1e-5f);
        EXPECT_NEAR(anim.GetOffset().x, -c.offset.x, 1e-5f) << "the picture stays on the body";
        EXPECT_NEAR(anim.GetOffset().y, -c.offset.y, 1e-5f);
        EXPECT_FLOAT_EQ(anim.GetOffset().z, 5.0f);
        EXPECT_FLOAT_EQ(body->m_acceleration.y, -32.0f);
    }
    anim.SetAngle(0.0f);
}

TEST_F(PhysicsUtilsTest, ARigidBodyTakesTheSameBoxAndFilter) {
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBodyFromAnimShape(
        world.get(), &owner, tbAnimShapeBodyDef(tbVector3(), &anim, "world_collision").Filter(0x10, 0x3).Static());
    ASSERT_NE(body, nullptr);
    bodies.emplace_back(body);
    EXPECT_FALSE(tbPhysicsCharacterBox2D::IsCharacter(body));
    EXPECT_TRUE(body->IsStatic());
    EXPECT_EQ(body->GetCategoryBits(), 0x10u);
    EXPECT_EQ(body->GetMaskBits(), 0x3u);
    EXPECT_NEAR(body->GetHalfExtents().x - kShapeMargin, 0.6f, 1e-4f);
    EXPECT_NEAR(owner.GetLocalPosition().y, 1.2f, 1e-5f);
}

TEST_F(PhysicsUtilsTest, AMissingRectangleIsReportedAndGivesNoBody) {
    tbLogCapture log;
    for (const char* name : {"not_a_rect", "no_such_node"}) {
        tbVector3 half(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(tbPhysicsUtils::CreateCharacterFromAnimShape(
                      world.get(), &owner,
                      tbAnimShapeBodyDef(tbVector3(), &anim, name).Gravity(1.0f).Priority(1).HalfExtentsOut(&half)),
                  nullptr)
            << name;
        EXPECT_FLOAT_EQ(half.x, 9.0f) << "left untouched";
        EXPECT_EQ(tbPhysicsUtils::CreateBodyFromAnimShape(
                      world.get(), &owner, tbAnimShapeBodyDef(tbVector3(), &anim, name).Gravity(1.0f).Filter(1, 1)),
                  nullptr);
    }
    EXPECT_NE(log.Text().find("Collision shape not supported"), std::string::npos);
    EXPECT_EQ(
        tbPhysicsUtils::CreateCharacterFromAnimShape(
            world.get(), &owner, tbAnimShapeBodyDef(tbVector3(), nullptr, "world_collision").Gravity(1.0f).Priority(1)),
        nullptr);
}

}  // namespace

// A velocity set in one frame moves the body by one frame's travel: a character through its
// own mover only, a plain body through the world step only.
TEST_F(PhysicsUtilsTest, ASetVelocityMovesEitherBodyOnceInItsFirstFrame) {
    constexpr float kStep = 1.0f / 60.0f;
    constexpr float kUp = 37.0f;
    tbPhysicsCharacterBox2D* character = tbPhysicsUtils::CreateCharacterBody(
        world.get(), nullptr,
        tbCharacterBodyDef(tbVector3(0.0f, 0.0f, 0.0f), tbVector3(0.5f, 1.0f, 0.0f)).Priority(1).PlaceBody());
    tbPhysicsComponentBox2D* plain = tbPhysicsUtils::CreateBoxBody(
        world.get(), nullptr, tbBoxBodyDef(tbVector3(10.0f, 0.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.0f)).Filter(0x2, 0));
    ASSERT_NE(character, nullptr);
    ASSERT_NE(plain, nullptr);
    bodies.emplace_back(character);
    bodies.emplace_back(plain);
    for (auto& body : bodies) body->Update(kStep);
    world->Update(kStep);
    const float characterStart = character->GetPosition().y, plainStart = plain->GetPosition().y;

    // Set during the actors' update, as the game does, after the components have run.
    for (auto& body : bodies) body->Update(kStep);
    tbPhysicsUtils::SetBodyVelocity(character, tbVector3(0.0f, kUp, 0.0f));
    tbPhysicsUtils::SetBodyVelocity(plain, tbVector3(0.0f, kUp, 0.0f));
    EXPECT_FLOAT_EQ(tbPhysicsUtils::GetBodyVelocity(character).y, kUp);
    EXPECT_FLOAT_EQ(tbPhysicsUtils::GetBodyVelocity(plain).y, kUp);
    world->Update(kStep);
    EXPECT_NEAR(character->GetPosition().y - characterStart, kUp * kStep, 1e-4f);
    EXPECT_NEAR(plain->GetPosition().y - plainStart, kUp * kStep, 1e-4f);
    EXPECT_FLOAT_EQ(tbPhysicsUtils::GetBodyVelocity(character).y, kUp) << "the character keeps its own velocity";
    EXPECT_FLOAT_EQ(tbPhysicsUtils::GetBodyVelocity(nullptr).y, 0.0f);
}

}  // namespace tbPhysicsUtilsTests
