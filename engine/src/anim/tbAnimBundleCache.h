#pragma once

class tbAnbFormat;

/// Every loaded animation bundle once, shared by reference count and found by path hash.
class tbAnimBundleCache {
public:
    /// The cached bundle with one more reference, or a newly loaded one; null when the file
    /// is damaged.
    static tbAnbFormat* Get(const char* path);
    /// The last reference destroys the bundle. Null is ignored.
    static void Release(tbAnbFormat* bundle);
    /// Bundles held, for leak checks.
    static int GetLiveCount();
};
