#include "tbSamplePumbisBoss.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSamplePumbisBoss {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;

constexpr float kPumbisFrame = 0.1f;
constexpr unsigned kKnightColour = 0xff3c8c50u, kKnightSwapColour = 0xff8c3c50u;

/// Every sequence the knight plays on foot, in his defeats, on the machine and at the table.
const std::vector<Sequence> kKnightSequences = {
    {"idle", 2, kPumbisFrame},         {"tinkering", 4, kPumbisFrame},    {"surpriseJumpBack", 3, kPumbisFrame},
    {"surpriseIdle", 2, kPumbisFrame}, {"run", 4, kPumbisFrame},          {"runWrench", 4, kPumbisFrame},
    {"runThrow", 2, kPumbisFrame},     {"trip", 3, kPumbisFrame},         {"tripLand", 3, kPumbisFrame},
    {"tripGetUp", 2, kPumbisFrame},    {"death", 3, kPumbisFrame},        {"head", 2, kPumbisFrame},
    {"flung", 2, kPumbisFrame},        {"idleStanding", 2, kPumbisFrame}, {"wrench", 4, 0.05f},
    {"idleNoWrench", 2, kPumbisFrame}, {"wobble", 2, kPumbisFrame},       {"wobbleNoWrench", 2, kPumbisFrame},
    {"ratchetUp", 2, kPumbisFrame},    {"ratchetDown", 2, kPumbisFrame},  {"throwStanding", 2, kPumbisFrame},
};

std::vector<uint8> BuildKnight(const char* path, unsigned colour) {
    return tbSampleParts::BuildBody({path, 16, 24, 6.0f, 11.0f, colour, kKnightSequences});
}

/// A machine sequence: its frames' size and colour.
struct MachinePart {
    const char* name;
    int frames, w, h;
    unsigned colour;
    bool centred;
};
constexpr MachinePart kMachineParts[] = {
    {"bottom", 4, 64, 24, 0xff505860u, false},         {"top", 4, 72, 40, 0xff707880u, false},
    {"shoot", 3, 12, 12, 0xfff0d040u, true},           {"gearBall", 2, 14, 14, 0xff909090u, true},
    {"gearMissile", 2, 12, 6, 0xffc06040u, true},      {"gearMissileAngle", 2, 10, 10, 0xffc06040u, true},
    {"platformMissile", 2, 40, 10, 0xff806040u, true},
};

/// Writes each part's sequence, one marked frame after another.
void AddParts(Writer& w, const MachinePart* parts, size_t count) {
    int frame = 0;
    for (size_t k = 0; k < count; ++k) {
        const MachinePart& part = parts[k];
        const int sequence = w.AddSequence(part.name);
        for (int i = 0; i < part.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(part.w, part.h, part.colour);
            p.pixels[size_t((frame * 3) % part.w)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -part.w * 0.5f, part.centred ? -part.h * 0.5f : -float(part.h));
            w.AddSequenceFrame(sequence, f, kPumbisFrame);
        }
    }
}

std::vector<uint8> BuildMachine() {
    Writer w;
    AddParts(w, kMachineParts, sizeof(kMachineParts) / sizeof(kMachineParts[0]));
    // The cannon and the tubes on the machine's front (it faces left), the hull and the belt
    // platform on its back; the projectiles' own bodies are the small "world_collision".
    w.AddBundleNode(Node::Point("cannon", -30.0f, 26.0f));
    w.AddBundleNode(Node::Point("missile1", 8.0f, 40.0f));
    w.AddBundleNode(Node::Point("missile2", -34.0f, 14.0f));
    w.AddBundleNode(Node::Point("missile3", -20.0f, 36.0f));
    w.AddBundleNode(Node::Rect("world_collision2", 0.0f, 16.0f, 30.0f, 16.0f));
    w.AddBundleNode(Node::Rect("world_collision1", -6.0f, 38.0f, 26.0f, 2.0f));
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 5.0f, 5.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 32.0f, 32.0f, 32.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 32.0f, 32.0f, 32.0f));
    return w.Build();
}

/// The reaper's wreck: each body alone in a bundle of its own, whose texture it crumbles.
std::vector<uint8> BuildWreckFrames(const MachinePart& part) {
    Writer w;
    AddParts(w, &part, 1);
    return w.Build();
}

constexpr MachinePart kTrundleCogParts[] = {
    {"box", 2, 16, 16, 0xff806848u, false},
    {"move", 4, 16, 16, 0xff8a8a8au, false},
    {"bottom", 4, 16, 12, 0xff8a8a8au, false},
    {"fire", 4, 16, 16, 0xffa0a0a0u, false},
    {"top", 2, 20, 6, 0xff909098u, false},
    {"poof", 3, 20, 20, 0xffe0e0e0u, true},
    {"ratchetBarBottom", 16, 6, 16, 0xff707070u, false},
};

std::vector<uint8> BuildTrundleCog() {
    Writer w;
    AddParts(w, kTrundleCogParts, sizeof(kTrundleCogParts) / sizeof(kTrundleCogParts[0]));
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 8.0f, 8.0f, 8.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 8.0f, 8.0f, 8.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 8.0f, 8.0f, 8.0f));
    return w.Build();
}

/// The chase ground's tiles, one frozen frame per place in a block.
std::vector<uint8> BuildTiles(unsigned colour) {
    Writer w;
    int frame = 0;
    for (const char* name : {"topLeft", "topMiddle", "topRight", "midLeft", "middle", "midRight", "lowerLeft",
                             "lowMiddle", "lowerRight"}) {
        const int sequence = w.AddSequence(name);
        Writer::Picture p = Writer::SolidPicture(16, 16, colour);
        p.pixels[size_t(frame++ % 16)] = 0xffffffffu;
        w.AddSequenceFrame(sequence, w.AddFrame(p, 0.0f, 0.0f), kPumbisFrame);
    }
    return w.Build();
}

// --- The arena ------------------------------------------------------------------------------

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr uint32 kPumbisTilePixels = 16;
constexpr uint32 kPumbisRoomW = 25, kPumbisRoomH = 15;
constexpr int32 kPumbisRoomPixelsW = int32(kPumbisRoomW * kPumbisTilePixels);
constexpr int32 kPumbisRoomPixelsH = int32(kPumbisRoomH * kPumbisTilePixels);
constexpr int32 kPumbisLeftPixels = -kPumbisRoomPixelsW / 2, kPumbisTopPixels = -kPumbisRoomPixelsH / 2;
constexpr uint16 kPumbisTile = 0x8001;
constexpr uint16 kTypePumbis = 122;
constexpr unsigned kPumbisTileColour = 0xff605848u;
constexpr float kPumbisWall = 1.6f, kPumbisFloorDepth = 2.4f;

/// The lower room's floor and both rooms' walls: what never gives way.
std::vector<Shape> Ground() {
    const float bottom = kRoomTop - 2.0f * kRoomHeight;
    return {Box(kRoomLeft, -kRoomLeft, kLowerFloorTop, bottom),
            Box(kRoomLeft, kRoomLeft + kPumbisWall, kRoomTop, bottom),
            Box(-kRoomLeft - kPumbisWall, -kRoomLeft, kRoomTop, bottom)};
}

Shape FightFloor() { return Box(kRoomLeft, -kRoomLeft, kFightFloorTop, kFightFloorTop - kPumbisFloorDepth); }

/// The gearwork spire's room in the later campaigns: the fight room's right wall is the door the
/// chase machine opens ("collision_hard_boss"); beyond it the arena has no floor of its own.
Shape SpireDoor() { return Box(-kRoomLeft - kPumbisWall, -kRoomLeft, kRoomTop, kFightFloorTop); }
/// The door's tiles stand 9.6 higher in the layer: the knight's fight start slides them down.
Shape SpireDoorTiles() { return Box(-kRoomLeft - kPumbisWall, -kRoomLeft, kRoomTop, kFightFloorTop + 9.6f); }

/// The spire's walls and lower floor: the lower room keeps both walls, the fight room only its
/// left one.
std::vector<Shape> SpireGround() {
    const float bottom = kRoomTop - 2.0f * kRoomHeight;
    return {Box(kRoomLeft, -kRoomLeft, kLowerFloorTop, bottom),
            Box(kRoomLeft, kRoomLeft + kPumbisWall, kRoomTop, bottom),
            Box(-kRoomLeft - kPumbisWall, -kRoomLeft, kFightFloorTop - kPumbisFloorDepth, bottom)};
}

tbLayerWriter Layers(const std::vector<Shape>& ground, const std::vector<Shape>& door) {
    // (`door` holds the door's tiles, drawn where they stand before they slide.)
    // One layer room covers both rooms of the level, the fight room over the lower one.
    const tbSampleArena::Grid grid{kPumbisTilePixels, kPumbisRoomW,     kPumbisRoomH * 2, 1,
                                   kPumbisLeftPixels, kPumbisTopPixels, kRoomLeft + 0.8f, kRoomTop - 0.8f};
    tbLayerWriter w(kPumbisTilePixels, kPumbisRoomW, kPumbisRoomH * 2);
    const uint32 tile = tbSampleArena::AddPlainTile(w, kPumbisTilePixels, kPumbisTileColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, ground, kPumbisTile));
    w.AddLayer(tbSampleArena::BackdropLayer(w, grid, uv, kPumbisTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_FLOOR", tile, uv, {FightFloor()}, kPumbisTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_DOOR", tile, uv, door, kPumbisTile));
    return w;
}

/// The arena level on `ground`: the fight room's floor is a layer of bodies of its own, which
/// the knight's defeat opens, and `door`, when given, the layer the chase machine opens.
tbLevelWriter Level(const std::vector<Shape>& ground, const std::vector<Shape>& door) {
    constexpr uint32 kLayerBodies = 0x2;
    std::vector<tbLevelWriter::CollisionLayer> colliders = {
        {"collision_hard1", 0x1, kLayerBodies, {FightFloor()}},
    };
    if (!door.empty()) colliders.push_back({"collision_hard_boss", 0x1, kLayerBodies, door});
    const std::vector<Shape> rooms = {
        {kPumbisLeftPixels, kPumbisTopPixels, kPumbisRoomPixelsW, kPumbisRoomPixelsH, 0, 0},
        {kPumbisLeftPixels, kPumbisTopPixels + kPumbisRoomPixelsH, kPumbisRoomPixelsW, kPumbisRoomPixelsH, 0, 0},
    };
    tbLevelWriter w = tbSampleArena::ArenaLevel(ground, colliders, rooms, kStartX, kFightFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("pumbis", kTypePumbis, kBossX, kFightFloorTop, {})));
    return w;
}

bool WriteArena(const std::string& folder, std::string* error) {
    const std::vector<Shape> door = {SpireDoor()};
    tbLevelWriter encounter = Level(SpireGround(), door);
    encounter.AddSpawnPoint(tbSampleArena::EncounterExit(tbSampleArena::kEncounterExitX, kLowerFloorTop));
    if (!tbSampleArena::WritePak(folder, kKingEncounterPak, kKingEncounterLevelPath, encounter, kKingEncounterLayerPath,
                                 Layers(SpireGround(), {SpireDoorTiles()}), error))
        return false;
    return tbSampleArena::WritePak(folder, kChallengePak, kChallengeLevelPath, Level(Ground(), {}), kChallengeLayerPath,
                                   Layers(Ground(), {}), error) &&
           tbSampleArena::WritePak(folder, kSpirePak, kSpireLevelPath, Level(Ground(), {}), kSpireLayerPath,
                                   Layers(Ground(), {}), error) &&
           tbSampleArena::WritePak(folder, kChaseSpirePak, kChaseSpireLevelPath, Level(SpireGround(), door),
                                   kChaseSpireLayerPath, Layers(SpireGround(), {SpireDoorTiles()}), error) &&
           tbSampleArena::WritePak(folder, kReaperChallengePak, kReaperChallengeLevelPath, Level(SpireGround(), door),
                                   kReaperChallengeLayerPath, Layers(SpireGround(), {SpireDoorTiles()}), error) &&
           tbSampleArena::WritePak(folder, kKingChallengePak, kKingChallengeLevelPath, Level(SpireGround(), door),
                                   kKingChallengeLayerPath, Layers(SpireGround(), {SpireDoorTiles()}), error);
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kKnightPath, BuildKnight(kKnightPath, kKnightColour), error) &&
           tbToolFiles::Write(folder + "/" + kKnightSwapPath, BuildKnight(kKnightSwapPath, kKnightSwapColour), error) &&
           tbToolFiles::Write(folder + "/" + kMachinePath, BuildMachine(), error) &&
           tbToolFiles::Write(folder + "/" + kMachineTopFramesPath, BuildWreckFrames(kMachineParts[1]), error) &&
           tbToolFiles::Write(folder + "/" + kMachineBottomFramesPath, BuildWreckFrames(kMachineParts[0]), error) &&
           tbToolFiles::Write(folder + "/" + kTrundleCogPath, BuildTrundleCog(), error) &&
           tbToolFiles::MakeDirs(folder + "/levels/tilesets_v2/gearwork_spire/animatedTiles", error) &&
           tbToolFiles::MakeDirs(folder + "/levels/tilesets_v2/cinder_citadel/animatedTiles", error) &&
           tbToolFiles::Write(folder + "/" + kSpireTilesPath, BuildTiles(0xff707060u), error) &&
           tbToolFiles::Write(folder + "/" + kCitadelTilesPath, BuildTiles(0xff803830u), error);
}

bool Write(const std::string& folder, std::string* error) {
    return WriteBundles(folder, error) && WriteArena(folder, error);
}

}  // namespace tbSamplePumbisBoss
