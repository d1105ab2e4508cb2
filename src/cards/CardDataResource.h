#pragma once

#include "core/tbReferenceCounted.h"
#include "core/tbTypes.h"

template <typename T>
class tbReferenceHash;
struct CardDataHeader;

/// The card data file read whole into a block of its own, so it outlives the archive it came
/// from. Shared through its own cache by the hash of its path; a file that fails the format's
/// checks never loads.
class CardDataResource : public tbReferenceCounted {
public:
    explicit CardDataResource(const char* path);
    ~CardDataResource() override;

    bool IsLoaded() const override { return m_block != nullptr; }
    const uint8* GetBlock() const { return m_block; }
    uint32 GetSize() const { return m_size; }
    const CardDataHeader* m_pHeader;

    /// Marks the header fixed up once. Table offsets stay offsets: records are reached by the
    /// manager's accessors from the block's base, never through stored addresses.
    void FixUp();

    static tbReferenceHash<CardDataResource>& GetCache();

private:
    uint8* m_block;
    uint32 m_size;
};
