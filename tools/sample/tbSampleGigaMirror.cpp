#include "tbSampleGigaMirror.h"

#include <cmath>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleDebris.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleGigaMirror {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSamplePoints::Box;

constexpr float kGmLoop = 0.1f, kGmOnce = 0.05f;
constexpr unsigned kGmFrameColour = 0xff806040u, kGmGlassColour = 0xffa0d0f0u, kGmEyeColour = 0xffe0e0ffu;
constexpr unsigned kGmMonsterColour = 0xff602040u, kGmPupilColour = 0xff200010u, kGmShotColour = 0xffff8040u;
constexpr unsigned kGmBlockColour = 0xff707080u, kGmPipeColour = 0xff505058u;

struct GmSequence {
    const char* name;
    int frames;
    float seconds;
};

/// A bundle of sequences of one picture size and colour, each frame a striped rectangle.
std::vector<uint8> GmBundle(int w, int h, unsigned colour, const std::vector<GmSequence>& sequences) {
    Writer out;
    int frame = 0;
    for (const GmSequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(w, h, colour, frame++), -w * 0.5f, -h * 0.5f);
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    return out.Build();
}

/// The eight eyes sit on the frame: five small ones across the top, three large ones below.
constexpr float kGmEyes[8][2] = {{-40, 50}, {-20, 58}, {0, 62}, {20, 58}, {40, 50}, {-34, -20}, {34, -20}, {0, -4}};

std::vector<uint8> MirrorBundle() {
    Writer out;
    int frame = 0;
    const auto body = [&](const char* name, int frames, float seconds, unsigned colour) {
        const int sequence = out.AddSequence(name);
        for (int i = 0; i < frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(kMirrorW, kMirrorH, colour, frame++),
                                       -kMirrorW * 0.5f, -kMirrorH * 0.5f);
            for (int eye = 0; eye < 8; ++eye) {
                out.AddFrameNode(
                    f, Node::Point("eye" + std::to_string(eye + 1) + "Position", kGmEyes[eye][0], kGmEyes[eye][1]));
            }
            out.AddSequenceFrame(sequence, f, seconds);
        }
    };
    body("idle", 2, 0.4f, kGmFrameColour);
    body("inert", 1, 1.0f, kGmFrameColour);
    body("monsterCoverIdle", 2, 0.3f, kGmMonsterColour);
    body("monsterDeathIntro", 4, kGmOnce, kGmMonsterColour);
    body("monsterDeathIdle", 2, kGmLoop, kGmMonsterColour);
    const auto small = [&](const char* name, int w, int h, unsigned colour, int frames, float seconds) {
        const int sequence = out.AddSequence(name);
        for (int i = 0; i < frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(w, h, colour, frame++), -w * 0.5f, -h * 0.5f);
            out.AddSequenceFrame(sequence, f, seconds);
        }
    };
    for (const char* name : {"eyeSmallIdle", "eyeSmallBlink", "eyeSmallFlash"})
        small(name, 10, 8, kGmEyeColour, 2, kGmLoop);
    for (const char* name : {"eyeLargeIdle", "eyeLargeBlink", "eyeLargeFlash"})
        small(name, 18, 14, kGmEyeColour, 2, kGmLoop);
    small("monsterIdleThroat", 60, 60, kGmMonsterColour, 2, 0.3f);
    for (const char* name :
         {"monsterIdleEye", "monsterEyeIntro", "monsterEyeDeathIntro", "monsterEyeDeathIdle", "monsterEyeDeathOutro"})
        small(name, 40, 30, kGmEyeColour, 3, kGmOnce);
    for (const char* name : {"monsterIdlePupil", "monsterIdlePupilWarning", "monsterPupilIntro"})
        small(name, 12, 12, kGmPupilColour, 2, kGmLoop);
    for (const char* name : {"maceBlobIntro", "maceBlobIdle", "maceBlobShoot", "maceBlobOutro"})
        small(name, 24, 20, kGmMonsterColour, 3, kGmOnce);
    small("base", 100, 20, kGmPipeColour, 1, 1.0f);
    for (const char* name : {"tractorBeamChain", "tractorBeamChainBurst"})
        small(name, 6, 6, kGmGlassColour, 2, kGmOnce);
    small("tractorBeamSphere", 8, 8, kGmGlassColour, 1, 1.0f);
    // The swallow that the fighters' knock-out shows, with its "hide" mark on the last frame.
    const int swallow = out.AddSequence("swallow");
    for (int i = 1; i <= 8; ++i) {
        const int size = 8 + 8 * i;
        const int e =
            out.AddSequenceFrame(swallow,
                                 out.AddFrame(tbSampleParts::StripedPicture(size, size, kGmGlassColour, frame++),
                                              -size * 0.5f, -size * 0.5f),
                                 1.0f / 20.0f);
        if (i == 8) out.AddEntryNode(swallow, e, Node::Rect("hide", 0.0f, 0.0f, 1.0f, 1.0f));
    }
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, kMirrorW * 0.4f, kMirrorH * 0.4f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, kMirrorW * 0.3f, kMirrorH * 0.3f));
    tbSampleDebris::AddPieces(out, kBundle);
    return out.Build();
}

std::vector<uint8> ShotBundle() {
    std::vector<GmSequence> sequences;
    for (const char* name : {"fireball", "gigaProj", "gemFireball", "smallProjectile", "smallFireball", "fireballLarge",
                             "lantern", "mace"})
        sequences.push_back({name, 2, kGmLoop});
    for (const char* name : {"fireballExplode", "gigaProjExplode", "smallProjectileContact", "smallFireballBurst",
                             "fireballLargeBurst", "lanternBurst", "maceBurst"})
        sequences.push_back({name, 3, kGmOnce});
    Writer out;
    int frame = 0;
    for (const GmSequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(10, 10, kGmShotColour, frame++), -5.0f, -5.0f);
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 5.0f, 5.0f));
    tbSampleDebris::AddPieces(out, kShotBundle);
    return out.Build();
}

// --- The hall ----------------------------------------------------------------------------------

constexpr uint32 kGmTilePixels = 16;
constexpr uint32 kGmRoomW = 33, kGmRoomH = 18;
constexpr int32 kGmRoomPixelsW = int32(kGmRoomW * kGmTilePixels), kGmRoomPixelsH = int32(kGmRoomH * kGmTilePixels);
constexpr int32 kGmLeftPixels = -kGmRoomPixelsW / 2, kGmTopPixels = -kGmRoomPixelsH / 2;
constexpr float kGmLeft = -26.4f, kGmTop = 14.4f, kGmBottom = -14.4f;
/// The blocks' row stands 6.4 above the room's bottom, its first block 2.3 right of the room's
/// left edge and the others 1.6 apart, as the boss lays it out from the room's corner.
constexpr float kGmRowTop = kGmBottom + 6.4f + 0.8f, kGmRowBottom = kGmRowTop - 1.6f;
constexpr float kGmRowFirstX = kGmLeft + 2.3f, kGmBlockStep = 1.6f;
/// The three blocks at each end of the row sink away as the fight begins. The stone fills the
/// room up to the row under the thirty-four blocks that stay, so no fighter can slip into a
/// hollow under the row, and a sunk segment leaves a dip one block deep; under the ends there is
/// no stone, so a fighter who walks off falls out of the room and comes back at a respawner.
constexpr float kGmStandLeft = kGmRowFirstX + 3.0f * kGmBlockStep - 0.5f * kGmBlockStep;
constexpr float kGmStandRight = kGmRowFirstX + 26.0f * kGmBlockStep + 0.5f * kGmBlockStep;
constexpr uint16 kGmTile = 0x8001;
constexpr unsigned kGmSolidCategory = 0x1, kGmBodies = 0x2, kGmRoomShapes = 0x4;
constexpr uint16 kGmBossType = 432, kGmHangingType = 462, kGmSoftBlockType = 165;
/// Every respawner stands on the blocks that stay. The first one lies close enough to the middle
/// that the walk-in's start, 16 to its left, is still on them, clear of the left wall.
constexpr float kGmRespawnerX[4] = {-3.2f, 8.0f, -14.0f, 14.0f};
/// As high over the row as the other arenas' respawners stand over their floors: a fighter set
/// down lower starts with its feet inside the blocks and is crushed between their seams.
constexpr float kGmRespawnerRise = 2.4f;

std::vector<tbLevelWriter::Shape> GmGround() {
    return {Box(kGmStandLeft, kGmStandRight, kGmRowBottom, kGmBottom), Box(kGmLeft, kGmLeft + 1.6f, kGmTop, kGmBottom),
            Box(-kGmLeft - 1.6f, -kGmLeft, kGmTop, kGmBottom)};
}

tbLayerWriter GmLayers() {
    tbSampleArena::Grid grid{kGmTilePixels, kGmRoomW,     kGmRoomH,       1,
                             kGmLeftPixels, kGmTopPixels, kGmLeft + 0.8f, kGmTop - 0.8f};
    // Its soft block breaks out of the usual tiles.
    grid.finestTilePixels = grid.tilePixels;
    tbLayerWriter w(kGmTilePixels, kGmRoomW, kGmRoomH);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const uint32 stone = tbSampleArena::AddPlainTile(w, kGmTilePixels, kGmBlockColour);
    // The hall darkens through its palette swaps as the monster shows itself.
    const uint32 hall =
        tbSampleArena::AddSwappedTile(w, kGmTilePixels, {0xff403858u, 0xff402838u, 0xff401820u, 0xff300808u});
    const uint32 glass = tbSampleArena::AddPlainTile(w, kGmTilePixels, kGmGlassColour);
    // The hanging mirrors dim through four swaps before the reveal hides them.
    const uint32 hangingGlass = tbSampleArena::AddSwappedTile(
        w, kGmTilePixels, {kGmGlassColour, 0xff8098b0u, 0xff606880u, 0xff404458u, 0xff282838u});
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_MAIN", stone, uv, GmGround(), kGmTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BG", hall, uv, {Box(kGmLeft, -kGmLeft, kGmTop, kGmBottom)}, kGmTile,
                                         60.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "hangingMirror1", hangingGlass, uv, {Box(-20.0f, -17.6f, kGmTop, 8.0f)},
                                         kGmTile, 40.0f));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "hangingMirror2", hangingGlass, uv, {Box(17.6f, 20.0f, kGmTop, 8.0f)},
                                         kGmTile, 40.0f));
    for (int i = 1; i <= 7; ++i) {
        const float x = kGmLeft + 4.0f + 6.4f * float(i - 1);
        w.AddLayer(tbSampleArena::SolidLayer(grid, ("hall" + std::to_string(i)).c_str(), hall, uv,
                                             {Box(x, x + 3.2f, kGmTop, kGmRowBottom)}, kGmTile, 50.0f));
    }
    w.AddLayer(
        tbSampleArena::SolidLayer(grid, "stainedGlass", glass, uv, {Box(-4.8f, 4.8f, kGmTop, 9.6f)}, kGmTile, 55.0f));
    for (int i = 1; i <= 3; ++i) {
        w.AddLayer(tbSampleArena::SolidLayer(grid, ("stainedGlassCrack" + std::to_string(i)).c_str(), hall, uv, {},
                                             kGmTile, 54.0f));
    }
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_SOFT_MG", stone, uv,
                                         {Box(-3.2f, 3.2f, kGmRowTop + 4.8f, kGmRowTop + 3.2f)}, kGmTile, 1.0f));
    return w;
}

tbLevelWriter GmLevel() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", kGmSolidCategory, kGmBodies, GmGround()});
    // The machine's barrier while the mirror stands, and the soft ledge its reveal breaks.
    w.AddCollisionLayer({"collision_hard_2", kGmSolidCategory, kGmBodies, {Box(-6.4f, 6.4f, 3.2f, 2.4f)}});
    w.AddCollisionLayer(
        {"collision_soft", kGmSolidCategory, kGmBodies, {Box(-3.2f, 3.2f, kGmRowTop + 4.8f, kGmRowTop + 3.2f)}});
    w.AddCollisionLayer(
        {"rooms", 0, kGmRoomShapes, {{kGmLeftPixels, kGmTopPixels, kGmRoomPixelsW, kGmRoomPixelsH, 0, 0}}});
    for (int i = 0; i < 4; ++i) {
        tbLevelWriter::SpawnPoint marker = tbSamplePoints::At("RESPAWNER" + std::to_string(i + 1), 0, kGmRespawnerX[i],
                                                              kGmRowTop + kGmRespawnerRise, {}, 0.0f);
        marker.param0 = kGmRespawnerX[i] < 0.0f ? 1.0f : -1.0f;
        w.AddMarker(tbSampleArena::Permanent(marker));
    }
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("gigaMirror", kGmBossType, 0.0f, 5.6f, {}, 0.0f)));
    for (float x : {-11.2f, 11.2f}) {
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("hangingChain", kGmHangingType, x, kGmRowTop + 4.0f,
                                                                    {{"animResource", kHangingBundle}}, 0.0f)));
    }
    // The mirror's first form is beaten by gathering the treasure target: its gems come from a
    // manager of points over the blocks that stay, placed as evenly between the fighters and the
    // boss as it can, while the boss lets them.
    constexpr uint16 kGmGemManagerType = 299, kGmGemType = 11;
    constexpr const char* kGmGemManagerId = "1";
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
        "gem_manager", kGmGemManagerType, 0.0f, kGmRowTop + 6.0f,
        {{"ID", kGmGemManagerId}, {"LOC", "FAR_EQBOSS"}, {"MAX", "2"}, {"TIME_MIN", "2"}, {"TIME_MAX", "4"}}, 0.0f)));
    for (int i = 0; i < 6; ++i) {
        const float x = kGmStandLeft + 3.2f + float(i) * (kGmStandRight - kGmStandLeft - 6.4f) / 5.0f;
        w.AddSpawnPoint(tbSampleArena::Permanent(
            tbSamplePoints::At("gem_point" + std::to_string(i + 1), kGmGemType, x, kGmRowTop + 1.2f,
                               {{"ENDLESS_SPAWNER_MANAGED", "1"}, {"ID", kGmGemManagerId}}, 0.0f)));
    }
    w.AddSpawnPoint(tbSampleArena::Permanent(
        tbSamplePoints::At("softBlock", kGmSoftBlockType, 0.0f, kGmRowTop + 4.0f, {{"LAYER", "PF_SOFT_MG"}}, 0.0f)));
    return w;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    const auto put = [&](const char* path, const std::vector<uint8>& bytes) {
        const std::string file = folder + "/" + path;
        return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, bytes, error);
    };
    return put(kBundle, MirrorBundle()) && put(kShotBundle, ShotBundle()) &&
           put(kGlassBundle,
               GmBundle(kMirrorW - 20, kMirrorH - 20, kGmGlassColour, {{"idle", 2, 0.4f}, {"mirror", 2, kGmLoop}})) &&
           put(kGlassDeathBundle, GmBundle(kMirrorW - 20, kMirrorH - 20, kGmGlassColour, {{"mirror", 1, kGmLoop}})) &&
           put(kBodyDeathBundle, GmBundle(kMirrorW, kMirrorH, kGmMonsterColour, {{"Default", 2, kGmLoop}})) &&
           put(kPipesBundle, GmBundle(140, 40, kGmPipeColour,
                                      {{"pipesTop", 1, 1.0f},
                                       {"pipesBack", 1, 1.0f},
                                       {"machineIdle", 2, 0.2f},
                                       // What the intro throws off as the machine breaks loose.
                                       {"machinePieces", 7, kGmOnce},
                                       {"pipesBackLeft", 2, kGmOnce},
                                       {"pipesBackRight", 4, kGmOnce},
                                       {"pipesTop_Left1", 3, kGmOnce},
                                       {"pipesTop_Left2", 3, kGmOnce},
                                       {"pipesTop_LeftTop", 3, kGmOnce}})) &&
           put(kBlockBundle, GmBundle(16, 16, kGmBlockColour, {{"Default", 1, 1.0f}, {"launch", 2, kGmOnce}})) &&
           put(kHangingBundle, GmBundle(12, 48, kGmPipeColour, {{"idle", 4, 0.2f}})) &&
           tbSampleArena::WritePak(folder, kPak, kLevelPath, GmLevel(), kLayerPath, GmLayers(), error);
}

}  // namespace tbSampleGigaMirror
