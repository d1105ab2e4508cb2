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

tbLayerWriter::Layer TileLayer(const char* name, f32 depth, uint32 image, uint32 uvs, const TileRooms& grid,
                               uint16 tile, const std::function<bool(int32, int32)>& inside) {
    constexpr uint16 kNoTile = 0;
    tbLayerWriter::Layer layer;
    layer.name = name;
    layer.depth = depth;
    layer.batches = {{1, image, 0, 0, uvs}};
    layer.roomsAcross = grid.rooms;
    layer.roomsDown = 1;
    // The origin is the first tile's centre, in units of ten pixels with y up.
    const uint32 half = grid.tilePixels / 2;
    layer.originX = float(grid.leftPixels) / 10.0f + float(half) / 10.0f;
    layer.originY = float(-grid.topPixels) / 10.0f - float(half) / 10.0f;
    // A parallax of 0 moves the tiles with the world, over the collision shapes they show; 1
    // would pin them to the screen, away from their shapes wherever the camera leaves the origin.
    layer.parallaxX = layer.parallaxY = 0.0f;
    for (uint32 r = 0; r < grid.rooms; ++r) {
        std::vector<uint16> room(grid.roomW * grid.roomH, kNoTile);
        for (uint32 ty = 0; ty < grid.roomH; ++ty) {
            for (uint32 tx = 0; tx < grid.roomW; ++tx) {
                const int32 cx = grid.leftPixels + int32((r * grid.roomW + tx) * grid.tilePixels + half);
                const int32 cy = grid.topPixels + int32(ty * grid.tilePixels + half);
                if (inside(cx, cy)) room[ty * grid.roomW + tx] = tile;
            }
        }
        layer.rooms.push_back(room);
    }
    return layer;
}

tbAnbBundleWriter::Picture StripedPicture(int w, int h, unsigned colour, int frame) {
    tbAnbBundleWriter::Picture p = tbAnbBundleWriter::SolidPicture(w, h, colour);
    const int stripe = (frame * 3) % (w > 4 ? w - 2 : 1) + 1;
    for (int y = h / 2; y < h; ++y) p.pixels[size_t(y * w + stripe)] = 0xffe0e0e0u;
    return p;
}

std::vector<uint8> BuildBody(const BodyBundle& b) {
    using Node = tbAnbBundleWriter::Node;
    tbAnbBundleWriter w;
    const float top = b.centred ? -b.height * 0.5f : -float(b.height);
    const float boxY = b.centred ? 0.0f : b.halfY;
    int frame = 0;
    for (const Sequence& s : b.sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            if (s.width > 0) {
                const int f =
                    w.AddFrame(StripedPicture(s.width, s.height, b.colour, frame++), -s.width * 0.5f, -s.height * 0.5f);
                w.AddFrameNode(f, Node::Rect("attack_collision", 0.0f, 0.0f, s.width * 0.5f, s.height * 0.5f));
                w.AddSequenceFrame(sequence, f, s.seconds);
                continue;
            }
            const int f = w.AddFrame(StripedPicture(b.width, b.height, b.colour, frame++), -b.width * 0.5f, top);
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, boxY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, boxY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, boxY, b.halfX + 1.0f, b.halfY + 1.0f));
    for (const auto& point : b.points) {
        w.AddBundleNode(Node::Point(point.first, point.second.first * 10.0f, point.second.second * 10.0f));
    }
    return w.Build();
}

void AddPlaced(tbLevelWriter& w, float left, const std::vector<Placed>& points, float lift) {
    constexpr uint16 kModeOrdinary = 1;
    for (const Placed& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys, lift);
        point.mode = kModeOrdinary;
        point.param0 = p.facing;
        point.param1 = p.scaleY;
        point.param2 = p.angle;
        w.AddSpawnPoint(point);
    }
}

}  // namespace tbSampleParts
