// The crush detector over a character standing in a physics world built in code: between a
// floor and a ceiling, between two walls, pushed by a depenetration box or a scrolling screen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/CrushDetector.h"
#include "player/DepenetrationListener.h"
#include "player/DepenetrationResolver.h"
#include "player/ScreenEdgePusher.h"
#include "tbTestFrame.h"

namespace CrushDetectorTests {

namespace {

constexpr uint32 kSolid = 0x1;

/// A scrolling screen that pushes from the sides it is told.
class Scroll : public ScreenEdgePusher {
public:
    bool IsPushingFromLeft(const tbPhysicsComponentBox2D*) const override { return left; }
    bool IsPushingFromRight(const tbPhysicsComponentBox2D*) const override { return right; }
    f32 GetScrollSpeed() const override { return speed; }
    f32 GetSecondSpeed() const override { return second; }
    bool left = false, right = false;
    f32 speed = 0.0f, second = 0.0f;
};

class CrushDetectorTest : public ::testing::Test {
protected:
    CrushDetectorTest() : world(std::make_unique<tbPhysicsWorldComponent>(tbVector3(0.0f, -32.0f, 0.0f))) {
        character = tbPhysicsUtils::CreateCharacterBody(
            world.get(), nullptr,
            tbCharacterBodyDef(tbVector3(0.0f, 0.0f, 0.0f), tbVector3(0.5f, 1.0f, 0.0f))
                .Gravity(1.0f)
                .Priority(1)
                .PlaceBody());
        character->SetCollisionFilter(0x8, kSolid | 0x1000 | 0x4000);
        bodies.emplace_back(character);
        detector = std::make_unique<CrushDetector>(nullptr, character);
    }
    ~CrushDetectorTest() override {
        detector.reset();
        listeners.clear();
        bodies.clear();
        world.reset();
    }
    tbPhysicsComponentBox2D* Block(float left, float bottom, float right, float top, uint32 category = kSolid) {
        tbPhysicsComponentBox2D* c = tbPhysicsUtils::CreateBoxBody(
            world.get(), nullptr,
            tbBoxBodyDef(tbVector3(), tbVector3((right - left) * 0.5f, (top - bottom) * 0.5f, 0.0f))
                .Gravity(1.0f)
                .Filter(category, 0)
                .Static());
        c->SetPosition(tbVector3((left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f));
        bodies.emplace_back(c);
        return c;
    }
    /// Runs frames so that the contacts are those of the scene, the character pressing toward vx.
    void Settle(float vx = 0.0f, int32 frames = 10) {
        for (int32 i = 0; i < frames; ++i) {
            character->SetVelocity(tbVector3(vx, character->GetVelocity().y, 0.0f));
            for (auto& b : bodies) b->Update(kFrame);
            world->Update(kFrame);
        }
    }
    void Floor() { Block(-10.0f, -1.0f, 10.0f, 0.0f); }
    /// A ceiling of that category pressing on the character's head, as the step reports it.
    void PressCeiling(uint32 category) {
        tbPhysicsComponentBox2D* ceiling = Block(-10.0f, 2.1f, 10.0f, 3.0f, category);
        character->OnContact(tbVector3(0.0f, -1.0f, 0.0f), ceiling, ceiling->GetPrimaryShape().Get(),
                             character->GetPrimaryShape().Get());
    }

    std::unique_ptr<tbPhysicsWorldComponent> world;
    tbPhysicsCharacterBox2D* character;
    std::unique_ptr<CrushDetector> detector;
    std::vector<std::unique_ptr<tbPhysicsComponentBox2D>> bodies;
    std::vector<std::unique_ptr<DepenetrationListener>> listeners;
};

TEST_F(CrushDetectorTest, FloorAndCeilingCrushOnlyWithAPusherOrAPushingCategory) {
    Floor();
    Settle();
    ASSERT_TRUE(character->IsOnGround());
    PressCeiling(kSolid);
    ASSERT_TRUE(character->IsTouchingCeiling());
    EXPECT_FALSE(detector->IsCrushed()) << "no pusher";
    detector->m_forced = true;
    EXPECT_TRUE(detector->IsCrushed());
    detector->m_forced = false;
    PressCeiling(0x1000);
    EXPECT_TRUE(detector->IsCrushed()) << "the pushing category is a pusher by itself";
    detector->m_enabled = false;
    EXPECT_FALSE(detector->IsCrushed()) << "a disabled detector never reports";
    EXPECT_FALSE(detector->IsSqueezedSideways());
}

TEST_F(CrushDetectorTest, ASoftCeilingNeverCrushes) {
    Floor();
    Settle();
    detector->m_forced = true;
    PressCeiling(0x4000);
    ASSERT_TRUE(character->IsTouchingCeiling());
    EXPECT_FALSE(detector->IsCrushed());
}

TEST_F(CrushDetectorTest, AgainstAWallWithADepenetrationPush) {
    Floor();
    Block(-2.0f, 0.0f, -1.0f, 5.0f);
    Settle(-6.0f, 30);
    ASSERT_TRUE(character->IsTouchingWallLeft());
    EXPECT_FALSE(detector->IsCrushed());
    detector->m_forced = true;
    EXPECT_FALSE(detector->IsCrushed()) << "blocked on one side only";
    detector->m_forced = false;

    // A moving solid's box overlapping from the right pushes the character left, into the wall.
    DepenetrationResolver resolver;
    resolver.SetPhysics(character);
    detector->m_depenetration = &resolver;
    tbPhysicsComponentBox2D* solid = tbPhysicsUtils::CreateBoxComponent(
        character->GetPosition() + tbVector3(0.7f, 0.0f, 0.0f), tbVector3(0.5f, 1.0f, 0.0f), world.get(), 0, false);
    solid->SetCollisionFilter(kSolid, 0);
    bodies.emplace_back(solid);
    listeners.push_back(std::make_unique<DepenetrationListener>());
    listeners.back()->SetPhysics(solid);
    listeners.back()->SetEnabled(true);
    resolver.Update(kFrame);
    ASSERT_TRUE(resolver.WasPushedLeft());
    EXPECT_TRUE(detector->IsCrushed());
    EXPECT_FALSE(detector->IsSqueezedSideways()) << "sideways needs the pushing category or a scroll";
}

TEST_F(CrushDetectorTest, AScrollingScreenAgainstAWall) {
    struct Case {
        bool fromLeft, fromRight;
        f32 speed, second, velocity;
        bool crushed;
    } const cases[] = {
        // The scroll pushes from the left into the right wall: a squeeze while walking left into
        // the edge as the screen scrolls left, not while walking away.
        {true, false, -2.0f, 0.0f, -1.0f, true}, {true, false, -2.0f, 0.0f, 1.0f, false},
        {true, false, 2.0f, -1.0f, -1.0f, true}, {true, false, 2.0f, -1.0f, 1.0f, false},
        {true, false, 2.0f, 1.0f, 1.0f, true},   {false, true, 2.0f, 0.0f, 1.0f, true},
        {false, true, 2.0f, 0.0f, -1.0f, false}, {false, true, -2.0f, 1.0f, -1.0f, false},
    };
    Floor();
    Block(2.5f, 0.0f, 3.5f, 5.0f);
    Block(-3.5f, 0.0f, -2.5f, 5.0f);
    Scroll scroll;
    detector->m_autoScroll = &scroll;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromLeft << c.fromRight << " " << c.speed << " " << c.second << " v "
                                        << c.velocity);
        // Pressed against the wall on the side the scroll does not come from.
        Settle(c.fromLeft ? 6.0f : -6.0f, 40);
        scroll.left = c.fromLeft;
        scroll.right = c.fromRight;
        scroll.speed = c.speed;
        scroll.second = c.second;
        character->SetVelocity(tbVector3(c.velocity, 0.0f, 0.0f));
        ASSERT_TRUE(c.fromLeft ? character->IsTouchingWallRight() : character->IsTouchingWallLeft());
        EXPECT_EQ(detector->IsCrushed(), c.crushed);
        EXPECT_TRUE(detector->IsSqueezedSideways());
    }
}

}  // namespace

}  // namespace CrushDetectorTests
