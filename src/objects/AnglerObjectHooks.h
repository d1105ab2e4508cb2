#pragma once

/// Lets the angler fish reach the level objects of its set piece: its own auto-scroll, the lure
/// chest and the chest it drops, and the breakable blocks. The enemies live below the level
/// objects and reach them only through these hooks. The rope balloon has no actor form yet, so
/// its hooks stay empty.
class AnglerObjectHooks {
public:
    static void Install();
};
