#include "physics/tbShapeQuery.h"

#include <box2d/box2d.h>

#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsFixtureData.h"

bool tbShapeQuery::ReportFixture(b2Fixture* fixture) {
    b2Body* body = fixture->GetBody();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(f);
        if ((data.category & m_includeMask) == 0 || (data.category & m_excludeMask) != 0 || data.group != m_group)
            continue;
        tbPhysicsComponentBox2D* component = tbPhysicsComponentBox2D::FromBody(body);
        m_hit = 1;
        m_lastFound = component;
        m_foundCategories |= data.category;
        // A body reached through several fixtures is still one object found.
        bool known = false;
        for (int32 i = 0; i < m_count; ++i) known = known || m_found[i] == component;
        if (!known) m_found[m_count++] = component;
        if (!m_collectAll || m_count >= kMaxFound) return false;
    }
    return true;
}
