#include "anim/tbAnimBundleCache.h"

#include "anim/tbAnbFormat.h"
#include "core/tbReferenceHash.h"

tbAnbFormat* tbAnimBundleCache::Get(const char* path) { return tbAnbFormat::Acquire(path); }

void tbAnimBundleCache::Release(tbAnbFormat* bundle) { tbAnbFormat::Release(bundle); }

int tbAnimBundleCache::GetLiveCount() { return tbAnbFormat::GetCache().GetLiveCount(); }
