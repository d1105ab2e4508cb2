#include "tbSampleKingBoss.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleKingBoss {
namespace {

using tbSampleParts::Sequence;
using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr float kLoop = 0.1f, kOnce = 0.1f;

/// The king's fight: the coronation leap lifts off on its second frame and its intro outlasts
/// the rise, so he hangs at the top of his leap before he comes down.
std::vector<Sequence> KingSequences() {
    return {{"wait", 2, 0.3f},
            {"reveal", 4, kOnce},
            {"idle", 2, 0.3f},
            {"fall", 2, kLoop},
            {"jumpRise", 2, kLoop},
            {"jumpLift", 2, kLoop},
            {"deathIntro", 2, kLoop},
            {"death", 4, kOnce},
            {"coronation_intro", 8, kOnce},
            {"coronation_descend", 2, kLoop},
            {"coronation_getup", 6, kOnce},
            {"coronation_walk", 4, kLoop},
            {"coronation_hit", 4, kOnce},
            {"proclamationIntro", 4, kOnce},
            {"proclamationIdle", 2, kLoop},
            {"proclamationOutro", 4, kOnce},
            {"samuraiIntro", 4, kOnce},
            {"samuraiIntroLoop", 2, kLoop},
            {"samuraiDash", 2, kLoop},
            {"samuraiSlash", 3, kOnce},
            {"samuraiSlashLoop", 2, kOnce}};
}

bool WriteBundle(const std::string& folder, const char* path, const std::vector<uint8>& data, std::string* error) {
    const std::string file = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, data, error);
}

/// Frames of one picture size for each sequence, drawn from the feet or the centre.
void AddSequences(Writer& out, const std::vector<Sequence>& sequences, int w, int h, unsigned colour, bool centred) {
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(w, h, colour, frame++), -w * 0.5f,
                                       centred ? -h * 0.5f : -float(h));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
}

std::vector<uint8> BuildKing(unsigned colour) {
    Writer out;
    AddSequences(out, KingSequences(), kBossW, kBossH, colour, false);
    const float hx = kBossW * 0.5f, hy = kBossH * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, hy, hx, hy));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, hy, hx, hy));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, hy, hx + 1.0f, hy + 1.0f));
    // Node y runs up from the feet, as the sprite's own offsets do.
    out.AddBundleNode(Node::Point("crown", 0.0f, float(kBossH) + 4.0f));
    out.AddBundleNode(Node::Point("pocket_left", -hx, hy));
    out.AddBundleNode(Node::Point("pocket_right", hx, hy));
    out.AddBundleNode(Node::Point("rat_point", hx + 6.0f, float(kBossH)));
    return out.Build();
}

std::vector<uint8> BuildGround(const std::vector<Sequence>& sequences, unsigned colour) {
    Writer out;
    AddSequences(out, sequences, kGroundW, kGroundH, colour, true);
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kGroundW * 0.5f, kGroundH * 0.5f));
    return out.Build();
}

std::vector<uint8> BuildPlain(const std::vector<Sequence>& sequences, int w, int h, unsigned colour, bool centred) {
    Writer out;
    AddSequences(out, sequences, w, h, colour, centred);
    const float hx = w * 0.5f, hy = h * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, centred ? 0.0f : hy, hx, hy));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, centred ? 0.0f : hy, hx, hy));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, centred ? 0.0f : hy, hx, hy));
    return out.Build();
}

// --- The throne room ---------------------------------------------------------------------

constexpr uint32 kRoomTilePixels = 16;
constexpr uint32 kRoomW = 20, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kRoomTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kRoomTilePixels);
constexpr int32 kRoomLeftPixels = -kRoomPixelsW / 2, kRoomTopPixels = -kRoomPixelsH / 2;
constexpr uint16 kRoomTile = 0x8001;
constexpr uint16 kTypeKing = 28;
constexpr float kThroneDepth = 6.0f;

tbLayerWriter RoomLayers() {
    const tbSampleArena::Grid grid{kRoomTilePixels, kRoomW,         kRoomH,       1,
                                   kRoomLeftPixels, kRoomTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kRoomTilePixels, kRoomW, kRoomH);
    const uint32 stone = tbSampleArena::AddPlainTile(w, kRoomTilePixels, 0xff5a4a6au);
    const uint32 gold = tbSampleArena::AddPlainTile(w, kRoomTilePixels, 0xff30b0e0u);
    const uint32 door = tbSampleArena::AddPlainTile(w, kRoomTilePixels, 0xff6a5a3au);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", stone, uv, tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop),
                                         kRoomTile));
    // The throne behind the king, at a depth of its own that his sprite takes while he sits.
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "THRONE", gold, uv, {tbSamplePoints::Box(kThroneX - 2.4f, kThroneX + 2.4f, kFloorTop + 6.4f, kFloorTop)},
        kRoomTile, kThroneDepth));
    // The door he lowers over the entrance once the fight is on.
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "PF_DOOR", door, uv,
        {tbSamplePoints::Box(kLeft + 1.6f, kLeft + 3.2f, kFloorTop + 12.8f, kFloorTop + 6.4f)}, kRoomTile));
    return w;
}

tbLevelWriter RoomLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop), {},
                                                {{kRoomLeftPixels, kRoomTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}},
                                                kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("king", kTypeKing, kThroneX, kFloorTop, {}, 0.0f)));
    return w;
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    const unsigned king = 0xff00b8fcu;
    const std::vector<Sequence> eating = {{"idle", 2, 0.3f},    {"idleStanding", 2, 0.3f}, {"flung", 2, kLoop},
                                          {"hangOn", 2, kLoop}, {"react", 3, kOnce},       {"timeOut", 4, kOnce}};
    const std::vector<Sequence> cards = {{"rotate", 4, kLoop},    {"idle", 1, kLoop},       {"arrowDown", 2, kLoop},
                                         {"arrowLeft", 2, kLoop}, {"arrowRight", 2, kLoop}, {"arrowUp", 2, kLoop}};
    return WriteBundle(folder, kBossPath, BuildKing(king), error) &&
           WriteBundle(folder, kBossSwapPath, BuildKing(0xff40c8ffu), error) &&
           WriteBundle(folder, kEatingPath, BuildPlain(eating, 30, 24, king, false), error) &&
           WriteBundle(folder, kEatingSwapPath, BuildPlain(eating, 30, 24, king, false), error) &&
           WriteBundle(folder, kGroundPath,
                       BuildGround({{"pillars", 1, kLoop}, {"pillar_banner", 2, 0.3f}}, 0xff8a7a9au), error) &&
           WriteBundle(folder, kTowerGroundPath,
                       BuildGround({{"pillars", 1, kLoop}, {"pillars_center", 2, 0.3f}}, 0xff7a6a5au), error) &&
           WriteBundle(folder, kCardsPath, BuildPlain(cards, 10, 14, 0xfff0f0f0u, true), error);
}

bool Write(const std::string& folder, std::string* error) {
    return WriteBundles(folder, error) &&
           tbSampleArena::WritePak(folder, kChallengePak, kChallengeLevelPath, RoomLevel(), kChallengeLayerPath,
                                   RoomLayers(), error);
}

}  // namespace tbSampleKingBoss
