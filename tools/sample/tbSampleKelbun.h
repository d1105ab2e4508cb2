#pragma once

#include <string>

/// The kelbun boss's bundles of the sample data, drawn from simple shapes: the knight with
/// every sequence of its fight (the plain and "EX" bodies), its body-swap and eating forms, the
/// king campaign's kneeling form, the ice ball, the icicle, the ice pillar's three segments and
/// the snowball; and its arenas: a room over a bed of spikes as wide as the boss's row of spike
/// cells, the boss on the right and the hero's start on the left.
namespace tbSampleKelbun {

constexpr const char* kBossPath = "enemies/vezadIzivav.anb";
constexpr const char* kBossSwapPath = "enemies/vezadIzivavBSwap.anb";
constexpr const char* kEatingPath = "enemies/vezadIzivavEating.anb";
constexpr const char* kEatingSwapPath = "enemies/vezadIzivavEatingBSwap.anb";
constexpr const char* kKneelPath = "enemies/vezadIzivavEndingDevedid.anb";
constexpr const char* kIceBallPath = "objects/iceBall.anb";
constexpr const char* kIciclePath = "objects/icicle.anb";
constexpr const char* kPillarPath = "enemies/vezadIzivavPillar.anb";
constexpr const char* kSnowballPath = "enemies/vezadIzivavSnowball.anb";
constexpr const char* kSnowPath = "objects/snowFalls.anb";

/// The arenas: the challenges of the first two campaigns over 26 cells, the reaper's and the
/// king's challenges and the king campaign's encounter over 38. A challenge is named by its
/// hero: "challenge_kelbun" followed by "gk", "dvk", "ddvk" or "zvk". The reaper's campaign reads
/// its challenges under their second version, so his is "challenge_kelbunddvk_v2".
constexpr const char* kChallengeStem = "challenge_kelbun";
constexpr const char* kChallengeHeroes[] = {"gk", "dvk", "ddvk_v2", "zvk"};
constexpr const char* kKingPak = "zvk_encounter_kelbun.pak";
constexpr const char* kKingLevelPath = "levels/coreZova/zvk_encounter_kelbun.lvb";
constexpr const char* kKingLayerPath = "levels/coreZova/zvk_encounter_kelbun.ltb";

/// World units: the room's bottom (the cells' bottom; the spikes lie under it), the top of the
/// cells where the hero and the boss stand, the hero's start and the boss's place from the
/// room's right edge.
constexpr float kRoomBottom = 0.0f, kRoomTop = 24.0f, kStandY = 1.6f;
constexpr float kStartX = 6.0f, kBossFromRight = 8.0f;
constexpr int kPlainCells = 26, kReworkedCells = 38;

/// The frames the boss's states act on: the kick's snowball, the swing's throw, the stomp and
/// the tool's landing.
constexpr int kKickFrames = 3, kSwingFrames = 4, kStompFrames = 6, kSpinFrames = 14;

bool Write(const std::string& folder, std::string* error);
/// The four challenge arenas.
bool WriteChallenges(const std::string& folder, std::string* error);
/// One arena `cells` wide into `pakName`.
bool WriteArena(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath, int cells,
                std::string* error);

}  // namespace tbSampleKelbun
