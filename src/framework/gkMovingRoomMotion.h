#pragma once

struct tbVector3;

/// A moving room as the objects riding in it see it: how far it has moved from where the level
/// placed it, and how fast it moves now. Objects spawned inside the room find it as the spawned
/// actor of their spawn point's owner.
class gkMovingRoomMotion {
public:
    virtual ~gkMovingRoomMotion() = default;
    virtual tbVector3 GetRoomOffset() const = 0;
    /// The offset's change over the frame time of the room's last update.
    virtual tbVector3 GetRoomVelocity() const = 0;
};
