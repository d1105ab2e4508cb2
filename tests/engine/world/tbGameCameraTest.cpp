// The level camera: following, rooms and their clamping, dead zone, ease, shakes and the
// scripted mover that shares the camera with it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbActorComponent.h"
#include "scene/tbActor.h"
#include "tbInputTestScope.h"
#include "world/tbCameraShakeRandom.h"
#include "world/tbCameraTarget.h"
#include "world/tbGameCamera.h"

namespace tbGameCameraTests {

namespace {

class PointTarget : public tbCameraTarget {
public:
    explicit PointTarget(const tbVector3& p) : m_p(p) {}
    tbVector3 GetTargetPosition() const override { return m_p; }
    tbVector3 m_p;
};

tbShape Box(f32 x, f32 y, f32 hx, f32 hy) { return tbShape(tbVector3(x, y, 0.0f), hx, hy, 0.0f); }

TEST(tbGameCameraTest, FollowsTheUnionOfEnabledTargets) {
    tbGameCamera camera;
    PointTarget a(tbVector3(0, 0, 0)), b(tbVector3(10, 4, 0)), off(tbVector3(100, 100, 0));
    off.m_enabled = 0;
    camera.AddTarget(&a);
    camera.AddTarget(&b);
    camera.AddTarget(&off);
    camera.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(5.0f, camera.GetPosition().x);
    EXPECT_FLOAT_EQ(2.0f, camera.GetPosition().y);
    EXPECT_FLOAT_EQ(-32.0f, camera.GetEyePoint().z);
    tbVector3 centre;
    camera.GetViewCentre(&centre);
    EXPECT_EQ(camera.GetPosition(), centre);
    camera.ClearTargets();
}

TEST(tbGameCameraTest, RoomsClampTheView) {
    struct Case {
        const char* what;
        tbVector3 start;
        uint8 align;
        f32 expectX, expectY;
    };
    // One room 60 x 30 units centred on (30, 15); the view is 40 x 24 at zoom 1.
    const Case cases[] = {
        {"inside", {30, 15, 0}, 0, 30, 15},
        {"left and below", {0, 0, 0}, 0, 20, 12},
        {"right and above", {100, 50, 0}, 0, 40, 18},
        {"outside every room: the nearest one", {-500, 15, 0}, 0, 20, 15},
    };
    for (const Case& c : cases) {
        tbGameCamera camera;
        camera.SetZoomLimits(1.0f, 1.0f);
        camera.SetAlignFlags(c.align);
        camera.AddRoomBounds(Box(30, 15, 30, 15), 1, false);
        camera.SetPosition(c.start);
        camera.Update(0.0f);
        EXPECT_FLOAT_EQ(c.expectX, camera.GetPosition().x) << c.what;
        EXPECT_FLOAT_EQ(c.expectY, camera.GetPosition().y) << c.what;
    }
}

TEST(tbGameCameraTest, SmallRoomsAlignByFlagsAndTopMarginRaisesTheTop) {
    tbGameCamera camera;
    camera.SetZoomLimits(1.0f, 1.0f);
    camera.AddRoomBounds(Box(10, 5, 10, 5), 1, false);  // narrower and lower than the view
    camera.SetAlignFlags(tbGameCamera::kAlign_Left | tbGameCamera::kAlign_Bottom);
    camera.SetPosition(tbVector3(15, 9, 0));
    camera.Update(0.0f);
    EXPECT_FLOAT_EQ(20.0f, camera.GetPosition().x) << "the left edge stays on screen";
    EXPECT_FLOAT_EQ(12.0f, camera.GetPosition().y) << "the bottom edge stays on screen";

    tbGameCamera tall;
    tall.SetZoomLimits(1.0f, 1.0f);
    tall.AddRoomBounds(Box(20, 30, 20, 30), 1, false);
    tall.SetTopMargin(3.2f);
    tall.SetPosition(tbVector3(20, 100, 0));
    tall.Update(0.0f);
    EXPECT_FLOAT_EQ(48.0f + 3.2f, tall.GetPosition().y);
}

TEST(tbGameCameraTest, NoActiveRoomsMeansNoClampingAndOverrideWins) {
    tbGameCamera camera;
    camera.AddRoomBounds(Box(0, 0, 30, 15), 1, true);
    camera.SetPosition(tbVector3(500, 500, 0));
    camera.Update(0.0f);
    EXPECT_FLOAT_EQ(500.0f, camera.GetPosition().x);
    camera.InvertRooms();
    EXPECT_TRUE(camera.AreRoomsInverted());
    ASSERT_NE(nullptr, camera.FindRoomAtPoint(tbVector3(1, 1, 0)));
    camera.SetBoundsOverride(Box(1000, 0, 20, 12));
    camera.SetUseBoundsOverride(true);
    camera.Update(0.0f);
    EXPECT_FLOAT_EQ(1000.0f, camera.GetPosition().x);
    EXPECT_TRUE(camera.IsPointInBoundsOverride(tbVector3(1020, 12, 0)));
    EXPECT_FALSE(camera.IsPointInBoundsOverride(tbVector3(1020.1f, 0, 0)));
    EXPECT_EQ(0u, camera.FindRoomIndex(Box(0, 0, 30, 15)));
    EXPECT_EQ(0u, camera.FindRoomIndex(Box(7, 7, 7, 7)));
}

TEST(tbGameCameraTest, DeadZoneAndHorizontalEase) {
    tbGameCamera camera;
    camera.SetVerticalDeadZone(3.6f);
    camera.SetPosition(tbVector3(0, 0, 0));
    camera.Update(0.0f);
    camera.SetPosition(tbVector3(0, 2, 0));  // the following code sets the desired point
    PointTarget t(tbVector3(0, 3, 0));
    camera.AddTarget(&t);
    camera.Update(0.0f);
    EXPECT_FLOAT_EQ(2.0f, camera.GetPosition().y) << "inside the dead zone";
    t.m_p.y = 10.0f;
    camera.Update(0.0f);
    EXPECT_FLOAT_EQ(6.4f, camera.GetPosition().y);

    t.m_p = tbVector3(10, 6.4f, 0);
    camera.StartHorizontalEase(4.0f);
    camera.Update(1.0f);
    EXPECT_FLOAT_EQ(4.0f, camera.GetPosition().x);
    camera.Update(2.0f);
    EXPECT_FLOAT_EQ(10.0f, camera.GetPosition().x);
    EXPECT_FALSE(camera.IsEasingHorizontally());
    camera.StartHorizontalEase(4.0f);
    camera.Update(1.0f);
    EXPECT_TRUE(camera.IsEasingHorizontally()) << "already there: the ease stays on and nothing moves";
    camera.ClearTargets();
}

TEST(tbGameCameraTest, AHeldCameraKeepsItsPlaceAndTheCatchUpTakesTheHeightInSteps) {
    tbGameCamera camera;
    PointTarget target(tbVector3(0, 0, 0));
    camera.AddTarget(&target);
    camera.Update(1.0f / 60.0f);
    target.m_p = tbVector3(6, 6, 0);
    camera.SetHold(true);
    camera.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().y, 0.0f);
    camera.SetHold(false);
    camera.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().y, 6.0f) << "no catch-up: the height at once";

    // 30 units a second: 0.5 a frame up to the target's 9, then at once again.
    camera.SetVerticalCatchUp(30.0f);
    target.m_p = tbVector3(6, 9, 0);
    camera.Update(1.0f / 60.0f);
    EXPECT_NEAR(camera.GetPosition().y, 6.5f, 1e-4f);
    EXPECT_FLOAT_EQ(camera.GetPosition().x, 6.0f) << "sideways it follows as ever";
    for (int32 i = 0; i < 6; ++i) camera.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().y, 9.0f);
    EXPECT_EQ(camera.GetVerticalCatchUp(), 0.0f) << "spent once the height is reached";
    target.m_p = tbVector3(6, 0, 0);
    camera.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().y, 0.0f);
}

TEST(tbGameCameraTest, StrongestShakeMovesTheViewUntilItExpires) {
    tbRandom::Seed(7);
    tbGameCamera camera;
    tbCameraShakeRandom* weak = camera.AddShake(1.0f, 0.05f);
    tbCameraShakeRandom* strong = camera.AddShake(2.0f, 0.05f);
    tbCameraShakeRandom* equal = camera.AddShake(2.0f, -1.0f);
    camera.Update(1.0f / 60.0f);
    EXPECT_EQ(strong, camera.GetCurrentShake()) << "ties keep the first";
    const tbVector3 offset = camera.GetShakeOffset();
    EXPECT_LE(std::fabs(offset.x), 0.1f);
    EXPECT_LE(std::fabs(offset.y), 0.1f);
    EXPECT_EQ(offset, strong->GetOffset());
    tbVector3 still;
    camera.GetPosition(&still);
    EXPECT_EQ(tbVector3(), still) << "the virtual position is without the shake";
    (void)weak;
    for (int i = 0; i < 10; ++i) camera.Update(1.0f / 60.0f);
    EXPECT_EQ(1, camera.GetShakeCount()) << "only the endless shake is left";
    EXPECT_EQ(equal, camera.GetCurrentShake());
    EXPECT_LT(equal->GetTimeLeft(), 0.0f);

    camera.ClearShakes();
    EXPECT_EQ(0, camera.GetShakeCount());
    EXPECT_EQ(nullptr, camera.GetCurrentShake());
}

TEST(tbGameCameraTest, DisabledShakesRunAndExpireWithoutMovingTheView) {
    tbGameCamera::SetShakeEnabled(false);
    tbGameCamera camera;
    camera.AddShake(3.0f, 0.05f);
    camera.Update(1.0f / 60.0f);
    EXPECT_NE(nullptr, camera.GetCurrentShake());
    EXPECT_EQ(tbVector3(), camera.GetShakeOffset());
    EXPECT_EQ(tbVector3(), camera.GetPosition());
    for (int i = 0; i < 5; ++i) camera.Update(1.0f / 60.0f);
    EXPECT_EQ(0, camera.GetShakeCount());
    tbGameCamera::SetShakeEnabled(true);
}

TEST(tbGameCameraTest, ViewQueriesUseZoomAndMargins) {
    tbGameCamera camera;
    camera.SetZoom(2.0f);
    camera.Update(0.0f);
    tbShape view;
    camera.GetViewBounds(view);
    EXPECT_FLOAT_EQ(40.0f, view.GetHalfExtentsRef().x);
    EXPECT_TRUE(camera.IsPointOnScreen(41.0f, 0.0f, 5.0f, 1.0f, false));
    EXPECT_FALSE(camera.IsPointOnScreen(41.1f, 0.0f, 0.0f, 1.0f, false));
    EXPECT_TRUE(camera.IsRightOfView(20.1f, 0.0f, 0.5f, false));
    EXPECT_TRUE(camera.IsBelowView(-25.0f, 0.0f, 1.0f, false));
    EXPECT_FALSE(camera.IsAboveView(24.0f, 0.0f, 1.0f, false));
}

TEST(tbGameCameraTest, PixelSnapRoundsTheRenderedPositionOnly) {
    tbGameCamera camera;
    camera.SetPixelSnap(true);
    camera.SetIgnoreBounds(true);
    camera.SetPosition(tbVector3(1.04f, 0.26f, 0));
    camera.Update(0.0f);
    tbVector3 centre;
    camera.GetViewCentre(&centre);
    EXPECT_FLOAT_EQ(1.0f, centre.x);
    EXPECT_FLOAT_EQ(0.3f, centre.y);
    EXPECT_FLOAT_EQ(1.04f, camera.GetPosition().x);
}

TEST(tbGameCameraTest, TheFreeCameraMovesWithTheControlsAndTheViewFollowsIt) {
    tbInputTestScope input;
    ASSERT_TRUE(input.Ok());
    tbGameCamera camera;
    camera.SetPosition(tbVector3(3.0f, 4.0f, 0.0f));
    camera.SetFreeCameraPosition(tbVector3(3.0f, 4.0f, 0.0f));
    camera.SetFreeCameraMode(tbFreeCamera::kMode_Pan);
    // Right held for half a second: 30 units (20 a second, tripled); the game camera stays.
    input.Key(SDL_SCANCODE_RIGHT, true);
    for (int32 frame = 0; frame < 30; ++frame) {
        input.Frame();
        camera.Update(1.0f / 60.0f);
    }
    input.Key(SDL_SCANCODE_RIGHT, false);
    input.Frame();
    camera.Update(1.0f / 60.0f);
    tbVector3 centre;
    camera.GetViewCentre(&centre);
    EXPECT_NEAR(centre.x, 33.0f, 1e-3f);
    EXPECT_FLOAT_EQ(centre.y, 4.0f);
    EXPECT_FLOAT_EQ(camera.GetPosition().x, 3.0f);
    // The view looks at the free camera: its translation undoes the free position.
    EXPECT_NEAR(camera.GetView().m[3], -33.0f, 1e-3f);
    EXPECT_NEAR(camera.GetView().m[7], -4.0f, 1e-3f);

    camera.SetFreeCameraMode(tbFreeCamera::kMode_Off);
    camera.Update(1.0f / 60.0f);
    camera.GetViewCentre(&centre);
    EXPECT_FLOAT_EQ(centre.x, 3.0f);
    EXPECT_NEAR(camera.GetView().m[3], -3.0f, 1e-3f);
}

TEST(tbGameCameraDeathTest, RoomListIsBounded) {
    EXPECT_EXIT(
        {
            tbGameCamera camera;
            for (uint32 i = 0; i <= tbGameCamera::kMaxRoomCount; ++i) camera.AddRoomBounds(Box(0, 0, 1, 1), i, false);
        },
        ::testing::ExitedWithCode(255), "m_boundsIndex < kMaxRoomCount");
}

TEST(tbActorComponentTest, WalksToTheTargetXAndStopsThere) {
    tbActor actor(nullptr, nullptr);
    actor.SetPosition(tbVector3(5, 0, 0));
    actor.FaceRight();
    tbActorComponent mover(&actor, nullptr, nullptr);
    mover.MoveTo(2.0f, 9.0f, 0.0f);
    EXPECT_TRUE(actor.IsFacingLeft());
    EXPECT_FLOAT_EQ(-12.0f, mover.GetVelocity().x);
    mover.Update(0.0f);
    EXPECT_FLOAT_EQ(5.0f, actor.GetPosition().x) << "no time, no move";
    mover.Update(0.1f);
    EXPECT_FLOAT_EQ(3.8f, actor.GetPosition().x);
    mover.Update(0.1f);
    EXPECT_FALSE(mover.IsStopped());
    mover.Update(0.1f);
    EXPECT_FLOAT_EQ(2.0f, actor.GetPosition().x);
    EXPECT_TRUE(mover.IsStopped());
    EXPECT_FLOAT_EQ(0.0f, actor.GetPosition().y) << "y targets never end or steer a move";
}

TEST(tbActorComponentTest, StoppedBodiesFallUnderGravity) {
    tbActor actor(nullptr, nullptr);
    tbActorComponent mover(&actor, nullptr, nullptr);
    mover.SetGravity(-96.0f);
    mover.Update(0.5f);
    EXPECT_FLOAT_EQ(-48.0f, mover.GetVelocity().y);
    EXPECT_FLOAT_EQ(-12.0f, actor.GetPosition().y);
    EXPECT_FLOAT_EQ(0.0f, actor.GetPosition().x);
}

}  // namespace

}  // namespace tbGameCameraTests
