#pragma once

#include <vector>

#include "core/tbReferenceCounted.h"
#include "core/tbReferenceHash.h"
#include "core/tbTypes.h"
#include "data/tbFileMark.h"
#include "data/tbFileReader.h"

/// A layer file (".ltb") held whole while a layer manager loads it. Every array, index and
/// tile of the file is checked against the file once when it is read; a file that fails is
/// logged and never cached. Offsets stay offsets from the file start.
class tbLayerFormat : public tbReferenceCounted {
public:
    static constexpr uint32 kHeaderSize = 148;
    static constexpr uint32 kLayerHeaderSize = 128;
    static constexpr uint32 kBatchSize = 20;
    static constexpr uint32 kImageSize = 76;
    static constexpr uint32 kRoomSize = 4;
    static constexpr uint32 kTileSize = 2;
    static constexpr uint32 kUvSize = 8;
    static constexpr uint32 kStaticVertexSize = 20;
    static constexpr uint32 kImageDataSize = 8;
    static constexpr uint32 kMaxBatchesPerLayer = 2;
    static constexpr uint32 kPaletteSlots = 13;
    /// Byte offsets of the header's words and of the fields of a layer, batch and image entry
    /// that the file is checked for.
    static constexpr uint32 kHeaderTileSize = 8;  ///< in tenths of a world unit
    static constexpr uint32 kHeaderRoomWidth = 12;
    static constexpr uint32 kHeaderRoomHeight = 16;
    static constexpr uint32 kLayerNameSize = 32;
    static constexpr uint32 kLayerBatchCount = 76;
    static constexpr uint32 kLayerBatchStart = 80;
    static constexpr uint32 kLayerStatic = 84;
    static constexpr uint32 kLayerTileCount = 88;
    static constexpr uint32 kLayerRoomsAcross = 92;
    static constexpr uint32 kLayerRoomsDown = 96;
    static constexpr uint32 kLayerFirstRoom = 100;
    static constexpr uint32 kBatchKind = 0;
    static constexpr uint32 kBatchImage = 4;
    static constexpr uint32 kBatchVertexCount = 8;
    static constexpr uint32 kBatchFirstVertex = 12;
    static constexpr uint32 kBatchUvBase = 16;
    static constexpr uint32 kImageCompressed = 4;
    static constexpr uint32 kImageWidth = 8;
    static constexpr uint32 kImageHeight = 12;
    static constexpr uint32 kImageCycleLength = 16;
    static constexpr uint32 kImageSequenceLength = 20;
    static constexpr uint32 kImagePalettes = 24;
    /// The file's mark in header words the loader does not otherwise read: "TBLT" at 4, the
    /// version in the first array descriptor's spare word and a check over everything after
    /// the header in the second's.
    static constexpr tbFileMark kMark = {4, 32, 48, kHeaderSize, 0x544C4254u /* "TBLT" */, 1};

    enum Array : uint32 {
        kArray_Layers = 0,
        kArray_Batches,
        kArray_Images,
        kArray_Rooms,
        kArray_Tiles,
        kArray_Uvs,
        kArray_StaticVertices,
        kArray_ImageData,
        kArrayCount
    };

    /// Reads and checks the file; a missing or unusable one is reported and leaves it unloaded.
    explicit tbLayerFormat(const char* path);
    ~tbLayerFormat() override;
    bool IsLoaded() const override { return m_data != nullptr; }

    /// Checks a whole file image; on failure `why` names the first fault.
    static bool Validate(const uint8* data, uint32 size, const char** why);

    const uint8* GetData() const { return m_data; }
    uint32 GetSize() const { return m_size; }
    /// The header word at offset (unchecked: the caller reads the fields the file was checked for).
    uint32 GetU32(uint32 offset) const;
    /// Elements of an array.
    uint32 GetCount(Array array) const;
    /// Element `index` of an array (inside the file once validated).
    const uint8* GetElement(Array array, uint32 entrySize, uint32 index) const;
    /// The bytes of image i and how many there are up to the end of the file.
    const uint8* GetImageData(uint32 image, uint32* available) const;
    /// The width x height x 4 bytes of image i: in the file, or unpacked into `scratch` for a
    /// compressed image. Null (logged) when the image has no size or its stream does not
    /// unpack to its pixels; nothing is allocated for a size the stream cannot produce.
    const uint8* GetImagePixels(uint32 image, std::vector<uint8>* scratch) const;

    /// The layer files loaded, by path.
    static tbReferenceHash<tbLayerFormat>& GetCache();

private:
    tbFileReader m_reader;
    const uint8* m_data = nullptr;
    uint32 m_size = 0;
};
