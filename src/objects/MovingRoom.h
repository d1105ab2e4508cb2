#pragma once

#include "core/tbTypes.h"
#include "framework/gkMovingRoomMotion.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// The tower's moving room (an elevator the heroes ride), as the tile blocks around it read
/// it: whether it has started moving, its motion value and its halt flag. The room itself is
/// not built: it keeps what it is given, moves nothing by itself, and the factory does not
/// make it. Its offset is whatever it is told; its velocity follows the offset's changes.
class MovingRoom : public tbActor, public gkMovingRoomMotion {
public:
    static constexpr int32 kTypeKey = 117;

    MovingRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    bool IsMoving() const { return m_moving != 0; }
    void SetMoving(bool moving) { m_moving = moving ? 1 : 0; }
    /// Non-zero while the room travels.
    f32 GetMotion() const { return m_motion; }
    void SetMotion(f32 motion) { m_motion = motion; }
    /// Set while the room stands at a stop.
    bool IsHalted() const { return m_halted != 0; }
    void SetHalted(bool halted) { m_halted = halted ? 1 : 0; }

    void Update(float dt) override;

    /// How far the room has moved from where the level placed it.
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    tbVector3 GetRoomOffset() const override { return m_offset; }
    tbVector3 GetRoomVelocity() const override { return m_velocity; }

    /// The first moving room of the screen, or null.
    static MovingRoom* Find(tbEnv* env);

private:
    uint8 m_moving = 0;
    f32 m_motion = 0.0f;
    uint8 m_halted = 0;
    tbVector3 m_offset;
    tbVector3 m_updatedOffset;
    tbVector3 m_velocity;
};
