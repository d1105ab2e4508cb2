#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsComponentBox2D;

/// One square piece of a worm: its body and sprite, its place on the path and, for the head,
/// the piece it stands on and how far into it it has moved.
struct WormPiece {
    /// Directions along the path.
    enum Direction : int32 { kDown = 0, kRight = 1, kLeft = 2, kUp = 3 };

    /// A character driven toward its point for the head and the tail, a placed box otherwise.
    tbPhysicsComponentBox2D* body = nullptr;
    tbAnimComponent* sprite = nullptr;
    /// Only on a worm that reacts to downward blows.
    CombatCore* core = nullptr;
    int32 index = 0;
    /// The head's: the piece it stands on.
    int32 standOn = 0;
    int32 direction = kRight, nextDirection = kRight;
    /// As the piece was laid.
    int32 laidDirection = kRight, laidNextDirection = kRight;
    bool straight = true;
    f32 headAngle = 0.0f;
    /// The head's progress inside the piece it stands on.
    f32 progress = 0.0f;
    tbVector3 position;
    /// What the surface of the piece moved by in the last head step; what it carries a rider by.
    tbVector3 step;
    bool hidden = false;

    static tbVector3 DirectionVector(int32 direction);
    /// The sprite rotation of a straight piece laid in `direction`.
    static f32 DirectionAngle(int32 direction);
    /// The direction from `from` to `to`: up or down when the heights differ, else right or left.
    static int32 DirectionBetween(const tbVector3& from, const tbVector3& to, f32 tolerance);
    static int32 Reverse(int32 direction) { return 3 - direction; }
};
