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

}  // namespace tbSamplePoints
