#pragma once

/// Lets the throwing enemies reach two level objects: a dark lizard man's bomb, and the belt a
/// shattering bottle lies on. The enemies live below the level objects and reach them only
/// through these hooks.
class ThrowerObjectHooks {
public:
    static void Install();
};
