#pragma once

#include <functional>
#include <utility>
#include <initializer_list>
#include <vector>

#include "core/tbTypes.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

/// What the sample writers build their bundles and rooms from: the rows of their sequence
/// tables, the rows of their placed spawn points, the shell of an enemy gym room and the
/// tile layers of the gyms.
namespace tbSampleParts {

/// A named run of frames, each shown `seconds`. `nodes` and `nodeFrame` say which nodes its
/// frames carry, in the terms of the writer that reads them; most writers add none.
struct Sequence {
    const char* name;
    int frames;
    float seconds = 0.0f;
    int nodes = 0;
    /// The frame (0-based) that carries the nodes, for a writer that puts them on one; -1 for none.
    int nodeFrame = -1;
    /// A picture of its own size in pixels, centred, whose box is also its frames' attack box, as
    /// a beam's thin piece; 0 for the figure's picture and boxes.
    int width = 0, height = 0;
};

/// A figure of `w` x `h` pixels in the colour with a light stripe down its lower half, three
/// pixels further on in each `frame`, so that the frames of a sequence differ.
tbAnbBundleWriter::Picture StripedPicture(int w, int h, unsigned colour, int frame);

/// A figure with a striped picture per frame, drawn with its feet at the origin (or centred on
/// it); body half sizes in pixels, for its "world_collision", "attack_collision" and
/// "defense_collision" boxes (the last a pixel larger all round).
struct BodyBundle {
    const char* path;
    int width, height;
    float halfX, halfY;
    unsigned colour;
    std::vector<Sequence> sequences;
    bool centred = false;
    /// Point nodes of the whole bundle (any frame), in units from the figure's origin.
    std::vector<std::pair<const char*, std::pair<float, float>>> points = {};
};
std::vector<uint8> BuildBody(const BodyBundle& bundle);

/// A run of frames of one picture size and colour, drawn with its origin at the feet (or
/// centred), with an optional point node on its frames from `pointFrom` on.
struct PictureSequence {
    const char* name;
    int frames;
    float seconds;
    int width, height;
    unsigned colour;
    bool centred = false;
    const char* point = nullptr;
    float pointX = 0.0f, pointY = 0.0f;
    int pointFrom = 0;
};

/// A spawn point of a sample room, in units from the room's left edge; its facing, y scale and
/// angle are the placed scale's x and y and the placed rotation.
struct Placed {
    const char* name;
    uint16 type;
    float x, y;
    /// Negative faces the object left.
    float facing;
    /// Negative turns the object upside down.
    float scaleY;
    std::vector<tbLevelWriter::Property> keys;
    float angle = 0.0f;
};

/// Adds `points` to the level as ordinary spawn points (spawned as the camera comes to them,
/// back after a cull, gone once killed) of the room whose left edge is `left`, each stored
/// `lift` units above its place.
void AddPlaced(tbLevelWriter& w, float left, const std::vector<Placed>& points, float lift);

/// Every enemy gym room is this wide, between these heights, its walls a tile thick.
constexpr float kRoomW = 40.0f, kRoomTop = 12.0f, kRoomBottom = -12.0f, kTile = 1.6f;

/// The room's two walls, `left` its left edge and `floorTop` its floor's top in units.
std::vector<tbLevelWriter::Shape> RoomWalls(float left, float floorTop);
/// The room's floor and walls, then the solids `inside` it.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop,
                                             std::initializer_list<tbLevelWriter::Shape> inside);

/// A row of rooms of square tiles, laid left to right from the first room's top left corner.
struct TileRooms {
    uint32 tilePixels;
    uint32 roomW, roomH;
    uint32 rooms;
    int32 leftPixels, topPixels;
};

/// A playfield-scrolling tile layer over `grid`, drawn from one batch of `image` and `uvs`:
/// `tile` wherever `inside` holds at a tile's centre (in pixels), no tile elsewhere.
tbLayerWriter::Layer TileLayer(const char* name, f32 depth, uint32 image, uint32 uvs, const TileRooms& grid,
                               uint16 tile, const std::function<bool(int32, int32)>& inside);

}  // namespace tbSampleParts
