#include "physics/tbContactFilter.h"

#include <box2d/box2d.h>

#include "physics/tbPhysicsFixtureData.h"

bool tbContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const tbPhysicsFixtureData& a = tbPhysicsFixtureData::Of(fixtureA);
    const tbPhysicsFixtureData& b = tbPhysicsFixtureData::Of(fixtureB);
    if (a.group == b.group && a.group != 0) return a.group > 0;
    return (a.mask & b.category) != 0 || (b.mask & a.category) != 0;
}
