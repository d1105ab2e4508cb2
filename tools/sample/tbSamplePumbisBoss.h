#pragma once

#include <string>

/// The pumbis knight and his walking machine in the sample data, drawn from simple shapes: the
/// knight's bundles (and his body-swap look) with every sequence he plays, the machine's bundle
/// with its bodies, shots and the nodes its cannon and tubes fire from, and the challenge arena
/// of his fight: a fight room whose floor ("collision_hard1") gives way over a lower room where
/// the machine stands; and the gearwork spire's stage, the same rooms with a door to the chase.
namespace tbSamplePumbisBoss {

constexpr const char* kKnightPath = "enemies/zidizoDovazu.anb";
constexpr const char* kKnightSwapPath = "enemies/zidizoDovazuBSwap.anb";
constexpr const char* kMachinePath = "enemies/pumbisBot.anb";
/// The reaper's wreck's upper and lower body, a bundle each.
constexpr const char* kMachineTopFramesPath = "enemies/pumbisBotTopFrame.anb";
constexpr const char* kMachineBottomFramesPath = "enemies/pumbisBotBottomFrame.anb";
/// The one-wheeled gear he rides in the later campaigns, its ratchet bar's sixteen frames.
constexpr const char* kTrundleCogPath = "enemies/zidizoDovazuTrundleCog.anb";
/// The chase ground's tiles of the reaper's and of the king's campaign, their nine places each.
constexpr const char* kSpireTilesPath = "levels/tilesets_v2/gearwork_spire/animatedTiles/bossTiles.anb";
constexpr const char* kCitadelTilesPath = "levels/tilesets_v2/cinder_citadel/animatedTiles/bossTiles.anb";

constexpr const char* kChallengePak = "challenge_pumbisgk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_pumbisgk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_pumbisgk.ltb";
/// The gearwork spire's stage: in the first campaigns the challenge's rooms; in the reaper's and
/// king's the same rooms with the fight room's right wall a door that the chase machine opens
/// onto the ground it lays.
constexpr const char* kSpirePak = "gearworkSpire.pak";
constexpr const char* kSpireLevelPath = "levels/core/gearworkSpire.lvb";
constexpr const char* kSpireLayerPath = "levels/core/gearworkSpire.ltb";
constexpr const char* kChaseSpirePak = "gearworkSpire_v2.pak";
constexpr const char* kChaseSpireLevelPath = "levels/core_v2/gearworkSpire_v2.lvb";
constexpr const char* kChaseSpireLayerPath = "levels/core_v2/gearworkSpire_v2.ltb";
/// The reaper's and the king's challenges fight the chase in the same rooms.
constexpr const char* kReaperChallengePak = "challenge_pumbisddvk_v2.pak";
constexpr const char* kReaperChallengeLevelPath = "levels/challenge/challenge_pumbisddvk_v2.lvb";
constexpr const char* kReaperChallengeLayerPath = "levels/challenge/challenge_pumbisddvk_v2.ltb";
constexpr const char* kKingChallengePak = "challenge_pumbiszvk.pak";
constexpr const char* kKingChallengeLevelPath = "levels/challenge/challenge_pumbiszvk.lvb";
constexpr const char* kKingChallengeLayerPath = "levels/challenge/challenge_pumbiszvk.ltb";

/// The king campaign's encounter of GAMESTATE_ZVK_ENCOUNTER_PUMBIS: the king's challenge rooms
/// with an exit warp by the lower room's left wall, where the knight's defeat drops the hero.
constexpr const char* kKingEncounterPak = "zvk_encounter_pumbis.pak";
constexpr const char* kKingEncounterLevelPath = "levels/coreZova/zvk_encounter_pumbis.lvb";
constexpr const char* kKingEncounterLayerPath = "levels/coreZova/zvk_encounter_pumbis.ltb";

/// World units: the fight room's floor top and the lower room's, the hero's start and the
/// boss's place; the rooms are 40 x 24 units, the lower one right below the fight room.
constexpr float kFightFloorTop = -9.6f, kLowerFloorTop = -33.6f;
constexpr float kStartX = -12.0f, kBossX = 8.0f;
constexpr float kRoomLeft = -20.0f, kRoomTop = 12.0f, kRoomHeight = 24.0f;

/// The bundles alone (what the tests need).
bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles and the arena.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSamplePumbisBoss
