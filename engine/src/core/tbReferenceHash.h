#pragma once

#include <utility>

#include "core/tbList.h"
#include "core/tbReferenceCounted.h"
#include "core/tbTypes.h"

struct tbHeap;

/// One cache per resource kind: 32 buckets of live objects by path hash. Two paths with the
/// same hash are the same resource. T is built from (path, extra arguments...).
template <typename T>
class tbReferenceHash {
public:
    static constexpr uint32 kBucketCount = 32;

    tbReferenceHash() = default;
    tbReferenceHash(const tbReferenceHash&) = delete;
    tbReferenceHash& operator=(const tbReferenceHash&) = delete;

    /// The live object of the path with its count raised, else a newly loaded one with count 1.
    /// Null when loading failed. `heap` names the caller's budget; objects use the general heap.
    template <typename... Args>
    T* Acquire(const char* path, tbHeap* heap, Args&&... args) {
        (void)heap;
        const uint32 hash = tbReferenceCounted::HashPath(path);
        tbList& bucket = m_buckets[hash & (kBucketCount - 1)];
        for (tbListNode* node = bucket.GetHead(); node; node = node->GetNext()) {
            T* object = node->Get<T>();
            if (object->m_hash == hash) {
                ++object->m_referenceCount;
                return object;
            }
        }
        T* object = new T(path, std::forward<Args>(args)...);
        if (!object->IsLoaded()) {
            delete object;
            return nullptr;
        }
        object->m_referenceCount = 1;
        bucket.PushBack(&object->m_node);
        return object;
    }

    /// Lowers the count; the last reference unlinks and destroys the object. Null is ignored.
    void Release(T* object) {
        if (!object) return;
        if (object->m_referenceCount-- > 1) return;
        object->m_node.Unlink();
        delete object;
    }

    /// target := source, counting the new reference before dropping the old one.
    void Assign(T*& target, T* source) {
        if (source) ++source->m_referenceCount;
        Release(target);
        target = source;
    }

    /// The live object of a path without taking a reference, or null.
    T* Find(const char* path) {
        const uint32 hash = tbReferenceCounted::HashPath(path);
        for (tbListNode* node = m_buckets[hash & (kBucketCount - 1)].GetHead(); node; node = node->GetNext()) {
            if (node->Get<T>()->m_hash == hash) return node->Get<T>();
        }
        return nullptr;
    }

    /// How many objects the cache holds, over every bucket.
    int32 GetLiveCount() const {
        int32 count = 0;
        for (const tbList& bucket : m_buckets) count += bucket.GetSize();
        return count;
    }

private:
    tbList m_buckets[kBucketCount];
};
