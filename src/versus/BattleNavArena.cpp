#include "versus/BattleNavArena.h"

#include <cmath>

bool BattleNavArena::SameAs(const BattleNavArena& other, f32 tolerance) const {
    if (boxes.size() != other.boxes.size() || portals.size() != other.portals.size()) return false;
    const auto near = [tolerance](f32 a, f32 b) { return std::fabs(a - b) <= tolerance; };
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box &a = boxes[i], &b = other.boxes[i];
        if (a.kind != b.kind || a.moving != b.moving || !near(a.left, b.left) || !near(a.right, b.right) ||
            !near(a.bottom, b.bottom) || !near(a.top, b.top) || !near(a.joltSpeed, b.joltSpeed) ||
            !near(a.joltTime, b.joltTime))
            return false;
    }
    for (size_t i = 0; i < portals.size(); ++i) {
        const Portal &a = portals[i], &b = other.portals[i];
        if (!near(a.left, b.left) || !near(a.right, b.right) || !near(a.bottom, b.bottom) || !near(a.top, b.top) ||
            !near(a.dx, b.dx) || !near(a.dy, b.dy))
            return false;
    }
    return true;
}
