#pragma once

#include "core/tbTypes.h"
#include "math/tbQuaternion.h"
#include "math/tbVector3.h"

/// What the free camera's controls asked for in one update.
struct tbFreeCameraInput {
    /// The directions held: x and y each -1, 0 or 1.
    tbVector3 move;
    /// Zoom steps this update: positive shows more, negative less.
    int32 zoomSteps = 0;
    /// Pointer movement since the last update, window pixels (y down).
    f32 pointerX = 0.0f;
    f32 pointerY = 0.0f;
    /// The pointer turns the view (3D mode only) or pans it while its key is held.
    bool turning = false;
    bool panning = false;
    bool precise = false;
};

/// The level camera's debugging aid: a view that leaves the game camera and is moved by the
/// first player's controls, panning in the view plane (mode 1) or flying and turning in 3D
/// (mode 2). The game camera draws through it while a mode is set.
class tbFreeCamera {
public:
    enum Mode : uint32 { kMode_Off = 0, kMode_Pan = 1, kMode_Fly = 2 };

    /// Units per second of a held direction, tripled unless the move is precise.
    static constexpr f32 kMoveSpeed = 20.0f;
    static constexpr f32 kCoarseFactor = 3.0f;
    static constexpr f32 kZoomOutStep = 1.0666667f;
    static constexpr f32 kZoomInStep = 0.93333334f;
    static constexpr f32 kMinZoom = 0.001f;
    static constexpr f32 kMaxZoom = 1e6f;
    static constexpr f32 kTurnPerPixel = 0.0525f;
    /// Pointer panning: units per window pixel at free zoom 1.
    static constexpr f32 kPanPerPixel = 0.1f;

    /// Off, at the origin, zoom 1, unturned, not following.
    void Reset();
    /// One update: the controls' move, zoom and pointer, then the follow flag.
    void Step(f32 dt, const tbFreeCameraInput& input, const tbVector3& gameCameraPosition);
    /// Reads the first player's controller and keyboard and the pointer; the pointer's last
    /// position is kept between calls.
    void ReadControls(tbFreeCameraInput* out);

    /// A Mode; kMode_Off hands the view back to the game camera.
    void SetMode(uint32 mode) { m_mode = mode; }
    uint32 GetMode() const { return m_mode; }
    void SetPosition(const tbVector3& p) { m_position = p; }
    const tbVector3& GetPosition() const { return m_position; }
    f32 GetZoom() const { return m_zoom; }
    /// Clamped to kMinZoom .. kMaxZoom.
    void SetZoom(f32 zoom);
    const tbQuaternion& GetOrientation() const { return m_orientation; }
    const tbVector3& GetForward() const { return m_forward; }
    /// The view's up axis: world y turned by the orientation.
    tbVector3 GetUp() const;
    /// Whether Step keeps the camera on the game camera's position.
    void SetFollowsGameCamera(bool follow) { m_followGameCamera = follow; }
    bool FollowsGameCamera() const { return m_followGameCamera; }
    bool IsPrecise() const { return m_precise; }

private:
    uint32 m_mode = kMode_Off;
    tbVector3 m_position;
    f32 m_zoom = 1.0f;
    tbQuaternion m_orientation;
    tbVector3 m_forward{0.0f, 0.0f, 1.0f};
    bool m_precise = false;
    f32 m_lastPointerX = 0.0f;
    f32 m_lastPointerY = 0.0f;
    bool m_hasPointer = false;
    bool m_followGameCamera = false;
};
