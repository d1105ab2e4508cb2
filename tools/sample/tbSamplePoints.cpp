#include "tbSamplePoints.h"

#include <utility>

namespace tbSamplePoints {

tbLevelWriter::SpawnPoint At(const std::string& name, uint16 type, float x, float y,
                             std::vector<tbLevelWriter::Property> keys, float lift) {
    tbLevelWriter::SpawnPoint p;
    p.name = name;
    p.x = x * 10.0f;
    p.y = -(y + lift) * 10.0f;
    p.type = type;
    p.properties = std::move(keys);
    return p;
}

int32 Px(float units) { return int32(units * 10.0f + (units < 0.0f ? -0.5f : 0.5f)); }

tbLevelWriter::Shape Box(float left, float right, float top, float bottom) {
    return {Px(left), Px(-top), Px(right) - Px(left), Px(-bottom) - Px(-top), 0, 0};
}

}  // namespace tbSamplePoints
