#include "tbSampleTileLayers.h"

#include "tbLayerWriter.h"

namespace tbSampleTileLayers {

Sheet AddColourSheet(tbLayerWriter& layers, const std::vector<uint32>& colours) {
    constexpr uint32 kTilePixels = 16;
    const uint32 count = uint32(colours.size());
    tbLayerWriter::Image image;
    image.width = kTilePixels * count;
    image.height = kTilePixels;
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < image.width; ++x) image.pixels.push_back(colours[x / kTilePixels]);
    }
    Sheet sheet;
    sheet.image = layers.AddImage(image);
    std::vector<float> uvs;
    for (uint32 t = 0; t < count; ++t)
        uvs.insert(uvs.end(), {float(t) / float(count), 0.0f, float(t + 1) / float(count), 1.0f});
    sheet.uvBase = layers.AddUvs(uvs);
    return sheet;
}

void AddMaskLayer(tbLayerWriter& layers, const Sheet& sheet, const char* name, float depth, uint16 tile, unsigned roomW,
                  unsigned roomH, float left, float top, const std::function<bool(unsigned x, unsigned y)>& inside) {
    tbLayerWriter::Layer layer;
    layer.name = name;
    layer.depth = depth;
    layer.batches = {{1, sheet.image, 0, 0, sheet.uvBase}};
    layer.roomsAcross = 1;
    layer.roomsDown = 1;
    layer.originX = left + 0.8f;
    layer.originY = top - 0.8f;
    std::vector<uint16> cells(size_t(roomW) * roomH, 0);
    for (unsigned y = 0; y < roomH; ++y) {
        for (unsigned x = 0; x < roomW; ++x) {
            if (inside(x, y)) cells[size_t(y) * roomW + x] = uint16(0x8000u | tile);
        }
    }
    layer.rooms.push_back(cells);
    layers.AddLayer(layer);
}

}  // namespace tbSampleTileLayers
