#include "tbSampleMenuLevel.h"

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"

namespace tbSampleMenuLevel {
namespace {

constexpr uint32 kMenuLevelTilePixels = 16;
constexpr uint32 kMenuLevelRoomW = 25, kMenuLevelRoomH = 15;

}  // namespace

std::vector<uint8> Level(const std::vector<Marker>& markers, const std::vector<std::vector<uint8>>& splines) {
    tbLevelWriter w;
    for (const Marker& m : markers) w.AddMarker(tbSamplePoints::At(m.name, 0, m.x, m.y, {}, 0.0f));
    for (const std::vector<uint8>& spline : splines) w.AddSpline(spline);
    return w.Build();
}

std::vector<uint8> Layers(const std::vector<Layer>& layers, std::string* error) {
    tbLayerWriter w(kMenuLevelTilePixels, kMenuLevelRoomW, kMenuLevelRoomH);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    for (const Layer& source : layers) {
        tbLayerWriter::Image sheet;
        sheet.width = kMenuLevelTilePixels;
        sheet.height = kMenuLevelTilePixels;
        sheet.compress = true;
        sheet.pixels.assign(kMenuLevelTilePixels * kMenuLevelTilePixels, source.colour);
        const uint32 image = w.AddImage(sheet);
        tbLayerWriter::Layer l;
        l.name = source.name;
        l.depth = source.depth;
        l.batches = {{1, image, 0, 0, uv}};
        l.roomsAcross = 2;
        l.roomsDown = 2;
        // The rooms cover the screen around the origin and the camera's rise above it.
        l.originX = -20.0f;
        l.originY = 22.0f;
        for (uint32 r = 0; r < 4; ++r) {
            std::vector<uint16> room(kMenuLevelRoomW * kMenuLevelRoomH, 0);
            for (uint32 x = 0; x < kMenuLevelRoomW; ++x) room[7 * kMenuLevelRoomW + x] = 0x8001;
            l.rooms.push_back(room);
        }
        w.AddLayer(l);
    }
    return w.Build(error);
}

}  // namespace tbSampleMenuLevel
