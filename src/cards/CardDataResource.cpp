#include "cards/CardDataResource.h"

#include <cstring>

#include "cards/CardDataFormat.h"
#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"

CardDataResource::CardDataResource(const char* path)
    : tbReferenceCounted(path), m_pHeader(nullptr), m_block(nullptr), m_size(0) {
    tbFileReader reader;
    const void* bytes = reader.ReadAll(path, __FILE__, __LINE__, false);
    if (!bytes) {
        tbLog("CardData: no file %s; no card data is loaded\n", path);
        return;
    }
    const uint32 size = reader.GetFileSize();
    if (!CardDataFormat::Validate(static_cast<const uint8*>(bytes), size, path)) return;
    m_block = static_cast<uint8*>(tbFileReader::AllocBuffer(size));
    std::memcpy(m_block, bytes, size);
    m_size = size;
    m_pHeader = reinterpret_cast<const CardDataHeader*>(m_block);
    FixUp();
}

CardDataResource::~CardDataResource() { tbFileReader::FreeBuffer(m_block); }

void CardDataResource::FixUp() {
    CardDataHeader* header = reinterpret_cast<CardDataHeader*>(m_block);
    if (!header || header->m_fixedUp != 0) return;
    header->m_fixedUp = 1;
}

tbReferenceHash<CardDataResource>& CardDataResource::GetCache() {
    static tbReferenceHash<CardDataResource> s_cache;
    return s_cache;
}
