#include "tbSampleRadarBoss.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleRadarBoss {
namespace {

using Writer = tbAnbBundleWriter;

/// Every sequence of the boss, each frame with his body's boxes, the whip's hand points and
/// the point he lets go toward; the whip attack's third frame is the one that lashes.
void AddBoss(Writer& w) {
    using Node = Writer::Node;
    const struct {
        const char* name;
        int frames;
        float seconds;
    } kSequences[] = {
        {"idle", 2, 0.2f},
        {"whipIdle", 2, 0.2f},
        {"whipRun", 4, 0.1f},
        {"whipAttack", 5, 0.06f},
        {"jumpRise", 2, 0.1f},
        {"jumpFall", 2, 0.1f},
        {"whipAir", 3, 0.08f},
        {"whipSwingForward", 3, 0.1f},
        {"whipSwingBackward", 3, 0.1f},
        {"whipSwingBallIntro", 3, 0.1f},
        {"dropAttack", 2, 0.1f},
        {"dropLand", 3, 0.1f},
        {"ballIntroGround", 3, 0.1f},
        {"ballMode", 4, 0.05f},
        {"ballOutro", 3, 0.1f},
        {"ballOutroAir", 3, 0.1f},
        {"powerUpIntroCharge", 2, 0.1f},
        {"powerUpTransition", 3, 0.1f},
        {"powerUpIdle", 2, 0.1f},
        {"death", 2, 0.1f},
        {"deathLand", 2, 0.1f},
        {"deathCry", 2, 0.2f},
        {"deathGetUp", 3, 0.1f},
        {"windowLand", 2, 0.1f},
        {"pose", 2, 0.2f},
        {"poseIntro", 2, 0.1f},
        {"sad", 2, 0.2f},
    };
    int shade = 0;
    for (const auto& q : kSequences) {
        const int sequence = w.AddSequence(q.name);
        const std::string name = q.name;
        for (int i = 0; i < q.frames; ++i, ++shade) {
            // His feet stand at the frame's origin, as a spawn point places him.
            const int f =
                w.AddFrame(Writer::SolidPicture(32, 56, 0xff2050c0u + unsigned(shade % 8) * 0x080808u), -16.0f, -56.0f);
            w.AddFrameNode(f, Node::Rect("world_collision", 0.0f, 26.0f, 12.0f, 26.0f));
            w.AddFrameNode(f, Node::Rect("attack_collision", 0.0f, 26.0f, 12.0f, 26.0f));
            w.AddFrameNode(f, Node::Rect("defense_collision", 0.0f, 27.0f, 13.0f, 27.0f));
            w.AddFrameNode(f, Node::Point("whip_point", 14.0f, 50.0f));
            w.AddFrameNode(f, Node::Point("whip_point_ball", 0.0f, 36.0f));
            w.AddFrameNode(f, Node::Point("snapTo", 32.0f, -16.0f));
            if (name == "whipAttack" && i == 2) w.AddFrameNode(f, Node::Bool("active", true));
            w.AddSequenceFrame(sequence, f, q.seconds);
        }
    }
}

std::vector<uint8> BuildBoss(unsigned colour) {
    Writer w;
    AddBoss(w);
    AddChain(w, colour);
    return w.Build();
}

/// A bolt straight ("lightningBolt") and slanted ("lightningBoltAngle"), or the barrier's
/// crackling ball.
std::vector<uint8> BuildLightning(const char* first, const char* second, int size) {
    using Node = Writer::Node;
    Writer w;
    for (const char* name : {first, second}) {
        if (!name) continue;
        const int sequence = w.AddSequence(name);
        for (int frame = 0; frame < 2; ++frame) {
            const int f = w.AddFrame(Writer::SolidPicture(size, size, 0xfff0f060u + unsigned(frame) * 0x000010u),
                                     -size * 0.5f, -size * 0.5f);
            w.AddFrameNode(f, Node::Rect("world_collision", 0.0f, 0.0f, size * 0.4f, size * 0.4f));
            w.AddFrameNode(f, Node::Rect("attack_collision", 0.0f, 0.0f, size * 0.5f, size * 0.5f));
            w.AddFrameNode(f, Node::Rect("defense_collision", 0.0f, 0.0f, size * 0.5f, size * 0.5f));
            w.AddSequenceFrame(sequence, f, 0.05f);
        }
    }
    return w.Build();
}

// --- The arenas -----------------------------------------------------------------------------

constexpr uint16 kTypeBoss = 153;
constexpr unsigned kTileColour = 0xff50506au;
constexpr float kRoomHalfWidth = 20.0f;

/// The king's arena: wall layer i (1 to 4) is a block against one of the walls, each higher
/// than the last; layer 0 shows nothing.
std::vector<tbSampleArena::NamedSolids> WallLayers(bool king) {
    std::vector<tbSampleArena::NamedSolids> layers;
    if (!king) return layers;
    for (int i = 0; i < 5; ++i) {
        tbSampleArena::NamedSolids layer{"PF_Wall" + std::to_string(i), {}};
        if (i > 0) {
            const float side = (i % 2) ? -1.0f : 1.0f;
            const float inner = side * 16.8f, outer = side * 18.4f;
            const float bottom = kFloorTop + 2.4f * float(i - 1);
            layer.solids.push_back(
                tbSamplePoints::Box(std::min(inner, outer), std::max(inner, outer), bottom + 2.4f, bottom));
        }
        layers.push_back(layer);
    }
    return layers;
}

/// The floor and walls: the walls stand just outside the room's view, so that a hero can walk
/// to the view's edge, which ends the stage once the boss is beaten.
std::vector<tbLevelWriter::Shape> Solids() {
    return tbSampleArena::WalledFloor(-kRoomHalfWidth - 1.6f, 12.0f, kFloorTop);
}

tbLevelWriter Level(bool king) {
    tbLevelWriter w = tbSampleArena::ArenaLevel(Solids(), {}, {tbSampleArena::OneRoomRect()}, kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("radar", kTypeBoss, kBossX, kFloorTop, {})));
    w.AddMarker(tbSamplePoints::At("whip_marker_1", 0, -kMarkerX, kMarkerY, {}, 0.0f));
    w.AddMarker(tbSamplePoints::At("whip_marker_2", 0, kMarkerX, kMarkerY, {}, 0.0f));
    w.AddMarker(tbSamplePoints::At("radar_bust_in", 0, kBossX, kFloorTop + 4.8f, {}, 0.0f));
    if (king) {
        for (int i = 0; i < 6; ++i) {
            const float side = (i % 2) ? 1.0f : -1.0f;
            w.AddMarker(tbSamplePoints::At("breakWall" + std::to_string(i), 0, side * 17.6f,
                                           kFloorTop + 1.2f + 2.4f * float(i), {}, 0.0f));
        }
    }
    return w;
}

/// The room's tiles, and behind them the "BG" backdrop that the boss's lightning lights through
/// its palette swaps 1 to 3, each a shade brighter.
tbLayerWriter Layers(bool king) {
    tbLayerWriter w = tbSampleArena::OneRoomLayers(Solids(), kTileColour, WallLayers(king));
    const uint32 sky = tbSampleArena::AddSwappedTile(w, 16, {0xff302020u, 0xff504040u, 0xff706060u, 0xffa09090u});
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(tbSampleArena::OneRoomGrid(), "BG", sky, uv,
                                         {tbSamplePoints::Box(-20.0f, 20.0f, 12.0f, -12.0f)}, 0x8001, 60.0f));
    return w;
}

bool WriteRoom(const std::string& folder, const char* pakName, const std::string& stem, bool king, std::string* error) {
    return tbSampleArena::WritePak(folder, pakName, (stem + ".lvb").c_str(), Level(king), (stem + ".ltb").c_str(),
                                   Layers(king), error);
}

}  // namespace

/// The chain: a link for the segments (frame 0) and the tip turned through its four angles,
/// each frame a shade lighter so that a test can tell them apart.
void AddChain(tbAnbBundleWriter& w, unsigned colour) {
    const int sequence = w.AddSequence("whipSegment");
    for (int frame = 0; frame < 4; ++frame) {
        tbAnbBundleWriter::Picture p = tbAnbBundleWriter::SolidPicture(6, 6, colour + unsigned(frame) * 0x101010u);
        w.AddSequenceFrame(sequence, w.AddFrame(p, -3.0f, -3.0f), 0.1f);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/enemies", error) && tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::MakeDirs(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BuildBoss(0xff604030u), error) &&
           tbToolFiles::Write(folder + "/" + kKingPath, BuildBoss(0xff406030u), error) &&
           tbToolFiles::Write(folder + "/" + kRecruitPath, BuildBoss(0xff7040a0u), error) &&
           tbToolFiles::Write(folder + "/" + kBoltPath, BuildLightning("lightningBolt", "lightningBoltAngle", 16),
                              error) &&
           tbToolFiles::Write(folder + "/" + kBarrierPath, BuildLightning("ballLightning", nullptr, 64), error);
}

bool Write(const std::string& folder, std::string* error) {
    return WriteBundles(folder, error) && WriteRoom(folder, kEncounterPak, kEncounterStem, false, error) &&
           WriteRoom(folder, kKingEncounterPak, kKingEncounterStem, true, error);
}

}  // namespace tbSampleRadarBoss
