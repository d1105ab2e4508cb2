#include "effects/BikeCourseScroll.h"

BikeCourseScroll* BikeCourseScroll::s_current = nullptr;

BikeCourseScroll::~BikeCourseScroll() {
    // A course that goes without unregistering must not leave a dangling current course.
    if (s_current == this) s_current = nullptr;
}
