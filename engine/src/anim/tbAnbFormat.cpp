#include "anim/tbAnbFormat.h"

#include <cstdio>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileFault.h"
#include "data/tbSceneFormat.h"

tbAnbFormat::tbAnbFormat(const char* path)
    : tbReferenceCounted(path), m_blob(nullptr), m_blobSize(0), m_trimmed(nullptr), m_ownCopy(nullptr) {
    // A missing bundle is a fault of the data, not of the program: its users draw nothing.
    uint8* blob = static_cast<uint8*>(m_reader.ReadAll(path, __FILE__, __LINE__, false));
    if (!blob) {
        tbFileFault::Report(path, "is missing: the animation bundle cannot be read");
        return;
    }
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
    if (const char* why = tbSceneFormat::CheckSignature(blob, size)) {
        tbFileFault::Report(name, "is not a usable animation bundle: %s", why);
        return false;
    }
    if (tbBytes::ReadU64(blob + tbSceneFormat::kToolDataOffset) != 0) {
        tbFileFault::Report(name, "still holds tool data (m_header.m_toolData == NULL fails)");
        return false;
    }
    if (!tbSceneFormat::FixUp(blob, size, tbSceneFormat::kRootOffset)) {
        tbFileFault::Report(name, "is not a valid scene blob");
        return false;
    }
    const tbSceneNode root(blob, size, tbSceneFormat::kRootOffset);
    tbSceneNode bundle;
    for (uint32 i = 0; i < root.GetSize() && !bundle.IsValid(); ++i) {
        const tbSceneNode child = root.GetChild(i);
        if (child.IsValid() && child.GetType() == kBundleNodeType) bundle = child;
    }
    if (!bundle.IsValid() || bundle.GetU32(kSequenceCountField) > bundle.GetSize()) {
        tbFileFault::Report(name, "has no usable bundle node");
        return false;
    }
    if (!CheckAnimation(name, bundle)) return false;
    m_blob = blob;
    m_blobSize = size;
    m_bundle = bundle;
    return true;
}

uint32 tbAnbFormat::GetFrameCount() const { return m_bundle.GetU32(kFrameCountField); }

namespace {

// A named node list must carry one key per child, and every child must be a node.
bool CheckNamedList(const tbSceneNode& list) {
    if (!list.IsValid()) return false;
    const uint32 count = list.GetSize();
    if (count && !list.GetPtr(tbAnbFormat::kNamedListKeysField, 8 + 4 * count)) return false;
    for (uint32 i = 0; i < count; ++i) {
        if (!list.GetChild(i).IsValid()) return false;
    }
    return true;
}

}  // namespace

bool tbAnbFormat::CheckAnimation(const char* name, const tbSceneNode& bundle) {
    const uint32 sequences = bundle.GetU32(kSequenceCountField);
    const uint32 frames = bundle.GetU32(kFrameCountField);
    const uint32 children = bundle.GetSize();
    const char* fault = nullptr;
    uint32 where = 0;
    if (uint64(sequences) + frames > children) {
        fault = "more sequences and frames than the bundle has children";
    } else if (sequences && !bundle.GetPtr(kSequenceKeysField, 8 + 4 * sequences)) {
        fault = "the sequence key block lies outside the file";
    } else if (children > sequences + frames && !CheckNamedList(bundle.GetChild(sequences + frames))) {
        fault = "the bundle's named nodes are damaged";
    }
    for (uint32 i = 0; !fault && i < sequences; ++i) {
        where = i;
        const tbSceneNode sequence = bundle.GetChild(i);
        const uint32 entries = sequence.GetU32(kSequenceFrameCountField);
        if (!sequence.IsValid() || entries > sequence.GetSize()) {
            fault = "sequence %u has more frames than children";
            break;
        }
        if (sequence.GetSize() > entries && !CheckNamedList(sequence.GetChild(entries))) {
            fault = "the named nodes of sequence %u are damaged";
            break;
        }
        for (uint32 e = 0; e < entries; ++e) {
            const tbSceneNode entry = sequence.GetChild(e);
            if (!entry.IsValid() || entry.GetU32(kEntryFrameField) >= frames) {
                fault = "sequence %u shows a frame the bundle does not have";
                break;
            }
            if (entry.GetSize() > 0 && !CheckNamedList(entry.GetChild(0))) {
                fault = "the named nodes of a frame of sequence %u are damaged";
                break;
            }
        }
    }
    for (uint32 i = 0; !fault && i < frames; ++i) {
        where = i;
        const tbSceneNode frame = bundle.GetChild(sequences + i);
        const uint32 parts = frame.GetSize();
        if (!frame.IsValid() || parts == 0 || !frame.GetChild(0).IsValid()) {
            fault = "frame %u has no image";
        } else if (parts > 1) {
            const tbSceneNode quads = frame.GetChild(1);
            const uint32 count = quads.GetU32(kQuadCountField);
            const uint64 bytes = 8 + uint64(count) * kQuadSize;
            if (!quads.IsValid() || (count && (bytes > 0xffffffffu || !quads.GetPtr(kQuadsField, uint32(bytes))))) {
                fault = "the quads of frame %u lie outside the file";
            } else if (parts > 2 && !CheckNamedList(frame.GetChild(2))) {
                fault = "the named nodes of frame %u are damaged";
            }
        }
    }
    if (fault) {
        char text[160];
        snprintf(text, sizeof(text), fault, where);
        tbFileFault::Report(name, "is damaged: %s", text);
        return false;
    }
    return true;
}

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
