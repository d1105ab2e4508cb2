// Depenetration in a physics world built in code: a character pushed out of the boxes of moving
// solids at a bounded speed, the sides it was pushed from, and the latches the crush test reads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/DepenetrationListener.h"
#include "player/DepenetrationResolver.h"
#include "tbTestFrame.h"

namespace DepenetrationResolverTests {

namespace {

constexpr uint32 kSolid = 0x10;

class DepenetrationTest : public ::testing::Test {
protected:
    DepenetrationTest() : world(std::make_unique<tbPhysicsWorldComponent>(tbVector3())) {
        character = tbPhysicsUtils::CreateCharacterBody(
            world.get(), nullptr,
            tbCharacterBodyDef(tbVector3(0.0f, -1.0f, 0.0f), tbVector3(0.5f, 1.0f, 0.0f)).Priority(1).PlaceBody());
        character->SetCollisionFilter(0x8, kSolid);
        bodies.emplace_back(character);
        resolver.SetPhysics(character);
    }
    ~DepenetrationTest() override {
        listeners.clear();
        bodies.clear();
        world.reset();
    }

    /// A solid whose box edge nearest the character lies `overlap` inside it, on the left
    /// (side -1) or the right (+1).
    DepenetrationListener* Solid(float side, float overlap, uint32 category = kSolid) {
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            world.get(), nullptr, tbBoxBodyDef(tbVector3(), tbVector3(1.0f, 1.0f, 0.0f)).Filter(category, 0).Static());
        bodies.emplace_back(body);
        const float own = resolver.GetShape().GetHalfExtentsRef().x;
        const float theirs = body->GetHalfExtents().x;
        body->SetPosition(tbVector3(side * (own + theirs - overlap), 0.0f, 0.0f));
        listeners.push_back(std::make_unique<DepenetrationListener>());
        DepenetrationListener* listener = listeners.back().get();
        listener->SetPhysics(body);
        listener->SetEnabled(true);
        return listener;
    }
    float MovementX() const { return character->GetMovement().x; }

    std::unique_ptr<tbPhysicsWorldComponent> world;
    tbPhysicsCharacterBox2D* character;
    DepenetrationResolver resolver;
    std::vector<std::unique_ptr<tbPhysicsComponentBox2D>> bodies;
    std::vector<std::unique_ptr<DepenetrationListener>> listeners;
};

TEST_F(DepenetrationTest, APushOutIsBoundedAndTheRestCarriesOver) {
    // 0.2 inside on the left: out by 0.2 plus the 0.5 clearance, at most 30 x dt an update.
    Solid(-1.0f, 0.2f);
    resolver.Update(kFrame);
    EXPECT_TRUE(resolver.WasPushedRight());
    EXPECT_FALSE(resolver.WasPushedLeft());
    EXPECT_TRUE(resolver.GetPushRecord(DepenetrationResolver::kPush_Right));
    EXPECT_NEAR(MovementX() * kFrame, 0.5f, 1e-5f);
    EXPECT_NEAR(resolver.GetCarryX(), 0.2f, 1e-5f);
    // Without a step in between the carry adds to the same overlap: the listener's own distance
    // still wins.
    character->ClearMovement();
    resolver.Update(kFrame);
    EXPECT_NEAR(MovementX() * kFrame, 0.5f, 1e-5f);
    // Stepped, the body moves out; the carry is spent once the boxes part.
    world->Update(kFrame);
    character->Update(kFrame);
    character->ClearMovement();
    listeners.clear();
    resolver.Update(kFrame);
    EXPECT_NEAR(MovementX() * kFrame, 0.2f, 1e-5f) << "the carried rest";
    EXPECT_NEAR(resolver.GetCarryX(), 0.0f, 1e-6f);
    character->ClearMovement();
    resolver.Update(kFrame);
    EXPECT_FLOAT_EQ(MovementX(), 0.0f);
    EXPECT_FALSE(resolver.WasPushedSideways());
}

TEST_F(DepenetrationTest, ThePushAgainstTheVelocityStopsIt) {
    character->SetVelocity(tbVector3(-5.0f, 0.0f, 0.0f));
    Solid(-1.0f, 0.2f);
    resolver.Update(kFrame);
    EXPECT_FLOAT_EQ(character->GetVelocity().x, 0.0f);
    character->SetVelocity(tbVector3(5.0f, 0.0f, 0.0f));
    resolver.Update(kFrame);
    EXPECT_FLOAT_EQ(character->GetVelocity().x, 5.0f) << "a velocity along the push is kept";
}

TEST_F(DepenetrationTest, OverlapsOnBothSidesDoNotAddUp) {
    // Listed left then right: the right one lowers the push below its own negative distance.
    Solid(-1.0f, 0.2f);
    Solid(1.0f, 0.1f);
    resolver.Update(kFrame);
    EXPECT_TRUE(resolver.WasPushedLeft());
    EXPECT_FALSE(resolver.WasPushedRight());
    EXPECT_NEAR(resolver.GetCarryX(), -(0.6f - 0.5f), 1e-5f);
    EXPECT_NEAR(MovementX() * kFrame, -0.5f, 1e-5f);
}

TEST_F(DepenetrationTest, SideRules) {
    struct Case {
        const char* what;
        float side;
        uint8 DepenetrationListener::*flag;
        bool pushedRight;
    } const cases[] = {
        {"by position", -1.0f, nullptr, true},
        {"always right", -1.0f, &DepenetrationListener::m_alwaysRight, false},
        {"never right wins", 1.0f, &DepenetrationListener::m_neverRight, true},
        {"by height: level is not higher", 1.0f, &DepenetrationListener::m_sideByHeight, true},
        {"by height inverted", -1.0f, &DepenetrationListener::m_sideByHeightInverted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listeners.clear();
        character->ClearMovement();
        DepenetrationListener* l = Solid(c.side, 0.2f);
        if (c.flag) l->*(c.flag) = 1;
        if (c.flag == &DepenetrationListener::m_neverRight) l->m_alwaysRight = 1;
        resolver.Update(kFrame);
        EXPECT_EQ(resolver.WasPushedRight(), c.pushedRight);
        EXPECT_EQ(resolver.WasPushedLeft(), !c.pushedRight);
    }
}

TEST_F(DepenetrationTest, VerticalFloorAndPushLimit) {
    DepenetrationListener* l = Solid(-1.0f, 0.2f);
    l->m_vertical = 1;
    l->m_alwaysDown = 1;
    resolver.Update(kFrame);
    EXPECT_TRUE(resolver.GetPushRecord(DepenetrationResolver::kPush_Down));
    EXPECT_FALSE(resolver.WasPushedSideways()) << "a vertical listener pushes no side";
    EXPECT_NEAR(character->GetMovement().y * kFrame, -0.5f, 1e-5f);

    l->m_alwaysDown = 0;
    l->m_neverDown = 1;
    character->ClearMovement();
    resolver.Update(kFrame);
    EXPECT_TRUE(resolver.GetPushRecord(DepenetrationResolver::kPush_Up));

    // A sideways listener with a push limit moves the body at most that far.
    l->m_vertical = 0;
    l->m_neverDown = 0;
    l->m_pushLimit = 0.1f;
    character->ClearMovement();
    resolver.Update(kFrame);
    EXPECT_NEAR(MovementX() * kFrame, 0.1f, 1e-5f);
}

TEST_F(DepenetrationTest, CrushCountsZeroHidesTheSidesUntilAFreeUpdate) {
    DepenetrationListener* l = Solid(-1.0f, 0.2f);
    l->m_crushCounts = 0;
    resolver.Update(kFrame);
    EXPECT_TRUE(resolver.GetPushRecord(DepenetrationResolver::kPush_Right)) << "the record still shows the push";
    EXPECT_FALSE(resolver.WasPushedSideways()) << "the crush test does not see it";
    l->m_crushCounts = 1;
    resolver.Update(kFrame);
    EXPECT_FALSE(resolver.WasPushedSideways()) << "the latches stay down while a push runs";
    l->SetEnabled(false);
    resolver.Update(kFrame);
    resolver.Update(kFrame);
    l->SetEnabled(true);
    resolver.Update(kFrame);
    EXPECT_TRUE(resolver.WasPushedRight()) << "an update without a push re-armed them";
}

TEST_F(DepenetrationTest, WhatIsSkipped) {
    Solid(-1.0f, 0.2f, 0x20);  // a category the body's mask lacks
    DepenetrationListener* far = Solid(-1.0f, -0.5f);
    far->SetEnabled(true);
    resolver.Update(kFrame);
    EXPECT_FALSE(resolver.WasPushedSideways());
    EXPECT_EQ(DepenetrationListener::GetList().GetSize(), 2);
    listeners.clear();
    EXPECT_EQ(DepenetrationListener::GetList().GetSize(), 0) << "a destroyed listener leaves the list";

    // A body that is no character is neither moved nor marked.
    tbPhysicsComponentBox2D* box = tbPhysicsUtils::CreateBoxBody(
        world.get(), nullptr, tbBoxBodyDef(tbVector3(), tbVector3(0.5f, 1.0f, 0.0f)).Filter(0x8, kSolid));
    bodies.emplace_back(box);
    resolver.SetPhysics(box);
    Solid(-1.0f, 0.2f);
    resolver.Update(kFrame);
    EXPECT_FALSE(resolver.WasPushedSideways());
    EXPECT_FLOAT_EQ(box->GetMovement().x, 0.0f);
    resolver.SetEnabled(false);
    resolver.SetPhysics(character);
    resolver.Update(kFrame);
    EXPECT_FLOAT_EQ(MovementX(), 0.0f) << "a disabled resolver pushes nothing";
}

}  // namespace

}  // namespace DepenetrationResolverTests
