// The proximity displacer over characters in a physics world built in code: soft pushes by
// depth, exact overlaps resolved once, solids, stand mode, filters and suspension.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/ProximityDisplacerListener.h"
#include "tbTestFrame.h"

namespace ProximityDisplacerListenerTests {

namespace {

using Listener = ProximityDisplacerListener;

class ProximityDisplacerTest : public ::testing::Test {
protected:
    ProximityDisplacerTest() : world(std::make_unique<tbPhysicsWorldComponent>(tbVector3())) {}
    ~ProximityDisplacerTest() override {
        listeners.clear();
        bodies.clear();
        world.reset();
    }
    /// A character with its centre at (x, y) and a displacer of half width 1.6 on it.
    Listener* At(float x, float y = 0.0f, float step = kFrame) {
        tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterBody(
            world.get(), nullptr,
            tbCharacterBodyDef(tbVector3(x, y - 1.0f, 0.0f), tbVector3(0.5f, 1.0f, 0.0f)).Priority(1).PlaceBody());
        body->SetCollisionFilter(0x8, 0x1);
        bodies.emplace_back(body);
        listeners.push_back(std::make_unique<Listener>());
        Listener* l = listeners.back().get();
        l->SetPhysics(body);
        l->Update(step);
        return l;
    }
    static float Push(const Listener* l) { return l->GetPhysics()->GetMovement().x; }
    static void ClearMoves(std::initializer_list<Listener*> list) {
        for (Listener* l : list) l->GetPhysics()->ClearMovement();
    }

    std::unique_ptr<tbPhysicsWorldComponent> world;
    std::vector<std::unique_ptr<tbPhysicsComponentBox2D>> bodies;
    std::vector<std::unique_ptr<Listener>> listeners;
};

TEST_F(ProximityDisplacerTest, ASoftPushGrowsWithTheDepth) {
    Listener* a = At(0.0f);
    Listener* b = At(0.5f);
    Listener::UpdateAll(kFrame);
    // 0.5 apart, 1.6 either way: each pushes itself away at 18 x (1 - 0.5 / 3.2).
    EXPECT_NEAR(Push(a), -15.1875f, 1e-4f);
    EXPECT_NEAR(Push(b), 15.1875f, 1e-4f);
    EXPECT_TRUE(a->WasPushedLeft());
    EXPECT_TRUE(b->WasPushedRight());
    ClearMoves({a, b});
    b->GetPhysics()->SetPosition(tbVector3(3.3f, 0.0f, 0.0f));
    Listener::UpdateAll(kFrame);
    EXPECT_FLOAT_EQ(Push(a), 0.0f) << "apart";
    EXPECT_EQ(a->GetFlags(), 0u) << "the pass clears the flags";
}

TEST_F(ProximityDisplacerTest, ItsOwnMovementTowardTheOtherIsDamped) {
    Listener* a = At(0.0f);
    Listener* b = At(0.5f);
    a->GetPhysics()->SetMovement(tbVector3(4.0f, 1.0f, 0.0f));
    Listener::UpdateAll(kFrame);
    EXPECT_NEAR(Push(a), -15.1875f + 4.0f * 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(a->GetPhysics()->GetMovement().y, 1.0f);
    // With the other against a wall on its far side, nothing of it is kept.
    ClearMoves({a, b});
    a->GetPhysics()->SetMovement(tbVector3(4.0f, 0.0f, 0.0f));
    b->GetPhysics()->AddContactBits(tbPhysicsComponentBox2D::kContactWallRight);
    Listener::UpdateAll(kFrame);
    EXPECT_NEAR(Push(a), -15.1875f, 1e-4f);
}

TEST_F(ProximityDisplacerTest, AnExactOverlapIsResolvedOnceByARandomSideOrAWall) {
    struct Case {
        int32 randomSide;
        uint8 aWalls;
        bool aLeft;
    } const cases[] = {
        {1, 0, true},
        {0, 0, false},
        {0, tbPhysicsComponentBox2D::kContactWallRight, true},
        {1, tbPhysicsComponentBox2D::kContactWallLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.randomSide << " walls " << int32(c.aWalls));
        listeners.clear();
        bodies.clear();
        Listener* a = At(0.0f);
        Listener* b = At(0.0f);
        a->m_randomSide = c.randomSide;
        b->m_randomSide = 1 - c.randomSide;
        a->GetPhysics()->AddContactBits(c.aWalls);
        Listener::UpdateAll(kFrame);
        EXPECT_FLOAT_EQ(Push(a), c.aLeft ? -18.0f : 18.0f);
        EXPECT_FLOAT_EQ(Push(b), c.aLeft ? 18.0f : -18.0f) << "only the first resolves the pair";
        EXPECT_EQ(b->GetPairCount(), 1);
        // Each flag names the way its listener is sent.
        EXPECT_EQ(a->WasPushedLeft(), c.aLeft);
        EXPECT_EQ(b->WasPushedRight(), c.aLeft);
        EXPECT_EQ(a->WasPushedRight(), !c.aLeft);
        EXPECT_EQ(b->WasPushedLeft(), !c.aLeft);
    }
}

TEST_F(ProximityDisplacerTest, ANotPushedListenerStaysButStillPushesAndGrowsItsBox) {
    // Soft overlap, and an exact one where the first listener would move the other as well.
    for (const float bx : {0.5f, 0.0f}) {
        SCOPED_TRACE(bx);
        listeners.clear();
        bodies.clear();
        Listener* a = At(0.0f);
        Listener* b = At(bx);
        b->m_randomSide = 1 - a->m_randomSide;
        b->m_notPushed = 1;
        Listener::UpdateAll(kFrame);
        EXPECT_FLOAT_EQ(Push(b), 0.0f) << "nothing moves it";
        EXPECT_NE(Push(a), 0.0f) << "the other still gives way";
    }
    // Grown, the box reaches a listener it missed; back to the body's size it misses it again.
    listeners.clear();
    bodies.clear();
    Listener* a = At(0.0f);
    Listener* b = At(3.4f);
    Listener::UpdateAll(kFrame);
    EXPECT_FLOAT_EQ(Push(b), 0.0f);
    a->GrowExtents(tbVector3(0.4f, 0.0f, 0.0f));
    a->GrowExtents(tbVector3(0.4f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(a->GetShape().GetHalfExtentsRef().x, 2.4f) << "growths add up";
    Listener::UpdateAll(kFrame);
    EXPECT_GT(Push(b), 0.0f);
    ClearMoves({a, b});
    a->SetExtentsFromBody();
    EXPECT_FLOAT_EQ(a->GetShape().GetHalfExtentsRef().x, a->GetPhysics()->GetHalfExtents().x);
    Listener::UpdateAll(kFrame);
    EXPECT_FLOAT_EQ(Push(b), 0.0f);
}

TEST_F(ProximityDisplacerTest, APushingListenerChargesThroughAndThePlainOneMakesWayInFull) {
    // The charger moves right into the other at 4; ordinary pairs keep their soft push apart.
    const struct {
        const char* what;
        int32 mode;
        uint8 pushing;
        uint8 otherPushing;
        float chargerPush;  ///< its movement after the pass
        float otherPush;
    } cases[] = {
        {"plain pair", Listener::kMode_Push, 0, 0, -15.1875f + 4.0f * 0.75f, 15.1875f},
        {"pushing byte", Listener::kMode_Push, 1, 0, 4.0f, 18.0f},
        {"push-through mode", Listener::kMode_PushThrough, 0, 0, 4.0f, 18.0f},
        {"both pushing", Listener::kMode_Push, 1, 1, -15.1875f + 4.0f * 0.75f, 15.1875f},
        {"the byte outside push mode", Listener::kMode_Stand, 1, 0, 0.0f, 15.1875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        listeners.clear();
        bodies.clear();
        Listener* charger = At(0.0f);
        Listener* other = At(0.5f);
        charger->SetMode(c.mode);
        charger->m_pushing = c.pushing;
        other->m_pushing = c.otherPushing;
        if (c.mode != Listener::kMode_Stand) charger->GetPhysics()->SetMovement(tbVector3(4.0f, 0.0f, 0.0f));
        Listener::UpdateAll(kFrame);
        EXPECT_NEAR(Push(charger), c.chargerPush, 1e-4f);
        EXPECT_NEAR(Push(other), c.otherPush, 1e-4f);
    }
}

TEST_F(ProximityDisplacerTest, AChargeStopsAtASolidAndAnExactOverlapLeavesTheChargerInPlace) {
    Listener* charger = At(0.0f);
    Listener* solid = At(2.0f);
    charger->m_pushing = 1;
    solid->m_solid = 1;
    Listener::UpdateAll(kFrame);
    EXPECT_LT(Push(charger), 0.0f) << "a solid is never charged through";
    EXPECT_FLOAT_EQ(Push(solid), 0.0f);

    listeners.clear();
    bodies.clear();
    Listener* plain = At(0.0f);
    Listener* through = At(0.0f);
    through->SetMode(Listener::kMode_PushThrough);
    Listener::UpdateAll(kFrame);
    EXPECT_FLOAT_EQ(Push(through), 0.0f) << "the plain one's side of the pair does not move the charger";
    EXPECT_FLOAT_EQ(std::fabs(Push(plain)), 18.0f);
}

TEST_F(ProximityDisplacerTest, ASolidPushesExactlyAndNeverMoves) {
    Listener* a = At(0.0f);
    Listener* solid = At(3.0f);
    solid->m_solid = 1;
    a->GetPhysics()->SetMovement(tbVector3(5.0f, 0.0f, 0.0f));
    Listener::UpdateAll(kFrame);
    // 0.2 inside: out with 0.01 clearance in one step, the movement toward it dropped.
    EXPECT_NEAR(Push(a) * kFrame, -0.21f, 1e-5f);
    EXPECT_FLOAT_EQ(Push(solid), 0.0f);
    // Far inside, no faster than the push speed.
    ClearMoves({a, solid});
    solid->GetPhysics()->SetPosition(tbVector3(1.0f, 0.0f, 0.0f));
    Listener::UpdateAll(kFrame);
    EXPECT_FLOAT_EQ(Push(a), -18.0f);
}

TEST_F(ProximityDisplacerTest, AZeroStepNeverDividesTheExactPush) {
    // The player's components run with a step of 0 during a hit stop.
    Listener* a = At(0.0f, 0.0f, 0.0f);
    Listener* solid = At(3.0f);
    solid->m_solid = 1;
    Listener::UpdateAll(kFrame);
    EXPECT_TRUE(std::isfinite(Push(a)));
    EXPECT_FLOAT_EQ(Push(a), 0.0f);
    ClearMoves({a, solid});
    solid->GetPhysics()->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    Listener::UpdateAll(kFrame);
    EXPECT_TRUE(std::isfinite(Push(a))) << "an exact overlap with a solid";
}

TEST_F(ProximityDisplacerTest, StandModeOnlyRecordsAboveAndBelow) {
    Listener* stand = At(0.0f);
    stand->SetMode(Listener::kMode_Stand);
    Listener* above = At(1.0f, 2.0f);
    Listener::UpdateAll(kFrame);
    EXPECT_TRUE(stand->IsUnderOther());
    EXPECT_FALSE(stand->IsOverOther());
    EXPECT_FLOAT_EQ(Push(stand), 0.0f);
    above->GetPhysics()->SetPosition(tbVector3(1.0f, -2.0f, 0.0f));
    Listener::UpdateAll(kFrame);
    EXPECT_TRUE(stand->IsOverOther());
    // Too far to the side for stand mode (0.8 x 1.6 + 1.6), though the boxes overlap.
    above->GetPhysics()->SetPosition(tbVector3(3.0f, -2.0f, 0.0f));
    Listener::UpdateAll(kFrame);
    EXPECT_FALSE(stand->IsOverOther());
}

TEST_F(ProximityDisplacerTest, FiltersSuspensionAndTheList) {
    Listener* a = At(0.0f);
    Listener* b = At(0.5f);
    a->m_filtered = 1;
    b->GetPhysics()->SetCollisionFilter(0x20, 0x20);
    Listener::UpdateAll(kFrame);
    EXPECT_FLOAT_EQ(Push(a), 0.0f) << "the masks do not meet";
    a->m_filterOverride = Listener::kFilter_Off;
    Listener::UpdateAll(kFrame);
    EXPECT_NE(Push(a), 0.0f);

    ClearMoves({a, b});
    a->m_suspended = 1;
    Listener::UpdateAll(kFrame);
    EXPECT_FLOAT_EQ(Push(a), 0.0f);
    EXPECT_EQ(a->m_suspended, 1) << "still touching";
    b->GetPhysics()->SetPosition(tbVector3(5.0f, 0.0f, 0.0f));
    Listener::UpdateAll(kFrame);
    EXPECT_EQ(a->m_suspended, 0) << "a pass that overlapped nothing ends it";

    EXPECT_EQ(Listener::GetList().GetSize(), 2);
    b->SetEnabled(false);
    EXPECT_EQ(Listener::GetList().GetSize(), 1);
    b->SetEnabled(true);
    EXPECT_EQ(Listener::GetList().GetSize(), 2);
    listeners.clear();
    EXPECT_EQ(Listener::GetList().GetSize(), 0);
}

}  // namespace

}  // namespace ProximityDisplacerListenerTests
