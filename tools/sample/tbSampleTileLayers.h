#pragma once

#include <functional>
#include <vector>

#include "core/tbTypes.h"

class tbLayerWriter;

/// One-room tile layers of flat colours, for the sample rooms that draw their own ground.
namespace tbSampleTileLayers {

/// A sheet of one 16-pixel tile per colour (tiles count from 1 in the cells).
struct Sheet {
    uint32 image = 0;
    uint32 uvBase = 0;
};
Sheet AddColourSheet(tbLayerWriter& layers, const std::vector<uint32>& colours);

/// A one-room layer whose cells hold `tile` wherever `inside(x, y)` holds, its origin at the
/// room's top-left corner inset by half a tile.
void AddMaskLayer(tbLayerWriter& layers, const Sheet& sheet, const char* name, float depth, uint16 tile, unsigned roomW,
                  unsigned roomH, float left, float top, const std::function<bool(unsigned x, unsigned y)>& inside);

}  // namespace tbSampleTileLayers
