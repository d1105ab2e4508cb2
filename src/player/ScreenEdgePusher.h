#pragma once

#include "core/tbTypes.h"

class tbPhysicsComponentBox2D;

/// What a crush test asks of an auto-scrolling screen whose edges push bodies along: whether
/// an edge pushes this body now, and how fast the screen scrolls. The level's auto-scroll
/// controller answers it.
class ScreenEdgePusher {
public:
    virtual ~ScreenEdgePusher() = default;
    virtual bool IsPushingFromLeft(const tbPhysicsComponentBox2D* body) const = 0;
    virtual bool IsPushingFromRight(const tbPhysicsComponentBox2D* body) const = 0;
    /// Horizontal scroll speed, negative while scrolling left.
    virtual f32 GetScrollSpeed() const = 0;
    /// The speed the scroll is heading for.
    virtual f32 GetSecondSpeed() const = 0;
};
