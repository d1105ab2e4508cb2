#include "tbSampleLightningSorcerer.h"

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

namespace tbSampleLightningSorcerer {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

/// Which nodes a sequence's frames carry.
enum NodeKind : int { kNone = 0, kRobeOff = 1, kMotion = 2, kTrigger = 4, kTrigger2 = 8 };

using tbSampleParts::Sequence;

constexpr unsigned kBoltColor = 0xffc06040u, kFlashColor = 0xfff0f0a0u, kWindColor = 0x80e0e0e0u;

/// Every sequence the boss plays, with its projectiles' looks and the teleport burst.
const std::vector<Sequence>& BossSequences() {
    static const std::vector<Sequence> sequences = {
        {"idle", 2, kFrameSeconds},
        {"idleRobed", 2, kFrameSeconds},
        {"idleRobedToCombat", 8, kFrameSeconds, kRobeOff},
        {"idleCombat", 2, kFrameSeconds},
        {"walk", 4, kFrameSeconds},
        {"jump", kOnceFrames, kFrameSeconds},
        {"jumpRise", kOnceFrames, kFrameSeconds},
        {"fall", kOnceFrames, kFrameSeconds},
        {"thrust", kOnceFrames, kFrameSeconds},
        {"parry", kOnceFrames, kFrameSeconds},
        {"lightningStrikeIdle", 2, kFrameSeconds},
        {"lightningStrikeFlash", 2, kFrameSeconds},
        {"combo1", kOnceFrames, kFrameSeconds, kMotion | kTrigger},
        {"combo2", kOnceFrames, kFrameSeconds, kMotion | kTrigger},
        {"combo2Air", kOnceFrames, kFrameSeconds, kTrigger},
        {"combo2AirLand", kOnceFrames, kFrameSeconds, kMotion},
        {"combo3", 18, kFrameSeconds, kMotion | kTrigger | kTrigger2},
        {"teleportOutIntro", kOnceFrames, kFrameSeconds},
        {"teleportOutIntroEX", kOnceFrames, kFrameSeconds},
        {"teleportOutFlash", 2, kFrameSeconds},
        {"teleportOutFlashZova", 2, kFrameSeconds},
        {"teleportOutFlashAir", 2, kFrameSeconds},
        {"teleportOutFlashAirZova", 2, kFrameSeconds},
        {"teleportInFlash", 2, kFrameSeconds},
        {"teleportInFlashZova", 2, kFrameSeconds},
        {"teleportOutHold", 4, kFrameSeconds},
        {"teleportExplosion", kOnceFrames, kFrameSeconds},
        {"windChangeIntro", 8, kFrameSeconds},
        {"windChangeIdle", 2, kFrameSeconds},
        {"windChangeOutro", kOnceFrames, kFrameSeconds},
        {"lightningBallSummon", kOnceFrames, kFrameSeconds},
        {"death", 2, kFrameSeconds},
        {"deathSpring", kOnceFrames, kFrameSeconds},
        {"deathJumpBack", 2, kFrameSeconds},
        {"deathLand", kOnceFrames, kFrameSeconds},
        {"lightningWave", 2, kFrameSeconds},
        {"lightningBall", 2, kFrameSeconds},
        // The robe he throws off, which falls as debris where he stood.
        {"robeIdle", 2, kFrameSeconds},
    };
    return sequences;
}

std::vector<uint8> BuildBoss() {
    Writer w;
    constexpr int kW = 20, kH = 36;
    int frame = 0;
    for (const Sequence& s : BossSequences()) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kW, kH, kBoltColor);
            p.pixels[size_t((frame * 5) % kW)] = 0xffffffffu;
            ++frame;
            const int f = w.AddFrame(p, -kW * 0.5f, -float(kH));
            const bool last = i == s.frames - 1;
            if (s.nodes & kRobeOff) w.AddFrameNode(f, Node::Bool("robe_off", i == 2));
            if (s.nodes & kMotion) w.AddFrameNode(f, Node::Bool("motion", i < 2));
            if ((s.nodes & kTrigger) && last) w.AddFrameNode(f, Node::Point("trigger", kTriggerX, kTriggerY));
            // The last combo step throws its second wave from a frame of its own.
            if ((s.nodes & kTrigger2) && i == s.frames - 2)
                w.AddFrameNode(f, Node::Point("trigger2", kTriggerX, kTriggerY));
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 16.0f, 8.0f, 16.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 16.0f, 8.0f, 16.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 16.0f, 9.0f, 17.0f));
    return w.Build();
}

/// A centred shape of one sequence.
std::vector<uint8> BuildSimple(const char* sequenceName, int frames, int width, int height, unsigned colour,
                               float seconds) {
    Writer w;
    const int sequence = w.AddSequence(sequenceName);
    for (int i = 0; i < frames; ++i) {
        Writer::Picture p = Writer::SolidPicture(width, height, colour);
        p.pixels[size_t(i % width)] = 0xffffffffu;
        w.AddSequenceFrame(sequence, w.AddFrame(p, -width * 0.5f, -height * 0.5f), seconds);
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, width * 0.5f, height * 0.5f));
    return w.Build();
}

/// Shapes of several sequences, centred or (`footed`) standing on their origin, with the
/// bundle's boxes: an attack half width of 0 for none.
struct BoltSequence {
    const char* name;
    int frames;
};
std::vector<uint8> BuildSequences(const std::vector<BoltSequence>& sequences, int width, int height, unsigned colour,
                                  bool footed, float attackHalfX) {
    const float originY = footed ? -float(height) : -height * 0.5f;
    const float centreY = footed ? height * 0.5f : 0.0f;
    Writer w;
    int frame = 0;
    for (const BoltSequence& s : sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(width, height, colour);
            p.pixels[size_t((frame * 3) % width)] = 0xffffffffu;
            ++frame;
            w.AddSequenceFrame(sequence, w.AddFrame(p, -width * 0.5f, originY), 0.05f);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, centreY, width * 0.5f, height * 0.5f));
    if (attackHalfX > 0.0f) w.AddBundleNode(Node::Rect("attack_collision", 0.0f, centreY, attackHalfX, height * 0.5f));
    return w.Build();
}

using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr unsigned kArenaTilePixels = 16;
constexpr unsigned kArenaW = 25, kArenaH = 15;
constexpr int kArenaPixelsW = int(kArenaW * kArenaTilePixels), kArenaPixelsH = int(kArenaH * kArenaTilePixels);
constexpr int kArenaLeftPixels = -kArenaPixelsW / 2, kArenaTopPixels = -kArenaPixelsH / 2;
constexpr float kArenaLeft = -20.0f, kArenaTop = 12.0f;
constexpr float kRoomUnitsW = 40.0f;
constexpr uint16 kArenaTile = 0x8001;
constexpr uint16 kTypeBolt = 157, kTypeBreakBlock = 165, kTypeIntroLightning = 309;
/// Writer colours (red lowest) of the ground and of the sky behind it.
constexpr unsigned kArenaTileColor = 0xff483038u;
/// The controller lights of the sky steps (0xAARRGGBB), from the clear day to the red storm:
/// the layers' swaps take the same colours, so the sky and the lights darken together.
constexpr unsigned kSkyLights[kSkySteps] = {0xff00b8fcu, 0xff48a0fcu, 0xff0038fcu,
                                            0xff00188cu, 0xffc42840u, 0xffc40000u};
/// A palette-indexed pixel: its red names the palette column it shows.
constexpr unsigned kIndexedColumnZero = 0xff000001u;
constexpr float kSkyDepth = 50.0f;
/// The layers the fight names; only "PF" carries tiles.
constexpr const char* kArenaEmptyLayers[] = {"PF_DOOR"};
constexpr const char* kOrbMarkers[] = {"orb_0", "orb_1", "orb_2", "orb_3", "orb_4", "orb_5"};

/// An 0xAARRGGBB colour as the writer's word (red lowest).
constexpr unsigned WriterColor(unsigned argb) {
    return (argb & 0xff00ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
}

/// `a` moved by `percent` toward `b`, channel by channel.
unsigned Mix(unsigned a, unsigned b, unsigned percent) {
    unsigned out = 0xff000000u;
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const unsigned ca = (a >> shift) & 0xffu, cb = (b >> shift) & 0xffu;
        out |= ((ca * (100 - percent) + cb * percent) / 100) << shift;
    }
    return out;
}

/// A palette-indexed tile of one colour per sky step: slot 0 is its own palette, slots 1 to 5
/// the swaps the sky steps select. `tint` says how far each step's sky colours it.
uint32 AddSkyTile(tbLayerWriter& w, unsigned base, unsigned tint) {
    tbLayerWriter::Image tile;
    tile.width = kArenaTilePixels;
    tile.height = kArenaTilePixels;
    tile.compress = true;
    tile.pixels.assign(kArenaTilePixels * kArenaTilePixels, kIndexedColumnZero);
    for (int step = 0; step < kSkySteps; ++step) {
        tbLayerWriter::Image palette;
        palette.width = 4;
        palette.height = 1;
        palette.pixels.assign(4, Mix(base, WriterColor(kSkyLights[step]), tint));
        tile.palettes[step] = int32(w.AddImage(palette));
    }
    return w.AddImage(tile);
}

/// The tile layers of `rooms` rooms side by side: the sky behind everything, "PF" over the
/// solids and the empty door layer, all with the sky steps.
tbLayerWriter SkyLayers(uint32 rooms, const std::vector<Shape>& solids) {
    tbSampleArena::Grid grid{kArenaTilePixels, kArenaW,         kArenaH,           rooms,
                             kArenaLeftPixels, kArenaTopPixels, kArenaLeft + 0.8f, kArenaTop - 0.8f};
    // Its wall's blocks break out of the usual tiles.
    grid.finestTilePixels = grid.tilePixels;
    tbLayerWriter w(kArenaTilePixels, kArenaW, kArenaH);
    const uint32 ground = AddSkyTile(w, kArenaTileColor, 25);
    const uint32 sky = AddSkyTile(w, WriterColor(kSkyLights[0]), 100);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const Shape everywhere = Box(kArenaLeft, kArenaLeft + kRoomUnitsW * float(rooms), kArenaTop, -kArenaTop);
    w.AddLayer(tbSampleArena::SolidLayer(grid, "BG", sky, uv, {everywhere}, kArenaTile, kSkyDepth));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", ground, uv, solids, kArenaTile));
    for (const char* name : kArenaEmptyLayers)
        w.AddLayer(tbSampleArena::SolidLayer(grid, name, ground, uv, {}, kArenaTile));
    return w;
}

/// The floor and both walls.
std::vector<Shape> ArenaSolids() {
    return {Box(kArenaLeft, -kArenaLeft, kArenaFloorTop, kArenaFloorTop - 2.4f),
            Box(kArenaLeft, kArenaLeft + 1.6f, kArenaTop, kArenaFloorTop),
            Box(-kArenaLeft - 1.6f, -kArenaLeft, kArenaTop, kArenaFloorTop)};
}

/// A room's camera rectangle, `index` rooms right of the first.
Shape RoomRect(int index) {
    return {kArenaLeftPixels + index * kArenaPixelsW, kArenaTopPixels, kArenaPixelsW, kArenaPixelsH, 0, 0};
}

void AddOrbMarkers(tbLevelWriter& w, float centreX) {
    // The places his summoned lightning balls fly to, spread across the room.
    for (int i = 0; i < 6; ++i) {
        w.AddMarker(
            tbSamplePoints::At(kOrbMarkers[i], 0, centreX - 14.0f + 5.6f * float(i), kArenaFloorTop + 6.4f, {}));
    }
}

tbLevelWriter ArenaLevel(const std::vector<tbLevelWriter::CollisionLayer>& layers = {}) {
    tbLevelWriter w = tbSampleArena::ArenaLevel(ArenaSolids(), layers, {RoomRect(0)}, kArenaStartX, kArenaFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("bolt", kTypeBolt, kArenaBoltX, kArenaFloorTop, {})));
    AddOrbMarkers(w, 0.0f);
    return w;
}

// --- The encounter: an approach room, the breakable wall, the arena -------------------------

constexpr float kEncounterRight = kArenaLeft + 2.0f * kRoomUnitsW;
constexpr float kWallLeft = kEncounterWallX - 0.8f, kWallRight = kEncounterWallX + 0.8f;

/// The floor under both rooms and the outer walls; the breakable wall is apart from them.
std::vector<Shape> EncounterSolids() {
    return {Box(kArenaLeft, kEncounterRight, kArenaFloorTop, kArenaFloorTop - 2.4f),
            Box(kArenaLeft, kArenaLeft + 1.6f, kArenaTop, kArenaFloorTop),
            Box(kEncounterRight - 1.6f, kEncounterRight, kArenaTop, kArenaFloorTop)};
}

Shape BreakWall() { return Box(kWallLeft, kWallRight, kArenaTop, kArenaFloorTop); }

tbLevelWriter EncounterLevel() {
    // The wall the intro lightning opens ("collision_hard_break"): its tiles fly away as break
    // blocks and that layer's bodies stop colliding.
    tbLevelWriter w = tbSampleArena::ArenaLevel(EncounterSolids(), {{"collision_hard_break", 0x1, 0x2, {BreakWall()}}},
                                                {RoomRect(0), RoomRect(1)}, kEncounterStartX, kArenaFloorTop);
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("intro_lightning", kTypeIntroLightning, kEncounterLightningX, kArenaFloorTop, {})));
    // One block on each tile of the wall, floor to ceiling: a block stands 0.8 below its tile's centre.
    for (int row = 0; row < kEncounterWallBlocks; ++row) {
        const float centreY = kArenaTop - 0.8f - 1.6f * float(row);
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("wall_" + std::to_string(row), kTypeBreakBlock,
                                                                    kEncounterWallX, centreY - 0.8f, {}, 0.0f)));
    }
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("bolt", kTypeBolt, kEncounterBoltX, kArenaFloorTop, {})));
    AddOrbMarkers(w, kEncounterArenaX);
    return w;
}

bool WriteLevelPak(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath,
                   const tbLevelWriter& level, const tbLayerWriter& layerWriter, std::string* error) {
    const std::vector<uint8> layers = layerWriter.Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(levelPath, level.Build(), false, error) && pak.AddFile(layerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + pakName, error);
}

bool WriteArena(const std::string& folder, std::string* error) {
    return WriteLevelPak(folder, kArenaPak, kArenaLevelPath, kArenaLayerPath, ArenaLevel(), SkyLayers(1, ArenaSolids()),
                         error);
}

bool WriteKingEncounter(const std::string& folder, std::string* error) {
    // The sorcerer's encounter intro opens a breakable wall in every campaign but the king's:
    // this room has none, so its layer holds one body inside the right wall that touches nothing.
    constexpr uint32 kBodiesTouchingNothing = 0x2 | 0x8;
    const Shape inWall = Box(-kArenaLeft - 1.2f, -kArenaLeft - 0.4f, kArenaFloorTop + 1.6f, kArenaFloorTop);
    tbLevelWriter level = ArenaLevel({{"collision_hard_break", 0, kBodiesTouchingNothing, {inWall}}});
    level.AddSpawnPoint(tbSampleArena::EncounterExit(tbSampleArena::kEncounterExitX, kArenaFloorTop));
    return WriteLevelPak(folder, kKingEncounterPak, kKingEncounterLevelPath, kKingEncounterLayerPath, level,
                         SkyLayers(1, ArenaSolids()), error);
}

bool WriteEncounter(const std::string& folder, std::string* error) {
    std::vector<Shape> solids = EncounterSolids();
    solids.push_back(BreakWall());
    return WriteLevelPak(folder, kEncounterPak, kEncounterLevelPath, kEncounterLayerPath, EncounterLevel(),
                         SkyLayers(2, solids), error);
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    for (const char* dir : {"/enemies", "/effects", "/objects"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    return tbToolFiles::Write(folder + "/" + kBoltPath, BuildBoss(), error) &&
           tbToolFiles::Write(folder + "/" + kBoltProjectilePath,
                              BuildSimple("lightningBolt", 2, 32, 8, kFlashColor, 0.05f), error) &&
           tbToolFiles::Write(folder + "/" + kIntroLightningPath,
                              BuildSimple("introStrike", 6, 16, 96, kFlashColor, 0.05f), error) &&
           tbToolFiles::Write(folder + "/" + kWindPath, BuildSimple("wind", 8, 64, 16, kWindColor, 0.1f), error) &&
           // The beam rises from its foot on the ground; the ball strikes nothing itself.
           tbToolFiles::Write(folder + "/" + kBeamPath,
                              BuildSequences({{"warning", kBeamWarningFrames}, {"bolt", kBeamBoltFrames}}, 16, 128,
                                             kFlashColor, true, 6.0f),
                              error) &&
           // His charging ball and its burst come from the shared lightning ball bundle, which the
           // pickups' writer fills for every user; writing it again here would drop the others'
           // sequences, the climbing game's warning sparks among them.
           WriteArena(folder, error) && WriteEncounter(folder, error) && WriteKingEncounter(folder, error);
}

}  // namespace tbSampleLightningSorcerer
