#include "tbSampleWamsel.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleWamsel {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

/// Every sequence the boss plays (the attack intros short, so that a fight runs briskly).
constexpr Sequence kWamselSequences[] = {
    {"flyingIdle", 2, 0.2f},
    {"idle", 2, 0.2f},
    {"block", 2, 0.1f},
    {"attackIntro", 3, 0.1f},
    {"attackAirIntro", 3, 0.1f},
    {"attackLaugh", 2, 0.2f},
    {"blowUpIntro", 3, 0.1f},
    {"blowUpLoop", 2, 0.1f},
    {"stabUpIntro", 3, 0.1f},
    {"stabUpWalk", 2, 0.1f},
    {"stabUpOutro", 3, 0.1f},
    {"attackBlowAwayIntro", 3, 0.1f},
    {"attackBlowAwayAirIntro", 3, 0.1f},
    {"attackBlowAwayLoop", 2, 0.1f},
    {"attackBlowAwayAir", 2, 0.1f},
    {"attackBlowAwayOutro", 3, 0.1f},
    {"attackBlowAwayAirOutro", 3, 0.1f},
    {"attackLungeIntro", 3, 0.1f},
    {"attackLungeAirIntro", 3, 0.1f},
    {"attackLungeLoop", 2, 0.05f},
    {"attackLungeOutro", 3, 0.1f},
    {"summonLoop", 2, 0.2f},
    {"deathLoop", 2, 0.1f},
    {"deathLand", 4, 0.2f},
    {"deathPropeller", 2, 0.1f},
    {"deathRose", 2, 0.1f},
};

constexpr Sequence kEatingSequences[] = {
    {"idle", 2, 0.3f},
    {"idleStanding", 2, 0.3f},
    {"flung", 2, 0.1f},
    {"timeOut", 2, 0.2f},
};

constexpr unsigned kWamselColour = 0xff8040a0u;
constexpr unsigned kBoatColour = 0xff604028u;
constexpr unsigned kPlankColour = 0xffa07040u;
constexpr unsigned kBallColour = 0xff303038u;
constexpr unsigned kCloudColour = 0xffe8eef8u;
constexpr int kWamselW = 20, kWamselH = 28;
constexpr int kBoatW = 96, kBoatH = 40;
constexpr int kPlankW = 48, kPlankH = 8;
constexpr int kShotSize = 24;
constexpr int kCloudW = 64, kCloudH = 24;

void AddBodyBoxes(Writer& out, int frame, float cx, float cy, float hx, float hy) {
    out.AddFrameNode(frame, Node::Rect("world_collision", cx, cy, hx, hy));
    out.AddFrameNode(frame, Node::Rect("attack_collision", cx, cy, hx, hy));
    out.AddFrameNode(frame, Node::Rect("defense_collision", cx, cy, hx + 1.0f, hy + 1.0f));
}

std::vector<uint8> WamselBundle() {
    Writer out;
    int n = 0;
    for (const Sequence& s : kWamselSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int frame = out.AddFrame(tbSampleParts::StripedPicture(kWamselW, kWamselH, kWamselColour, n++),
                                           -kWamselW * 0.5f, -float(kWamselH));
            AddBodyBoxes(out, frame, 0.0f, kWamselH * 0.5f, kWamselW * 0.5f, kWamselH * 0.5f);
            // The fan on his back blows from here.
            out.AddFrameNode(frame, Node::Point("fan_pos", -6.0f, 18.0f));
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    return out.Build();
}

std::vector<uint8> EatingBundle() {
    Writer out;
    int n = 0;
    for (const Sequence& s : kEatingSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int frame = out.AddFrame(tbSampleParts::StripedPicture(kWamselW, kWamselH, kWamselColour, n++),
                                           -kWamselW * 0.5f, -float(kWamselH));
            AddBodyBoxes(out, frame, 0.0f, kWamselH * 0.5f, kWamselW * 0.5f, kWamselH * 0.5f);
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    return out.Build();
}

std::vector<uint8> BoatBundle() {
    Writer out;
    // The hull: "idle" and the four-frame "attack", whose every frame fires one muzzle.
    for (const char* name : {"idle", "attack"}) {
        const int sequence = out.AddSequence(name);
        const int frames = name[0] == 'a' ? 4 : 2;
        for (int i = 0; i < frames; ++i) {
            const int frame =
                out.AddFrame(tbSampleParts::StripedPicture(kBoatW, kBoatH, kBoatColour, i), -kBoatW * 0.5f, 0.0f);
            for (int b = 0; b < 4; ++b) {
                const std::string node = "ball" + std::to_string(b + 1);
                out.AddFrameNode(frame, Node::Point(node, -30.0f + 20.0f * float(b), 4.0f));
            }
            out.AddSequenceFrame(sequence, frame, 0.15f);
        }
    }
    const int shot = out.AddSequence("cannonBall");
    const int shotFrame =
        out.AddFrame(Writer::DiscPicture(kShotSize, kBallColour), -kShotSize * 0.5f, -kShotSize * 0.5f);
    AddBodyBoxes(out, shotFrame, 0.0f, 0.0f, kShotSize * 0.5f, kShotSize * 0.5f);
    out.AddSequenceFrame(shot, shotFrame, 1.0f);
    // The deck planks: whole, and broken (drawn, but nothing stands on it any more).
    for (const char* name : {"floor", "floorbroke"}) {
        const int sequence = out.AddSequence(name);
        const int frame = out.AddFrame(Writer::SolidPicture(kPlankW, kPlankH, name[5] ? 0xff604020u : kPlankColour),
                                       -kPlankW * 0.5f, -float(kPlankH));
        AddBodyBoxes(out, frame, 0.0f, -kPlankH * 0.5f, kPlankW * 0.5f, kPlankH * 0.5f);
        out.AddSequenceFrame(sequence, frame, 1.0f);
    }
    return out.Build();
}

std::vector<uint8> CloudsBundle() {
    Writer out;
    const int sequence = out.AddSequence("Default");
    for (int i = 0; i < 2; ++i) {
        const int w = kCloudW - 16 * i;
        const int frame = out.AddFrame(Writer::SolidPicture(w, kCloudH, kCloudColour), -w * 0.5f, -kCloudH * 0.5f);
        out.AddSequenceFrame(sequence, frame, 1.0f);
    }
    return out.Build();
}

// --- The challenge arena ---------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kArenaTilePixels = 16;
constexpr uint32 kArenaRoomW = 25, kArenaRoomH = 15;
constexpr int32 kArenaPixelsW = int32(kArenaRoomW * kArenaTilePixels),
                kArenaPixelsH = int32(kArenaRoomH * kArenaTilePixels);
constexpr int32 kArenaLeftPixels = -kArenaPixelsW / 2, kArenaTopPixels = -kArenaPixelsH / 2;
constexpr float kArenaLeft = -20.0f, kArenaTop = 12.0f;
/// The sky room under the deck: 48 units deep.
constexpr int32 kSkyPixelsH = 480;
constexpr uint32 kArenaKillCategory = 0x20;
constexpr uint16 kArenaTile = 0x8001;
constexpr uint16 kArenaTypePlayer = 1, kArenaTypeBoss = 49;
constexpr unsigned kDeckColour = 0xff6a4a30u;
constexpr unsigned kRiggingColour = 0xff403020u;
constexpr unsigned kSkyColour = 0xffe0c090u;

/// The deck, with a gap under each plank, and both walls.
std::vector<Shape> DeckSolids() {
    const float bottom = kFloorTop - 2.4f;
    const float half = kPlankHalfWidth;
    return {Box(kArenaLeft, kPlankLeftX - half, kFloorTop, bottom),
            Box(kPlankLeftX + half, kPlankRightX - half, kFloorTop, bottom),
            Box(kPlankRightX + half, -kArenaLeft, kFloorTop, bottom),
            Box(kArenaLeft, kArenaLeft + 1.6f, kArenaTop, kFloorTop),
            Box(-kArenaLeft - 1.6f, -kArenaLeft, kArenaTop, kFloorTop)};
}

tbLayerWriter ArenaLayers() {
    const tbSampleArena::Grid grid{kArenaTilePixels, kArenaRoomW,     kArenaRoomH,       1,
                                   kArenaLeftPixels, kArenaTopPixels, kArenaLeft + 0.8f, kArenaTop - 0.8f};
    tbLayerWriter w(kArenaTilePixels, kArenaRoomW, kArenaRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kArenaTilePixels, kDeckColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", image, uv, DeckSolids(), kArenaTile));
    w.AddLayer(tbSampleArena::BackdropLayer(w, grid, uv, kArenaTile));
    // The airship's rigging, hidden when the deck breaks, and the sky behind, which scrolls up
    // through the fall.
    const uint32 rigging = tbSampleArena::AddPlainTile(w, kArenaTilePixels, kRiggingColour);
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "MG3", rigging, uv, {Box(kArenaLeft + 3.2f, kArenaLeft + 4.8f, kArenaTop, kFloorTop)}, kArenaTile, 1.0f));
    const uint32 sky = tbSampleArena::AddPlainTile(w, kArenaTilePixels, kSkyColour);
    w.AddLayer(tbSampleArena::SolidLayer(
        grid, "MG4", sky, uv, {Box(kArenaLeft, -kArenaLeft, kArenaTop, kArenaTop - 1.6f)}, kArenaTile, 8.0f));
    return w;
}

tbLevelWriter ArenaLevel(bool king) {
    tbLevelWriter w;
    // The deck is the boss's own hard collision: the sky fight opens it. Below the deck lies
    // the sky the fight falls through.
    w.AddCollisionLayer({"collision_hard_boss", 0x1, 0x2, DeckSolids()});
    w.AddCollisionLayer({"rooms",
                         0,
                         0x4,
                         {{kArenaLeftPixels, kArenaTopPixels, kArenaPixelsW, kArenaPixelsH, 0, 0},
                          {kArenaLeftPixels, kArenaTopPixels + kArenaPixelsH, kArenaPixelsW, kSkyPixelsH, 0, 0}}});
    // The king's deck has no planks: its gaps are pits, until the sky fight opens them too.
    if (king) {
        const float pit = kFloorTop - 2.4f;
        w.AddCollisionLayer({"death_pit",
                             kArenaKillCategory,
                             0x2,
                             {Box(kPlankLeftX - kPlankHalfWidth, kPlankLeftX + kPlankHalfWidth, pit, pit - 0.8f),
                              Box(kPlankRightX - kPlankHalfWidth, kPlankRightX + kPlankHalfWidth, pit, pit - 0.8f)}});
    }
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("player", kArenaTypePlayer, kStartX, kFloorTop, {}, tbSamplePoints::kPlayerPointLift)));
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("wamsel", kArenaTypeBoss, kBossX, kFloorTop, {})));
    w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("player_start", 0, kStartX, kFloorTop, {})));
    w.AddMarker(tbSamplePoints::At("floor_left", 0, kPlankLeftX, kFloorTop, {}));
    w.AddMarker(tbSamplePoints::At("floor_right", 0, kPlankRightX, kFloorTop, {}));
    w.AddMarker(tbSamplePoints::At("boat_idle", 0, kBossX, kFloorTop + 1.6f, {}));
    return w;
}

tbLevelWriter KingEncounterLevel() {
    tbLevelWriter w = ArenaLevel(true);
    w.AddSpawnPoint(tbSampleArena::EncounterExit(tbSampleArena::kEncounterExitX, kFloorTop));
    return w;
}

// --- The sky galleon --------------------------------------------------------------------------------

constexpr uint16 kGalleonTypeBoat = 279;
/// The fire areas' tops; an area reaches 26 tiles down from there by default.
constexpr float kGalleonFireTop = kFloorTop + 16.0f;

std::vector<Shape> GalleonSolids() { return tbSampleArena::WalledFloor(kArenaLeft, kArenaTop, kFloorTop); }

tbLayerWriter GalleonLayers() {
    const tbSampleArena::Grid grid{kArenaTilePixels, kArenaRoomW,     kArenaRoomH,       1,
                                   kArenaLeftPixels, kArenaTopPixels, kArenaLeft + 0.8f, kArenaTop - 0.8f};
    tbLayerWriter w(kArenaTilePixels, kArenaRoomW, kArenaRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kArenaTilePixels, kDeckColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", image, uv, GalleonSolids(), kArenaTile));
    return w;
}

tbLevelWriter GalleonLevel() {
    tbLevelWriter w = tbSampleArena::ArenaLevel(
        GalleonSolids(), {}, {{kArenaLeftPixels, kArenaTopPixels, kArenaPixelsW, kArenaPixelsH, 0, 0}}, kStartX,
        kFloorTop);
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("airship", kGalleonTypeBoat, kGalleonBoatX, kGalleonBoatY,
                                                    {{"MARKER_1", "fire_left"}, {"MARKER_2", "fire_right"}}, 0.0f)));
    w.AddMarker(tbSamplePoints::At("fire_left", 0, kGalleonFireLeftX, kGalleonFireTop, {}, 0.0f));
    w.AddMarker(tbSamplePoints::At("fire_right", 0, kGalleonFireRightX, kGalleonFireTop, {}, 0.0f));
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    if (!WriteBundles(folder, error)) return false;
    if (!tbSampleArena::WritePak(folder, kGalleonPak, kGalleonLevelPath, GalleonLevel(), kGalleonLayerPath,
                                 GalleonLayers(), error)) {
        return false;
    }
    return tbSampleArena::WritePak(folder, kArenaPak, kArenaLevelPath, ArenaLevel(false), kArenaLayerPath,
                                   ArenaLayers(), error) &&
           tbSampleArena::WritePak(folder, kReaperArenaPak, kReaperArenaLevelPath, ArenaLevel(false),
                                   kReaperArenaLayerPath, ArenaLayers(), error) &&
           tbSampleArena::WritePak(folder, kKingArenaPak, kKingArenaLevelPath, ArenaLevel(true), kKingArenaLayerPath,
                                   ArenaLayers(), error) &&
           tbSampleArena::WritePak(folder, kKingEncounterPak, kKingEncounterLevelPath, KingEncounterLevel(),
                                   kKingEncounterLayerPath, ArenaLayers(), error);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    for (const char* dir : {"/enemies", "/objects"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    const std::vector<uint8> body = WamselBundle(), eating = EatingBundle();
    for (const char* path : {kBossPath, kBossSwapPath, kBossAirPath}) {
        if (!tbToolFiles::Write(folder + "/" + path, body, error)) return false;
    }
    for (const char* path : {kEatingPath, kEatingSwapPath}) {
        if (!tbToolFiles::Write(folder + "/" + path, eating, error)) return false;
    }
    return tbToolFiles::Write(folder + "/" + kBoatPath, BoatBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCloudsPath, CloudsBundle(), error);
}

}  // namespace tbSampleWamsel
