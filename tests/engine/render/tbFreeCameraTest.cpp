// The free camera: a scripted trace of its controls, the zoom limits, turning in 3D, the follow
// flag, and the controls read from the first player's keyboard.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "render/tbFreeCamera.h"
#include "tbInputTestScope.h"
#include "tbTestFrame.h"

namespace tbFreeCameraTests {

namespace {

tbFreeCameraInput Held(f32 x, f32 y, int32 zoom = 0, bool precise = false) {
    tbFreeCameraInput input;
    input.move = tbVector3(x, y, 0.0f);
    input.zoomSteps = zoom;
    input.precise = precise;
    return input;
}

}  // namespace

TEST(tbFreeCameraTest, ScriptedPanTrace) {
    tbFreeCamera camera;
    camera.SetMode(tbFreeCamera::kMode_Pan);
    camera.SetPosition(tbVector3(5.0f, -2.0f, 0.0f));
    // Each row is held for its frames at 60 updates a second; positions and zoom after it.
    const struct {
        const char* what;
        tbFreeCameraInput input;
        int32 frames;
        f32 x, y, zoom;
    } trace[] = {
        {"right: 20 units a second, tripled", Held(1, 0), 30, 35.0f, -2.0f, 1.0f},
        {"up, precise: not tripled", Held(0, 1, 0, true), 60, 35.0f, 18.0f, 1.0f},
        {"nothing held", Held(0, 0), 10, 35.0f, 18.0f, 1.0f},
        {"zoom out for ten frames", Held(0, 0, 1), 10, 35.0f, 18.0f, 1.9067220f},
        {"left, scaled by the zoom", Held(-1, 0), 30, -22.201659f, 18.0f, 1.9067220f},
        {"down and zoom in together", Held(0, -1, -1, true), 1, -22.201659f, 17.406798f, 1.7796072f},
    };
    for (const auto& row : trace) {
        for (int32 f = 0; f < row.frames; ++f) camera.Step(kFrame, row.input, tbVector3());
        EXPECT_NEAR(camera.GetPosition().x, row.x, 1e-3f) << row.what;
        EXPECT_NEAR(camera.GetPosition().y, row.y, 1e-3f) << row.what;
        EXPECT_NEAR(camera.GetZoom(), row.zoom, 1e-5f) << row.what;
    }
    EXPECT_TRUE(camera.IsPrecise());

    // Dragging in the plane pans against the pointer: 10 pixels right, 4 down.
    tbFreeCameraInput drag;
    drag.turning = true;
    drag.pointerX = 10.0f;
    drag.pointerY = 4.0f;
    const tbVector3 before = camera.GetPosition();
    const f32 zoom = camera.GetZoom();
    camera.Step(kFrame, drag, tbVector3());
    EXPECT_NEAR(camera.GetPosition().x, before.x - 10.0f * 0.1f * 3.0f * zoom, 1e-3f);
    EXPECT_NEAR(camera.GetPosition().y, before.y + 4.0f * 0.1f * 3.0f * zoom, 1e-3f);
    EXPECT_FLOAT_EQ(camera.GetForward().z, 1.0f) << "the plane mode never turns";
}

TEST(tbFreeCameraTest, ZoomStaysInItsLimitsAndOffDoesNothing) {
    tbFreeCamera camera;
    camera.Step(kFrame, Held(1, 1, 1), tbVector3());
    EXPECT_EQ(camera.GetPosition(), tbVector3());
    EXPECT_FLOAT_EQ(camera.GetZoom(), 1.0f);
    camera.SetMode(tbFreeCamera::kMode_Pan);
    for (int32 f = 0; f < 200; ++f) camera.Step(kFrame, Held(0, 0, -1), tbVector3());
    EXPECT_FLOAT_EQ(camera.GetZoom(), tbFreeCamera::kMinZoom);
    camera.SetZoom(1e7f);
    EXPECT_FLOAT_EQ(camera.GetZoom(), tbFreeCamera::kMaxZoom);
}

TEST(tbFreeCameraTest, FlyingTurnsWithThePointerAndMovesAlongTheView) {
    tbFreeCamera camera;
    camera.SetMode(tbFreeCamera::kMode_Fly);
    // 30 pixels across turn the view 1.575 radians about y: it looks along +x.
    tbFreeCameraInput turn;
    turn.turning = true;
    turn.pointerX = 30.0f;
    camera.Step(kFrame, turn, tbVector3());
    EXPECT_NEAR(camera.GetForward().x, std::sin(1.575f), 1e-5f);
    EXPECT_NEAR(camera.GetForward().z, std::cos(1.575f), 1e-5f);
    EXPECT_EQ(camera.GetPosition(), tbVector3()) << "turning does not move";
    // "Right" now moves along the turned x axis, toward -z.
    camera.Step(1.0f, Held(1, 0), tbVector3());
    EXPECT_NEAR(camera.GetPosition().z, -60.0f * std::sin(1.575f), 1e-3f);
    EXPECT_NEAR(camera.GetUp().y, 1.0f, 1e-5f);

    // Following the game camera puts the free one on it after every update.
    camera.SetFollowsGameCamera(true);
    camera.Step(kFrame, Held(1, 0), tbVector3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(camera.GetPosition(), tbVector3(7.0f, 8.0f, 9.0f));
}

TEST(tbFreeCameraTest, ControlsComeFromTheFirstPlayersKeyboard) {
    tbInputTestScope input;
    ASSERT_TRUE(input.Ok());
    tbFreeCamera camera;
    tbFreeCameraInput read;
    camera.ReadControls(&read);
    EXPECT_EQ(read.move, tbVector3());
    EXPECT_EQ(read.zoomSteps, 0);

    const struct {
        SDL_Scancode key;
        tbVector3 move;
        int32 zoom;
        bool precise;
    } cases[] = {
        {SDL_SCANCODE_RIGHT, {1, 0, 0}, 0, false},
        {SDL_SCANCODE_W, {0, 1, 0}, 0, false},
        {SDL_SCANCODE_MINUS, {}, 1, false},
        {SDL_SCANCODE_KP_PLUS, {}, -1, false},
        {SDL_SCANCODE_Q, {}, 1, false},
        {SDL_SCANCODE_LSHIFT, {}, 0, true},
    };
    for (const auto& c : cases) {
        input.Key(c.key, true);
        input.Frame();
        camera.ReadControls(&read);
        EXPECT_EQ(read.move, c.move) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(read.zoomSteps, c.zoom) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(read.precise, c.precise) << SDL_GetScancodeName(c.key);
        input.Key(c.key, false);
        input.Frame();
    }
}

}  // namespace tbFreeCameraTests
