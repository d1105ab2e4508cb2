#pragma once

#include <string>

/// The wamsel boss of the airship deck in the sample data, drawn from simple shapes: his body
/// bundle (with its body-swap, air-pose and round-table copies; the fan's "fan_pos" node on
/// every frame), his airship's bundle (its four muzzle nodes, the shot and the deck planks),
/// and the clouds of the sky fight. The big cannon-ball and its cut halves are the level
/// cannon-ball's bundle.
namespace tbSampleWamsel {

constexpr const char* kBossPath = "enemies/zadorazirOdader.anb";
constexpr const char* kBossSwapPath = "enemies/zadorazirOdaderBSwap.anb";
constexpr const char* kBossAirPath = "enemies/zadorazirOdaderEX.anb";
constexpr const char* kEatingPath = "enemies/zadorazirOdaderEating.anb";
constexpr const char* kEatingSwapPath = "enemies/zadorazirOdaderEatingBSwap.anb";
constexpr const char* kBoatPath = "enemies/zadorazirOdaderBoat.anb";
constexpr const char* kCloudsPath = "objects/clouds.anb";

constexpr const char* kArenaPak = "challenge_wamselgk.pak";
constexpr const char* kArenaLevelPath = "levels/challenge/challenge_wamselgk.lvb";
constexpr const char* kArenaLayerPath = "levels/challenge/challenge_wamselgk.ltb";
/// The reaper's and the king's copies, whose fights fall through the sky; the king's deck has
/// pits ("death_pit") where the others have planks. The reaper's challenges of this row of
/// states read the second version of their level.
constexpr const char* kReaperArenaPak = "challenge_wamselddvk_v2.pak";
constexpr const char* kReaperArenaLevelPath = "levels/challenge/challenge_wamselddvk_v2.lvb";
constexpr const char* kReaperArenaLayerPath = "levels/challenge/challenge_wamselddvk_v2.ltb";
constexpr const char* kKingArenaPak = "challenge_wamselzvk.pak";
constexpr const char* kKingArenaLevelPath = "levels/challenge/challenge_wamselzvk.lvb";
constexpr const char* kKingArenaLayerPath = "levels/challenge/challenge_wamselzvk.ltb";

/// The sky galleon's level of the first hero: a walled deck under a level airship (type 279)
/// that fires over two fire areas ("fire_left", "fire_right" through its "MARKER_1" and
/// "MARKER_2").
constexpr const char* kGalleonPak = "skyGalleon.pak";
constexpr const char* kGalleonLevelPath = "levels/core/skyGalleon.lvb";
constexpr const char* kGalleonLayerPath = "levels/core/skyGalleon.ltb";
/// The galleon's level airship and the centres of its fire areas (its shots land 1.92 left
/// of the centre over the hero).
constexpr float kGalleonBoatX = 8.0f, kGalleonBoatY = 4.0f;
constexpr float kGalleonFireLeftX = -8.0f, kGalleonFireRightX = 12.0f;

/// The king campaign's encounter of GAMESTATE_ZVK_ENCOUNTER_WAMSEL: the king's arena with an exit
/// warp on the deck by its left wall.
constexpr const char* kKingEncounterPak = "zvk_encounter_wamsel.pak";
constexpr const char* kKingEncounterLevelPath = "levels/coreZova/zvk_encounter_wamsel.lvb";
constexpr const char* kKingEncounterLayerPath = "levels/coreZova/zvk_encounter_wamsel.ltb";

/// World units of the challenge arena (a room of 40 x 24 about the origin): the deck's top,
/// the hero's start, the boss's spawn point and the two planks over gaps in the deck.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kBossX = 4.0f;
constexpr float kPlankLeftX = -6.4f, kPlankRightX = 9.6f, kPlankHalfWidth = 2.4f;
/// The bottom of the sky room under the deck.
constexpr float kSkyBottom = -60.0f;

/// Writes the bundles under `folder`; false (with the reason) when one cannot be written.
bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles, the sky galleon's level, and the arenas of GAMESTATE_CHALLENGE_WAMSELGK, -DDVK
/// and -ZVK: the deck (collision layer
/// "collision_hard_boss") with its planks' markers ("floor_left", "floor_right"), the
/// "boat_idle" marker, the hero on the left, the boss's spawn point (type 49), the rigging and
/// sky layers "MG3" and "MG4", and the sky room 48 units deep under the deck that the reaper's
/// and king's fights fall through.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleWamsel
