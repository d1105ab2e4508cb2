#pragma once

#include "core/tbTypes.h"
#include "physics/tbRayCastCallback.h"

class tbPhysicsComponentBox2D;

/// The components whose fixtures overlap a box, up to kMaxFound of them.
class tbShapeQuery : public tbRayCastCallback {
public:
    static constexpr int32 kMaxFound = 16;

    /// Finds bodies with a fixture in a category of include and none of exclude, in group; without
    /// collectAll the query stops at the first.
    tbShapeQuery(uint32 include = 0, uint32 exclude = 0, bool collectAll = false, int32 group = 0)
        : m_includeMask(include), m_excludeMask(exclude), m_collectAll(collectAll ? 1 : 0), m_group(group) {}

    /// Adds the fixture's component once to m_found and its category to m_foundCategories.
    bool ReportFixture(b2Fixture* fixture) override;
    using tbRayCastCallback::ReportFixture;

    tbPhysicsComponentBox2D* m_lastFound = nullptr;
    tbPhysicsComponentBox2D* m_found[kMaxFound] = {};
    uint8 m_hit = 0;
    uint32 m_includeMask = 0;
    uint32 m_excludeMask = 0;
    uint32 m_foundCategories = 0;
    uint8 m_collectAll = 0;
    int32 m_group = 0;
    int32 m_count = 0;
};
