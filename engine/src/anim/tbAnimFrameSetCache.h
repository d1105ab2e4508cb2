#pragma once

#include "anim/tbAnimFrameSet.h"

/// Every prepared frame set once, shared by reference count and found by the bundle's path
/// hash. The options of the first request build the set; later requests get it as it is.
class tbAnimFrameSetCache {
public:
    static tbAnimFrameSet* Get(const char* path, const tbAnimFrameSet::Options& options);
    /// One more reference to a set already held.
    static tbAnimFrameSet* AddReference(tbAnimFrameSet* set);
    static void Release(tbAnimFrameSet* set);
    static int GetLiveCount();
};
