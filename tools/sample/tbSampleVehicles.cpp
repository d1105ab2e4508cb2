#include "tbSampleVehicles.h"

#include "guests/PlayerBike.h"
#include "guests/PlayerBikeShadow.h"
#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleDebris.h"
#include "tbSamplePlayer.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleVehicles {

namespace {

using Writer = tbAnbBundleWriter;

/// Sprite pixels per world unit.
constexpr f32 kPixelsPerUnit = 10.0f;

/// An ellipse `w` x `h` pixels in `colour`, centred on the sprite origin.
int32 AddEllipse(Writer& w, int32 width, int32 height, uint32 colour) {
    Writer::Picture p = Writer::SolidPicture(width, height, 0u);
    const f32 rx = f32(width) * 0.5f, ry = f32(height) * 0.5f;
    for (int32 y = 0; y < height; ++y) {
        for (int32 x = 0; x < width; ++x) {
            const f32 dx = (f32(x) + 0.5f - rx) / rx, dy = (f32(y) + 0.5f - ry) / ry;
            if (dx * dx + dy * dy <= 1.0f) p.pixels[size_t(y * width + x)] = colour;
        }
    }
    return w.AddFrame(p, -rx, -ry);
}

}  // namespace

std::vector<uint8> BikeObjectsBundle() {
    Writer w;
    const int32 shadow = w.AddSequence(PlayerBikeShadow::kSequence);
    for (int32 i = 0; i < kShadowFrames; ++i)
        w.AddSequenceFrame(shadow, AddEllipse(w, 32 - 8 * i, 8 - 2 * i, kShadowColor), 1.0f);
    // The same file carries the post a wrecked bike scatters, so the debris writer finds it made.
    const int32 post = w.AddSequence("post");
    for (int32 i = 0; i < tbSampleDebris::kMinFrames; ++i) {
        w.AddSequenceFrame(post,
                           w.AddFrame(Writer::SolidPicture(4, 12, 0xff3060a0u + uint32(i) * 0x101010u), -2.0f, -6.0f),
                           tbSampleDebris::kFrameSeconds);
    }
    // The course objects, one still frame each (the goal post has the standing and the broken
    // frame).
    const struct {
        const char* name;
        int32 width, height, frames;
        uint32 colour;
    } objects[] = {{"dominoFloating", 24, 8, 1, 0xff2080e0u}, {"dominoShort", 8, 16, 1, 0xff2080e0u},
                   {"dominoTall", 8, 32, 1, 0xff2080e0u},     {"dominoWide", 24, 16, 1, 0xff2080e0u},
                   {"goalPost", 8, 32, 2, 0xff20c0e0u},       {"ramp", 24, 8, 1, 0xff208040u},
                   {"rampFloating", 24, 8, 1, 0xff20a060u},   {"dominoWideShadow", 24, 4, 1, kShadowColor}};
    for (const auto& o : objects) {
        const int32 seq = w.AddSequence(o.name);
        for (int32 i = 0; i < o.frames; ++i) {
            const uint32 tint = uint32(i) * 0x202020u;
            const int32 frame = w.AddFrame(Writer::SolidPicture(o.width, o.height, o.colour + tint),
                                           -f32(o.width) * 0.5f, -f32(o.height));
            // The box it strikes with covers the picture.
            w.AddFrameNode(frame, Writer::Node::Rect("attack_collision", 0.0f, f32(o.height) * 0.5f,
                                                     f32(o.width) * 0.5f, f32(o.height) * 0.5f));
            w.AddSequenceFrame(seq, frame, 1.0f);
        }
    }
    return w.Build();
}

std::vector<uint8> LevelPiecesBundle() {
    Writer w;
    const f32 hw = kPieceHalfWidthPixels, hh = kPieceHalfHeightPixels;
    const struct {
        const char* name;
        uint32 colour;
        int32 slant;  // 0 none, 1 landing edge, 2 take-off edge
    } pieces[] = {{"left", 0xff406080u, 1},      {"center", 0xff406080u, 0}, {"center_v1", 0xff507090u, 0},
                  {"center_v2", 0xff6080a0u, 0}, {"right", 0xff406080u, 2},  {"none", 0x00000000u, 0},
                  {"none_v1", 0x00000000u, 0},   {"none_v2", 0x00000000u, 0}};
    for (const auto& piece : pieces) {
        // The picture covers the lanes of the piece's "size" rectangle, so the floor the bikes
        // ride is seen.
        const int32 frame =
            w.AddFrame(Writer::SolidPicture(int32(2.0f * hw), kPieceRoadPixels, piece.colour), 0.0f, -hh);
        w.AddFrameNode(frame, Writer::Node::Rect("size", hw, 0.0f, hw, hh));
        // The slant of an edge runs over the piece's first (landing) or last (take-off) half.
        if (piece.slant == 1) {
            w.AddFrameNode(frame, Writer::Node::Point("bottom", 0.0f, -hh));
            w.AddFrameNode(frame, Writer::Node::Point("top", hw, hh));
        } else if (piece.slant == 2) {
            w.AddFrameNode(frame, Writer::Node::Point("bottom", 2.0f * hw, -hh));
            w.AddFrameNode(frame, Writer::Node::Point("top", hw, hh));
        }
        w.AddSequenceFrame(w.AddSequence(piece.name), frame, 1.0f);
    }
    return w.Build();
}

std::vector<uint8> RatDropperBundle() {
    Writer w;
    const int32 holding = w.AddFrame(Writer::SolidPicture(16, 16, 0xff806050u), -8.0f, -16.0f);
    const int32 idle = w.AddFrame(Writer::SolidPicture(16, 8, 0xff806050u), -8.0f, -8.0f);
    w.AddSequenceFrame(w.AddSequence("holdingDomino"), holding, 0.2f);
    w.AddSequenceFrame(w.AddSequence("idle"), idle, 0.2f);
    return w.Build();
}

namespace {

constexpr uint16 kPlayerType = 1;
constexpr uint16 kFloorType = 208;
constexpr uint16 kObstacleType = 209;
constexpr tbSamplePlayer::HeroLook kRiderLook = {0xff3050d0u, 0xff909090u, 4, 10};

/// A rider pose as a standing frame.
int32 Pose(Writer& w, int32 toolRow, int32 reach, uint32 tint) {
    return tbSamplePlayer::AddStandingFrame(w, tbSamplePlayer::HeroPose(kRiderLook, toolRow, reach, tint));
}

}  // namespace

std::vector<uint8> SpeederBikeBundle() {
    Writer w;
    // The hero's shared sequences (and its collision rectangle) serve the states a bike shares;
    // the hero's hit box is what the course's ramps, posts and obstacles meet.
    tbSamplePlayer::AddFirstHeroSequences(&w);
    // The hero's hit box, reaching below the wheels by the lane's half height and the bob: the
    // course counts an obstacle on the bike's lane when their bands meet, and the boxes must
    // then meet too, or a ramp a little below the bike's line slips under it into the gap.
    const f32 reach = (PlayerBike::kLaneHalfHeight + PlayerBike::kBobHeight) * kPixelsPerUnit;
    const f32 top = 2.0f * tbSamplePlayer::kHeroHalfHeight * kPixelsPerUnit;
    w.AddBundleNode(Writer::Node::Rect("defense_collision", 0.0f, (top - reach) * 0.5f,
                                       tbSamplePlayer::kHeroHalfWidth * kPixelsPerUnit, (top + reach) * 0.5f));
    const int32 ride = Pose(w, 20, 6, 0u), lean = Pose(w, 22, 8, 0x101010u), empty = Pose(w, -1, 0, 0x303030u);
    const int32 ram = Pose(w, 18, 14, 0u), tumble = Pose(w, 4, 2, 0x402020u), flat = Pose(w, 28, 10, 0x202040u);
    tbSamplePlayer::AddLoop(w, "bikeAlone", {empty}, 1.0f);
    // The ram strikes ahead of the rider, in pose pixels (tenths of a unit, y up).
    const Writer::Node strike = Writer::Node::Rect("attack_collision", 12.0f, 16.0f, 10.0f, 10.0f);
    tbSamplePlayer::AddLoop(w, "attack", {ride, ram, ram, lean}, 0.08f, {strike});
    tbSamplePlayer::AddLoop(w, "gkHurtle", {tumble, lean}, 0.1f);
    tbSamplePlayer::AddLoop(w, "gkSquish", {flat}, 0.2f);
    return w.Build();
}

std::vector<uint8> RappelBundle() {
    Writer w;
    // The hero's hit box is what the chasm's fliers and wizards meet.
    tbSamplePlayer::AddFirstHeroSequences(&w);
    tbSamplePlayer::AddHeroDefenseBox(w);
    // The hands hold the rope 3 units above the feet (node pixels run up).
    const std::vector<Writer::Node> hands = {Writer::Node::Point("rope", 0.0f, 30.0f)};
    const int32 hang = Pose(w, 2, 0, 0u), climb = Pose(w, 0, 0, 0x101010u), swing = Pose(w, 12, 12, 0x200000u);
    const int32 ballPose = Pose(w, 16, 4, 0x002020u), cut = Pose(w, 10, 16, 0u), hit = Pose(w, 6, 0, 0x400000u);
    tbSamplePlayer::AddLoop(w, "rappel", {hang, climb}, 0.2f, hands);
    // The slash strikes ahead of the hanging rider and the charged swing all round him, in pose
    // pixels (tenths of a unit, y up).
    std::vector<Writer::Node> blade = hands, ball = hands;
    blade.push_back(Writer::Node::Rect("attack_collision", 12.0f, 16.0f, 12.0f, 12.0f));
    ball.push_back(Writer::Node::Rect("attack_collision", 0.0f, 16.0f, 16.0f, 16.0f));
    tbSamplePlayer::AddLoop(w, "wreckingBallIntro", {swing}, 0.3f, hands);
    tbSamplePlayer::AddLoop(w, "wreckingBall", {ballPose, swing}, 0.1f, ball);
    tbSamplePlayer::AddLoop(w, "slash", {hang, cut, cut, cut, hang}, 0.06f, blade);
    tbSamplePlayer::AddLoop(w, "getHit", {hit, hang}, 0.1f, hands);
    return w.Build();
}

std::vector<uint8> RopeBundle() {
    Writer w;
    const int32 rope = w.AddSequence("rope");
    // A segment 0.8 long leaning a little further in each frame.
    for (int32 i = 0; i < kRopeFrames; ++i) {
        Writer::Picture p = Writer::SolidPicture(2 + i, 8, 0u);
        for (int32 y = 0; y < 8; ++y) p.pixels[size_t(y * (2 + i) + (i * (7 - y)) / 7)] = 0xff306090u;
        w.AddSequenceFrame(rope, w.AddFrame(p, -1.0f, -8.0f), 1.0f);
    }
    return w.Build();
}

std::vector<uint8> CourseLevel(bool withBattle) {
    tbLevelWriter w;
    const f32 halfHeight = (kFloorTop - kFloorBottom) * 0.5f, centreY = (kFloorTop + kFloorBottom) * 0.5f;
    // Floor pieces stand at their left edge; param0 and param1 are their half width and height.
    const auto piece = [&](const char* name, f32 left, f32 right, int32 kind) {
        tbLevelWriter::SpawnPoint p =
            tbSamplePoints::At(name, kFloorType, left, centreY, {{"KIND", std::to_string(kind)}}, 0.0f);
        p.param0 = (right - left) * 0.5f;
        p.param1 = halfHeight;
        w.AddSpawnPoint(p);
    };
    piece("floorStart", 0.0f, kGapLeft, 0);
    piece("gap", kGapLeft, kGapRight, 3);
    piece("floorEnd", kGapRight, kObstacleFirstX + 8.0f * kObstacleStep, 2);
    for (int32 kind = 0; kind < 7; ++kind) {
        tbLevelWriter::SpawnPoint p = tbSamplePoints::At(
            "obstacle" + std::to_string(kind), kObstacleType, kObstacleFirstX + f32(kind) * kObstacleStep,
            kBikeStartY - 1.6f, {{"KIND", std::to_string(kind)}, {"LENGTH", "1"}}, 0.0f);
        p.param1 = 0.4f;
        w.AddSpawnPoint(p);
    }
    tbLevelWriter::SpawnPoint bike =
        tbSamplePoints::At("bike", kPlayerType, kBikeStartX, kBikeStartY, {{"bike", "1"}}, 0.0f);
    w.AddSpawnPoint(bike);
    if (withBattle)
        w.AddSpawnPoint(tbSamplePoints::At("battle", kPlayerType, kCourseEnd, kBikeStartY, {{"battle", "1"}}, 0.0f));
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) && tbToolFiles::MakeDir(folder + "/player", error) &&
           tbToolFiles::MakeDir(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kLevelPiecesPath, LevelPiecesBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kRatDropperPath, RatDropperBundle(), error) &&
           tbToolFiles::MakeDir(folder + "/levels", error) && tbToolFiles::MakeDir(folder + "/levels/gyms", error) &&
           tbToolFiles::Write(folder + "/" + PlayerBikeShadow::kBundle, BikeObjectsBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBikePath, SpeederBikeBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kRappelPath, RappelBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kRopePath, RopeBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCoursePath, CourseLevel(), error);
}

}  // namespace tbSampleVehicles
