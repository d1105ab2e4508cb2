#include "physics/tbPhysicsFixtureData.h"

#include <box2d/box2d.h>

const tbPhysicsFixtureData& tbPhysicsFixtureData::Of(const b2Fixture* fixture) {
    static const tbPhysicsFixtureData s_empty;
    const tbPhysicsFixtureData* data =
        fixture ? reinterpret_cast<const tbPhysicsFixtureData*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer)
                : nullptr;
    return data ? *data : s_empty;
}

tbPhysicsFixtureData* tbPhysicsFixtureData::MutableOf(b2Fixture* fixture) {
    return fixture ? reinterpret_cast<tbPhysicsFixtureData*>(fixture->GetUserData().pointer) : nullptr;
}
