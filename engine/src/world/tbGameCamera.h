#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "render/tbCamera.h"
#include "render/tbFreeCamera.h"

class tbCameraShake;
class tbCameraShakeRandom;
class tbCameraTarget;

/// The camera of a level: follows a point or its tracked targets, stays inside the room it is
/// in, eases, holds a vertical dead zone, zooms within limits, adds the strongest shake and
/// snaps to whole pixels of the low-resolution target.
class tbGameCamera : public tbCamera {
public:
    static constexpr uint32 kMaxRoomCount = 128;
    enum AlignFlags : uint8 { kAlign_Left = 0x1, kAlign_Bottom = 0x2 };

    struct Room {
        tbShape m_box;
        uint32 m_id = 0;
        uint8 m_active = 0;
    };

    tbGameCamera();
    ~tbGameCamera() override;

    /// Forgets rooms, shakes and targets and puts every setting back to its default.
    virtual void Reset();
    /// Follows the targets within the room (unless held), moves the eye, adds the shake and builds the
    /// matrices from the snapped position.
    void Update(f32 dt) override;
    /// Position without the shake offset.
    void GetPosition(tbVector3* out) const override;
    /// The free camera's position while it is on, else the snapped position.
    void GetViewCentre(tbVector3* out) const override;
    /// Puts the eye behind the position along the view direction, at a distance that grows with zoom.
    virtual void UpdateEye();

    void SetPosition(const tbVector3& p) { m_position = p; }
    /// The raw position, shake included.
    const tbVector3& GetPosition() const { return m_position; }
    /// Where the camera heads; each update sets it afresh (the position, or the targets' centre),
    /// so a value set here is read only by code that runs before that update.
    void SetDesiredPosition(const tbVector3& p) { m_desiredPosition = p; }
    const tbVector3& GetDesiredPosition() const { return m_desiredPosition; }
    /// The eye the matrices look from; UpdateEye places it behind the position.
    void SetEyePoint(const tbVector3& eye) { m_eye = eye; }
    const tbVector3& GetEyePoint() const { return m_eye; }
    /// The zoom the next update takes, clamped to the limits, while no targets are followed
    /// (SetZoom: at once). Larger shows more.
    void SetDesiredZoom(f32 zoom) { m_desiredZoom = zoom; }
    void SetZoom(f32 zoom) { m_zoom = m_desiredZoom = zoom; }
    f32 GetZoom() const { return m_zoom; }
    /// The zoom range the room clamp keeps to (0.5 to 4 by default).
    void SetZoomLimits(f32 minimum, f32 maximum) {
        m_minZoom = minimum;
        m_maxZoom = maximum;
    }
    f32 GetMinZoom() const { return m_minZoom; }
    f32 GetMaxZoom() const { return m_maxZoom; }
    /// This frame's shake, already added to the position and eye.
    const tbVector3& GetShakeOffset() const { return m_shakeOffset; }

    /// On (the default): each update heads for the centre of the enabled targets' boxes.
    void SetFollowTargets(bool follow) { m_followTargets = follow ? 1 : 0; }
    bool IsFollowingTargets() const { return m_followTargets != 0; }
    /// Adds a point the camera follows (not owned; ClearTargets forgets all).
    void AddTarget(tbCameraTarget* target);
    void ClearTargets();
    /// How far, in world units, the camera may trail its target vertically before it follows.
    void SetVerticalDeadZone(f32 d) { m_verticalDeadZone = d; }
    /// Held, the camera keeps its place for the frame; the game clears the hold every frame.
    void SetHold(bool hold) { m_hold = hold ? 1 : 0; }
    bool IsHeld() const { return m_hold != 0; }
    /// The speed (units a second) at which the camera takes its target's height until it has
    /// reached it; 0, the default, takes it at once.
    void SetVerticalCatchUp(f32 speed) { m_verticalCatchUp = speed; }
    f32 GetVerticalCatchUp() const { return m_verticalCatchUp; }
    /// How far, in world units, the view may rise above the top of its room.
    void SetTopMargin(f32 m) { m_topMargin = m; }
    /// Moves x toward the desired x at `speed` units per second until it gets there.
    void StartHorizontalEase(f32 speed) {
        m_easeSpeed = speed;
        m_easeActive = 1;
    }
    bool IsEasingHorizontally() const { return m_easeActive != 0; }
    /// The view snaps to the desired x from the next update on.
    void StopHorizontalEase() { m_easeActive = 0; }

    /// Adds a room the camera stays inside (kMaxRoomCount at most, asserted); an inactive one is
    /// skipped until InvertRooms.
    void AddRoomBounds(const tbShape& box, uint32 id, bool inactive);
    uint32 GetRoomCount() const { return m_boundsIndex; }
    /// The bounds that hold point: the override when used (unless ignored), else every active room
    /// containing it merged, else the nearest active room, else an empty box.
    void GetBoundsAtPoint(tbShape& out, const tbVector3& point, bool ignoreOverride) const;
    /// The first active room containing point, or null.
    const Room* FindRoomAtPoint(const tbVector3& point) const;
    /// 0 also when no room matches.
    uint32 FindRoomIndex(const tbShape& box) const;
    const Room* GetRoom(uint32 index) const { return index < m_boundsIndex ? &m_rooms[index] : nullptr; }
    /// The room list's own entry, for scenes that reshape a room.
    Room* EditRoom(uint32 index) { return index < m_boundsIndex ? &m_rooms[index] : nullptr; }
    /// Swaps active and inactive rooms (for levels with two room sets).
    void InvertRooms();
    bool AreRoomsInverted() const { return m_roomsInverted != 0; }
    /// A box that replaces the rooms while SetUseBoundsOverride is on.
    void SetBoundsOverride(const tbShape& box) { m_boundsOverride = box; }
    const tbShape& GetBoundsOverride() const { return m_boundsOverride; }
    void SetUseBoundsOverride(bool use) { m_useBoundsOverride = use ? 1 : 0; }
    bool IsUsingBoundsOverride() const { return m_useBoundsOverride != 0; }
    /// Whether p lies in (IntersectsBoundsOverride: box touches) the override box, edges included.
    bool IsPointInBoundsOverride(const tbVector3& p) const;
    bool IntersectsBoundsOverride(const tbShape& box) const;
    /// On: the camera is not clamped to any room.
    void SetIgnoreBounds(bool ignore) { m_ignoreBounds = ignore ? 1 : 0; }
    bool IsIgnoringBounds() const { return m_ignoreBounds != 0; }
    /// kAlign_ bits: a room smaller than the view keeps the view's left (bottom) edge at the room's
    /// instead of centring it.
    void SetAlignFlags(uint8 bits) { m_alignFlags = bits; }

    /// Negative duration: endless until ClearShakes.
    tbCameraShakeRandom* AddShake(f32 magnitude, f32 duration);
    /// Deletes every shake, endless ones too.
    void ClearShakes();
    /// The strongest shake, whose offset the last update used; null without one.
    const tbCameraShake* GetCurrentShake() const { return m_currentShake; }
    int32 GetShakeCount() const { return m_shakes.GetSize(); }

    /// Centre = position (with shake); half extents zoom * width / 2, zoom * height / 2, 1.
    void GetViewBounds(tbShape& out) const;
    /// Whether (x, y) lies in the view grown by margin (world units); z is ignored.
    bool IsPointOnScreen(f32 x, f32 y, f32 z, f32 margin, bool withoutShake) const;
    /// Whether x lies beyond the view's right edge (the view's width scaled by factor) plus margin;
    /// the Left, Above and Below forms alike.
    bool IsRightOfView(f32 x, f32 margin, f32 factor, bool withoutShake) const;
    bool IsLeftOfView(f32 x, f32 margin, f32 factor, bool withoutShake) const;
    bool IsAboveView(f32 y, f32 margin, f32 factor, bool withoutShake) const;
    bool IsBelowView(f32 y, f32 margin, f32 factor, bool withoutShake) const;

    /// Whether the drawn position snaps to whole pixels of the main target.
    void SetPixelSnap(bool on) { m_pixelSnap = on ? 1 : 0; }
    /// 0 off, 1 pans in the view plane, 2 moves in 3D (a debugging aid): while on, the first
    /// player's controls move it each update and the camera draws through it.
    void SetFreeCameraMode(uint32 mode) { m_free.SetMode(mode); }
    uint32 GetFreeCameraMode() const { return m_free.GetMode(); }
    void SetFreeCameraPosition(const tbVector3& p) { m_free.SetPosition(p); }
    void SetFreeCameraFollowsGameCamera(bool follow) { m_free.SetFollowsGameCamera(follow); }
    const tbFreeCamera& GetFreeCamera() const { return m_free; }

    /// Limits zoom so the view fits the room at position, then moves position so the view stays inside.
    void ClampToBounds(tbVector3& position, f32& zoom) const;
    /// Builds the matrices from the position and eye, snapped to pixels when on, without moving them.
    void UpdateRenderPosition();

    /// The switch the game sets every frame from the player's options.
    static void SetShakeEnabled(bool on) { s_shakeEnabled = on ? 1 : 0; }
    static bool IsShakeEnabled() { return s_shakeEnabled != 0; }

    /// The up vector every camera reads each frame; (0, 1, 0) unless the game turns the picture.
    static void SetUpVector(const tbVector3& up) { s_upVector = up; }
    static const tbVector3& GetUpVector() { return s_upVector; }

private:
    tbVector3 ViewCentreFor(bool withoutShake) const;
    /// The matrices of the free camera's view, leaving the game camera's own values as they are.
    void BuildFreeCameraMatrices();
    void UpdateShakes(f32 dt);
    /// Moves toward the targets within the bounds.
    void Follow(f32 dt);
    /// The centre of the box round every enabled target; the origin when none is.
    tbVector3 TargetsCentre() const;
    /// Eases across to the desired x while an ease runs, else takes it at once.
    void FollowX(f32 dt);
    void CatchUpY(f32 fromY, f32 dt);

    uint8 m_followTargets = 1;
    f32 m_easeSpeed = 1.0f;
    uint8 m_easeActive = 0;
    tbList m_targets;
    f32 m_lastDt = 0.0f;
    f32 m_eyeDistance = 32.0f;
    f32 m_topMargin = 0.0f;
    tbVector3 m_desiredPosition;
    f32 m_desiredZoom = 1.0f;
    f32 m_minZoom = 0.5f;
    f32 m_maxZoom = 4.0f;
    Room m_rooms[kMaxRoomCount];
    uint32 m_boundsIndex = 0;
    uint8 m_ignoreBounds = 0;
    tbShape m_boundsOverride;
    uint8 m_useBoundsOverride = 0;
    uint8 m_roomsInverted = 0;
    uint8 m_alignFlags = 0;
    f32 m_verticalDeadZone = 0.0f;
    f32 m_verticalCatchUp = 0.0f;
    uint8 m_hold = 0;
    tbList m_shakes;
    tbCameraShake* m_currentShake = nullptr;
    uint8 m_pixelSnap = 0;
    tbFreeCamera m_free;

    static uint8 s_shakeEnabled;
    static tbVector3 s_upVector;
};
