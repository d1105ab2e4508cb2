#include "physics/tbRayCastResult.h"

#include <box2d/box2d.h>

#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsFixtureData.h"

float tbRayCastResult::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    b2Body* body = fixture->GetBody();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(f);
        if ((data.category & m_categoryMask) == 0 || fraction >= m_fraction || data.group != m_group) continue;
        tbPhysicsComponentBox2D* component = tbPhysicsComponentBox2D::FromBody(body);
        if (m_filter && !m_filter(fraction, point.x, point.y, nullptr, component)) continue;
        m_fraction = fraction;
        m_point = tbVector3(point.x, point.y, 0.0f);
        m_normal = tbVector3(normal.x, normal.y, 0.0f);
        m_hitComponent = component;
        m_hit = 1;
    }
    // Visiting every crossing keeps the closest accepted one, whatever order they come in.
    return 1.0f;
}
