// The level gym's room of riders, entered as the game enters the gym with the camera moved into
// the room: both belts carry their way, the bridges cycle out of step, every rail lays its
// pieces along its spline, the cannonball fired straight up brings the patrolling skiff down, and
// the bouncers fly their diagonals while the stone sleeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/AngleBouncer.h"
#include "objects/Cannonball.h"
#include "objects/ConveyorBelt.h"
#include "objects/DrawBridge.h"
#include "objects/FlyingSkiff.h"
#include "player/GrindRail.h"
#include "SampleGameTest.h"

namespace tbSampleRidersTests {

namespace {

using tbSampleRidersTest = SampleGameTest;

TEST_F(tbSampleRidersTest, TheGymRoomOfRidersRuns) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    EXPECT_EQ(env->CountActorsByType(ConveyorBelt::kTypeKey), 0u) << "nothing of room 4 while the camera is in room 0";

    ShowRoom(160.0f);
    for (int32 i = 0; i < 6; ++i) world->Update(1.0f / 60);
    EXPECT_EQ(env->CountActorsByType(FlyingSkiff::kTypeKey), 3u);
    EXPECT_EQ(env->CountActorsByType(Cannonball::kTypeBig), 2u);
    tbActor* bouncers[3] = {};
    ASSERT_EQ(env->FindActorsByType(3, bouncers, AngleBouncer::kTypeKey), 3u);
    int32 stones = 0, riders = 0;
    for (tbActor* b : bouncers) {
        stones += static_cast<AngleBouncer*>(b)->IsStone() ? 1 : 0;
        riders += static_cast<AngleBouncer*>(b)->IsRider() ? 1 : 0;
    }
    EXPECT_EQ(stones, 1);
    EXPECT_EQ(riders, 1);

    tbActor* belts[2] = {};
    ASSERT_EQ(env->FindActorsByType(2, belts, ConveyorBelt::kTypeKey), 2u);
    std::sort(belts, belts + 2, [](tbActor* a, tbActor* b) { return a->GetPosition().x < b->GetPosition().x; });
    auto* wide = static_cast<ConveyorBelt*>(belts[0]);
    auto* narrow = static_cast<ConveyorBelt*>(belts[1]);
    EXPECT_EQ(wide->GetSegmentCount(), 6);
    EXPECT_NEAR(wide->GetSurfaceSpeed(), 2.0f * ConveyorBelt::kSurfaceFactor, 1e-4f);
    EXPECT_EQ(narrow->GetSegmentCount(), 1);
    EXPECT_LT(narrow->GetSurfaceSpeed(), 0.0f) << "direction left";

    tbActor* bridges[2] = {};
    ASSERT_EQ(env->FindActorsByType(2, bridges, DrawBridge::kTypeKey), 2u);
    f32 most[2] = {}, least[2] = {1.0f, 1.0f};
    bool apart = false;
    for (int32 i = 0; i < 5 * 60; ++i) {
        world->Update(1.0f / 60);
        for (int32 b = 0; b < 2; ++b) {
            const f32 e = static_cast<DrawBridge*>(bridges[b])->GetExtension();
            most[b] = std::max(most[b], e);
            least[b] = std::min(least[b], e);
        }
        const f32 gap =
            static_cast<DrawBridge*>(bridges[0])->GetExtension() - static_cast<DrawBridge*>(bridges[1])->GetExtension();
        apart = apart || gap > 0.5f || gap < -0.5f;
    }
    for (int32 b = 0; b < 2; ++b) {
        EXPECT_GT(most[b], 0.99f) << "bridge " << b << " reaches out";
        EXPECT_LT(least[b], 0.01f) << "bridge " << b << " comes back in";
    }
    EXPECT_TRUE(apart) << "the offset bridge runs out of step";
    EXPECT_EQ(env->CountActorsByType(FlyingSkiff::kTypeKey), 2u) << "the patrolling skiff is shot down";
    EXPECT_EQ(env->CountActorsByType(Cannonball::kTypeBig), 0u) << "both balls are gone";
    // Found again: a bouncer that flew out of the room has been culled meanwhile.
    const uint32 left = env->FindActorsByType(3, bouncers, AngleBouncer::kTypeKey);
    bool stoneSleeps = false;
    for (uint32 i = 0; i < left; ++i) {
        auto* bouncer = static_cast<AngleBouncer*>(bouncers[i]);
        stoneSleeps = stoneSleeps || (bouncer->IsStone() && bouncer->GetState() == AngleBouncer::kState_Stone);
    }
    EXPECT_TRUE(stoneSleeps) << "no hero near the stone";

    tbActor* rails[3] = {};
    ASSERT_EQ(env->FindActorsByType(3, rails, GrindRail::kTypeKey), 3u);
    int32 pieces[3] = {};
    for (tbActor* actor : rails) {
        auto* rail = static_cast<GrindRail*>(actor);
        ASSERT_TRUE(rail->HasSegments());
        const tbBezier& s = rail->GetSegments().front();
        const int32 at = s.m_p3.y != s.m_p0.y ? 2 : (s.m_p3.x - s.m_p0.x > 7.5f ? 0 : 1);
        pieces[at] = rail->GetPieceCount();
        if (at == 1) {
            EXPECT_TRUE(rail->IsReversed()) << "DIR left";
        }
    }
    EXPECT_EQ(pieces[0], 3) << "8.0: two pieces and a short one";
    EXPECT_EQ(pieces[1], 2) << "7.0: two pieces, the rest left out";
    EXPECT_EQ(pieces[2], 3) << "the slope";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("GrindRail:")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("ConveyorBelt:")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleRidersTests
