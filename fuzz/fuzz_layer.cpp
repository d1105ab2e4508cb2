// Layer files from arbitrary bytes: once the file is accepted, every record is read as the
// layer manager reads it, every image's pixels are taken (compressed ones unpacked), and
// every tile of every room is followed to its uv entries as a rebuild follows it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/tbBytes.h"
#include "tbFuzzArchive.h"
#include "tbFuzzMark.h"
#include "tbFuzzSetup.h"
#include "world/tbLayerFormat.h"

namespace {
volatile uint32 g_sink;
using F = tbLayerFormat;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::vector<uint8> bytes = tbFuzzMarked(tbLayerFormat::kMark, data, size);
    tbFuzzArchive archive("fuzz.ltb", bytes.data(), bytes.size());
    F* file = F::GetCache().Acquire("fuzz.ltb", nullptr);
    if (!file) return 0;
    const uint32 roomW = file->GetU32(12), roomH = file->GetU32(16);
    const uint32 rooms = file->GetCount(F::kArray_Rooms);
    const uint32 uvs = file->GetCount(F::kArray_Uvs);

    for (uint32 i = 0; i < file->GetCount(F::kArray_Images); ++i) {
        std::vector<uint8> scratch;
        const uint8* image = file->GetElement(F::kArray_Images, F::kImageSize, i);
        const uint64 bytes = uint64(tbBytes::ReadU32(image + 8)) * tbBytes::ReadU32(image + 12) * 4;
        if (const uint8* pixels = file->GetImagePixels(i, &scratch)) g_sink = pixels[0] + pixels[bytes - 1];
    }
    for (uint32 l = 0; l < file->GetCount(F::kArray_Layers); ++l) {
        const uint8* h = file->GetElement(F::kArray_Layers, F::kLayerHeaderSize, l);
        g_sink = uint32(std::strlen(reinterpret_cast<const char*>(h)));
        const uint32 batchCount = tbBytes::ReadU32(h + 76), batchStart = tbBytes::ReadU32(h + 80);
        const bool isStatic = tbBytes::ReadU32(h + 84) != 0;
        for (uint32 j = 0; j < batchCount; ++j) {
            const uint8* batch = file->GetElement(F::kArray_Batches, F::kBatchSize, batchStart + j);
            const uint32 image = tbBytes::ReadU32(batch + 4);
            g_sink = file->GetElement(F::kArray_Images, F::kImageSize, image)[0];
            const uint32 vertexCount = tbBytes::ReadU32(batch + 8), firstVertex = tbBytes::ReadU32(batch + 12);
            if (isStatic && vertexCount) {
                g_sink = file->GetElement(F::kArray_StaticVertices, F::kStaticVertexSize, firstVertex)[0];
                g_sink = file->GetElement(F::kArray_StaticVertices, F::kStaticVertexSize,
                                          firstVertex + vertexCount - 1)[F::kStaticVertexSize - 1];
            }
        }
        if (isStatic || tbBytes::ReadU32(h + 88) == 0) continue;
        const uint32 across = tbBytes::ReadU32(h + 92), down = tbBytes::ReadU32(h + 96);
        const uint32 firstRoom = tbBytes::ReadU32(h + 100);
        for (uint64 r = 0; r < uint64(across) * down; ++r) {
            const uint32 entry =
                rooms == 0 ? 0
                           : tbBytes::ReadU32(file->GetElement(F::kArray_Rooms, F::kRoomSize, uint32(firstRoom + r)));
            if (entry == 0) continue;
            for (uint64 t = 0; t < uint64(roomW) * roomH; ++t) {
                const uint16 value =
                    tbBytes::ReadU16(file->GetElement(F::kArray_Tiles, F::kTileSize, uint32(entry + t)));
                if (value == 0) continue;
                const uint32 v = value - 1u;
                const uint8* batch = file->GetElement(F::kArray_Batches, F::kBatchSize, batchStart + ((v >> 12) & 1u));
                const uint32 uv = tbBytes::ReadU32(batch + 16) + 2u * (v & 0xFFFu);
                if (uv + 1 >= uvs) __builtin_trap();  // a rebuild reads uv entries uv and uv + 1
                g_sink = file->GetElement(F::kArray_Uvs, F::kUvSize, uv + 1)[F::kUvSize - 1];
            }
        }
    }
    F::GetCache().Release(file);
    return 0;
}
