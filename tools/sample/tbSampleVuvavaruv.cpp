#include "tbSampleVuvavaruv.h"

#include <set>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleAirshipCrew.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleVuvavaruv {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr float kLoop = 0.1f, kOnce = 0.08f;
constexpr int kKingW = 40, kKingH = 60;
constexpr unsigned kKingColour = 0xff8c6a2au, kArmourColour = 0xff7a8696u, kPieceColour = 0xff9aa6b6u;
constexpr unsigned kGryphonColour = 0xffc08a30u;

/// One sequence of a bundle with the nodes some of its frames carry.
struct FrameNode {
    int frame;
    Node node;
};
struct Sequence {
    const char* name;
    int frames;
    float seconds;
    std::vector<FrameNode> nodes = {};
};

/// The bundle of `sequences` (and of `extra` names not among them, two plain frames each) of
/// one picture size drawn from the feet, with the king's collision and combat boxes: the head
/// takes damage, the two armour boxes below it only clink.
std::vector<uint8> Figure(const std::vector<Sequence>& sequences, const std::vector<std::string>& extra, int w, int h,
                          unsigned colour) {
    Writer out;
    std::set<std::string> named;
    int n = 0;
    for (const Sequence& s : sequences) {
        named.insert(s.name);
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(w, h, colour, n++), -w * 0.5f, -float(h));
            for (const FrameNode& node : s.nodes) {
                if (node.frame == i) out.AddFrameNode(f, node.node);
            }
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    for (const std::string& name : extra) {
        if (!named.insert(name).second) continue;
        const int sequence = out.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(w, h, colour, n++), -w * 0.5f, -float(h));
            out.AddSequenceFrame(sequence, f, kLoop);
        }
    }
    const float hx = w * 0.5f, hy = h * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, hy, hx - 4.0f, hy));
    out.AddBundleNode(Node::Rect("world_collision_armor", 0.0f, hy, hx - 4.0f, hy));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, hy, hx, hy));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, h * 0.8f, hx, h * 0.25f));
    out.AddBundleNode(Node::Rect("defense_collision2", 0.0f, h * 0.45f, hx + 1.0f, h * 0.2f));
    out.AddBundleNode(Node::Rect("defense_collision3", 0.0f, h * 0.12f, hx + 1.0f, h * 0.15f));
    return out.Build();
}

/// Bool nodes `name` on the frames listed.
std::vector<FrameNode> Flags(const char* name, std::initializer_list<int> frames) {
    std::vector<FrameNode> nodes;
    for (int f : frames) nodes.push_back({f, Node::Bool(name, true)});
    return nodes;
}

std::vector<FrameNode> Join(std::vector<FrameNode> a, const std::vector<FrameNode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// The seated and beaten king: what the throne, the summon, the fall and the escape play.
std::vector<Sequence> ThroneSequences() {
    return {{"sitting", 2, 0.3f},
            {"armorSummon", 6, kOnce},
            {"jumpDownCrown", 2, kLoop},
            {"stand", 2, 0.3f},
            {"deathFall", 2, kLoop, {{0, Node::Point("crown", 0.0f, 56.0f)}, {1, Node::Point("crown", 0.0f, 56.0f)}}},
            {"defeated", 6, kOnce},
            {"idleHappy", 2, 0.3f},
            {"armorSummonNoCrown", 6, kOnce},
            {"jump", 2, kLoop},
            {"gryphonSit", 2, kLoop},
            // The same figure watches the bird king's fight.
            {"freakOut", 2, kLoop},
            {"cheer", 2, kLoop},
            {"peek", 2, kLoop}};
}

/// The armoured king's fight: "motion" marks the frames that move him, "impact" his footfalls,
/// "held" and "throw" the two frames of a mace throw, "rise" the staff's leap.
std::vector<Sequence> ArmourSequences() {
    return {{"idle", 2, 0.3f},
            {"walk", kWalkFrames, kLoop, Join(Flags("motion", {0, 1, 4, 5}), Flags("impact", {2, 6}))},
            {"shoulderBashIntro", 2, kLoop},
            {"shoulderBash", 2, kLoop},
            {"shoulderBashRebound", 2, kLoop},
            {"coverHead", 2, 0.2f},
            {"coverHeadHit", 3, kOnce},
            {"throw",
             kThrowFrames,
             kOnce,
             {{2, Node::Point("held", 12.0f, 40.0f)}, {4, Node::Point("throw", 16.0f, 48.0f)}}},
            {"throwFast",
             kThrowFastFrames,
             kOnce,
             {{1, Node::Point("held", 12.0f, 40.0f)}, {2, Node::Point("throw", 16.0f, 48.0f)}}},
            {"staffAttack", kStaffFrames, kOnce, Join(Flags("rise", {1}), Flags("motion", {2, 3, 4}))},
            {"summon", 6, 0.2f},
            {"jumpStart", 4, kOnce},
            {"jumpRise", 2, kLoop},
            {"jumpFall", 2, kLoop},
            {"jumpSlam", 2, kLoop},
            {"slam", 4, kOnce},
            {"jumpLand", 3, kOnce},
            {"jumpLandFace", 3, kOnce},
            {"death", 2, kLoop},
            {"armorIntroIdle1", 2, 0.3f},
            {"armorIntroIdle2", 2, 0.3f},
            {"armorIntroReady", 2, 0.3f},
            {"armorIntroStand", kStandFrames, kOnce}};
}

/// The armour parts (still frames 0 to 4 of "piecesCarry"), the knights carrying them in and
/// walking out with their hands, and the pieces the armour bursts into.
std::vector<Sequence> PieceSequences() {
    return {{"piecesCarry", 5, 1.0f},
            {"ironRuzezeCarry", 2, kLoop},
            {"ironRuzezeWalk", 2, kLoop},
            {"hand", 1, 1.0f},
            {"pieces", 6, 1.0f}};
}

std::vector<uint8> GryphonBundle() {
    Writer out;
    int n = 0;
    for (const char* name : {"fly", "flyShoot", "mouthOpen"}) {
        const int sequence = out.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(36, 24, kGryphonColour, n++), -18.0f, -12.0f);
            out.AddFrameNode(f, Node::Point("fireball_point", 16.0f, -4.0f));
            out.AddSequenceFrame(sequence, f, kLoop);
        }
    }
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 16.0f, 10.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 4.0f, 16.0f, 8.0f));
    out.AddBundleNode(Node::Rect("defense_collision2", 0.0f, -6.0f, 10.0f, 4.0f));
    return out.Build();
}

bool WriteFile(const std::string& folder, const char* path, const std::vector<uint8>& data, std::string* error) {
    const std::string file = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, data, error);
}

// --- The throne room -----------------------------------------------------------------------------

constexpr uint32 kRoomTilePixels = 16;
constexpr uint32 kRoomW = 20, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kRoomTilePixels), kRoomPixelsH = int32(kRoomH * kRoomTilePixels);
constexpr int32 kRoomLeftPixels = -kRoomPixelsW / 2, kRoomTopPixels = -kRoomPixelsH / 2;
constexpr uint16 kRoomTile = 0x8001;
constexpr uint16 kTypeVuvavaruv = 286;
/// The door hangs above the entrance this far; the king lowers it that far when he is armoured.
constexpr float kDoorRise = 6.4f;

tbLayerWriter RoomLayers() {
    const tbSampleArena::Grid grid{kRoomTilePixels, kRoomW,         kRoomH,       1,
                                   kRoomLeftPixels, kRoomTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kRoomTilePixels, kRoomW, kRoomH);
    const uint32 stone = tbSampleArena::AddPlainTile(w, kRoomTilePixels, 0xff5a5a6au);
    const uint32 gold = tbSampleArena::AddPlainTile(w, kRoomTilePixels, 0xffc8a040u);
    const uint32 door = tbSampleArena::AddPlainTile(w, kRoomTilePixels, 0xff6a4a2au);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", stone, uv, tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop),
                                         kRoomTile));
    // The throne stands behind the king: its tiles and the seated king share one layer value.
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "THRONE", gold, uv,
        {tbSamplePoints::Box(kThroneX - 2.4f, kThroneX + 2.4f, kFloorTop + kSeatLift + 6.4f, kFloorTop)}, kRoomTile,
        tbSampleArena::kBehindHeroDepth));
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "PF_DOOR", door, uv,
        {tbSamplePoints::Box(kLeft, kLeft + 1.6f, kFloorTop + 6.4f + kDoorRise, kFloorTop + kDoorRise)}, kRoomTile));
    return w;
}

tbLevelWriter RoomLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::WalledFloor(kLeft, kTop, kFloorTop), {},
                                                {{kRoomLeftPixels, kRoomTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}},
                                                kStartX, kFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("vuvavaruv", kTypeVuvavaruv, kThroneX, kFloorTop + kSeatLift, {}, 0.0f)));
    return w;
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::vector<std::string>& crew = tbSampleAirshipCrew::SequenceNames();
    return WriteFile(folder, kThronePath, Figure(ThroneSequences(), crew, kKingW, kKingH, kKingColour), error) &&
           WriteFile(folder, kArmourPath, Figure(ArmourSequences(), {}, kKingW + 4, kKingH, kArmourColour), error) &&
           WriteFile(folder, kPiecesPath, Figure(PieceSequences(), crew, 24, 32, kPieceColour), error) &&
           WriteFile(folder, kGryphonPath, GryphonBundle(), error);
}

bool Write(const std::string& folder, std::string* error) {
    return WriteBundles(folder, error) &&
           tbSampleArena::WritePak(folder, kBossPak, kBossLevelPath, RoomLevel(), kBossLayerPath, RoomLayers(),
                                   error) &&
           tbSampleArena::WritePak(folder, kChallengePak, kChallengeLevelPath, RoomLevel(), kChallengeLayerPath,
                                   RoomLayers(), error);
}

}  // namespace tbSampleVuvavaruv
