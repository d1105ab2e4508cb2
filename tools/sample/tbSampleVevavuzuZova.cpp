#include "tbSampleVevavuzuZova.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbSampleWater.h"
#include "tbToolFiles.h"

namespace tbSampleVevavuzuZova {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr int kKingW = 96, kKingH = 112;
constexpr unsigned kKingColour = 0xff3a8a5au, kSpitColour = 0xff9a40c0u, kGuestColour = 0xffd08a3au;

struct VevavuzuZovaSequence {
    const char* name;
    int frames;
    float seconds;
};

/// Every sequence the king's fight plays; the dance steps are stepped frame by frame by him.
const std::vector<VevavuzuZovaSequence>& KingSequences() {
    static const std::vector<VevavuzuZovaSequence> sequences = {{"idle", 2, 0.3f},
                                                                {"rise", 4, 0.2f},
                                                                {"descend", 4, 0.12f},
                                                                {"danceSide", 2, 0.1f},
                                                                {"danceSide2", 2, 0.1f},
                                                                {"danceFront", 2, 0.1f},
                                                                {"danceFront2", 2, 0.1f},
                                                                {"dashIntro", 4, 0.08f},
                                                                {"spit", 2, 0.1f},
                                                                {"slam", 2, 0.1f},
                                                                {"leaf", 2, 0.2f},
                                                                {"sneakAttackRise", 2, 0.1f},
                                                                {"sneakAttackFall", 2, 0.1f},
                                                                {"death", 4, 0.1f}};
    return sequences;
}

std::vector<uint8> KingBundle() {
    Writer out;
    int n = 0;
    for (const VevavuzuZovaSequence& s : KingSequences()) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(kKingW, kKingH, kKingColour, n++), -kKingW * 0.5f,
                                       -float(kKingH));
            out.AddFrameNode(f, Node::Point("spit", kKingW * 0.3f, kKingH * 0.75f));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    const float hx = kKingW * 0.5f, hy = kKingH * 0.5f;
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, hy, hx - 8.0f, hy));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, hy, hx - 4.0f, hy - 4.0f));
    out.AddBundleNode(Node::Rect("attack_collision2", 0.0f, kKingH * 0.2f, hx, kKingH * 0.2f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, hy, hx, hy));
    out.AddBundleNode(Node::Rect("defense_collision2", 0.0f, kKingH * 0.85f, hx * 0.5f, kKingH * 0.15f));
    return out.Build();
}

std::vector<uint8> SpitBundle() {
    Writer out;
    int n = 0;
    for (const char* name : {"ichorAngle", "ichorStraight"}) {
        const int sequence = out.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(8, 8, kSpitColour, n++), -4.0f, -8.0f);
            out.AddSequenceFrame(sequence, f, 0.1f);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 4.0f, 3.0f, 3.0f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 4.0f, 4.0f, 4.0f));
    return out.Build();
}

std::vector<uint8> GuestBundle() {
    Writer out;
    int n = 0;
    // He is also the bird king's first onlooker, who idles, freaks out, cheers and peeks.
    for (const char* name : {"idle", "walk", "idleBasic", "freakOut", "idleRight", "peek"}) {
        const int sequence = out.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(24, 32, kGuestColour, n++), -12.0f, -32.0f);
            out.AddSequenceFrame(sequence, f, 0.2f);
        }
    }
    return out.Build();
}

bool VevavuzuZovaWriteFile(const std::string& folder, const char* path, const std::vector<uint8>& data,
                           std::string* error) {
    const std::string file = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, data, error);
}

// --- The pond arena ------------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr float kPondLeft = -20.0f, kPondTop = 12.0f, kPondRight = 20.0f;
/// The shore room the hero comes in by, left of the pond's.
constexpr float kShoreLeft = kPondLeft - 40.0f;
/// The pond's bed lies on the room's bottom line: a hero who falls in stays in view and jumps
/// from the bed back up onto a boat or the bank; the banks reach below the room.
constexpr float kPondBed = -12.0f, kPondBase = -18.0f;
constexpr uint16 kPondTile = 0x8001;
constexpr uint16 kPondModePermanent = 3, kPondModeOrdinary = 1;
constexpr uint32 kPondWaterCategory = 0x100, kPondBodies = 0x2;
constexpr float kPondBoatAboveWater = 1.0f;
constexpr unsigned kPondBankColour = 0xff386048u, kPondBackColour = 0xff402818u, kPondWaterColour = 0xffc07830u,
                   kPondSurfaceColour = 0xffe0a060u, kPondLeafColour = 0xff204818u;
/// The king's tree over the pond, about the room's middle: its fish rest at heights of 6.4 and
/// 9.6 over the middle and spread from 6.4 left of it to 15.2 right of it; the leaves cover those
/// of the top boughs and the paths they drop and leap by, and end left of the boss's bubbles.
constexpr float kTreeLeft = -12.0f, kTreeRight = 14.4f, kTreeBottom = 7.2f;
/// In front of the fish, whose depths run from 2.75 back.
constexpr float kTreeDepth = 1.0f;

std::vector<Shape> PondSolids() {
    return {Box(kShoreLeft, kBankRight, kBankTop, kPondBase),         // the shore and the hero's bank
            Box(kBankRight, kPondRight, kPondBed, kPondBase),         // the bed
            Box(kShoreLeft - 1.6f, kShoreLeft, kPondTop, kPondBase),  // the walls
            Box(kPondRight, kPondRight + 1.6f, kPondTop, kPondBase)};
}

std::vector<Shape> PondWater() { return {Box(kBankRight, kPondRight, kWaterTop, kPondBed)}; }

tbLayerWriter PondLayers() {
    const tbSampleArena::Grid grid = tbSampleArena::TwoRoomGrid();
    tbLayerWriter w(grid.tilePixels, grid.roomW, grid.roomH);
    const uint32 bank = tbSampleArena::AddPlainTile(w, grid.tilePixels, kPondBankColour);
    const uint32 back = tbSampleArena::AddPlainTile(w, grid.tilePixels, kPondBackColour);
    const uint32 water = tbSampleArena::AddPlainTile(w, grid.tilePixels, kPondWaterColour);
    const uint32 surface = tbSampleArena::AddPlainTile(w, grid.tilePixels, kPondSurfaceColour);
    const uint32 leaves = tbSampleArena::AddPlainTile(w, grid.tilePixels, kPondLeafColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", bank, uv, PondSolids(), kPondTile));
    // The far bank behind the pond.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BG", back, uv,
                                         {Box(kBankRight, kPondRight, kWaterTop + 4.8f, kWaterTop)}, kPondTile,
                                         tbSampleArena::kBehindHeroDepth + 10.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_WATER", water, uv, PondWater(), kPondTile,
                                         tbSampleArena::kBehindHeroDepth));
    // The king's tree: its leaves fill the top of his room, under the HUD's strip, in front of the
    // fish that rest in its boughs and leap home into it, so that none shows among the health
    // display. The lower boughs hang below the strip, where their fish are seen.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "treeFG", leaves, uv,
                                         {Box(kTreeLeft, kTreeRight, kPondTop, kTreeBottom)}, kPondTile, kTreeDepth));
    // The surface in front of the king, who stands in the water up to his waist.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "waterFG", surface, uv,
                                         {Box(kBankRight, kPondRight, kWaterTop, kWaterTop - 1.6f)}, kPondTile, 1.0f));
    return w;
}

/// The pond; as the challenge it asks for the king beaten by the king's hero.
tbLevelWriter PondLevel(bool challenge = false) {
    const std::vector<Shape> rooms = tbSampleArena::TwoRoomRects();
    const std::vector<tbLevelWriter::CollisionLayer> layers = {{"water", kPondWaterCategory, kPondBodies, PondWater()}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(PondSolids(), layers, rooms, kStartX, kBankTop);
    if (challenge)
        w.AddSpawnPoint(tbSampleArena::BossChallengePoint("GAMESTATE_CHALLENGE_VEVAVUZUZVK", "ZVK", kStartX, kBankTop));
    tbLevelWriter::SpawnPoint king = tbSamplePoints::At("vevavuzuZovaBoss", kTypeKing, kKingX, kKingY, {});
    king.mode = kPondModePermanent;
    w.AddSpawnPoint(king);
    for (int32 i = 0; i < 2; ++i) {
        tbLevelWriter::SpawnPoint boat = tbSamplePoints::At(i == 0 ? "pondRowboatApples" : "pondRowboat", kTypeRowboat,
                                                            kBoatXs[i], kWaterTop + kPondBoatAboveWater, {});
        if (i == 0) boat.properties.push_back({"APPLE", "1"});
        boat.param0 = 2.0f * tbSampleWater::kHullHalfX;
        boat.param1 = 2.0f * tbSampleWater::kHullHalfY;
        boat.mode = kPondModeOrdinary;
        w.AddSpawnPoint(boat);
    }
    return w;
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return VevavuzuZovaWriteFile(folder, kKingPath, KingBundle(), error) &&
           VevavuzuZovaWriteFile(folder, kSpitPath, SpitBundle(), error) &&
           VevavuzuZovaWriteFile(folder, kGuestPath, GuestBundle(), error);
}

bool Write(const std::string& folder, std::string* error) {
    return WriteBundles(folder, error) &&
           tbSampleArena::WritePak(folder, kStagePak, kStageLevelPath, PondLevel(), kStageLayerPath, PondLayers(),
                                   error) &&
           tbSampleArena::WritePak(folder, kChallengePak, kChallengeLevelPath, PondLevel(true), kChallengeLayerPath,
                                   PondLayers(), error);
}

}  // namespace tbSampleVevavuzuZova
