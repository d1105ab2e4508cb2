#include "tbSampleRivalKnight.h"

#include <cstring>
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

namespace tbSampleRivalKnight {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;

/// A frame that carries a node: the sequence's frame index, the node and its point.
enum NodeKind { kNone, kActive, kFire, kFireCancel, kProjectile, kProjPoint };

/// A sequence's `nodes` is the kind of node its `nodeFrame` carries.
using tbSampleParts::Sequence;

/// Every sequence the knight plays; the attack frames carry "active", the wave frames
/// "proj_fire" (and the diagonal wave a "cancel" after it and its "proj_point").
constexpr Sequence kBossSequences[] = {
    {"idle", 2, 0.2f},
    {"run", 4, 0.1f},
    {"getHit", 2, 0.1f},
    {"digSlash", 4, 0.08f, kActive, 1},
    {"jumpRise", 2, 0.1f},
    {"jumpFall", 2, 0.1f},
    {"downThrustAntic", 2, 0.1f},
    {"downThrust", 2, 0.1f},
    {"downThrustAnticWings", 2, 0.1f},
    {"downThrustWingsFall", 2, 0.1f},
    {"downThrustWingsRise", 2, 0.1f},
    {"downThrustAnticWingsRetract", 3, 0.1f},
    {"dodge", 3, 0.1f},
    {"laughCrazy", 2, 0.1f},
    {"laugh", 2, 0.1f},
    {"darkWaveCharge", 3, 0.1f},
    {"darkWave", 4, 0.1f, kFire, 1},
    {"charge45", 3, 0.1f, kProjPoint, 1},
    {"darkWave45", 4, 0.1f, kFireCancel, 1},
    {"darkWaveBall", 2, 0.1f},
    {"darkWaveBall45", 2, 0.1f},
    {"dirtDigSlash", 4, 0.1f, kActive, 1},
    {"wingsOpen", 4, 0.1f},
    {"idleAir", 2, 0.2f},
    {"idleAirSummon", 2, 0.2f},
    {"featherProjectile", 2, 1.0f},
    {"death", 2, 0.2f},
    {"deathLand", 2, 0.2f},
    {"idleCrossed", 2, 0.2f},
    {"injuredIdle", 2, 0.2f},
    {"summon", 2, 0.2f},
    {"fall", 2, 0.1f},
};

constexpr Sequence kTurtleSequences[] = {
    {"idle", 2, 0.2f},
    {"scuttle", 4, 0.1f},
    {"shellHide", 2, 0.1f},
    {"shellSpin", 8, 0.05f},
    {"shellBack", 8, 0.05f},
    {"shell", 1, 0.2f},
    {"fireBallShoot", 4, 0.1f, kProjectile, 2},
    {"deflect", 3, 0.1f, kActive, 1},
    {"chargeAntic", 2, 0.1f},
    {"dig", 3, 0.1f},
    {"wallHit", 2, 0.2f},
    {"jumpedOn", 2, 0.1f},
    {"getHit", 2, 0.1f},
    {"laugh", 2, 0.1f},
    {"jumpFWDRise", 2, 0.1f},
    {"jumpFWDFall", 2, 0.1f},
    {"jumpFWDLand", 2, 0.1f},
    {"hopIntro", 2, 0.1f},
    {"hop", 2, 0.1f},
    {"look", 2, 0.2f},
};

constexpr unsigned kBossColour = 0xff503080u;
constexpr unsigned kTurtleColour = 0xff307040u;
constexpr unsigned kDirtColour = 0xff6a4a2au;
constexpr unsigned kMeteorColour = 0xff3080f0u, kMeteoriteColour = 0xff2050c0u;
constexpr unsigned kStripe = 0xffe0d0a0u;
constexpr int kBossW = 16, kBossH = 32;
constexpr int kTurtleW = 48, kTurtleH = 24;
constexpr int kDirtSize = 8;
constexpr int kBallSize = 16;
/// The diagonal wave leaves his hand here (pixels from his feet, y up).
constexpr float kProjPointX = 12.0f, kProjPointY = 16.0f;

Writer::Picture Striped(int w, int h, unsigned colour, int stripe) {
    Writer::Picture p = Writer::SolidPicture(w, h, colour);
    const int x = stripe % (w - 2) + 1;
    for (int y = h / 2; y < h; ++y) p.pixels[size_t(y * w + x)] = kStripe;
    return p;
}

/// The boxes a body and its combat read, on the frame itself, so that the clod's small frames
/// keep boxes of their own in the same bundle.
void AddBoxes(Writer& out, int frame, float cx, float cy, float hw, float hh) {
    out.AddFrameNode(frame, Node::Rect("world_collision", cx, cy, hw, hh));
    out.AddFrameNode(frame, Node::Rect("attack_collision", cx, cy, hw, hh));
    out.AddFrameNode(frame, Node::Rect("defense_collision", cx, cy, hw + 1.0f, hh + 1.0f));
}

void AddNodes(Writer& out, int frame, int index, const Sequence& s) {
    if (index != s.nodeFrame) return;
    switch (s.nodes) {
        case kActive: out.AddFrameNode(frame, Node::Bool("active", true)); break;
        case kFire: out.AddFrameNode(frame, Node::Bool("proj_fire", true)); break;
        case kFireCancel:
            out.AddFrameNode(frame, Node::Bool("proj_fire", true));
            out.AddFrameNode(frame, Node::Point("proj_point", kProjPointX, kProjPointY));
            break;
        case kProjectile: out.AddFrameNode(frame, Node::Bool("projectile", true)); break;
        case kProjPoint: out.AddFrameNode(frame, Node::Point("proj_point", kProjPointX, kProjPointY)); break;
        case kNone: break;
    }
}

std::vector<uint8> BossBundle() {
    Writer out;
    int n = 0;
    for (const Sequence& s : kBossSequences) {
        const int sequence = out.AddSequence(s.name);
        // The dark wave balls and the feathers are small round shots.
        const bool shot =
            std::strncmp(s.name, "darkWaveBall", 12) == 0 || std::strcmp(s.name, "featherProjectile") == 0;
        for (int i = 0; i < s.frames; ++i) {
            int frame = 0;
            if (shot) {
                frame = out.AddFrame(Writer::DiscPicture(kBallSize, kBossColour), -kBallSize * 0.5f, -kBallSize * 0.5f);
                AddBoxes(out, frame, 0.0f, 0.0f, kBallSize * 0.5f, kBallSize * 0.5f);
            } else {
                frame = out.AddFrame(Striped(kBossW, kBossH, kBossColour, n * 3), -kBossW * 0.5f, -float(kBossH));
                AddBoxes(out, frame, 0.0f, kBossH * 0.5f, kBossW * 0.5f, kBossH * 0.5f);
            }
            ++n;
            AddNodes(out, frame, i, s);
            // The diagonal wave's "cancel" follows the frame that fires.
            if (s.nodes == kFireCancel && i == s.nodeFrame + 1) out.AddFrameNode(frame, Node::Bool("cancel", true));
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    // The dirt clod he throws lives in his bundle.
    const int dirt = out.AddSequence("dangerDirt");
    for (int i = 0; i < 2; ++i) {
        const int frame =
            out.AddFrame(Striped(kDirtSize, kDirtSize, kDirtColour, i * 3), -kDirtSize * 0.5f, -kDirtSize * 0.5f);
        AddBoxes(out, frame, 0.0f, 0.0f, kDirtSize * 0.5f, kDirtSize * 0.5f);
        out.AddSequenceFrame(dirt, frame, 0.1f);
    }
    return out.Build();
}

std::vector<uint8> TurtleBundle() {
    Writer out;
    int n = 0;
    for (const Sequence& s : kTurtleSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int frame =
                out.AddFrame(Striped(kTurtleW, kTurtleH, kTurtleColour, n++ * 5), -kTurtleW * 0.5f, -float(kTurtleH));
            AddBoxes(out, frame, 0.0f, kTurtleH * 0.5f, kTurtleW * 0.5f, kTurtleH * 0.5f);
            out.AddFrameNode(frame, Node::Point("standingPoint", 0.0f, kStandingPointY));
            AddNodes(out, frame, i, s);
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    const int fireball = out.AddSequence("fireball");
    const int frame = out.AddFrame(Writer::DiscPicture(kBallSize, 0xffe06020u), -kBallSize * 0.5f, -kBallSize * 0.5f);
    AddBoxes(out, frame, 0.0f, 0.0f, kBallSize * 0.5f, kBallSize * 0.5f);
    out.AddSequenceFrame(fireball, frame, 1.0f);
    return out.Build();
}

/// The figures of his scenes: each a plain standing shape playing its named sequences.
struct FigureSequence {
    const char* name;
    int frames;
    float seconds;
};
struct Figure {
    const char* path;
    unsigned colour;
    int w, h;
    FigureSequence sequences[10];
};
constexpr Figure kFigures[] = {
    {kFalkesPath,
     0xff40a0d0u,
     16,
     24,
     {{"conversationIdle", 2, 0.2f}, {"walk", 4, 0.1f}, {"idle", 2, 0.2f}, {"bow", 4, 0.15f}}},
    // Also the hub host's props: her table, her lever and the research effect.
    {kDevovePath,
     0xff40c060u,
     16,
     28,
     {{"idle", 2, 0.2f},
      {"walk", 4, 0.1f},
      {"table", 1, 1.0f},
      {"leverFlip", 3, 0.1f},
      {"leverPulled", 3, 0.1f},
      {"leverPulledStuck", 3, 0.1f},
      {"researchEffectIdle", 4, 0.1f},
      {"researchEffectEnd", 4, 0.1f}}},
    // Her bumper table in the versus arena, a frame she writes on.
    {"NPCs/devoveVudiBattle.anb", 0xff40c060u, 32, 16, {{"table", 1, 1.0f}}},
    // The climb's frame 8 is where a hurried acolyte may switch to the fast climb.
    {kAcolytePath,
     0xff302040u,
     16,
     28,
     {{"climb", 12, 0.1f}, {"climbFast", 4, 0.05f}, {"walk", 4, 0.1f}, {"idle", 2, 0.2f}}},
    {kMirrorPath, 0xffc0d8e8u, 32, 48, {{"idle", 1, 1.0f}}},
};

std::vector<uint8> FigureBundle(const Figure& figure) {
    Writer out;
    int n = 0;
    for (const FigureSequence& s : figure.sequences) {
        if (!s.name || s.frames == 0) continue;
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int frame =
                out.AddFrame(Striped(figure.w, figure.h, figure.colour, n++ * 3), -figure.w * 0.5f, -float(figure.h));
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    return out.Build();
}

std::vector<uint8> DirtBurstBundle() {
    Writer out;
    const int wall = out.AddSequence("wall");
    for (int i = 0; i < 3; ++i) {
        out.AddSequenceFrame(
            wall, out.AddFrame(Writer::DiscPicture(32 + 8 * i, kDirtColour), -16.0f - 4 * i, -16.0f - 4 * i), 0.1f);
    }
    return out.Build();
}

}  // namespace

/// The meteor (a disc that strikes as it falls) and the meteorite it leaves: its glowing rest
/// and the three chunks it breaks into, one frame each.
std::vector<uint8> MeteorBundle() {
    Writer out;
    const int meteor = out.AddSequence("meteor");
    for (int i = 0; i < 2; ++i)
        out.AddSequenceFrame(meteor, out.AddFrame(Writer::DiscPicture(28 + 2 * i, kMeteorColour), -15.0f, -15.0f),
                             0.1f);
    out.AddBundleNode(Writer::Node::Rect("attack_collision", 0.0f, 0.0f, 12.0f, 12.0f));
    return out.Build();
}

std::vector<uint8> MeteoriteBundle() {
    Writer out;
    const int rest = out.AddSequence("meteorite");
    for (int i = 0; i < 2; ++i)
        out.AddSequenceFrame(rest, out.AddFrame(Writer::DiscPicture(28, kMeteoriteColour), -14.0f, -14.0f), 0.1f);
    const int chunks = out.AddSequence("meteoriteChunks");
    for (int i = 0; i < kMeteoriteChunkFrames; ++i) {
        out.AddSequenceFrame(
            chunks, out.AddFrame(Writer::DiscPicture(12 + 2 * i, kMeteoriteColour), -6.0f - i, -6.0f - i), 0.1f);
    }
    out.AddBundleNode(Writer::Node::Rect("attack_collision", 0.0f, 0.0f, 10.0f, 10.0f));
    out.AddBundleNode(Writer::Node::Rect("defense_collision", 0.0f, 0.0f, 12.0f, 12.0f));
    return out.Build();
}

namespace {

// --- The challenge arena ---------------------------------------------------------------------------

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypePlayer = 1, kTypeBoss = 150;
constexpr unsigned kTileColour = 0xff584838u;

using tbSamplePoints::Box;

std::vector<Shape> Solids() { return tbSampleArena::OneRoomSolids(kFloorTop); }

tbLayerWriter Layers() { return tbSampleArena::OneRoomLayers(kFloorTop, kTileColour); }

tbLevelWriter Level() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, Solids()});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}});
    const tbLevelWriter::SpawnPoint player = tbSampleArena::Permanent(
        tbSamplePoints::At("player", kTypePlayer, kStartX, kFloorTop, {}, tbSamplePoints::kPlayerPointLift));
    w.AddSpawnPoint(player);
    const tbLevelWriter::SpawnPoint boss =
        tbSampleArena::Permanent(tbSamplePoints::At("rivalKnight", kTypeBoss, kBossX, kFloorTop, {{"bossType", "2"}}));
    w.AddSpawnPoint(boss);
    const tbLevelWriter::SpawnPoint start =
        tbSampleArena::Permanent(tbSamplePoints::At("player_start", 0, kStartX, kFloorTop, {}));
    w.AddMarker(start);
    return w;
}

// --- The tower fight's stage ---------------------------------------------------------------------

constexpr uint16 kTypeLightningArea = 126;
constexpr float kWallWidth = 1.6f;
/// The left door: a block of the left wall above the hero's head that slides down 6.4 units.
constexpr float kDoorTop = kFloorTop + 9.6f;
/// The storm sky's colour: light enough that a black silhouette stands out against it.
constexpr uint32 kTowerSkyColour = 0xff90705cu;

/// The floor and the left wall; the right wall is the final door's, in its own layer.
std::vector<Shape> TowerGround() {
    const std::vector<Shape> all = Solids();
    return {all[0], all[1]};
}
std::vector<Shape> TowerDoor() { return {Solids()[2]}; }

tbLayerWriter TowerLayers() {
    const tbSampleArena::Grid grid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 image = tbSampleArena::AddPlainTile(w, kTilePixels, kTileColour);
    const uint32 glassImage = tbSampleArena::AddPlainTile(w, kTilePixels, 0xff7050a0u);
    const uint32 skyImage = tbSampleArena::AddPlainTile(w, kTilePixels, kTowerSkyColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", image, uv, TowerGround(), kTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "finalDoor", image, uv, TowerDoor(), kTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_DOOR", image, uv,
                                         {Box(kLeft + kWallWidth, kLeft + 2.0f * kWallWidth, kTop, kDoorTop)}, kTile));
    // A window of stained glass high in the back wall.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BGStainedGlass", glassImage, uv, {Box(-4.8f, 4.8f, 9.6f, 1.6f)},
                                         kTile, 30.0f));
    // The storm sky behind everything: the storm paints every actor black while it is dark, and
    // only a lit backdrop shows those silhouettes.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "BG_Sky", skyImage, uv, {Box(kLeft, -kLeft, kTop, kTop - 24.0f)}, kTile,
                                         60.0f));
    return w;
}

tbLevelWriter TowerLevel() {
    tbLevelWriter w;
    w.AddProperty("Music", "MUSIC_DODERUVEDIR_MAIN");
    w.AddCollisionLayer({"ground", 0x1, 0x2, TowerGround()});
    w.AddCollisionLayer({"collision_hard1", 0x1, 0x2, TowerDoor()});
    w.AddCollisionLayer({"rooms", 0, 0x4, {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}});
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
        "player", kTypePlayer, kStartX, kFloorTop, {{"PLAYERNUM", "0"}}, tbSamplePoints::kPlayerPointLift)));
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("rivalKnight_tower", kTypeBoss, kBossX, kFloorTop, {{"bossType", "2"}})));
    tbLevelWriter::SpawnPoint storm = tbSampleArena::Permanent(
        tbSamplePoints::At("tower_storm", kTypeLightningArea, 0.0f, 0.0f, {{"NOSTARTSTRIKE", "1"}}, 0.0f));
    storm.param0 = float(kRoomPixelsW);
    storm.param1 = float(kRoomPixelsH);
    w.AddSpawnPoint(storm);
    w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At("player_start", 0, kStartX, kFloorTop, {})));
    return w;
}

}  // namespace

bool WriteTower(const std::string& folder, std::string* error) {
    const std::vector<uint8> layers = TowerLayers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(kTowerLevelPath, TowerLevel().Build(), false, error) &&
           pak.AddFile(kTowerLayerPath, layers, false, error) && pak.WriteFile(folder + "/" + kTowerPak, error);
}

/// The room's floor has its top where the stage's ground has it, 3.2 above the room's bottom.
tbLevelWriter::Shape AddPlainsBossRoom(tbLevelWriter& w, int32 leftPixels, int32 topPixels, uint32 roomLayer) {
    const int32 floorPixels = 32, wallPixels = 16;
    const int32 floorY = topPixels + kRoomPixelsH - floorPixels;
    w.AddCollisionLayer({"room" + std::to_string(roomLayer - 1) + "_collision",
                         0x1,
                         0x2,
                         {{leftPixels, floorY, kRoomPixelsW, floorPixels, 0, 0},
                          {leftPixels + kRoomPixelsW - wallPixels, topPixels, wallPixels, floorY - topPixels, 0, 0}}});
    const float floorTop = -float(floorY) * 0.1f;
    const float x = float(leftPixels + kRoomPixelsW / 2) * 0.1f + kBossX;
    w.AddSpawnPoint(tbSamplePoints::At(kPlainsBossName, kTypeBoss, x, floorTop, {{"bossType", "0"}}));
    return {leftPixels, topPixels, kRoomPixelsW, kRoomPixelsH, 0, roomLayer};
}

void AddPlainsBossRoomLayer(tbLayerWriter& w, int32 leftPixels, int32 topPixels) {
    const int32 floorY = topPixels + kRoomPixelsH - 32;
    const std::vector<Shape> solids = {{leftPixels, floorY, kRoomPixelsW, 32, 0, 0},
                                       {leftPixels + kRoomPixelsW - 16, topPixels, 16, floorY - topPixels, 0, 0}};
    const tbSampleArena::Grid grid{kTilePixels,
                                   kRoomW,
                                   kRoomH,
                                   1,
                                   leftPixels,
                                   topPixels,
                                   float(leftPixels) * 0.1f + 0.8f,
                                   -float(topPixels) * 0.1f - 0.8f};
    const uint32 image = tbSampleArena::AddPlainTile(w, kTilePixels, kTileColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BOSSROOM", image, uv, solids, kTile));
}

bool WriteFigures(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/NPCs", error)) return false;
    for (const Figure& figure : kFigures) {
        if (!tbToolFiles::Write(folder + "/" + figure.path, FigureBundle(figure), error)) return false;
    }
    return true;
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::vector<uint8> boss = BossBundle();
    const std::vector<uint8> turtle = TurtleBundle();
    return tbToolFiles::MakeDirs(folder + "/enemies", error) && tbToolFiles::MakeDirs(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, boss, error) &&
           tbToolFiles::Write(folder + "/" + kBossSwapPath, boss, error) &&
           tbToolFiles::Write(folder + "/" + kBossHubPath, boss, error) &&
           tbToolFiles::Write(folder + "/" + kTurtlePath, turtle, error) &&
           tbToolFiles::Write(folder + "/" + kTurtleHubPath, turtle, error) &&
           tbToolFiles::Write(folder + "/" + kDirtBurstPath, DirtBurstBundle(), error) &&
           tbToolFiles::MakeDirs(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kMeteorPath, MeteorBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kMeteoritePath, MeteoriteBundle(), error) && WriteFigures(folder, error);
}

bool Write(const std::string& folder, std::string* error) {
    if (!WriteBundles(folder, error)) return false;
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(kArenaLevelPath, Level().Build(), false, error) &&
           pak.AddFile(kArenaLayerPath, layers, false, error) && pak.WriteFile(folder + "/" + kArenaPak, error) &&
           WriteTower(folder, error);
}

}  // namespace tbSampleRivalKnight
