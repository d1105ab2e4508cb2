#include "fighters/btThrowStart.h"

#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"

namespace {

/// The room kept between a thrown body's leading side and a wall it starts against: begun
/// touching a thin wall's face, a body was not held by it and flew on through.
constexpr f32 kWallClearance = 0.1f;

}  // namespace

tbVector3 btThrowStart::ShortOfWall(tbPhysicsWorldComponent* world, f32 fromX, f32 y, const tbVector3& start,
                                    f32 halfWidth, uint32 mask) {
    // Thrown from against a wall, a start ahead of the hand farther than the wall is thick lies
    // past its face: the thing flies on outside the room, meeting nothing. It begins short of
    // the face instead, where it meets the wall at once.
    if (!world || start.x == fromX) return start;
    const f32 way = start.x < fromX ? -1.0f : 1.0f;
    const f32 lead = halfWidth + kWallClearance;
    const tbRayCastResult hit =
        world->RayCast(tbVector3(fromX, y, start.z), tbVector3(start.x + way * lead, y, start.z), mask);
    if (!hit.m_hit) return start;
    return tbVector3(hit.m_point.x - way * lead, start.y, start.z);
}
