#pragma once

/// Lets chain maces hang the bird platform (an angle bouncer held by the chain): the maces
/// live below the level objects and reach the platform only through these hooks.
class MacePlatformHooks {
public:
    static void Install();
};
