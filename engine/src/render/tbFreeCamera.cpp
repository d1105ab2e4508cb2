#include "render/tbFreeCamera.h"

#include <SDL.h>

#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"

namespace {

const tbVector3 kAxisX(1.0f, 0.0f, 0.0f);
const tbVector3 kAxisY(0.0f, 1.0f, 0.0f);
const tbVector3 kAxisZ(0.0f, 0.0f, 1.0f);

bool KeyActive(const tbController* pad, SDL_Keycode code) {
    const int32 key = tbKeyboard::FindKeyForKeycode(code);
    return key >= 0 && pad->IsKeyActive(key);
}

bool ActionHeld(const tbController* pad, const char* name) { return pad->ActionHeldTimeOrPressed(name) > 0.0f; }

}  // namespace

void tbFreeCamera::Reset() {
    m_mode = kMode_Off;
    m_position = tbVector3();
    m_zoom = 1.0f;
    m_orientation = tbQuaternion();
    m_forward = kAxisZ;
    m_precise = false;
    m_hasPointer = false;
    m_followGameCamera = false;
}

void tbFreeCamera::SetZoom(f32 zoom) { m_zoom = zoom < kMinZoom ? kMinZoom : (zoom > kMaxZoom ? kMaxZoom : zoom); }

tbVector3 tbFreeCamera::GetUp() const { return tbQuaternion::Rotate(m_orientation, kAxisY); }

void tbFreeCamera::ReadControls(tbFreeCameraInput* out) {
    *out = tbFreeCameraInput();
    const tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    int32 x = 0, y = 0;
    const uint32 buttons = SDL_GetMouseState(&x, &y);
    const f32 px = f32(x), py = f32(y);
    if (m_hasPointer) {
        out->pointerX = px - m_lastPointerX;
        out->pointerY = py - m_lastPointerY;
    }
    m_lastPointerX = px;
    m_lastPointerY = py;
    m_hasPointer = true;
    if (!pad) return;

    // Directions and the shoulder buttons as the action map binds them; the zoom keys are
    // "-"/"=" and the keypad's minus and plus, the pointer turns with the right button held
    // and pans with the middle one, and Shift makes every move precise.
    out->move = tbVector3((ActionHeld(pad, "right") ? 1.0f : 0.0f) - (ActionHeld(pad, "left") ? 1.0f : 0.0f),
                          (ActionHeld(pad, "up") ? 1.0f : 0.0f) - (ActionHeld(pad, "down") ? 1.0f : 0.0f), 0.0f);
    if (ActionHeld(pad, "buttonL")) ++out->zoomSteps;
    if (ActionHeld(pad, "buttonR")) --out->zoomSteps;
    if (KeyActive(pad, SDLK_MINUS) || KeyActive(pad, SDLK_KP_MINUS)) ++out->zoomSteps;
    if (KeyActive(pad, SDLK_EQUALS) || KeyActive(pad, SDLK_KP_PLUS)) --out->zoomSteps;
    const bool right = pad->IsKeyActive(tbKeyboard::kMouseRight) || (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT));
    const bool middle = pad->IsKeyActive(tbKeyboard::kMouseMiddle) || (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE));
    out->turning = right;
    out->panning = middle;
    out->precise = KeyActive(pad, SDLK_LSHIFT) || KeyActive(pad, SDLK_RSHIFT);
}

void tbFreeCamera::Step(f32 dt, const tbFreeCameraInput& input, const tbVector3& gameCameraPosition) {
    if (m_mode == kMode_Off) return;
    m_precise = input.precise;
    for (int32 i = 0; i < input.zoomSteps; ++i) SetZoom(m_zoom * kZoomOutStep);
    for (int32 i = 0; i > input.zoomSteps; --i) SetZoom(m_zoom * kZoomInStep);

    // The pointer: turning only flies (mode 2); in the plane it pans like the pan key.
    tbVector3 move = input.move * (kMoveSpeed * dt);
    const bool turn = input.turning && m_mode == kMode_Fly;
    const bool pan = input.panning || (input.turning && m_mode == kMode_Pan);
    if (turn && (input.pointerX != 0.0f || input.pointerY != 0.0f)) {
        const tbQuaternion yaw = QuatFromAxisAngle(input.pointerX * kTurnPerPixel, kAxisY);
        const tbQuaternion pitch = QuatFromAxisAngle(input.pointerY * kTurnPerPixel, kAxisX);
        m_orientation = QuatNormalize(QuatMultiply(m_orientation, QuatMultiply(yaw, pitch)));
    } else if (pan) {
        // Dragging carries the view along with the pointer: the camera goes the other way.
        move += tbVector3(-input.pointerX, input.pointerY, 0.0f) * kPanPerPixel;
    }
    m_forward = tbQuaternion::Rotate(m_orientation, kAxisZ);

    if (!m_precise) move = move * kCoarseFactor;
    m_position += tbQuaternion::Rotate(m_orientation, move * m_zoom);
    if (m_followGameCamera) m_position = gameCameraPosition;
}
