#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "math/tbShape.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsAllocator.h"
#include "physics/tbPhysicsBodyDef.h"
#include "physics/tbPhysicsBoxDef.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "scene/tbActor.h"
#include "tbTestFrame.h"

namespace tbPhysicsWorldTests {

namespace {

class RecordingListener : public tbCollisionListener {
public:
    void OnCollision(const tbCollisionContact& c) override { contacts.push_back(c); }
    void OnCollisionEnd(const tbCollisionContact&) override { ++ends; }
    std::vector<tbCollisionContact> contacts;
    int ends = 0;
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsWorldTest() : world(std::make_unique<tbPhysicsWorldComponent>(tbVector3(0.0f, -32.0f, 0.0f))) {}
    ~PhysicsWorldTest() override {
        bodies.clear();
        world.reset();
    }

    tbPhysicsComponentBox2D* Box(const tbVector3& centre, const tbVector3& half, bool isStatic, uint32 category,
                                 uint32 mask) {
        tbPhysicsComponentBox2D* c =
            tbPhysicsUtils::CreateBoxBody(world.get(), nullptr,
                                          tbBoxBodyDef(tbVector3(centre.x, centre.y, 0.0f), half)
                                              .Gravity(1.0f)
                                              .Filter(category, mask)
                                              .Static(isStatic));
        bodies.emplace_back(c);
        return c;
    }

    /// One frame: component updates, then the world.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            for (auto& b : bodies) b->Update(kFrame);
            world->Update(kFrame);
        }
    }

    std::unique_ptr<tbPhysicsWorldComponent> world;
    std::vector<std::unique_ptr<tbPhysicsComponentBox2D>> bodies;
};

TEST_F(PhysicsWorldTest, ContactNormalSetsSideBitsOnPrimaryShapeOnly) {
    RecordingListener listener;
    tbPhysicsComponentBox2D* a = Box(tbVector3(0, 0, 0), tbVector3(0.5f, 0.5f, 0), false, 0x4, 0x1);
    tbPhysicsShape second;
    a->AddBoxShape(tbPhysicsBoxDef(tbVector3(0.2f, 0.2f, 0))
                       .Centre(tbVector3(1, 0, 0))
                       .Friction(0.3f)
                       .Density(1.0f)
                       .Filter(0x4, 0x1),
                   &second);
    a->SetContactListener(&listener);
    tbPhysicsComponentBox2D* ground = Box(tbVector3(0, -5, 0), tbVector3(5, 0.5f, 0), true, 0x21, 0);
    b2Fixture* groundFixture = ground->GetPrimaryShape().Get();

    a->OnContact(tbVector3(0.6f, 0.6f, 0), ground, groundFixture, second.Get());
    EXPECT_FALSE(a->HasContact());
    EXPECT_TRUE(listener.contacts.empty());

    a->OnContact(tbVector3(0.6f, 0.6f, 0), ground, groundFixture, a->GetPrimaryShape().Get());
    EXPECT_TRUE(a->IsOnGround());
    EXPECT_TRUE(a->IsTouchingWallLeft());
    EXPECT_FALSE(a->IsTouchingWallRight());
    EXPECT_EQ(a->GetGroundCategories(), 0x21u);
    EXPECT_EQ(a->GetContactFlags(), 0x21u);
    ASSERT_EQ(listener.contacts.size(), 1u);
    EXPECT_EQ(listener.contacts[0].other, ground);
    EXPECT_EQ(listener.contacts[0].self, a);
    EXPECT_FALSE(a->IsBlockedHorizontally(0.0f));
    EXPECT_TRUE(a->IsBlockedHorizontally(-1.0f));
    EXPECT_TRUE(a->IsBlockedVertically(-1.0f));
    EXPECT_FALSE(a->IsBlockedVertically(1.0f));
    a->SetContactListener(nullptr);
}

TEST_F(PhysicsWorldTest, CrateLandsAndFrictionFollowsGroundContact) {
    Box(tbVector3(0, -0.5f, 0), tbVector3(10, 0.5f, 0), true, 0x1, 0);
    tbPhysicsComponentBox2D* crate = Box(tbVector3(0, 3, 0), tbVector3(0.5f, 0.5f, 0), false, 0x100, 0x1);
    crate->SetFriction(0.3f);
    Frame();
    EXPECT_FALSE(crate->IsOnGround());
    EXPECT_EQ(crate->GetPrimaryShape().Get()->GetFriction(), 0.0f);
    Frame(90);
    EXPECT_TRUE(crate->IsOnGround());
    EXPECT_NEAR(crate->GetPosition().y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(crate->GetPrimaryShape().Get()->GetFriction(), 0.3f);
}

TEST_F(PhysicsWorldTest, SleepingBodyKeepsItsLastContacts) {
    Box(tbVector3(0, -0.5f, 0), tbVector3(10, 0.5f, 0), true, 0x1, 0);
    tbPhysicsComponentBox2D* crate = Box(tbVector3(0, 1, 0), tbVector3(0.5f, 0.5f, 0), false, 0x100, 0x1);
    Frame(400);
    ASSERT_FALSE(crate->GetBody()->IsAwake());
    EXPECT_TRUE(crate->IsOnGround());
    Frame(5);
    EXPECT_TRUE(crate->IsOnGround());
    EXPECT_TRUE(crate->WasOnGround());
}

TEST_F(PhysicsWorldTest, FiltersAreThirtyTwoBitsWideAndEitherMaskPairs) {
    // The level's shapes carry no mask; a body whose mask names them still lands on them.
    Box(tbVector3(0, -0.5f, 0), tbVector3(10, 0.5f, 0), true, 0x10000, 0);
    tbPhysicsComponentBox2D* lands = Box(tbVector3(-3, 1, 0), tbVector3(0.5f, 0.5f, 0), false, 0x20000, 0x10000);
    tbPhysicsComponentBox2D* falls = Box(tbVector3(3, 1, 0), tbVector3(0.5f, 0.5f, 0), false, 0x20000, 0x1);
    Frame(60);
    EXPECT_NEAR(lands->GetPosition().y, 0.5f, 0.02f);
    EXPECT_LT(falls->GetPosition().y, -1.0f);

    uint32 category = 0, mask = 0;
    lands->GetCollisionFilter(category, mask);
    EXPECT_EQ(category, 0x20000u);
    lands->RemoveMaskBits(0x10000);
    lands->AddCategoryBits(0x80000000u);
    EXPECT_EQ(lands->GetMaskBits(), 0u);
    EXPECT_EQ(lands->GetCategoryBits(), 0x80020000u);
}

TEST_F(PhysicsWorldTest, CreateBodyIsRefusedInsideTheStep) {
    struct Creator : tbCollisionListener {
        tbPhysicsWorldComponent* world = nullptr;
        b2Body* made = reinterpret_cast<b2Body*>(1);
        void OnCollision(const tbCollisionContact&) override { made = world->CreateBody(tbPhysicsBodyDef()); }
    } creator;
    creator.world = world.get();
    Box(tbVector3(0, -0.5f, 0), tbVector3(10, 0.5f, 0), true, 0x1, 0);
    tbPhysicsComponentBox2D* crate = Box(tbVector3(0, 0.6f, 0), tbVector3(0.5f, 0.5f, 0), false, 0x100, 0x1);
    crate->SetContactListener(&creator);
    Frame(10);
    EXPECT_EQ(creator.made, nullptr);
    EXPECT_NE(world->CreateBody(tbPhysicsBodyDef()), nullptr);
    crate->SetContactListener(nullptr);
}

TEST_F(PhysicsWorldTest, DisabledWorldNeitherStepsNorCallsItsHook) {
    int calls = 0;
    world->SetPreStepHook([](void* user) { ++*static_cast<int*>(user); }, &calls);
    tbPhysicsComponentBox2D* crate = Box(tbVector3(0, 5, 0), tbVector3(0.5f, 0.5f, 0), false, 0x100, 0x1);
    world->SetEnabled(false);
    Frame(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(crate->GetPosition().y, 5.0f);
    world->SetEnabled(true);
    Frame(5);
    EXPECT_EQ(calls, 5);
    EXPECT_LT(crate->GetPosition().y, 5.0f);
}

TEST_F(PhysicsWorldTest, TimeScaleSlowsGravityOfOneBody) {
    tbPhysicsComponentBox2D* normal = Box(tbVector3(-3, 10, 0), tbVector3(0.5f, 0.5f, 0), false, 0x100, 0x1);
    tbPhysicsComponentBox2D* slow = Box(tbVector3(3, 10, 0), tbVector3(0.5f, 0.5f, 0), false, 0x100, 0x1);
    slow->SetTimeScale(0.5f);
    Frame(30);
    EXPECT_NEAR(slow->GetLinearVelocity().y, 0.5f * normal->GetLinearVelocity().y, 0.01f);
    EXPECT_FLOAT_EQ(slow->GetGravityScale(), 1.0f);
}

// Contact rules for rigid bodies.

TEST_F(PhysicsWorldTest, CrateThrownUpPassesOneWayPlatformAndLandsOnItsTop) {
    tbPhysicsComponentBox2D* platform = Box(tbVector3(0, 3, 0), tbVector3(3, 0.25f, 0), true, 0x2, 0);
    tbPhysicsComponentBox2D* crate = Box(tbVector3(0, 1, 0), tbVector3(0.4f, 0.4f, 0), false, 0x100, 0x3);
    crate->SetLinearVelocity(tbVector3(0, 22, 0));
    float highest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        Frame();
        highest = std::fmax(highest, crate->GetPosition().y);
    }
    EXPECT_GT(highest, 4.0f);
    EXPECT_NEAR(crate->GetPosition().y, 3.25f + 0.4f, 0.03f);
    EXPECT_TRUE(crate->IsOnGround());
    (void)platform;
}

TEST_F(PhysicsWorldTest, TriggerHearsBeginWithZeroNormalAndNeverPushes) {
    RecordingListener listener;
    tbPhysicsComponentBox2D* trigger =
        tbPhysicsUtils::CreateBoxComponent(tbVector3(0, 0, 0), tbVector3(1, 1, 0), world.get(), 7, true);
    bodies.emplace_back(trigger);
    trigger->SetCollisionFilter(0x200, 0x100);
    trigger->SetContactListener(&listener);
    tbPhysicsComponentBox2D* crate = Box(tbVector3(0, 3, 0), tbVector3(0.4f, 0.4f, 0), false, 0x100, 0x1);
    Frame(60);
    ASSERT_FALSE(listener.contacts.empty());
    EXPECT_EQ(listener.contacts[0].normal, tbVector3());
    EXPECT_EQ(listener.contacts[0].other, crate);
    EXPECT_LT(crate->GetPosition().y, -3.0f);
    EXPECT_NEAR(trigger->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(trigger->GetUserIndex(), 7);
    EXPECT_GE(listener.ends, 1);
    trigger->SetContactListener(nullptr);
}

TEST_F(PhysicsWorldTest, BodyFlaggedNoBelowFallsThroughFloors) {
    Box(tbVector3(0, -0.5f, 0), tbVector3(10, 0.5f, 0), true, 0x1, 0);
    tbPhysicsComponentBox2D* ghost = Box(tbVector3(0, 1, 0), tbVector3(0.5f, 0.5f, 0), false, 0x100, 0x1);
    ghost->SetFlagBit(21);
    Frame(60);
    EXPECT_LT(ghost->GetPosition().y, -1.0f);
}

// Queries.

TEST_F(PhysicsWorldTest, RayCastsFindTheClosestAcceptedCrossing) {
    tbPhysicsComponentBox2D* nearWall = Box(tbVector3(2, 0, 0), tbVector3(0.5f, 2, 0), true, 0x1, 0);
    tbPhysicsComponentBox2D* farWall = Box(tbVector3(6, 0, 0), tbVector3(0.5f, 2, 0), true, 0x4, 0);
    EXPECT_FALSE(world->RayCastHit(tbVector3(0, 0, 0), tbVector3(0, 0, 0), 0xffffffff));
    EXPECT_TRUE(world->RayCastHit(tbVector3(0, 0, 0), tbVector3(10, 0, 0), 0x4));
    EXPECT_FALSE(world->RayCastHit(tbVector3(0, 0, 0), tbVector3(10, 0, 0), 0x10));

    tbRayCastResult all = world->RayCast(tbVector3(0, 0, 0), tbVector3(10, 0, 0), 0x5);
    EXPECT_EQ(all.m_hitComponent, nearWall);
    EXPECT_NEAR(all.m_point.x, 1.5f, 0.01f);
    EXPECT_NEAR(all.m_fraction, 0.15f, 0.001f);

    tbRayCastResult filtered =
        world->RayCast(tbVector3(0, 0, 0), tbVector3(10, 0, 0), 0x5, 0,
                       [](f32, f32 x, f32, void*, tbPhysicsComponentBox2D*) { return x > 3.0f; });
    EXPECT_EQ(filtered.m_hitComponent, farWall);
    tbRayCastResult tiny = world->RayCast(tbVector3(1, 1, 0), tbVector3(1, 1, 0), 0x5);
    EXPECT_FALSE(tiny.m_hit);
    EXPECT_EQ(tiny.m_fraction, 1.0f);
}

TEST_F(PhysicsWorldTest, BoxQueryRecordsAtMostSixteenComponents) {
    for (int i = 0; i < 20; ++i)
        Box(tbVector3(i * 0.5f, 0, 0), tbVector3(0.2f, 0.2f, 0), true, 0x1 | (i == 3 ? 0x8 : 0), 0);
    tbShapeQuery query;
    world->QueryShapeInto(query, tbShape(tbVector3(5, 0, 0), 6, 1, 0), 0x1, true, false, 0);
    EXPECT_TRUE(query.m_hit);
    EXPECT_EQ(query.m_count, tbShapeQuery::kMaxFound);
    tbShapeQuery excluding;
    world->QueryShapeInto(excluding, tbShape(tbVector3(1.5f, 0, 0), 0.1f, 0.1f, 0), 0x1, true, false, 0x8);
    EXPECT_FALSE(excluding.m_hit);
    tbShapeQuery first;
    world->QueryShapeInto(first, tbShape(tbVector3(5, 0, 0), 6, 1, 0), 0x1, false, false, 0);
    EXPECT_EQ(first.m_count, 1);
}

TEST_F(PhysicsWorldTest, QueryShapeStandsOnlyOnTopOfABlock) {
    Box(tbVector3(0, -0.5f, 0), tbVector3(3, 0.5f, 0), true, 0x1, 0);
    // A 1 x 2 player resting on the block, asked about with its own broad-phase box
    // (GetHalfExtents), which the skin shrinks back to about the body.
    tbPhysicsComponentBox2D* player = Box(tbVector3(0, 1.001f, 0), tbVector3(0.5f, 1.0f, 0), true, 0x4, 0);
    const tbShape standing(player->GetPosition(), player->GetHalfExtents().x, player->GetHalfExtents().y, 0);
    EXPECT_TRUE(world->QueryShape(standing, 0x1, 0, true, 0x1));
    const tbShape sunk(player->GetPosition() - tbVector3(0, 0.2f, 0), player->GetHalfExtents().x,
                       player->GetHalfExtents().y, 0);
    EXPECT_FALSE(world->QueryShape(sunk, 0x1, 0, true, 0x1));
    EXPECT_TRUE(world->QueryShape(sunk, 0x1, 0, true, 0));
    EXPECT_FALSE(world->QueryShape(tbShape(tbVector3(0, 5, 0), 0.5f, 0.5f, 0), 0x1, 0, true, 0x1));
}

TEST_F(PhysicsWorldTest, FactoriesPlaceTheOwnerAboveTheBottomCentre) {
    tbActor owner(nullptr, nullptr);
    std::unique_ptr<tbPhysicsCharacterBox2D> c(tbPhysicsUtils::CreateCharacterBody(
        world.get(), &owner,
        tbCharacterBodyDef(tbVector3(2, 3, 5), tbVector3(0.5f, 1, 0)).Gravity(0.5f).Priority(2).PlaceBody()));
    EXPECT_EQ(owner.GetPosition(), tbVector3(2, 3 + 1 + 0.001f, 5));
    EXPECT_EQ(c->GetUserIndex(), reinterpret_cast<intptr_t>(&owner));
    EXPECT_FLOAT_EQ(c->m_acceleration.y, -16.0f);
    EXPECT_EQ(c->GetPriority(), 2u);
    EXPECT_EQ(c->GetPrimaryShape().Get()->GetShape()->m_radius, tbPhysicsComponentBox2D::kPolygonRadius);

    std::unique_ptr<tbPhysicsCharacterBox2D> placed(tbPhysicsUtils::CreateCharacterBody(
        world.get(), nullptr, tbCharacterBodyDef(tbVector3(2, 3, 0), tbVector3(0.5f, 1, 0)).Gravity(1.0f).PlaceBody()));
    EXPECT_NEAR(placed->GetPosition().y, 4.001f, 1e-5f);

    tbActor boxOwner(nullptr, nullptr);
    std::unique_ptr<tbPhysicsComponentBox2D> box(tbPhysicsUtils::CreateBoxBody(
        world.get(), &boxOwner, tbBoxBodyDef(tbVector3(1, 1, 0), tbVector3(1, 2, 0)).Gravity(1.0f).Filter(1, 1)));
    EXPECT_EQ(boxOwner.GetPosition(), tbVector3(1, 3, 0));
    std::unique_ptr<tbPhysicsComponentBox2D> bullet(
        tbPhysicsUtils::CreateBulletBody(tbVector3(), tbVector3(0.1f, 0.1f, 0), world.get(), 9));
    EXPECT_TRUE(bullet->GetBody()->IsBullet());
    EXPECT_EQ(bullet->GetGravityScale(), 0.0f);
}

using PhysicsWorldDeathTest = PhysicsWorldTest;

TEST_F(PhysicsWorldDeathTest, MisuseAsserts) {
    EXPECT_EXIT(
        {
            tbPhysicsComponentBox2D c(world.get(), nullptr);
            c.CreateBody(tbPhysicsBodyDef());
            c.CreateBody(tbPhysicsBodyDef());
        },
        ::testing::ExitedWithCode(255), "!m_pPhysicsBody");
    EXPECT_EXIT(
        {
            tbPhysicsComponentBox2D c(world.get(), nullptr);
            c.AddBoxShape(tbPhysicsBoxDef(tbVector3(1, 1, 0)));
        },
        ::testing::ExitedWithCode(255), "m_pPhysicsBody");
    EXPECT_EXIT(world->QueryShape(tbShape(tbVector3(), 0.1f, 0.1f, 0), 1, 0, true, 0), ::testing::ExitedWithCode(255),
                "aabb.GetExtents");
}

// Kinematics formulas.

TEST(PhysicsUtilsFormulaTest, LaunchVelocityTakesTheEarlierRoot) {
    const tbVector3 v =
        tbPhysicsUtils::ComputeLaunchVelocity(tbVector3(0, 0, 0), tbVector3(10, 5, 0), -32.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(v.y, std::sqrt(320.0f));
    // u = sqrt(320) reaches the target's height exactly at the top of the arc.
    const float t = std::sqrt(320.0f) / 32.0f;
    EXPECT_NEAR(v.x, 10.0f / t, 0.05f);

    const tbVector3 w =
        tbPhysicsUtils::ComputeLaunchVelocity(tbVector3(0, 0, 0), tbVector3(10, -5, 0), -32.0f, 8.0f, true);
    const float d = std::sqrt(64.0f + 320.0f);
    EXPECT_NEAR(w.x, 10.0f / ((-8.0f - d) / -32.0f), 1e-4f);
}

TEST(PhysicsUtilsFormulaTest, DegenerateInputsGiveDefinedResults) {
    const tbVector3 noGravity =
        tbPhysicsUtils::ComputeLaunchVelocity(tbVector3(), tbVector3(10, 5, 0), 0.0f, 4.0f, false);
    EXPECT_TRUE(std::isfinite(noGravity.x));
    EXPECT_FLOAT_EQ(noGravity.y, 2.0f);
    const tbVector3 level = tbPhysicsUtils::ComputeLaunchVelocity(tbVector3(), tbVector3(10, 0, 0), 0.0f, 0.0f, false);
    EXPECT_EQ(level, tbVector3(0, 0, 0));
    EXPECT_EQ(tbPhysicsUtils::ComputeArcVelocity(tbVector3(), tbVector3(0, 3, 0), -32.0f), tbVector3());
    EXPECT_EQ(tbPhysicsUtils::ComputeArcVelocity(tbVector3(), tbVector3(4, 3, 0), 0.0f), tbVector3());
    EXPECT_EQ(tbPhysicsUtils::RateOfChange(tbVector3(1, 3, 0), tbVector3(5, 5, 0), 0.0f), tbVector3());
    EXPECT_EQ(tbPhysicsUtils::SpeedForDistance(0.0f, -32.0f, 4.0f), 0.0f);
}

TEST(PhysicsUtilsFormulaTest, ArcAndMotionFormulasAgree) {
    const tbVector3 from(0, 0, 0), to(-8, 2, 0);
    const tbVector3 v = tbPhysicsUtils::ComputeArcVelocity(from, to, -32.0f);
    EXPECT_LT(v.x, 0.0f);
    const float t = 8.0f / std::fabs(v.x);
    const tbVector3 end = from + tbPhysicsUtils::DisplacementAfterTime(v, tbVector3(0, -32, 0), t);
    EXPECT_NEAR(end.x, to.x, 1e-3f);
    EXPECT_NEAR(end.y, to.y, 1e-3f);
    EXPECT_FLOAT_EQ(tbPhysicsUtils::SpeedForDistance(2.0f, -32.0f, 10.0f), 5.0f + 32.0f);
    EXPECT_EQ(tbPhysicsUtils::Extrapolate(tbVector3(1, 1, 0), tbVector3(2, 0, 0), 0.5f), tbVector3(2, 1, 0));
    EXPECT_EQ(tbPhysicsUtils::RateOfChange(tbVector3(1, 3, 0), tbVector3(3, 7, 0), 2.0f), tbVector3(1, 2, 0));
}

TEST(PhysicsAllocatorTest, RoutedAllocationsComeBackWhenTheWorldGoes) {
    tbPhysicsRouteAllocations();
    EXPECT_TRUE(tbPhysicsAllocationsRouted());
    const int before = tbPhysicsLiveAllocations();
    {
        tbPhysicsWorldComponent w(tbVector3(0, -32, 0));
        tbPhysicsComponentBox2D c(&w, nullptr);
        c.CreateBody(tbPhysicsBodyDef());
        c.AddBoxShape(tbPhysicsBoxDef(tbVector3(1, 1, 0)).Friction(1).Density(1).Filter(1, 1));
        EXPECT_GT(tbPhysicsLiveAllocations(), before);
    }
    EXPECT_EQ(tbPhysicsLiveAllocations(), before);
}

}  // namespace

}  // namespace tbPhysicsWorldTests
