#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

struct tbProperty;

/// What a fresh spawn point is made of, each value named at the call; everything but the entity
/// type has a default: at the origin, no creation values, layer 0, persist mode 0, no
/// properties and no name.
struct tbSpawnPointDef {
    /// Each setter returns the def, so a point is described in one chained expression.
    explicit tbSpawnPointDef(uint32 entityType) : type(entityType) {}

    /// The stored position in world units (the lift is added at Init for a point without extents).
    tbSpawnPointDef& At(const tbVector3& value) {
        position = value;
        return *this;
    }
    /// The creation vector and value the point keeps for the actor it creates.
    tbSpawnPointDef& Creation(const tbVector3& values, f32 third) {
        creation = values;
        creationFloat = third;
        return *this;
    }
    /// The level layer the point belongs to, handed on to the factory.
    tbSpawnPointDef& Layer(uint32 index) {
        layer = index;
        return *this;
    }
    /// How the point re-arms once its actor is culled or removed.
    tbSpawnPointDef& Persist(uint32 persistMode) {
        mode = persistMode;
        return *this;
    }
    /// The point's properties: `count` of them at `list`, which outlives the point.
    tbSpawnPointDef& Properties(const tbProperty* list, uint32 count) {
        properties = list;
        propertyCount = count;
        return *this;
    }
    /// The name hash the game finds the point by.
    tbSpawnPointDef& Name(uint32 hash) {
        nameHash = hash;
        return *this;
    }

    uint32 type = 0;
    tbVector3 position;
    tbVector3 creation;
    f32 creationFloat = 0.0f;
    uint32 layer = 0;
    uint32 mode = 0;
    const tbProperty* properties = nullptr;
    uint32 propertyCount = 0;
    uint32 nameHash = 0;
};
