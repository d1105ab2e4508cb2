#pragma once

#include "anim/tbAnimFrameSet.h"

/// Every prepared frame set once, shared by reference count and found by the bundle's path
/// hash. The options of the first request build the set; later requests get it as it is.
class tbAnimFrameSetCache {
public:
    /// The shared set of path with one more reference, built with options on first request;
    /// null when it does not load. Each Get is paired with a Release.
    static tbAnimFrameSet* Get(const char* path, const tbAnimFrameSet::Options& options);
    /// One more reference to a set already held.
    static tbAnimFrameSet* AddReference(tbAnimFrameSet* set);
    /// The last reference destroys the set. Null is ignored.
    static void Release(tbAnimFrameSet* set);
    /// Sets held, for leak checks.
    static int GetLiveCount();
};
