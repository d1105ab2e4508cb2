#include "tbSampleParts.h"

#include "tbSamplePoints.h"

namespace tbSampleParts {

using tbSamplePoints::Box;

std::vector<tbLevelWriter::Shape> RoomWalls(float left, float floorTop) {
    const float right = left + kRoomW;
    return {
        Box(left, left + kTile, kRoomTop, floorTop),    // the left wall
        Box(right - kTile, right, kRoomTop, floorTop),  // the right wall
    };
}

std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop,
                                             std::initializer_list<tbLevelWriter::Shape> inside) {
    std::vector<tbLevelWriter::Shape> solids = {Box(left, left + kRoomW, floorTop, kRoomBottom)};  // the floor
    for (const tbLevelWriter::Shape& wall : RoomWalls(left, floorTop)) solids.push_back(wall);
    solids.insert(solids.end(), inside.begin(), inside.end());
    return solids;
}

}  // namespace tbSampleParts
