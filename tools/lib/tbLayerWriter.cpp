#include "tbLayerWriter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "data/tbWfLZ.h"
#include "world/tbLayerFormat.h"
#include "tbByteWriter.h"
#include "tbToolFiles.h"

namespace {

constexpr uint32 kLayerHeaderSize = tbLayerFormat::kHeaderSize;

using tbByteWriter::PutF32;
using tbByteWriter::PutU32;

size_t Append(std::vector<uint8>& out, const void* data, size_t bytes) {
    while (out.size() % 8) out.push_back(0);
    const size_t at = out.size();
    const uint8* p = static_cast<const uint8*>(data);
    out.insert(out.end(), p, p + bytes);
    return at;
}

void Describe(std::vector<uint8>& out, uint32 array, uint32 count, size_t offset) {
    PutU32(out, 20 + array * 16, count);
    tbBytes::WriteU64(out.data() + 20 + array * 16 + 4, offset);
}

/// The layer at `divisions` tiles to a side of a file tile of `tilePixels`, its rooms of `roomW`
/// x `roomH` file tiles: every tile of it a square of tiles of its value, over the same place.
tbLayerWriter::Layer Refined(const tbLayerWriter::Layer& layer, uint32 divisions, uint32 tilePixels, uint32 roomW,
                             uint32 roomH) {
    tbLayerWriter::Layer out = layer;
    out.divisions = divisions;
    const uint32 k = divisions / layer.divisions;
    if (k == 1 || layer.isStatic) return out;
    // The first tile's middle moves from the middle of the layer's tile to that of the finer one.
    constexpr f32 kUnitsPerPixel = 0.1f;
    const f32 shift =
        0.5f * kUnitsPerPixel * (f32(tilePixels) / f32(layer.divisions) - f32(tilePixels) / f32(divisions));
    out.originX = layer.originX - shift;
    out.originY = layer.originY + shift;
    const uint32 w = roomW * layer.divisions, h = roomH * layer.divisions;
    for (std::vector<uint16>& room : out.rooms) {
        if (room.size() != size_t(w) * h) continue;
        std::vector<uint16> fine(size_t(w) * h * k * k);
        for (uint32 y = 0; y < h * k; ++y) {
            for (uint32 x = 0; x < w * k; ++x) fine[size_t(y) * w * k + x] = room[size_t(y / k) * w + x / k];
        }
        room = std::move(fine);
    }
    return out;
}

/// The 128-byte record of layer `l` at `at`: its name, hash, look, batches from `batchIndex` and
/// rooms from `firstRoom`.
void WriteLayerRecord(std::vector<uint8>& layers, size_t at, const tbLayerWriter::Layer& l, uint32 batchIndex,
                      uint32 firstRoom) {
    std::memcpy(layers.data() + at, l.name.c_str(), l.name.size());
    PutU32(layers, at + 32, tbHash::HashString(l.name.c_str()));
    PutF32(layers, at + 36, l.depth);
    PutF32(layers, at + 40, l.renderFactor);
    PutF32(layers, at + 44, l.parallaxX);
    PutF32(layers, at + 48, l.parallaxY);
    PutF32(layers, at + 52, l.shakeFactorX);
    PutF32(layers, at + 56, l.shakeFactorY);
    PutF32(layers, at + 60, l.cycleSpeed);
    PutF32(layers, at + 64, l.cycleStart);
    PutU32(layers, at + 68, l.initialPaletteSwap);
    PutU32(layers, at + 72, l.fixedPosition);
    PutU32(layers, at + 76, uint32(l.batches.size()));
    PutU32(layers, at + 80, batchIndex);
    PutU32(layers, at + 84, l.isStatic ? 1 : 0);
    bool hasTiles = false;
    for (const auto& room : l.rooms) hasTiles = hasTiles || !room.empty();
    PutU32(layers, at + 88, (!l.isStatic && hasTiles) ? 1 : 0);
    PutU32(layers, at + 92, l.roomsAcross);
    PutU32(layers, at + 96, l.roomsDown);
    PutU32(layers, at + 100, firstRoom);
    PutF32(layers, at + 104, l.originX);
    PutF32(layers, at + 108, l.originY);
}

/// The layer's rooms into the tile array, an empty room as entry 0; false (with `error`) for a
/// room of another size than `roomTiles`.
bool AppendRooms(const tbLayerWriter::Layer& l, size_t roomTiles, std::vector<uint32>& roomEntries,
                 std::vector<uint16>& tileValues, std::string* error) {
    for (const auto& room : l.rooms) {
        if (room.empty()) {
            roomEntries.push_back(0);
            continue;
        }
        if (room.size() != roomTiles) {
            if (error) *error = "layer " + l.name + ": a room is not W x H tiles";
            return false;
        }
        roomEntries.push_back(uint32(tileValues.size()));
        tileValues.insert(tileValues.end(), room.begin(), room.end());
    }
    return true;
}

/// The layer's batch records; a static layer's vertices follow the ones before it.
void AppendBatches(const tbLayerWriter::Layer& l, std::vector<uint8>& batches, std::vector<f32>& staticVertices,
                   uint32& batchIndex) {
    const uint32 firstStatic = uint32(staticVertices.size() / 5);
    uint32 staticRun = firstStatic;
    for (const tbLayerWriter::Batch& b : l.batches) {
        uint8 record[20];
        tbBytes::WriteU32(record + 0, b.kind);
        tbBytes::WriteU32(record + 4, b.image);
        tbBytes::WriteU32(record + 8, b.vertexCount);
        tbBytes::WriteU32(record + 12, l.isStatic ? staticRun : b.firstVertex);
        tbBytes::WriteU32(record + 16, b.uvBase);
        batches.insert(batches.end(), record, record + 20);
        if (l.isStatic) staticRun += b.vertexCount;
        ++batchIndex;
    }
    staticVertices.insert(staticVertices.end(), l.staticVertices.begin(), l.staticVertices.end());
}

/// The 76-byte record of each image.
std::vector<uint8> ImageRecords(const std::vector<tbLayerWriter::Image>& images) {
    std::vector<uint8> records(images.size() * 76, 0);
    for (size_t i = 0; i < images.size(); ++i) {
        const tbLayerWriter::Image& im = images[i];
        PutU32(records, i * 76 + 4, im.compress ? 1 : 0);
        PutU32(records, i * 76 + 8, im.width);
        PutU32(records, i * 76 + 12, im.height);
        PutF32(records, i * 76 + 16, im.cycleLength);
        PutU32(records, i * 76 + 20, im.sequenceFrames);
        for (int s = 0; s < 13; ++s) PutU32(records, i * 76 + 24 + size_t(s) * 4, uint32(im.palettes[s]));
    }
    return records;
}

/// Each image's pixels (packed when it asks for it), their offsets into the table at `dataTable`.
void AppendImagePixels(std::vector<uint8>& out, size_t dataTable, const std::vector<tbLayerWriter::Image>& images) {
    for (size_t i = 0; i < images.size(); ++i) {
        const tbLayerWriter::Image& im = images[i];
        size_t at;
        if (im.compress) {
            const uint32 n = uint32(im.pixels.size() * 4);
            std::vector<uint8> packed(tbWfLZ::GetMaxCompressedSize(n));
            std::vector<uint8> work(tbWfLZ::kWorkAreaSize);
            const uint32 size = tbWfLZ::Compress(im.pixels.data(), n, packed.data(), work.data());
            at = Append(out, packed.data(), size);
        } else {
            at = Append(out, im.pixels.data(), im.pixels.size() * 4);
        }
        tbBytes::WriteU64(out.data() + dataTable + i * 8, at);
    }
}

}  // namespace

tbLayerWriter::tbLayerWriter(uint32 tileSizePixels, uint32 roomWidthTiles, uint32 roomHeightTiles)
    : m_tileSize(tileSizePixels), m_roomW(roomWidthTiles), m_roomH(roomHeightTiles) {}

uint32 tbLayerWriter::AddImage(const Image& image) {
    m_images.push_back(image);
    return uint32(m_images.size() - 1);
}

uint32 tbLayerWriter::AddUvs(const std::vector<f32>& uvs) {
    const uint32 base = uint32(m_uvs.size() / 2);
    m_uvs.insert(m_uvs.end(), uvs.begin(), uvs.end());
    return base;
}

void tbLayerWriter::AddLayer(const Layer& layer) { m_layers.push_back(layer); }

std::vector<uint8> tbLayerWriter::Build(std::string* error) const {
    uint32 divisions = 1;
    for (const Layer& l : m_layers) divisions = std::max(divisions, l.divisions);
    for (const Layer& l : m_layers) {
        if (l.divisions == 0 || divisions % l.divisions != 0 || m_tileSize % divisions != 0) {
            if (error) *error = "layer " + l.name + ": its tiles do not divide the file's finest tile";
            return {};
        }
    }
    const uint32 roomW = m_roomW * divisions, roomH = m_roomH * divisions;
    std::vector<uint8> layers(m_layers.size() * 128, 0), batches, rooms, tiles, statics;
    // Room entry 0 means an empty room, so the tile array starts with one unused tile.
    std::vector<uint16> tileValues(1, 0);
    std::vector<uint32> roomEntries;
    std::vector<f32> staticVertices;
    uint32 batchIndex = 0;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const Layer l = Refined(m_layers[i], divisions, m_tileSize, m_roomW, m_roomH);
        const size_t at = i * 128;
        if (l.name.size() >= 32 || l.batches.size() > 2) {
            if (error) *error = "layer " + l.name + ": name of 32 characters or more, or more than two batches";
            return {};
        }
        WriteLayerRecord(layers, at, l, batchIndex, uint32(roomEntries.size()));
        if (l.rooms.size() != size_t(l.roomsAcross) * l.roomsDown) {
            if (error) *error = "layer " + l.name + ": the room count is not rooms across x rooms down";
            return {};
        }
        if (!AppendRooms(l, size_t(roomW) * roomH, roomEntries, tileValues, error)) return {};
        AppendBatches(l, batches, staticVertices, batchIndex);
    }

    std::vector<uint8> out(kLayerHeaderSize, 0);
    PutU32(out, 8, m_tileSize / divisions);
    PutU32(out, 12, roomW);
    PutU32(out, 16, roomH);
    Describe(out, 0, uint32(m_layers.size()), Append(out, layers.data(), layers.size()));
    Describe(out, 1, batchIndex, Append(out, batches.data(), batches.size()));
    const std::vector<uint8> images = ImageRecords(m_images);
    Describe(out, 2, uint32(m_images.size()), Append(out, images.data(), images.size()));
    Describe(out, 3, uint32(roomEntries.size()), Append(out, roomEntries.data(), roomEntries.size() * 4));
    Describe(out, 4, uint32(tileValues.size()), Append(out, tileValues.data(), tileValues.size() * 2));
    Describe(out, 5, uint32(m_uvs.size() / 2), Append(out, m_uvs.data(), m_uvs.size() * 4));
    Describe(out, 6, uint32(staticVertices.size() / 5), Append(out, staticVertices.data(), staticVertices.size() * 4));
    std::vector<uint64> dataOffsets(m_images.size(), 0);
    const size_t dataTable = Append(out, dataOffsets.data(), dataOffsets.size() * 8);
    Describe(out, 7, uint32(m_images.size()), dataTable);
    AppendImagePixels(out, dataTable, m_images);
    tbLayerFormat::kMark.Sign(out.data(), uint32(out.size()));
    return out;
}

bool tbLayerWriter::WriteFile(const std::string& path, std::string* error) const {
    std::string why;
    const std::vector<uint8> data = Build(&why);
    if (data.empty()) {
        if (error) *error = why;
        return false;
    }
    return tbToolFiles::Write(path, data, error);
}
