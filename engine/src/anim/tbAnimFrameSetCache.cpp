#include "anim/tbAnimFrameSetCache.h"

#include "core/tbReferenceHash.h"

namespace {

tbReferenceHash<tbAnimFrameSet>& Cache() {
    static tbReferenceHash<tbAnimFrameSet> s_cache;
    return s_cache;
}

}  // namespace

tbAnimFrameSet* tbAnimFrameSetCache::Get(const char* path, const tbAnimFrameSet::Options& options) {
    return Cache().Acquire(path, nullptr, options);
}

tbAnimFrameSet* tbAnimFrameSetCache::AddReference(tbAnimFrameSet* set) {
    tbAnimFrameSet* copy = nullptr;
    Cache().Assign(copy, set);
    return copy;
}

void tbAnimFrameSetCache::Release(tbAnimFrameSet* set) { Cache().Release(set); }

int tbAnimFrameSetCache::GetLiveCount() { return Cache().GetLiveCount(); }
