#pragma once

#include <string>
#include <utility>
#include <vector>

/// The fast-travel and mirror menus in the sample data: their layouts "menus/mapTravel.mnb"
/// and "menus/mirror.mnb", the worlds' icons "menus/fastTravelZova.anb", the keepers the
/// mirror shows in its glass ("menus/mirrorChar/"), the stage portraits the mirror names, the
/// menus' texts, and the tower hub (GAMESTATE_TOWER_HUB, "tower_hub.pak"): one room with a
/// floor, the hero on the left, the magic mirror (type 243) with its glass and depth layers, a
/// calm lightning area over the room that the rival knight's thunder lights, and the markers the
/// mirror's walk and the hub's burst-in scenes go to; the tower's residents, donation jars, giant
/// skeleton and fire knight stand along the floor (tbSampleTower's bundles); the hub's scene
/// (type 274) with its markers "hesmalin_spawn", "tower_fall" and "locket_start", and its decor:
/// the mirror's window (275), a wall map location (303), the unlock tile (294) and the upgrade
/// markers (304); and the curio shop with its challenge rooms (below).
namespace tbSampleZovaMenus {

constexpr const char* kHubPak = "tower_hub.pak";
constexpr const char* kHubLevelPath = "levels/event/tower_hub.lvb";
constexpr const char* kHubLayerPath = "levels/event/tower_hub.ltb";
/// The dark acolyte's challenge (GAMESTATE_CHALLENGE_DARKRIRIRDDVK) plays the same hub.
constexpr const char* kRivalChallengePak = "challenge_darkririrddvk.pak";
constexpr const char* kRivalChallengeLevelPath = "levels/challenge/challenge_darkririrddvk.lvb";
constexpr const char* kRivalChallengeLayerPath = "levels/challenge/challenge_darkririrddvk.ltb";

/// World units: the hub floor's top, the hero's start and the markers' x.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kMirrorX = 2.0f;
constexpr float kTowerX = 12.0f;
constexpr float kBurstX = 8.0f;
/// The tower's residents: the kiss of death figure, the fire knight under his lantern, and the
/// giant skeleton before the door ("PF_DOOR", "collision_hard_door") he opens.
constexpr float kKissX = -17.6f;
constexpr float kKnightX = 13.2f;
constexpr float kSkeletonX = 15.6f;
constexpr float kDoorX = 17.6f;
constexpr float kDoorHeight = 6.4f;
/// The glass and depth layers' depth at rest (the mirror's factors of its resting depth 1).
constexpr float kGlassRestDepth = 0.15f;
constexpr float kDepthRestDepth = 0.25f;

/// The tower hub scene (type 274): where the rival or an acolyte stands in the tower fall, how
/// high over the floor the hesmalin appears, and the bundles of the comet and the rival.
constexpr float kFallX = -8.0f;
constexpr float kApparitionHeight = 4.8f;
constexpr const char* kCometPath = "effects/comet.anb";
constexpr const char* kRivalActorPath = "NPCs/darkRirirActor.anb";
/// The tower's decor: the mirror's window (its shatter too), the wall map and unlock tile (the
/// upgrade markers draw the treasure's "objects/willBoost.anb").
constexpr const char* kWindowPath = "levels/tilesets_v2/tower_of_end/animatedTiles/hubWindow.anb";
constexpr const char* kDecorPath = "levels/tilesets_v2/tower_of_end/animatedTiles/hubDecor.anb";
/// The curio shop's keeper (type 307, shop "relicDevedid") by the hero's start with his door
/// marker "curio_door" and skull pile (layer "skulls1"); right of the hub one room per challenge
/// below, each with its markers "cc_<name>_start" and "cc_<name>_end" and its own keeper; the
/// bundles of the keeper, his bride, the dance's red skeletons and the pile.
constexpr float kCurioX = -10.4f;
constexpr float kCurioDoorX = -13.6f;
constexpr const char* kCurioRooms[] = {"sickle", "scythe", "claw", "dance"};
constexpr const char* kCurioPath = "NPCs/curioKeeper.anb";
constexpr const char* kBridePath = "NPCs/skullBride.anb";
constexpr const char* kRedSkeletonPath = "NPCs/skeletonDancer.anb";
constexpr const char* kSkullPilePath = "levels/tilesets_v2/tower_of_end/animatedTiles/skullPile.anb";
/// Rows of "loctext/menus.stb" (key, English text).
std::vector<std::pair<std::string, std::string>> MenuStrings();
/// Writes the layouts, bundles and the hub under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleZovaMenus
