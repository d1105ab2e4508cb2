#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

/// The rival knight and his turtle in the sample data, drawn from simple shapes: his bundle
/// (with its body-swap and hub copies, which also carry the dirt clod he throws), the turtle's
/// bundle and its hub copy, the dirt burst of the turtle's wall break, his meteor and the
/// meteorite it leaves (its rest and its three chunks), the figures of his
/// scenes, and the challenge arena
/// of GAMESTATE_CHALLENGE_DODERUVEDIRGK: one room of 40 x 24 units with a floor, both walls,
/// the hero on the left and the knight's spawn point (type 150, "bossType" 2) on the right.
namespace tbSampleRivalKnight {

constexpr const char* kBossPath = "enemies/doderUvedir.anb";
constexpr const char* kBossSwapPath = "enemies/doderUvedirBSwap.anb";
constexpr const char* kBossHubPath = "enemies/doderUvedirSPActor.anb";
constexpr const char* kTurtlePath = "enemies/doderUvedirTurtle.anb";
constexpr const char* kTurtleHubPath = "enemies/doderUvedirTurtleSPActor.anb";
constexpr const char* kDirtBurstPath = "effects/dirtExplosion.anb";
constexpr const char* kMeteorPath = "objects/meteor.anb";
constexpr const char* kMeteoritePath = "objects/meteorite.anb";
constexpr int kMeteoriteChunkFrames = 3;
constexpr const char* kFalkesPath = "NPCs/falkes.anb";
constexpr const char* kDevovePath = "NPCs/devoveVudi.anb";
constexpr const char* kAcolytePath = "NPCs/darkAcolyte.anb";
constexpr const char* kMirrorPath = "NPCs/mirror.anb";
constexpr const char* kArenaPak = "challenge_doderuvedirgk.pak";
constexpr const char* kArenaLevelPath = "levels/challenge/challenge_doderuvedirgk.lvb";
constexpr const char* kArenaLayerPath = "levels/challenge/challenge_doderuvedirgk.ltb";

/// The meteor's and the meteorite's bundles: the card game's meteor power draws the same ones.
std::vector<uint8> MeteorBundle();
std::vector<uint8> MeteoriteBundle();

/// World units: the arena floor's top, the hero's start and the knight's spawn point.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kBossX = 10.0f;
/// The turtle's standing point above its feet, in pixels.
constexpr float kStandingPointY = 24.0f;

/// The figures of his scenes: the falkes, the alchemist's companion, the dark acolyte and the
/// hub's mirror.
bool WriteFigures(const std::string& folder, std::string* error);
/// The bundles only, the figures' included (the fixtures of tests write these into their own
/// folder).
bool WriteBundles(const std::string& folder, std::string* error);
/// The tower fight's stage (GAMESTATE_TOWER_OF_END_1) in its archive: one room of 40 x 24
/// units, the knight's spawn point ("bossType" 2), a lightning area over the room, the right
/// wall in the collision layer "collision_hard1" that the final door opens, and the layers his
/// scenes move: "finalDoor" over that wall, "PF_DOOR" over the left one and the background
/// "PF_BGStainedGlass".
constexpr const char* kTowerPak = "towerOfEnd1.pak";
constexpr const char* kTowerLevelPath = "levels/core/towerOfEnd1.lvb";
constexpr const char* kTowerLayerPath = "levels/core/towerOfEnd1.ltb";
bool WriteTower(const std::string& folder, std::string* error);

/// The boss room at the end of the first stage, one room of 40 x 24 units whose top-left
/// corner is (`leftPixels`, `topPixels`): its floor and right wall go into a collision layer of
/// its own (the one the answered room shape's value names, `roomLayer`), the knight's spawn
/// point ("bossType" 0) stands on its right. The room shape belongs to the stage's room layer.
constexpr const char* kPlainsBossName = "rivalKnight_plains";
tbLevelWriter::Shape AddPlainsBossRoom(tbLevelWriter& w, int32 leftPixels, int32 topPixels, uint32 roomLayer);
/// The floor and wall of that room on a tile layer of the stage's scenery.
void AddPlainsBossRoomLayer(tbLayerWriter& w, int32 leftPixels, int32 topPixels);

/// The bundles, the challenge arena and the tower.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRivalKnight
