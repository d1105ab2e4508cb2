#pragma once

#include "core/tbTypes.h"

/// The scroll of a running bike course, as the pieces thrown along it see it: a wrecked bike
/// keeps pace with the course instead of falling behind the view. The course manager derives
/// from it and registers itself for as long as it runs; without one nothing drifts.
class BikeCourseScroll {
public:
    virtual ~BikeCourseScroll();

    /// Units per second the course moves the view along x.
    virtual f32 GetScrollSpeed() const = 0;

    /// The running course, or null.
    static BikeCourseScroll* GetCurrent() { return s_current; }
    static void SetCurrent(BikeCourseScroll* course) { s_current = course; }

private:
    static BikeCourseScroll* s_current;
};
