#include "tbAnimBundleCache.h"

#include "tbAnbFormat.h"
#include "tbReferenceHash.h"

tbAnbFormat* tbAnimBundleCache::Get(const char* path) { return tbAnbFormat::Acquire(path); }

void tbAnimBundleCache::Release(tbAnbFormat* bundle) { tbAnbFormat::Release(bundle); }

int tbAnimBundleCache::GetLiveCount() { return tbAnbFormat::GetCache().GetLiveCount(); }
