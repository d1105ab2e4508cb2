#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Pushes a character body out of every enabled DepenetrationListener box it overlaps, at most
/// 30 units a second (the rest carries into the next updates), and remembers from which side
/// it was pushed so that the crush test can tell a squeeze between two solids.
class DepenetrationResolver : public tbComponent {
public:
    /// The bytes of the push record: this update's pushes.
    enum PushRecord : int32 { kPush_Right = 0, kPush_Left = 1, kPush_Down = 2, kPush_Up = 3, kPush_Count = 4 };
    /// Units a second a push may move the body.
    static constexpr f32 kPushSpeed = 30.0f;
    /// The clearance a push leaves between the boxes.
    static constexpr f32 kClearance = 0.5f;

    DepenetrationResolver() = default;

    void Update(float dt) override;

    void SetPhysics(tbPhysicsComponentBox2D* body) { m_pPhysics = body; }
    tbPhysicsComponentBox2D* GetPhysics() const { return m_pPhysics; }
    /// The body's position plus and minus its half extents.
    tbShape GetShape() const;
    bool WasPushedRight() const { return m_pushedRight != 0; }
    bool WasPushedLeft() const { return m_pushedLeft != 0; }
    bool WasPushedSideways() const { return WasPushedRight() || WasPushedLeft(); }
    /// This update's pushes, before the latches hid any (PushRecord).
    bool GetPushRecord(int32 which) const { return which >= 0 && which < kPush_Count && m_pushRecord[which] != 0; }
    f32 GetCarryX() const { return m_carryX; }
    f32 GetCarryY() const { return m_carryY; }

    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    /// While a floor listener lifts the body, that update's sideways pushes only set the flags.
    void SetFloorBlocksSideways(bool on) { m_floorBlocksSideways = on ? 1 : 0; }

private:
    void ApplySideways(f32 x, bool mayMove);
    void ApplyVertical(f32 y);

    uint8 m_pushRecord[kPush_Count] = {};
    f32 m_carryX = 0.0f;
    f32 m_carryY = 0.0f;
    tbPhysicsComponentBox2D* m_pPhysics = nullptr;
    f32 m_lastStep = 0.0f;
    uint8 m_pushedRight = 0;
    uint8 m_pushedLeft = 0;
    uint8 m_leftLatch = 1;
    uint8 m_rightLatch = 1;
    uint8 m_enabled = 1;
    uint8 m_floorBlocksSideways = 0;
};
