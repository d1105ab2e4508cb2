#pragma once

#include "core/tbReferenceCounted.h"
#include "core/tbTypes.h"
#include "data/tbFileReader.h"
#include "data/tbSceneNode.h"

struct tbHeap;
template <typename T>
class tbReferenceHash;

/// An animation bundle: a scene-format blob whose root has a type-13 child holding the
/// sequences, then the frames, as its children.
class tbAnbFormat : public tbReferenceCounted {
public:
    /// The node types of a bundle's tree.
    static constexpr uint32 kImageNodeType = 1;
    static constexpr uint32 kQuadListNodeType = 2;
    static constexpr uint32 kFrameNodeType = 10;
    static constexpr uint32 kSequenceNodeType = 11;
    static constexpr uint32 kEntryNodeType = 12;
    static constexpr uint32 kBundleNodeType = 13;
    static constexpr uint32 kSequenceCountField = 16;
    static constexpr uint32 kSequenceKeysField = 32;
    static constexpr uint32 kFrameDataField = 32;
    static constexpr uint32 kFrameCountField = 20;
    static constexpr uint32 kSingleTextureField = 24;
    static constexpr uint32 kDefaultPaletteField = 28;
    static constexpr uint32 kSequenceHashField = 16;
    static constexpr uint32 kSequenceFrameCountField = 20;
    static constexpr uint32 kEntryFrameField = 16;
    static constexpr uint32 kEntryDurationField = 20;
    static constexpr uint32 kImageWidthField = 16;
    static constexpr uint32 kImageHeightField = 20;
    static constexpr uint32 kQuadCountField = 16;
    static constexpr uint32 kQuadsField = 24;
    static constexpr uint32 kQuadSize = 16;
    /// A quad's fields: its place as two floats, then its texture corner and size as 16-bit words.
    static constexpr uint32 kQuadXField = 0, kQuadYField = 4, kQuadTexXField = 8, kQuadTexYField = 10,
                            kQuadWidthField = 12, kQuadHeightField = 14;
    static constexpr uint32 kFrameLeftField = 16;
    static constexpr uint32 kFrameRightField = 20;
    static constexpr uint32 kFrameTopField = 24;
    static constexpr uint32 kFrameBottomField = 28;
    /// An image's compressed size; its pixels are at `kFrameDataField`.
    static constexpr uint32 kImagePackedSizeField = 24;
    /// A data block's header before its contents (its first word is the contents' size).
    static constexpr uint32 kBlockHeader = 8;
    static constexpr uint32 kNamedListKeysField = 16;

    /// Reads the whole file; a missing, unmarked or malformed one is told (tbFileFault) and
    /// leaves the bundle not loaded.
    explicit tbAnbFormat(const char* path);
    /// Uses a copy of `size` bytes (tools and tests).
    tbAnbFormat(const char* name, const void* bytes, uint32 size);
    ~tbAnbFormat() override;

    bool IsLoaded() const override { return m_blob != nullptr; }
    /// The fixed-up file image (only its header part once trimmed); null when not loaded.
    const uint8* GetBlob() const { return m_blob; }
    uint32 GetBlobSize() const { return m_blobSize; }
    /// True after TrimToHeader kept the header part only: the frames' bulk data then reads as null.
    bool IsTrimmed() const { return m_trimmed != nullptr; }

    /// The type-13 node holding the sequences and frames; invalid when not loaded.
    tbSceneNode GetBundle() const { return m_bundle; }
    uint32 GetSequenceCount() const { return m_bundle.GetU32(kSequenceCountField); }
    uint32 GetFrameCount() const;
    /// The sequence (GetFrame: the frame) at index; asserts and gives an invalid node past the last.
    tbSceneNode GetSequence(uint32 index) const;
    tbSceneNode GetFrame(uint32 index) const;
    /// The sequence whose key matches, or an invalid node.
    tbSceneNode FindSequence(uint32 nameHash) const;

    /// Keeps only the blob up to the first frame's bulk data, once the frames are consumed.
    /// Does nothing when already trimmed or when the kept part would not stand alone.
    void TrimToHeader();

    /// The shared bundle of path, loaded on first use (null when it does not load); heap names the caller's
    /// budget only. Each Acquire is paired with a Release.
    static tbAnbFormat* Acquire(const char* path, tbHeap* heap = nullptr);
    /// Drops one reference; the last one deletes the bundle. Null is ignored.
    static void Release(tbAnbFormat* bundle);
    /// The bundles loaded, by path.
    static tbReferenceHash<tbAnbFormat>& GetCache();

private:
    bool Attach(const char* name, uint8* blob, uint32 size);
    /// Every count and index the animation code follows, checked against the file once.
    static bool CheckAnimation(const char* name, const tbSceneNode& bundle);
    void Detach();

    tbFileReader m_reader;
    uint8* m_blob;
    uint32 m_blobSize;
    uint8* m_trimmed;
    uint8* m_ownCopy;
    tbSceneNode m_bundle;
};
