#include "tbSampleGorvinBoss.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleGorvinBoss {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

using tbSampleParts::Sequence;

constexpr unsigned kArmourColor = 0xff3070c0u, kActorColor = 0xff4080d0u, kAssistantColor = 0xff60a0a0u;

/// Every sequence the double plays in the fight, its introduction and its victory.
constexpr Sequence kSequences[] = {
    {"idle", 2},
    {"idleDown", 2},
    {"fall", 2},
    {"jumpRise", 2},
    {"runLoop", 4},
    {"skid", kOnceFrames},
    {"digSlashBoss", kOnceFrames},
    {"downThrust", 2},
    {"phaseOutIntro", kOnceFrames},
    {"phaseOutIdle", 2},
    {"wandShoot", kOnceFrames},
    {"itemThrow", kOnceFrames},
    {"drink", kOnceFrames},
    {"hornBlowIntro", 2},
    {"hornBlowSmall", 2},
    {"getHit", kOnceFrames},
    {"death", kOnceFrames},
    {"chargeSlashIdle", 2},
    {"chargeSlashInchLeft", 2},
    {"chargeSlashInchRight", 2},
    {"chargeSlashRelease", kOnceFrames},
    {"celebrate", 2},
};

std::vector<uint8> BuildDouble(unsigned colour) {
    Writer w;
    constexpr int kW = 16, kH = 24;
    int frame = 0;
    for (const Sequence& s : kSequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kW, kH, colour);
            p.pixels[size_t((frame * 3) % kW)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -kW * 0.5f, -float(kH));
            w.AddFrameNode(f, Node::Point("projectile_point", kNodeX, kNodeY));
            w.AddFrameNode(f, Node::Point("anchor_throw", kNodeX, kNodeY + 4.0f));
            w.AddFrameNode(f, Node::Point("throw_point", kNodeX, kNodeY));
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision_boss", 0.0f, 10.0f, 5.0f, 10.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 8.0f, 10.0f, 8.0f, 10.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 10.0f, 6.0f, 11.0f));
    return w.Build();
}

std::vector<uint8> BuildAssistant() {
    Writer w;
    constexpr int kW = 12, kH = 18;
    int frame = 0;
    for (const char* name : {"idle", "celebrate", "walk"}) {
        const int sequence = w.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            Writer::Picture p = Writer::SolidPicture(kW, kH, kAssistantColor);
            p.pixels[size_t((frame * 3) % kW)] = 0xffffffffu;
            ++frame;
            w.AddSequenceFrame(sequence, w.AddFrame(p, -kW * 0.5f, -float(kH)), kFrameSeconds * 4.0f);
        }
    }
    return w.Build();
}

// --- The arenas -----------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeAlchemistPlace = 123, kTypeNpc = 90;
constexpr unsigned kTileColour = 0xff506850u;
constexpr const char* kBackgrounds[] = {"bossBG1", "bossBG2", "bossBG3", "bossBG4", "bossBG5"};
constexpr const char* kMarkers[] = {"marker_1", "marker_2", "marker_3", "marker_4"};
constexpr float kMarkerX[] = {-14.0f, -5.0f, 5.0f, 14.0f};

constexpr float kWall = 1.6f, kFloorDepth = 2.4f;
constexpr float kLabLeft = kLeft + kLabX, kLabRight = -kLeft + kLabX;

/// The challenge's walled room alone, or the hall and the laboratory: the hall's floor is a
/// block down to the laboratory's floor, and its right face is the laboratory's left wall.
std::vector<Shape> Solids(bool lab) {
    if (!lab) return tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop);
    return {Box(kLabLeft, kLabRight, kFloorTop, kFloorTop - kFloorDepth),
            Box(kLabRight - kWall, kLabRight, kTop, kFloorTop),
            Box(kLeft, kLabLeft, kHallFloorTop, kFloorTop - kFloorDepth),
            Box(kLeft, kLeft + kWall, kTop, kHallFloorTop)};
}

uint32 RoomCount(bool lab) { return lab ? 2 : 1; }

tbLayerWriter Layers(bool lab) {
    const tbSampleArena::Grid grid{kTilePixels, kRoomW,     kRoomH,       RoomCount(lab),
                                   kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 tile = tbSampleArena::AddPlainTile(w, kTilePixels, kTileColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, Solids(lab), kTile));
    for (const char* name : kBackgrounds) w.AddLayer(tbSampleArena::SolidLayer(grid, name, tile, uv, {}, kTile));
    return w;
}

tbLevelWriter Level(bool lab) {
    std::vector<Shape> rooms;
    for (uint32 r = 0; r < RoomCount(lab); ++r) {
        rooms.push_back({kLeftPixels + int32(r) * kRoomPixelsW, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0});
    }
    tbLevelWriter w = tbSampleArena::ArenaLevel(Solids(lab), {}, rooms, kStartX, lab ? kHallFloorTop : kFloorTop);
    using tbSampleArena::Permanent;
    const float dx = lab ? kLabX : 0.0f;
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("alchemistPlace", kTypeAlchemistPlace, kPlaceX + dx, kPlaceY, {})));
    for (int i = 0; i < 4; ++i)
        w.AddMarker(Permanent(tbSamplePoints::At(kMarkers[i], 0, kMarkerX[i] + dx, kFloorTop, {})));
    if (lab) {
        for (float x : kAssistantX) {
            w.AddSpawnPoint(
                Permanent(tbSamplePoints::At("assistant", kTypeNpc, x + dx, kFloorTop,
                                             {{"animResource", kAssistantPath}, {"animSequence", "idle"}})));
        }
    }
    return w;
}

bool WriteArena(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath, bool lab,
                std::string* error) {
    const std::vector<uint8> layers = Layers(lab).Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(levelPath, Level(lab).Build(), false, error) && pak.AddFile(layerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + pakName, error);
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/player", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BuildDouble(kArmourColor), error) &&
           tbToolFiles::Write(folder + "/" + kActorPath, BuildDouble(kActorColor), error) &&
           tbToolFiles::MakeDirs(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kAssistantPath, BuildAssistant(), error) &&
           WriteArena(folder, kLabPak, kLabLevelPath, kLabLayerPath, true, error) &&
           WriteArena(folder, kChallengePak, kChallengeLevelPath, kChallengeLayerPath, false, error);
}

}  // namespace tbSampleGorvinBoss
