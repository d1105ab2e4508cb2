#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "physics/tbCollisionContact.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "tbTestFrame.h"

namespace tbPhysicsCharacterTests {

namespace {

constexpr uint32 kLevel = 0x1;
constexpr uint32 kOneWay = 0x2;
constexpr uint32 kHero = 0x4;

class SoftListener : public tbCollisionListener {
public:
    explicit SoftListener(bool pass) : m_pass(pass) {}
    void OnCollision(const tbCollisionContact&) override { ++collisions; }
    bool CanCollide(const tbCollisionContact&) override { return m_pass; }
    int collisions = 0;

private:
    bool m_pass;
};

/// A scene built in code: static blocks, and characters stepped the way an environment
/// steps them (component updates, then the world).
class PhysicsCharacterTest : public ::testing::Test {
protected:
    PhysicsCharacterTest() : world(std::make_unique<tbPhysicsWorldComponent>(tbVector3(0.0f, -32.0f, 0.0f))) {
        tbPhysicsCharacterBox2D::SetSoftCategories(0x420);
    }
    ~PhysicsCharacterTest() override {
        components.clear();
        world.reset();
    }

    /// A static block given by its corners.
    tbPhysicsComponentBox2D* Block(float left, float bottom, float right, float top, uint32 category = kLevel) {
        const tbVector3 half((right - left) * 0.5f, (top - bottom) * 0.5f, 0.0f);
        tbPhysicsComponentBox2D* c =
            tbPhysicsUtils::CreateBoxBody(world.get(), nullptr,
                                          tbBoxBodyDef(tbVector3((left + right) * 0.5f, bottom, 0.0f), half)
                                              .Gravity(1.0f)
                                              .Filter(category, 0)
                                              .Static());
        c->SetPosition(tbVector3((left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f));
        components.emplace_back(c);
        return c;
    }

    /// A 1 x 2 character whose box bottom is at `foot`.
    tbPhysicsCharacterBox2D* Character(const tbVector3& foot, uint32 category = kHero, uint32 mask = kLevel | kOneWay,
                                       uint32 priority = 1) {
        tbPhysicsCharacterBox2D* c = tbPhysicsUtils::CreateCharacterBody(
            world.get(), nullptr,
            tbCharacterBodyDef(foot, tbVector3(0.5f, 1.0f, 0.0f)).Gravity(1.0f).Priority(priority).PlaceBody());
        c->SetCollisionFilter(category, mask);
        components.emplace_back(c);
        return c;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            for (auto& c : components) c->Update(kFrame);
            world->Update(kFrame);
        }
    }

    static float Foot(const tbPhysicsCharacterBox2D* c) { return c->GetPosition().y - 1.0f; }

    /// Lets the character settle on whatever is below it.
    void Settle(tbPhysicsCharacterBox2D* c) {
        Frame(30);
        ASSERT_TRUE(c->IsOnGround());
    }

    std::unique_ptr<tbPhysicsWorldComponent> world;
    std::vector<std::unique_ptr<tbPhysicsComponentBox2D>> components;
};

TEST_F(PhysicsCharacterTest, FallsLandsAndStopsOnTheGround) {
    Block(-10, -1, 10, 0);
    tbPhysicsCharacterBox2D* hero = Character(tbVector3(0, 3, 0));
    Frame();
    EXPECT_FALSE(hero->IsOnGround());
    EXPECT_LT(hero->GetVelocity().y, 0.0f);
    Frame(60);
    EXPECT_TRUE(hero->IsOnGround());
    EXPECT_EQ(hero->GetVelocity().y, 0.0f);
    EXPECT_NEAR(Foot(hero), 0.0f, 0.01f);
    EXPECT_GE(Foot(hero), -0.005f);
    EXPECT_EQ(hero->GetGroundCategories(), kLevel);
}

TEST_F(PhysicsCharacterTest, ClimbsLowStepsAndStopsAtHighOnes) {
    struct Case {
        float step;
        bool climbs;
    };
    for (const Case& k : {Case{0.1f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(k.step);
        components.clear();
        Block(-10, -1, 2, 0);
        Block(2, -1, 10, k.step);
        tbPhysicsCharacterBox2D* hero = Character(tbVector3(0, 0.001f, 0));
        Settle(hero);
        hero->SetVelocity(tbVector3(6, 0, 0));
        Frame(30);
        if (k.climbs) {
            EXPECT_GT(hero->GetPosition().x, 2.9f);
            EXPECT_NEAR(Foot(hero), k.step, 0.01f);
        } else {
            EXPECT_NEAR(hero->GetPosition().x, 1.5f, 0.01f);
            EXPECT_TRUE(hero->IsTouchingWallRight());
        }
        hero->SetVelocity(tbVector3());
    }
}

TEST_F(PhysicsCharacterTest, SnapsDownShortDropsOnly) {
    struct Case {
        float drop;
        bool snaps;
    };
    for (const Case& k : {Case{0.15f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(k.drop);
        components.clear();
        Block(-10, -1, 1, 0);
        Block(1, -1, 10, -k.drop);
        tbPhysicsCharacterBox2D* hero = Character(tbVector3(0, 0.001f, 0));
        Settle(hero);
        hero->SetVelocity(tbVector3(6, 0, 0));
        // Walk until the box has just left the upper floor.
        int frames = 0;
        while (hero->GetPosition().x < 1.55f && frames++ < 60) Frame();
        EXPECT_EQ(hero->IsOnGround(), k.snaps);
        if (k.snaps) {
            EXPECT_NEAR(Foot(hero), -k.drop, 0.01f);
        }
    }
}

TEST_F(PhysicsCharacterTest, JumpLeavesTheGroundWithoutStepping) {
    Block(-10, -1, 10, 0);
    Block(-10, 4, 10, 5);
    tbPhysicsCharacterBox2D* hero = Character(tbVector3(0, 0.001f, 0));
    Settle(hero);
    hero->SetVelocity(tbVector3(0, 12, 0));
    Frame();
    EXPECT_FALSE(hero->IsOnGround());
    EXPECT_GT(Foot(hero), 0.15f);
    Frame(20);
    // The ceiling at y = 4 stops the rise.
    EXPECT_NEAR(hero->GetPosition().y + 1.0f, 4.0f, 0.3f);
    EXPECT_TRUE(hero->WasTouchingCeiling() || hero->IsTouchingCeiling());
}

TEST_F(PhysicsCharacterTest, OneWayPlatformStopsOnlyFromAbove) {
    Block(-10, -1, 10, 0);
    Block(-3, 2.75f, 3, 3, kOneWay);
    tbPhysicsCharacterBox2D* hero = Character(tbVector3(0, 0.001f, 0));
    Settle(hero);
    hero->SetVelocity(tbVector3(0, 16, 0));
    float highestFoot = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Frame();
        highestFoot = std::max(highestFoot, Foot(hero));
    }
    EXPECT_GT(highestFoot, 3.0f);
    EXPECT_TRUE(hero->IsOnGround());
    EXPECT_NEAR(Foot(hero), 3.0f, 0.01f);
    EXPECT_EQ(hero->GetGroundCategories(), kOneWay);

    // A character already inside the platform while falling drops through it.
    tbPhysicsCharacterBox2D* inside = Character(tbVector3(5, 2.8f, 0));
    inside->SetPosition(tbVector3(2.0f, 3.8f, 0));
    Frame(60);
    EXPECT_NEAR(Foot(inside), 0.0f, 0.01f);
}

TEST_F(PhysicsCharacterTest, TinyMovesAndStartOverlapsDoNotStop) {
    Block(-10, -1, 10, 0);
    Block(1.2f, 0, 2, 4);
    tbPhysicsCharacterBox2D* hero = Character(tbVector3(0, 0.001f, 0));
    Settle(hero);
    const tbVector3 before = hero->GetPosition();
    hero->SetVelocity(tbVector3(0.000005f / kFrame, 0, 0));
    Frame();
    EXPECT_EQ(hero->GetPosition().x, before.x);

    // Placed half inside the wall, the box walks out through it.
    hero->SetPosition(tbVector3(1.2f, before.y, 0));
    hero->SetVelocity(tbVector3(6, 0, 0));
    Frame(20);
    EXPECT_GT(hero->GetPosition().x, 2.5f);
}

TEST_F(PhysicsCharacterTest, FlagsDropFloorsAndSnapping) {
    Block(-10, -1, 1, 0);
    tbPhysicsCharacterBox2D* ghost = Character(tbVector3(0, 0.5f, 0));
    ghost->SetFlagBit(21);
    Frame(30);
    EXPECT_LT(Foot(ghost), -2.0f);

    components.pop_back();
    Block(1, -1, 10, -0.15f);
    tbPhysicsCharacterBox2D* hero = Character(tbVector3(-2, 0.001f, 0));
    Settle(hero);
    hero->SetFlagBit(25);
    hero->SetVelocity(tbVector3(6, 0, 0));
    int frames = 0;
    while (hero->GetPosition().x < 1.55f && frames++ < 60) Frame();
    EXPECT_FALSE(hero->IsOnGround());
}

TEST_F(PhysicsCharacterTest, SoftCategoriesAskTheListener) {
    Block(-10, -1, 10, 0);
    for (bool pass : {true, false}) {
        SCOPED_TRACE(pass);
        SoftListener listener(pass);
        tbPhysicsComponentBox2D* soft = Block(3, 0, 3.5f, 2, 0x20);
        tbPhysicsCharacterBox2D* shot = tbPhysicsUtils::CreateCharacterBody(
            world.get(), nullptr,
            tbCharacterBodyDef(tbVector3(0, 0.5f, 0), tbVector3(0.2f, 0.2f, 0)).Priority(1).PlaceBody());
        components.emplace_back(shot);
        shot->SetCollisionFilter(0x80, 0x20 | kLevel);
        shot->SetContactListener(&listener);
        shot->SetVelocity(tbVector3(12, 0, 0));
        Frame(30);
        if (pass)
            EXPECT_GT(shot->GetPosition().x, 4.0f);
        else
            EXPECT_NEAR(shot->GetPosition().x, 2.8f, 0.01f);
        components.pop_back();
        components.erase(std::find_if(components.begin(), components.end(), [&](auto& c) { return c.get() == soft; }));
    }
}

TEST_F(PhysicsCharacterTest, ManagerMovesByPriorityAndStepsAreAllocationFreeFields) {
    tbPhysicsCharacterBox2D* a = Character(tbVector3(0, 5, 0), kHero, kLevel, 3);
    EXPECT_TRUE(a->IsInManager());
    EXPECT_EQ(world->GetCharacterManager().GetList(3).GetSize(), 1);
    a->SetPriority(0);
    EXPECT_EQ(world->GetCharacterManager().GetList(0).GetSize(), 1);
    EXPECT_EQ(world->GetCharacterManager().GetList(3).GetSize(), 0);
    a->RemoveFromManager();
    EXPECT_FALSE(a->IsInManager());
    const tbVector3 before = a->GetPosition();
    Frame(3);
    EXPECT_EQ(a->GetPosition(), before);
    a->AddToManager();

    a->SetStepTime(0.5f);
    a->SetVelocity(tbVector3(2, 0, 0));
    a->m_acceleration = tbVector3(0, -4, 0);
    a->AddMovement(tbVector3(1, 0, 0));
    EXPECT_EQ(a->GetStepDisplacement(), tbVector3(1.5f, -0.5f, 0));
    EXPECT_TRUE(tbPhysicsCharacterBox2D::IsCharacter(a));
    EXPECT_TRUE(a->IsType(tbPhysicsComponentBox2D::GetStaticTypeId()));
    EXPECT_FALSE(tbPhysicsCharacterBox2D::IsCharacter(Block(0, 0, 1, 1)));
    EXPECT_FALSE(tbPhysicsCharacterBox2D::IsCharacter(nullptr));
}

// Pushing.

TEST_F(PhysicsCharacterTest, PusherPlatformCarriesItsRiderInTheSameFrame) {
    tbPhysicsCharacterBox2D* platform = tbPhysicsUtils::CreateCharacterBody(
        world.get(), nullptr, tbCharacterBodyDef(tbVector3(0, -0.5f, 0), tbVector3(2, 0.25f, 0)).PlaceBody());
    components.emplace_back(platform);
    platform->SetCollisionFilter(0x1000, kHero);
    platform->m_pusher = 1;
    tbPhysicsCharacterBox2D* rider = Character(tbVector3(0, 0.001f, 0), kHero, kLevel | 0x1000);
    rider->m_pushable = 1;
    Frame(20);
    ASSERT_TRUE(rider->IsOnGround());
    platform->SetVelocity(tbVector3(3, 0, 0));
    const float riderX = rider->GetPosition().x;
    const float platformX = platform->GetPosition().x;
    Frame();
    const float moved = platform->GetPosition().x - platformX;
    EXPECT_NEAR(moved, 3.0f * kFrame, 1e-4f);
    EXPECT_NEAR(rider->GetPosition().x - riderX, moved, 1e-4f);
    Frame(29);
    EXPECT_NEAR(rider->GetPosition().x - riderX, platform->GetPosition().x - platformX, 1e-3f);
}

TEST_F(PhysicsCharacterTest, PusherMovingLeftPushesOnlyWhatIsInFront) {
    for (bool followsPusher : {false, true}) {
        SCOPED_TRACE(followsPusher);
        components.clear();
        Block(-20, -1, 20, 0);
        tbPhysicsCharacterBox2D* pusher = tbPhysicsUtils::CreateCharacterBody(
            world.get(), nullptr,
            tbCharacterBodyDef(tbVector3(0, 0.001f, 0), tbVector3(0.5f, 1, 0)).Gravity(1.0f).PlaceBody());
        components.emplace_back(pusher);
        pusher->SetCollisionFilter(0x10, kLevel);
        pusher->m_pusher = 1;
        // Both neighbours rest within touching distance of the pusher's sides.
        tbPhysicsCharacterBox2D* left = Character(tbVector3(-1.001f, 0.001f, 0), kHero, kLevel | 0x10);
        tbPhysicsCharacterBox2D* right = Character(tbVector3(1.001f, 0.001f, 0), kHero, kLevel | 0x10);
        left->m_pushable = right->m_pushable = 1;
        if (followsPusher) right->SetFlagBit(19);
        Frame(20);
        pusher->SetVelocity(tbVector3(-3, 0, 0));
        const float leftX = left->GetPosition().x;
        const float rightX = right->GetPosition().x;
        Frame();
        const float moved = pusher->GetMotionDone().x;
        ASSERT_LT(moved, -0.04f);
        EXPECT_NEAR(left->GetPosition().x - leftX, moved, 1e-4f);
        if (followsPusher)
            EXPECT_NEAR(right->GetPosition().x - rightX, moved, 1e-4f);
        else
            EXPECT_EQ(right->GetPosition().x, rightX);
    }
}

TEST_F(PhysicsCharacterTest, PushesMergeIntoTheCarryMotion) {
    tbPhysicsCharacterBox2D* pushed = Character(tbVector3(0, 10, 0));
    tbPhysicsCharacterBox2D* a = Character(tbVector3(5, 10, 0));
    tbPhysicsCharacterBox2D* b = Character(tbVector3(8, 10, 0));
    struct Case {
        float first;
        float second;
        float carry;
    };
    const Case cases[] = {{0.2f, 0.3f, 0.3f}, {0.3f, -0.2f, 0.3f}, {0.3f, 0.2f, 0.3f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.second);
        pushed->BeginStep();
        a->BeginStep();
        b->BeginStep();
        const_cast<tbVector3&>(a->GetMotionDone()) = tbVector3(k.first, 0, 0);
        const_cast<tbVector3&>(b->GetMotionDone()) = tbVector3(k.second, 0, 0);
        pushed->ApplyPush(a, 0.0f, tbVector3(1, 0, 0));
        pushed->ApplyPush(b, 0.0f, tbVector3(k.second > 0 ? 1.0f : -1.0f, 0, 0));
        EXPECT_FLOAT_EQ(pushed->m_carryMotion.x, k.carry);
        EXPECT_TRUE(pushed->HasFlagBit(31));
    }
    // A rigid pusher moves the working position itself.
    pushed->BeginStep();
    a->SetFlagBit(39);
    const tbVector3 start = pushed->GetWorkingPosition();
    pushed->ApplyPush(a, 0.5f, tbVector3(1, 0, 0));
    EXPECT_FLOAT_EQ(pushed->GetWorkingPosition().x, start.x + 0.5f * a->GetMotionDone().x);
    EXPECT_EQ(pushed->m_carryMotion, tbVector3());
}

using PhysicsCharacterDeathTest = PhysicsCharacterTest;

TEST_F(PhysicsCharacterDeathTest, PriorityOutOfRangeAsserts) {
    EXPECT_EXIT(tbPhysicsCharacterBox2D(world.get(), 8), ::testing::ExitedWithCode(255),
                "m_priority < tbPhysicsCharacterManager::kMaxPriority");
    EXPECT_EXIT(
        {
            tbPhysicsCharacterBox2D c(world.get(), 1);
            c.RemoveFromManager();
            c.RemoveFromManager();
        },
        ::testing::ExitedWithCode(255), "m_managerNode.m_list");
}

}  // namespace

}  // namespace tbPhysicsCharacterTests
