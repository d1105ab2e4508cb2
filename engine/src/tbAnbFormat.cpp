#include "tbAnbFormat.h"

#include <cstring>

#include "tbAssert.h"
#include "tbBytes.h"
#include "tbReferenceHash.h"
#include "tbSceneFormat.h"

tbAnbFormat::tbAnbFormat(const char* path)
    : tbReferenceCounted(path), m_blob(nullptr), m_blobSize(0), m_trimmed(nullptr), m_ownCopy(nullptr) {
    uint8* blob = static_cast<uint8*>(m_reader.ReadAll(path, __FILE__, __LINE__, true));
    if (!blob) return;
    if (!Attach(path, blob, m_reader.GetFileSize())) m_reader.ReleaseReadAll();
}

tbAnbFormat::tbAnbFormat(const char* name, const void* bytes, uint32 size)
    : tbReferenceCounted(name), m_blob(nullptr), m_blobSize(0), m_trimmed(nullptr), m_ownCopy(nullptr) {
    m_ownCopy = static_cast<uint8*>(tbFileReader::AllocBuffer(size));
    if (!m_ownCopy) return;
    std::memcpy(m_ownCopy, bytes, size);
    if (!Attach(name, m_ownCopy, size)) {
        tbFileReader::FreeBuffer(m_ownCopy);
        m_ownCopy = nullptr;
    }
}

tbAnbFormat::~tbAnbFormat() { Detach(); }

void tbAnbFormat::Detach() {
    if (m_trimmed) {
        tbFileReader::FreeBuffer(m_trimmed);
        m_trimmed = nullptr;
    } else if (m_ownCopy) {
        tbFileReader::FreeBuffer(m_ownCopy);
        m_ownCopy = nullptr;
    } else if (m_blob) {
        m_reader.ReleaseReadAll();
    }
    m_blob = nullptr;
    m_blobSize = 0;
    m_bundle = tbSceneNode();
}

bool tbAnbFormat::Attach(const char* name, uint8* blob, uint32 size) {
    if (size < tbSceneFormat::kRootOffset + tbSceneFormat::kNodeHeaderSize) {
        tbLog("tbAnbFormat: %s is too short for a bundle\n", name);
        return false;
    }
    if (tbBytes::ReadU64(blob + tbSceneFormat::kToolDataOffset) != 0) {
        tbLog("tbAnbFormat: %s still holds tool data (m_header.m_toolData == NULL fails)\n", name);
        return false;
    }
    if (!tbSceneFormat::FixUp(blob, size, tbSceneFormat::kRootOffset)) {
        tbLog("tbAnbFormat: %s is not a valid scene blob\n", name);
        return false;
    }
    const tbSceneNode root(blob, size, tbSceneFormat::kRootOffset);
    tbSceneNode bundle;
    for (uint32 i = 0; i < root.GetSize() && !bundle.IsValid(); ++i) {
        const tbSceneNode child = root.GetChild(i);
        if (child.IsValid() && child.GetType() == kBundleNodeType) bundle = child;
    }
    if (!bundle.IsValid() || bundle.GetU32(kSequenceCountField) > bundle.GetSize()) {
        tbLog("tbAnbFormat: %s has no usable bundle node\n", name);
        return false;
    }
    m_blob = blob;
    m_blobSize = size;
    m_bundle = bundle;
    return true;
}

uint32 tbAnbFormat::GetFrameCount() const { return m_bundle.GetSize() - GetSequenceCount(); }

tbSceneNode tbAnbFormat::GetSequence(uint32 index) const {
    if (index >= GetSequenceCount()) {
        TB_ASSERT_TEXT("index < m_header->m_sequencesCount");
        return tbSceneNode();
    }
    return m_bundle.GetChild(index);
}

tbSceneNode tbAnbFormat::GetFrame(uint32 index) const {
    if (index >= GetFrameCount()) {
        TB_ASSERT_TEXT("index < GetSize()");
        return tbSceneNode();
    }
    return m_bundle.GetChild(GetSequenceCount() + index);
}

tbSceneNode tbAnbFormat::FindSequence(uint32 nameHash) const {
    const uint32 count = GetSequenceCount();
    const uint8* keys = m_bundle.GetPtr(kSequenceKeysField, 8 + 4 * count);
    if (!keys) return tbSceneNode();
    for (uint32 i = 0; i < count; ++i) {
        if (tbBytes::ReadU32(keys + 8 + 4 * i) == nameHash) return m_bundle.GetChild(i);
    }
    return tbSceneNode();
}

void tbAnbFormat::TrimToHeader() {
    if (m_trimmed || !m_blob || GetFrameCount() == 0) return;
    const tbSceneNode frame = GetFrame(0);
    if (frame.GetSize() == 0) {
        TB_ASSERT_TEXT("index < GetSize()");
        return;
    }
    const uint64 end = frame.GetChild(0).GetPtrOffset(kFrameDataField);
    if (end < tbSceneFormat::kRootOffset + tbSceneFormat::kNodeHeaderSize || end > m_blobSize) {
        tbLog("tbAnbFormat: the first frame's data does not mark a part to keep\n");
        return;
    }
    uint8* copy = static_cast<uint8*>(tbFileReader::AllocBuffer(size_t(end)));
    if (!copy) return;
    std::memcpy(copy, m_blob, size_t(end));
    tbSceneFormat::UnfixUp(copy, uint32(end), tbSceneFormat::kRootOffset);
    // Every node must lie in the kept part; the frames' data offsets may point past it and
    // then read as null.
    if (!tbSceneFormat::FixUp(copy, uint32(end), tbSceneFormat::kRootOffset)) {
        tbLog("tbAnbFormat: the bundle's nodes do not all come before its frame data; not trimmed\n");
        tbFileReader::FreeBuffer(copy);
        return;
    }
    const uint32 bundleOffset = m_bundle.GetOffset();
    tbSceneFormat::UnfixUp(m_blob, m_blobSize, tbSceneFormat::kRootOffset);
    if (m_ownCopy) {
        tbFileReader::FreeBuffer(m_ownCopy);
        m_ownCopy = nullptr;
    } else {
        m_reader.ReleaseReadAll();
    }
    m_trimmed = copy;
    m_blob = copy;
    m_blobSize = uint32(end);
    m_bundle = tbSceneNode(copy, m_blobSize, bundleOffset);
}

tbReferenceHash<tbAnbFormat>& tbAnbFormat::GetCache() {
    static tbReferenceHash<tbAnbFormat> s_cache;
    return s_cache;
}

tbAnbFormat* tbAnbFormat::Acquire(const char* path, tbHeap* heap) { return GetCache().Acquire(path, heap); }

void tbAnbFormat::Release(tbAnbFormat* bundle) { GetCache().Release(bundle); }
