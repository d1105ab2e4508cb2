#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

/// Base of every resource shared through a tbReferenceHash: found by the hash of its path.
class tbReferenceCounted {
public:
    /// Keeps only the hash of path (the path itself is not stored); the count starts at 0.
    explicit tbReferenceCounted(const char* path);
    /// Leaves its cache bucket, so a deleted resource is never found again.
    virtual ~tbReferenceCounted();
    tbReferenceCounted(const tbReferenceCounted&) = delete;
    tbReferenceCounted& operator=(const tbReferenceCounted&) = delete;

    /// False when construction could not load the resource; the cache then never keeps it.
    virtual bool IsLoaded() const { return true; }

    uint32 GetHash() const { return m_hash; }
    int32 GetReferenceCount() const { return m_referenceCount; }

    /// The cache key: the name hash of the path bytes, exactly as given (case and separators count).
    static uint32 HashPath(const char* path);

private:
    template <typename T>
    friend class tbReferenceHash;
    uint32 m_hash;
    int32 m_referenceCount;
    tbListNode m_node;
};
