#include "tbSampleKelbun.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSampleTravellers.h"
#include "tbToolFiles.h"

namespace tbSampleKelbun {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

constexpr unsigned kKnightColour = 0xff5088c0u, kSwapColour = 0xff70a070u, kIceColour = 0xffc0e8ffu;
constexpr unsigned kSnowballColour = 0xfff0f0f0u, kPillarColour = 0xff90c8e8u;
constexpr int kKnightW = 32, kKnightH = 40, kKnightExW = 34;

constexpr Sequence kKnightSequences[] = {
    {"idle", 2, 0.2f},
    {"walk", 8, 0.1f},
    {"kick", kKickFrames, 0.1f},
    {"kickEX", kKickFrames, 0.1f},
    {"digSlash", 3, 0.1f},
    {"digSlashEX", 3, 0.1f},
    {"overHeadBlock", 2, 0.2f},
    {"overHeadDeflect", 2, 0.1f},
    {"overHeadDeflect2", 2, 0.1f},
    {"scoopCharge", 2, 0.1f},
    {"hitWall", 2, 0.1f},
    {"scoopSwing", kSwingFrames, 0.1f},
    {"stomp", kStompFrames, 0.1f},
    {"stompEX", kStompFrames, 0.1f},
    {"jumpRise", 1, 0.2f},
    {"downThrust", 1, 0.2f},
    {"death", 2, 0.2f},
    {"deathLand", 2, 0.2f},
    {"gorvinSpin", kSpinFrames, 0.05f},
};
constexpr Sequence kKneelSequences[] = {{"idleBackKneel", 2, 0.3f}, {"idleBackCoronation", 2, 0.3f}};
/// The eating form also plays the tower's reactions.
constexpr Sequence kEatingSequences[] = {{"idle", 2, 0.3f},   {"flung", 2, 0.1f}, {"idleStanding", 2, 0.3f},
                                         {"hangOn", 1, 0.3f}, {"react", 3, 0.1f}, {"timeOut", 4, 0.1f}};

template <size_t N>
std::vector<uint8> Figure(const Sequence (&sequences)[N], unsigned colour, bool withExBox) {
    Writer out;
    const float left = -kKnightW * 0.5f, top = -float(kKnightH);
    int n = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            out.AddSequenceFrame(
                sequence, out.AddFrame(tbSampleParts::StripedPicture(kKnightW, kKnightH, colour, n++), left, top),
                s.seconds);
        }
    }
    const float cy = kKnightH * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, cy, kKnightW * 0.5f - 4.0f, kKnightH * 0.5f));
    if (withExBox)
        out.AddBundleNode(Node::Rect("world_collisionEX", 0.0f, cy, kKnightExW * 0.5f - 4.0f, kKnightH * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, cy, kKnightW * 0.5f, kKnightH * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, cy, kKnightW * 0.5f + 1.0f, kKnightH * 0.5f + 1.0f));
    return out.Build();
}

/// One centred looping sequence of a disc or a box, with its combat boxes.
std::vector<uint8> Piece(std::initializer_list<Sequence> sequences, int w, int h, unsigned colour, bool disc) {
    Writer out;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const Writer::Picture p = disc ? Writer::DiscPicture(w, colour) : Writer::SolidPicture(w, h, colour);
            out.AddSequenceFrame(sequence, out.AddFrame(p, -w * 0.5f, -h * 0.5f), s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    return out.Build();
}

/// The pillar's segments: a 1.6-unit block each, the bottom drawn from its foot.
std::vector<uint8> PillarBundle() {
    Writer out;
    unsigned shade = kPillarColour;
    for (const char* name : {"bot", "mid", "top"}) {
        const int sequence = out.AddSequence(name);
        out.AddSequenceFrame(sequence, out.AddFrame(Writer::SolidPicture(34, 16, shade), -17.0f, -16.0f), 1.0f);
        shade -= 0x00101010u;
    }
    return out.Build();
}

// --- The arenas -------------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomTiles = 15;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeBoss = 129;
constexpr unsigned kTileColour = 0xff8090a0u;
constexpr float kWall = 1.6f, kBedDepth = 0.8f;

float Width(int cells) { return float(cells) * 1.6f; }

/// The walls either side and the floor under the spike bed.
std::vector<Shape> Solids(int cells) {
    const float w = Width(cells);
    return {Box(-kWall, w + kWall, kRoomBottom - kBedDepth, kRoomBottom - kBedDepth - 2.4f),
            Box(-kWall, 0.0f, kRoomTop + 4.0f, kRoomBottom - kBedDepth),
            Box(w, w + kWall, kRoomTop + 4.0f, kRoomBottom - kBedDepth)};
}

tbLayerWriter Layers(int cells) {
    const uint32 roomW = uint32(cells / 2 + 2);
    const tbSampleArena::Grid grid{
        kTilePixels,           roomW * 2, kRoomTiles + 2, 1, -16, -int32(kRoomTop * 10.0f) - 16, -1.6f + 0.8f,
        kRoomTop + 1.6f - 0.8f};
    tbLayerWriter w(kTilePixels, roomW * 2, kRoomTiles + 2);
    const uint32 tile = tbSampleArena::AddPlainTile(w, kTilePixels, kTileColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, Solids(cells), kTile));
    return w;
}

tbLevelWriter Level(int cells) {
    const int32 widthPixels = int32(Width(cells) * 10.0f + 0.5f);
    const int32 heightPixels = int32((kRoomTop - kRoomBottom) * 10.0f + 0.5f);
    // The spikes: a bed of the hazard category under the cells.
    const std::vector<tbLevelWriter::CollisionLayer> layers = {
        {"spikes", 0x80, 0x2, {Box(0.0f, Width(cells), kRoomBottom, kRoomBottom - kBedDepth)}}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(
        Solids(cells), layers, {{0, -int32(kRoomTop * 10.0f), widthPixels, heightPixels, 0, 0}}, kStartX, kStandY);
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("vezadIzivav", kTypeBoss, Width(cells) - kBossFromRight, kStandY, {})));
    return w;
}

}  // namespace

bool WriteChallenges(const std::string& folder, std::string* error) {
    for (int hero = 0; hero < 4; ++hero) {
        const std::string name = std::string(kChallengeStem) + kChallengeHeroes[hero];
        const std::string level = "levels/challenge/" + name;
        // The reaper's and the king's fights are the reworked one over the whole row.
        if (!WriteArena(folder, (name + ".pak").c_str(), (level + ".lvb").c_str(), (level + ".ltb").c_str(),
                        hero >= 2 ? kReworkedCells : kPlainCells, error)) {
            return false;
        }
    }
    return true;
}

bool WriteArena(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath, int cells,
                std::string* error) {
    const std::vector<uint8> layers = Layers(cells).Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(levelPath, Level(cells).Build(), false, error) && pak.AddFile(layerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + pakName, error);
}

bool Write(const std::string& folder, std::string* error) {
    const std::string f = folder + "/";
    return tbToolFiles::MakeDir(folder + "/enemies", error) && tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(f + kBossPath, Figure(kKnightSequences, kKnightColour, true), error) &&
           tbToolFiles::Write(f + kBossSwapPath, Figure(kKnightSequences, kSwapColour, true), error) &&
           tbToolFiles::Write(f + kEatingPath, Figure(kEatingSequences, kKnightColour, false), error) &&
           tbToolFiles::Write(f + kEatingSwapPath, Figure(kEatingSequences, kSwapColour, false), error) &&
           tbToolFiles::Write(f + kKneelPath, Figure(kKneelSequences, kKnightColour, false), error) &&
           tbToolFiles::Write(f + kIceBallPath, Piece({{"magicActive", 2, 0.1f}}, 12, 12, kIceColour, true), error) &&
           tbToolFiles::Write(f + kIciclePath, Piece({{"idle", 1, 1.0f}}, 8, 16, kIceColour, false), error) &&
           tbToolFiles::Write(f + kPillarPath, PillarBundle(), error) &&
           tbToolFiles::Write(f + kSnowballPath,
                              Piece({{"roll", 2, 0.1f}, {"explode", 3, 0.05f}}, 16, 16, kSnowballColour, true),
                              error) &&
           tbToolFiles::Write(f + kSnowPath, tbSampleTravellers::SnowBundle(), error) &&
           WriteChallenges(folder, error) && tbToolFiles::MakeDirs(folder + "/levels/coreZova", error) &&
           WriteArena(folder, kKingPak, kKingLevelPath, kKingLayerPath, kReworkedCells, error);
}

}  // namespace tbSampleKelbun
