#include "world/tbLayerFormat.h"

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "data/tbFileFault.h"
#include "data/tbWfLZ.h"

namespace {

constexpr uint32 kEntrySizes[tbLayerFormat::kArrayCount] = {
    tbLayerFormat::kLayerHeaderSize,  tbLayerFormat::kBatchSize,    tbLayerFormat::kImageSize,
    tbLayerFormat::kRoomSize,         tbLayerFormat::kTileSize,     tbLayerFormat::kUvSize,
    tbLayerFormat::kStaticVertexSize, tbLayerFormat::kImageDataSize};

uint32 Count(const uint8* data, uint32 array) { return tbBytes::ReadU32(data + 20 + array * 16); }
uint64 Offset(const uint8* data, uint32 array) { return tbBytes::ReadU64(data + 20 + array * 16 + 4); }
const uint8* Element(const uint8* data, uint32 array, uint32 index) {
    return data + Offset(data, array) + uint64(index) * kEntrySizes[array];
}

/// Layers a file may hold: a layer's index must fit a byte.
constexpr uint32 kMaxFileLayers = 256;
/// Batch kinds a file may name, 0 to this.
constexpr uint32 kLastBatchKind = 2;
/// Bytes of a palette slot's image index, and of an uncompressed pixel.
constexpr uint32 kPaletteSlotSize = 4;
constexpr uint64 kPixelSize = 4;
/// A tile's value less one: the batch of its layer in this bit, its uv pair below it.
constexpr uint32 kTileBatchShift = 12;
constexpr uint32 kTileUvMask = 0xFFFu;
/// The uv entries of a tile: a pair.
constexpr uint32 kUvsPerTile = 2;

/// The header's words and the arrays' counts a check reads.
struct LayerFileCounts {
    uint32 tileSize, w, h;
    uint32 layers, batches, images, rooms, tiles, uvs, statics;
};

LayerFileCounts ReadCounts(const uint8* data) {
    LayerFileCounts c;
    c.tileSize = tbBytes::ReadU32(data + tbLayerFormat::kHeaderTileSize);
    c.w = tbBytes::ReadU32(data + tbLayerFormat::kHeaderRoomWidth);
    c.h = tbBytes::ReadU32(data + tbLayerFormat::kHeaderRoomHeight);
    c.layers = Count(data, tbLayerFormat::kArray_Layers);
    c.batches = Count(data, tbLayerFormat::kArray_Batches);
    c.images = Count(data, tbLayerFormat::kArray_Images);
    c.rooms = Count(data, tbLayerFormat::kArray_Rooms);
    c.tiles = Count(data, tbLayerFormat::kArray_Tiles);
    c.uvs = Count(data, tbLayerFormat::kArray_Uvs);
    c.statics = Count(data, tbLayerFormat::kArray_StaticVertices);
    return c;
}

// Each check gives the first fault it finds, null where there is none.

const char* CheckImages(const uint8* data, uint32 size, const LayerFileCounts& c) {
    for (uint32 i = 0; i < c.images; ++i) {
        const uint8* image = Element(data, tbLayerFormat::kArray_Images, i);
        for (uint32 slot = 0; slot < tbLayerFormat::kPaletteSlots; ++slot) {
            const int32 palette =
                (int32)tbBytes::ReadU32(image + tbLayerFormat::kImagePalettes + slot * kPaletteSlotSize);
            if (palette >= 0 && uint32(palette) >= c.images) return "a palette slot names no image";
        }
        const uint64 offset = tbBytes::ReadU32(Element(data, tbLayerFormat::kArray_ImageData, i));
        const uint64 pixels = uint64(tbBytes::ReadU32(image + tbLayerFormat::kImageWidth)) *
                              tbBytes::ReadU32(image + tbLayerFormat::kImageHeight) * kPixelSize;
        if (tbBytes::ReadU32(image + tbLayerFormat::kImageCompressed) != 0) {
            if (!tbBytes::InRange(offset, 0, size)) return "compressed image data outside the file";
        } else if (!tbBytes::InRange(offset, pixels, size)) {
            return "image pixels outside the file";
        }
    }
    return nullptr;
}

const char* CheckBatches(const uint8* data, const LayerFileCounts& c) {
    for (uint32 b = 0; b < c.batches; ++b) {
        const uint8* batch = Element(data, tbLayerFormat::kArray_Batches, b);
        if (tbBytes::ReadU32(batch + tbLayerFormat::kBatchKind) > kLastBatchKind) return "a batch has an unknown kind";
        if (tbBytes::ReadU32(batch + tbLayerFormat::kBatchImage) >= c.images) return "a batch names no image";
        if (tbBytes::ReadU32(batch + tbLayerFormat::kBatchUvBase) > c.uvs)
            return "a batch's uv base lies past the uv entries";
    }
    return nullptr;
}

/// The rooms of a tile layer and the tiles they hold.
const char* CheckTileLayer(const uint8* data, const uint8* layer, const LayerFileCounts& c, uint32 batchCount,
                           uint32 batchStart) {
    if (c.tileSize == 0 || c.w == 0 || c.h == 0) return "a tile layer with an empty room size";
    const uint32 roomEntries = c.rooms == 0 ? 1 : c.rooms;
    const uint64 across = tbBytes::ReadU32(layer + tbLayerFormat::kLayerRoomsAcross);
    const uint64 down = tbBytes::ReadU32(layer + tbLayerFormat::kLayerRoomsDown);
    const uint64 firstRoom = tbBytes::ReadU32(layer + tbLayerFormat::kLayerFirstRoom);
    if (firstRoom + across * down > roomEntries) return "a layer's rooms lie past the room table";
    for (uint64 r = 0; r < across * down; ++r) {
        const uint32 entry =
            c.rooms == 0 ? 0 : tbBytes::ReadU32(Element(data, tbLayerFormat::kArray_Rooms, uint32(firstRoom + r)));
        if (entry == 0) continue;
        if (uint64(entry) + uint64(c.w) * c.h > c.tiles) return "a room's tiles lie past the tile array";
        for (uint64 t = 0; t < uint64(c.w) * c.h; ++t) {
            const uint16 value = tbBytes::ReadU16(Element(data, tbLayerFormat::kArray_Tiles, uint32(entry + t)));
            if (value == 0) continue;
            const uint32 v = value - 1u;
            const uint32 batchOfTile = (v >> kTileBatchShift) & 1u;
            if (batchOfTile >= batchCount) return "a tile names a batch its layer lacks";
            const uint32 uvBase = tbBytes::ReadU32(
                Element(data, tbLayerFormat::kArray_Batches, batchStart + batchOfTile) + tbLayerFormat::kBatchUvBase);
            if (uint64(uvBase) + kUvsPerTile * (v & kTileUvMask) + 1u >= c.uvs)
                return "a tile's uv entries lie past the uv table";
        }
    }
    return nullptr;
}

const char* CheckLayer(const uint8* data, const uint8* layer, const LayerFileCounts& c) {
    if (!std::memchr(layer, 0, tbLayerFormat::kLayerNameSize)) return "a layer name is not terminated";
    const uint32 batchCount = tbBytes::ReadU32(layer + tbLayerFormat::kLayerBatchCount);
    const uint32 batchStart = tbBytes::ReadU32(layer + tbLayerFormat::kLayerBatchStart);
    if (batchCount > tbLayerFormat::kMaxBatchesPerLayer) return "a layer has more than two batches";
    if (uint64(batchStart) + batchCount > c.batches) return "a layer's batches lie past the batch records";
    const bool isStatic = tbBytes::ReadU32(layer + tbLayerFormat::kLayerStatic) != 0;
    if (isStatic) {
        for (uint32 j = 0; j < batchCount; ++j) {
            const uint8* batch = Element(data, tbLayerFormat::kArray_Batches, batchStart + j);
            if (uint64(tbBytes::ReadU32(batch + tbLayerFormat::kBatchFirstVertex)) +
                    tbBytes::ReadU32(batch + tbLayerFormat::kBatchVertexCount) >
                c.statics)
                return "static vertices lie past the vertex array";
        }
    }
    if (isStatic || tbBytes::ReadU32(layer + tbLayerFormat::kLayerTileCount) == 0) return nullptr;
    return CheckTileLayer(data, layer, c, batchCount, batchStart);
}

}  // namespace

tbReferenceHash<tbLayerFormat>& tbLayerFormat::GetCache() {
    static tbReferenceHash<tbLayerFormat> s_cache;
    return s_cache;
}

tbLayerFormat::tbLayerFormat(const char* path) : tbReferenceCounted(path) {
    const uint8* data = static_cast<const uint8*>(m_reader.ReadAll(path, __FILE__, __LINE__, false));
    if (!data) {
        tbFileFault::Report(path, "is missing: the layer file cannot be read");
        return;
    }
    const uint32 size = m_reader.GetFileSize();
    const char* why = "";
    if (!Validate(data, size, &why)) {
        tbFileFault::Report(path, "is not a usable layer file: %s", why);
        m_reader.ReleaseReadAll();
        return;
    }
    m_data = data;
    m_size = size;
}

tbLayerFormat::~tbLayerFormat() {
    if (m_data) m_reader.ReleaseReadAll();
}

bool tbLayerFormat::Validate(const uint8* data, uint32 size, const char** why) {
    auto fail = [why](const char* text) {
        *why = text;
        return false;
    };
    if (const char* mark = kMark.Check(data, size)) return fail(mark);
    for (uint32 a = 0; a < kArrayCount; ++a) {
        if (!tbBytes::InRange(Offset(data, a), uint64(Count(data, a)) * kEntrySizes[a], size))
            return fail("an array lies outside the file");
    }
    const LayerFileCounts counts = ReadCounts(data);
    if (counts.layers >= kMaxFileLayers) return fail("too many layers");
    if (Count(data, kArray_ImageData) < counts.images) return fail("an image has no data entry");
    if (const char* fault = CheckImages(data, size, counts)) return fail(fault);
    if (const char* fault = CheckBatches(data, counts)) return fail(fault);
    for (uint32 l = 0; l < counts.layers; ++l) {
        if (const char* fault = CheckLayer(data, Element(data, kArray_Layers, l), counts)) return fail(fault);
    }
    return true;
}

uint32 tbLayerFormat::GetU32(uint32 offset) const { return tbBytes::ReadU32(m_data + offset); }

uint32 tbLayerFormat::GetCount(Array array) const { return Count(m_data, array); }

const uint8* tbLayerFormat::GetElement(Array array, uint32 entrySize, uint32 index) const {
    (void)entrySize;
    return Element(m_data, array, index);
}

const uint8* tbLayerFormat::GetImageData(uint32 image, uint32* available) const {
    const uint32 offset = tbBytes::ReadU32(Element(m_data, kArray_ImageData, image));
    *available = m_size - offset;
    return m_data + offset;
}

const uint8* tbLayerFormat::GetImagePixels(uint32 image, std::vector<uint8>* scratch) const {
    const uint8* record = Element(m_data, kArray_Images, image);
    const uint32 width = tbBytes::ReadU32(record + 8);
    const uint32 height = tbBytes::ReadU32(record + 12);
    if (width == 0 || height == 0) return nullptr;
    uint32 available = 0;
    const uint8* data = GetImageData(image, &available);
    if (tbBytes::ReadU32(record + 4) == 0) return data;  // checked to lie inside the file

    const uint64 bytes = uint64(width) * height * 4;
    const uint32 size = tbWfLZ::GetDecompressedSize(data, available);
    if (size == 0 || size < bytes || size > uint64(available) * tbWfLZ::kMaxUnpackRatio) {
        tbLog("Layer image %u (%u x %u) does not unpack to its pixels\n", image, width, height);
        return nullptr;
    }
    scratch->resize(size);
    if (!tbWfLZ::Decompress(data, available, scratch->data(), size)) {
        tbLog("Layer image %u does not unpack\n", image);
        return nullptr;
    }
    return scratch->data();
}
