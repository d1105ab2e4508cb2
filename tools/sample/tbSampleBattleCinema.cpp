#include "tbSampleBattleCinema.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleDevScreens.h"
#include "tbSampleHesmalinFighter.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleBattleCinema {

namespace {

constexpr uint32 kStoryFighterColour = 0xff4080c0u, kStoryFighterMark = 0xfff0f0f0u;
constexpr int32 kStoryFighterWidth = 12, kStoryFighterHeight = 20;

/// The player base's own sequences and every pose the story scenes name.
constexpr const char* kStoryFighterSequences[] = {
    // The player base.
    "idle",
    "run",
    "runLoop",
    "walk",
    "jump",
    "jumpRise",
    "jumpDown",
    "jumpDownLand",
    "fall",
    "land",
    "death",
    "idleCombat",
    "attack",
    // The intro's poses and the opponents' answers.
    "tauntBrandish",
    "tauntBrandishLoop",
    "surprise",
    "celebrateOutro",
    "celebrateOutroHold",
    "proclamationIntro",
    "proclamationIdle",
    "punch",
    "charge",
    "attackIntro",
    "attackIntroHold",
    "wipeSweat",
    "shootFwdProjHold",
    "stunned",
    "surpriseIdle",
    "fistClenchStandIntro",
    "fistClenchStand",
    "parryAttack",
    "idleMap",
    "taunt",
    "teleportOutIntro",
    "writeIntro",
    "writeLoop",
    "teleport",
    "shocked",
    "swordToBow",
    "bowReady",
    "celebrate",
    "angryReactIntro",
    "angryReactIdle",
    "timeOutMirror",
    "parry",
    "digSlash",
    "energyShotIntro",
    "energyChargeShotLoop",
    "idleStandingNoBoom",
    "bowIntro",
    "combo1",
    "snapIntro",
    // The outros.
    "sleeping",
    "tauntIntro",
    "intro",
    "idleDown",
    "fallSplatIdle",
    "fallSplatRecover",
    "armsCrossed",
    "slide",
    "celebrateIntro",
    "repairSit",
    "repairStand",
    "repairRevUp",
    "repairLaunchIntro",
    "repairFly",
    "thumbsUpIntro",
    "thumbsUp",
    "slash",
    "tauntIntroApprove",
    "celebrateRemoveHelmet",
    "celebrateNoHelmet",
    "tinkering",
    "highFive",
    "highFiveIntro",
    "highFiveWindup",
    "windowSittingHeadTurned",
    "fistClenchIntro",
    "fistClench",
    "dashUpIntro",
    "dashUp",
    "apronSweeping",
    "apronSweat",
    "apronIdle",
    "apronHighFive",
    "apronPoseIntro",
    "stumble",
    "idleWithHelmet",
    "zerodivozIdleDown",
    "zerodivozIdle",
    "zerodivozWalk",
    "robedWalk",
    "robedBow",
    "robedTeleportFlash",
    "idleRobed",
    "railGrind",
    "railGrindTrick1",
    "railGrindTrick2",
    "sleep",
    "sleepNudge",
    "kneel",
    "blobFall",
    "blobIdle",
    "blobToSword",
};

constexpr const char* kStoryFigureSequences[] = {"idle", "sitting", "stand", "idleFront", "armsRaise", "armsRaiseHold"};

template <size_t N>
std::vector<uint8> BuildStoryBundle(const char* const (&sequences)[N]) {
    tbAnbBundleWriter w;
    int32 frame = 0;
    for (const char* name : sequences) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < kFrames; ++i) {
            tbAnbBundleWriter::Picture p =
                tbAnbBundleWriter::SolidPicture(kStoryFighterWidth, kStoryFighterHeight, kStoryFighterColour);
            p.pixels[size_t((frame * 3) % kStoryFighterWidth)] = kStoryFighterMark;
            ++frame;
            const int32 added = w.AddFrame(p, -kStoryFighterWidth * 0.5f, -float(kStoryFighterHeight));
            w.AddSequenceFrame(sequence, added, kFrameSeconds);
        }
    }
    const float halfX = kStoryFighterWidth * 0.5f, halfY = kStoryFighterHeight * 0.5f;
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("world_collision", 0.0f, halfY, halfX, halfY));
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("defense_collision", 0.0f, halfY, halfX + 2.0f, halfY + 2.0f));
    return w.Build();
}

constexpr uint32 kStoryTilePixels = 16;
constexpr uint32 kStoryRoomW = 25, kStoryRoomH = 15, kStoryRooms = 2;
constexpr int32 kStoryRoomPixelsW = int32(kStoryRoomW * kStoryTilePixels);
constexpr int32 kStoryRoomPixelsH = int32(kStoryRoomH * kStoryTilePixels);
constexpr int32 kStoryLeftPixels = -int32(kStoryRooms) * kStoryRoomPixelsW / 2;
constexpr int32 kStoryTopPixels = -kStoryRoomPixelsH / 2;
constexpr float kStoryLeft = -40.0f, kStoryTop = 12.0f;
constexpr uint16 kStoryTile = 0x8001;
constexpr uint32 kStoryGroundColour = 0xff705040u;
constexpr uint32 kStorySolid = 0x1, kStoryBodies = 0x2, kStoryRoomShapes = 0x4;
constexpr const char* kStoryPathName = "storyPath";
constexpr float kStoryPathY = 0.0f;

tbLayerWriter StoryLayers() {
    tbLayerWriter w(kStoryTilePixels, kStoryRoomW, kStoryRoomH);
    const uint32 ground = tbSampleArena::AddPlainTile(w, kStoryTilePixels, kStoryGroundColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kStoryTilePixels, kStoryRoomW,     kStoryRoomH,       kStoryRooms,
                                      kStoryLeftPixels, kStoryTopPixels, kStoryLeft + 0.8f, kStoryTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", ground, uv,
                                         tbSampleArena::WalledFloor(kStoryLeft, kStoryTop, kFloorTop), kStoryTile));
    return w;
}

/// How a scene level stages its figures: the fighters' and the opponents' x and facing, the
/// height the fighters start at (above the floor they fall onto it), the camera path's ends,
/// and the outro's end marker (none in an intro, which spawns the opponents instead).
struct Staging {
    float fighterX, secondX, fighterFacing, opponentX, opponentStep, startY;
    tbVector3 pathFrom, pathTo;
    bool opponents = true;
    float endX = 0.0f;
};

constexpr float kStandY = kFloorTop + 2.4f;

Staging IntroStaging(const std::string& kind) {
    Staging s = {kFighterX,
                 kSecondFighterX,
                 1.0f,
                 kOpponentX,
                 4.0f,
                 kStandY,
                 tbVector3(-1.6f, kStoryPathY, 0.0f),
                 tbVector3(1.6f, kStoryPathY, 0.0f)};
    if (kind == "RightLeft") {
        // The mirror of left to right: the fighters come in on the right, facing left.
        s.fighterX = -kFighterX;
        s.secondX = -kSecondFighterX;
        s.fighterFacing = -1.0f;
        s.opponentX = -kOpponentX;
        s.opponentStep = -4.0f;
        s.pathFrom = tbVector3(1.6f, kStoryPathY, 0.0f);
        s.pathTo = tbVector3(-1.6f, kStoryPathY, 0.0f);
    } else if (kind == "UpDown") {
        // The fighters drop in from above and the camera follows them down.
        s.startY = kStoryTop - 4.0f;
        s.pathFrom = tbVector3(0.0f, 4.0f, 0.0f);
        s.pathTo = tbVector3(0.0f, kStoryPathY, 0.0f);
    } else if (kind == "DownUp") {
        // The camera rises from the floor to the stage's middle.
        s.pathFrom = tbVector3(0.0f, kFloorTop + 4.0f, 0.0f);
        s.pathTo = tbVector3(0.0f, kStoryPathY, 0.0f);
    }
    return s;
}

Staging OutroStaging(int32 fighter) {
    Staging s = IntroStaging("LeftRight");
    s.opponents = false;
    // The fifth fighter's ending runs to the left; the others run to the right.
    s.endX = fighter == 5 ? kFighterX - 12.0f : kOpponentX;
    return s;
}

/// A scene level: the story fighter and a second at their respawners, the first opponents'
/// markers (or the outro's end marker), and the controller on a short path. The game over has
/// the same ground and markers, with its scene actor in the controller's place.
tbLevelWriter StageLevel(const Staging& stage, bool gameOver = false) {
    tbLevelWriter w;
    w.AddCollisionLayer(
        {"ground", kStorySolid, kStoryBodies, tbSampleArena::WalledFloor(kStoryLeft, kStoryTop, kFloorTop)});
    std::vector<tbLevelWriter::Shape> rooms;
    for (uint32 r = 0; r < kStoryRooms; ++r) {
        rooms.push_back({kStoryLeftPixels + int32(r) * kStoryRoomPixelsW, kStoryTopPixels, kStoryRoomPixelsW,
                         kStoryRoomPixelsH, 0, 0});
    }
    w.AddCollisionLayer({"rooms", 0, kStoryRoomShapes, rooms});
    w.AddSpline(tbSplineWriter::Build(kStoryPathName, {tbSplineWriter::Line(stage.pathFrom, stage.pathTo)}));
    if (gameOver) {
        w.AddSpawnPoint(tbSampleArena::Permanent(
            tbSamplePoints::At("battleGameOver", uint16(kGameOverType), 0.0f, kStoryPathY, {}, 0.0f)));
    } else {
        w.AddSpawnPoint(tbSampleArena::Permanent(
            tbSamplePoints::At("battleSceneController", uint16(kControllerType), stage.pathFrom.x, stage.pathFrom.y,
                               {{"PATH", kStoryPathName}, {"TIME", "30"}, {"LEAVETIME", kIntroLeaveTime}}, 0.0f)));
    }
    struct Marker {
        const char* name;
        float x, y, facing;
    };
    std::vector<Marker> markers = {{"RESPAWNER1", stage.fighterX, stage.startY, stage.fighterFacing},
                                   {"RESPAWNER2", stage.secondX, stage.startY, stage.fighterFacing}};
    if (stage.opponents) {
        markers.push_back({"enemy_1", stage.opponentX, kStandY, -stage.fighterFacing});
        markers.push_back({"enemy_2", stage.opponentX + stage.opponentStep, kStandY, -stage.fighterFacing});
    } else {
        markers.push_back({kOutroEndMarker, stage.endX, kStandY, stage.fighterFacing});
    }
    for (const Marker& m : markers) {
        tbLevelWriter::SpawnPoint marker = tbSamplePoints::At(m.name, 0, m.x, m.y, {}, 0.0f);
        marker.param0 = m.facing;
        w.AddMarker(tbSampleArena::Permanent(marker));
    }
    return w;
}

/// A scene level as loose files and, for the world's level archive, packed under the same path.
bool WriteScene(const std::string& folder, const SceneLevel& scene, const tbLevelWriter& level,
                const tbLayerWriter& layers, std::string* error) {
    const std::string path = folder + "/" + scene.level;
    if (!level.WriteFile(path + ".lvb", error) || !layers.WriteFile(path + ".ltb", error)) return false;
    const std::vector<uint8> layerBytes = layers.Build(error);
    if (layerBytes.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(scene.level + ".lvb", level.Build(), false, error) &&
           pak.AddFile(scene.level + ".ltb", layerBytes, false, error) &&
           pak.WriteFile(folder + "/" + scene.archive, error);
}

}  // namespace

const std::vector<const char*>& StoryPoses() {
    static const std::vector<const char*> poses(std::begin(kStoryFighterSequences), std::end(kStoryFighterSequences));
    return poses;
}

std::vector<uint8> BuildFighter() { return BuildStoryBundle(kStoryFighterSequences); }

bool WriteFighter(const std::string& folder, std::string* error) {
    const std::vector<uint8> figure = BuildStoryBundle(kStoryFigureSequences);
    return tbToolFiles::MakeDirs(folder + "/battle", error) && tbToolFiles::MakeDirs(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kFighterPath, BuildFighter(), error) &&
           tbToolFiles::Write(folder + "/" + kOverlayPath, tbSampleHesmalinFighter::FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kRevealPath, figure, error);
}

std::vector<SceneLevel> SceneLevels() {
    std::vector<SceneLevel> levels;
    for (const char* kind : kIntroKinds) {
        levels.push_back({std::string(kIntroLevelPrefix) + kind, std::string(kIntroArchivePrefix) + kind + ".pak"});
    }
    for (int32 fighter = 0; fighter < tbSampleDevScreens::kFighterCount; ++fighter) {
        const std::string name = tbSampleDevScreens::FighterSpeaker(fighter);
        levels.push_back({kOutroLevelPrefix + name, kOutroArchivePrefix + name + ".pak"});
    }
    return levels;
}

bool Write(const std::string& folder, std::string* error) {
    if (!WriteFighter(folder, error) || !tbToolFiles::MakeDirs(folder + "/levels/battle_cinema", error)) return false;
    const tbLayerWriter layers = StoryLayers();
    const std::string first = folder + "/" + kIntroLevel;
    if (!StageLevel(IntroStaging("LeftRight")).WriteFile(first + ".lvb", error) ||
        !layers.WriteFile(first + ".ltb", error)) {
        return false;
    }
    const size_t kinds = sizeof(kIntroKinds) / sizeof(kIntroKinds[0]);
    const std::vector<SceneLevel> scenes = SceneLevels();
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Staging stage = i < kinds ? IntroStaging(kIntroKinds[i]) : OutroStaging(int32(i - kinds));
        if (!WriteScene(folder, scenes[i], StageLevel(stage), layers, error)) return false;
    }
    const std::string over = folder + "/" + kGameOverLevel;
    return StageLevel(IntroStaging("LeftRight"), true).WriteFile(over + ".lvb", error) &&
           layers.WriteFile(over + ".ltb", error);
}

}  // namespace tbSampleBattleCinema
