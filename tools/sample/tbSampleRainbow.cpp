#include "tbSampleRainbow.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleRainbow {
namespace {

using Writer = tbAnbBundleWriter;

/// The bands of a segment from its top down.
constexpr uint32 kBands[] = {0xff3030e0u, 0xff30a0f0u, 0xff30e0f0u, 0xff30e040u, 0xfff0a030u, 0xffe03090u};
constexpr int32 kBandPixels = 2;
constexpr int32 kSegmentPixels = 16;
constexpr uint32 kBirdColor = 0xff60b0d0u;
constexpr uint32 kBeakColor = 0xff2090f0u;
constexpr int32 kBirdPixels = 32;

/// A segment one tile wide hanging from its origin, its bands fading to `alpha` (0-255).
Writer::Picture Segment(uint32 alpha) {
    Writer::Picture picture;
    picture.width = kSegmentPixels;
    picture.height = kBandPixels * int32(sizeof(kBands) / sizeof(kBands[0]));
    for (int32 y = 0; y < picture.height; ++y) {
        const uint32 colour = (kBands[y / kBandPixels] & 0x00ffffffu) | (alpha << 24);
        for (int32 x = 0; x < picture.width; ++x) picture.pixels.push_back(colour);
    }
    return picture;
}

std::vector<uint8> BridgeBundle() {
    Writer w;
    const int32 half = kSegmentPixels / 2;
    // "fade" runs from clear to full: bridges play it backwards to appear and forwards to go.
    const int32 fade = w.AddSequence("fade");
    for (int32 i = 0; i < kFadeFrames; ++i) {
        const uint32 alpha = uint32(255 - i * 255 / (kFadeFrames - 1));
        w.AddSequenceFrame(fade, w.AddFrame(Segment(alpha), -half, 0.0f), kFadeFrameTime);
    }
    w.AddSequenceFrame(w.AddSequence("idle"), w.AddFrame(Segment(255), -half, 0.0f), 0.2f);
    // The barf: a stream of bands widening out of the beak and closing again.
    auto stream = [&](int32 width) { return w.AddFrame(Segment(255), -half - width / 2, 0.0f); };
    const int32 narrow = stream(0), wide = stream(8);
    const struct {
        const char* name;
        std::vector<int32> frames;
    } barfs[] = {
        {"barfIntro", {narrow, wide}}, {"barf", {wide, narrow}}, {"barfIdle", {wide}}, {"barfOutro", {wide, narrow}}};
    for (const auto& barf : barfs) {
        const int32 sequence = w.AddSequence(barf.name);
        for (int32 frame : barf.frames) w.AddSequenceFrame(sequence, frame, 0.08f);
    }
    return w.Build();
}

std::vector<uint8> BirdBundle() {
    Writer w;
    const Writer::Picture bird = Writer::ShapePicture(kBirdPixels, kBirdPixels, kBirdColor,
                                                      [](int32 x, int32 y) { return y > 4 || (x > 6 && x < 26); });
    Writer::Picture picture = bird;
    // A beak on its right side: the statue faces right unless turned.
    for (int32 y = 8; y < 14; ++y)
        for (int32 x = 26; x < kBirdPixels; ++x) picture.pixels[size_t(y * kBirdPixels + x)] = kBeakColor;
    const int32 frame = w.AddFrame(picture, -kBirdPixels / 2, -kBirdPixels / 2);
    const f32 half = kBirdHalf * 10.0f;
    // The whole body, its top slab that players stand on and the underside they push from.
    w.AddFrameNode(frame, Writer::Node::Rect("world_collision", 0.0f, 0.0f, half, half));
    w.AddFrameNode(frame, Writer::Node::Rect("world_collision1", 0.0f, half - 2.0f, half, 2.0f));
    // The statue lowers the underside's box by 3.3 units, so its node sits that much higher.
    w.AddFrameNode(frame, Writer::Node::Rect("world_collision3", 0.0f, 33.0f - half + 2.0f, half, 2.0f));
    w.AddSequenceFrame(w.AddSequence("statue"), frame, 1.0f);
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kBridgePath, BridgeBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBirdPath, BirdBundle(), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    constexpr uint16 kTypeBird = 141;
    auto bird = [&](const char* name, float x, float above, std::vector<tbLevelWriter::Property> keys) {
        level.AddSpawnPoint(tbSamplePoints::At(name, kTypeBird, left + x, floorY + above, keys));
    };
    // Struck sideways it slides six tiles to the right, laying a bridge that lasts two seconds.
    bird(kSlideBird, kSlideBirdX, kStandAboveFloor, {{"DISTANCE", "6"}, {"LIFE", "2.0"}});
    // Right against a wall: a blow towards it only shakes it.
    bird(kWallBird, kWallBirdX, kStandAboveFloor, {});
    // Just over the floor: a blow from above dips it and it bobs back.
    bird(kDipBird, kDipBirdX, kStandAboveFloor, {});
    // High over the floor: a blow from above sinks it up to three tiles.
    bird(kDropBird, kDropBirdX, kDropAboveFloor, {{"DISTANCEDOWN", "3"}});
    level.AddCollisionLayer(
        {"bird_wall", 0x1, 0x2, {tbSamplePoints::Box(left + kWallX, left + kWallX + 1.6f, floorY + 8.0f, floorY)}});
}

}  // namespace tbSampleRainbow
