#pragma once

#include "core/tbTypes.h"

class b2Fixture;

/// The collision filter of one fixture. Categories and masks are 32 bits wide, wider than
/// the physics library's own filter, so every fixture the engine makes carries this record
/// in its user data and the engine's contact filter and queries read it from there.
struct tbPhysicsFixtureData {
    uint32 category = 0;
    uint32 mask = 0;
    int16 group = 0;

    /// The record of a fixture; a fixture made outside the engine reads as an empty filter.
    static const tbPhysicsFixtureData& Of(const b2Fixture* fixture);
    /// The record to change in place; null for a null fixture or one made outside the engine.
    static tbPhysicsFixtureData* MutableOf(b2Fixture* fixture);
    static uint32 CategoryOf(const b2Fixture* fixture) { return Of(fixture).category; }
    static uint32 MaskOf(const b2Fixture* fixture) { return Of(fixture).mask; }
    static int32 GroupOf(const b2Fixture* fixture) { return Of(fixture).group; }
};
