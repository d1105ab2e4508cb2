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
    const uint32 tileSize = tbBytes::ReadU32(data + 8);
    const uint32 w = tbBytes::ReadU32(data + 12);
    const uint32 h = tbBytes::ReadU32(data + 16);
    const uint32 layers = Count(data, kArray_Layers);
    const uint32 batches = Count(data, kArray_Batches);
    const uint32 images = Count(data, kArray_Images);
    const uint32 rooms = Count(data, kArray_Rooms);
    const uint32 tiles = Count(data, kArray_Tiles);
    const uint32 uvs = Count(data, kArray_Uvs);
    const uint32 statics = Count(data, kArray_StaticVertices);
    if (layers >= 256) return fail("too many layers");
    if (Count(data, kArray_ImageData) < images) return fail("an image has no data entry");

    for (uint32 i = 0; i < images; ++i) {
        const uint8* image = Element(data, kArray_Images, i);
        for (uint32 slot = 0; slot < kPaletteSlots; ++slot) {
            const int32 palette = (int32)tbBytes::ReadU32(image + 24 + slot * 4);
            if (palette >= 0 && uint32(palette) >= images) return fail("a palette slot names no image");
        }
        const uint64 offset = tbBytes::ReadU32(Element(data, kArray_ImageData, i));
        const uint64 pixels = uint64(tbBytes::ReadU32(image + 8)) * tbBytes::ReadU32(image + 12) * 4;
        if (tbBytes::ReadU32(image + 4) != 0) {
            if (!tbBytes::InRange(offset, 0, size)) return fail("compressed image data outside the file");
        } else if (!tbBytes::InRange(offset, pixels, size)) {
            return fail("image pixels outside the file");
        }
    }
    for (uint32 b = 0; b < batches; ++b) {
        const uint8* batch = Element(data, kArray_Batches, b);
        if (tbBytes::ReadU32(batch + 0) > 2) return fail("a batch has an unknown kind");
        if (tbBytes::ReadU32(batch + 4) >= images) return fail("a batch names no image");
        if (tbBytes::ReadU32(batch + 16) > uvs) return fail("a batch's uv base lies past the uv entries");
    }
    const uint32 roomEntries = rooms == 0 ? 1 : rooms;
    for (uint32 l = 0; l < layers; ++l) {
        const uint8* layer = Element(data, kArray_Layers, l);
        if (!std::memchr(layer, 0, 32)) return fail("a layer name is not terminated");
        const uint32 batchCount = tbBytes::ReadU32(layer + 76);
        const uint32 batchStart = tbBytes::ReadU32(layer + 80);
        if (batchCount > kMaxBatchesPerLayer) return fail("a layer has more than two batches");
        if (uint64(batchStart) + batchCount > batches) return fail("a layer's batches lie past the batch records");
        const bool isStatic = tbBytes::ReadU32(layer + 84) != 0;
        if (isStatic) {
            for (uint32 j = 0; j < batchCount; ++j) {
                const uint8* batch = Element(data, kArray_Batches, batchStart + j);
                if (uint64(tbBytes::ReadU32(batch + 12)) + tbBytes::ReadU32(batch + 8) > statics)
                    return fail("static vertices lie past the vertex array");
            }
        }
        if (isStatic || tbBytes::ReadU32(layer + 88) == 0) continue;
        if (tileSize == 0 || w == 0 || h == 0) return fail("a tile layer with an empty room size");
        const uint64 across = tbBytes::ReadU32(layer + 92);
        const uint64 down = tbBytes::ReadU32(layer + 96);
        const uint64 firstRoom = tbBytes::ReadU32(layer + 100);
        if (firstRoom + across * down > roomEntries) return fail("a layer's rooms lie past the room table");
        for (uint64 r = 0; r < across * down; ++r) {
            const uint32 entry = rooms == 0 ? 0 : tbBytes::ReadU32(Element(data, kArray_Rooms, uint32(firstRoom + r)));
            if (entry == 0) continue;
            if (uint64(entry) + uint64(w) * h > tiles) return fail("a room's tiles lie past the tile array");
            for (uint64 t = 0; t < uint64(w) * h; ++t) {
                const uint16 value = tbBytes::ReadU16(Element(data, kArray_Tiles, uint32(entry + t)));
                if (value == 0) continue;
                const uint32 v = value - 1u;
                const uint32 batchOfTile = (v >> 12) & 1u;
                if (batchOfTile >= batchCount) return fail("a tile names a batch its layer lacks");
                const uint32 uvBase = tbBytes::ReadU32(Element(data, kArray_Batches, batchStart + batchOfTile) + 16);
                if (uint64(uvBase) + 2u * (v & 0xFFFu) + 1u >= uvs)
                    return fail("a tile's uv entries lie past the uv table");
            }
        }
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
