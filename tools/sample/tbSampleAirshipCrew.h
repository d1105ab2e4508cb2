#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The airship's crew: one small figure with every sequence the crew plays (serving, cooking,
/// fitting, steering, posing, panicking, phasing), short enough that a sequence played a few
/// times ends within a few frames. Its "upgrade" sequence names the engineer's sound cues and
/// its "grabHammer" last frame carries the smith's "present" node.
namespace tbSampleAirshipCrew {

constexpr const char* kPath = "NPCs/airshipCrew.anb";
/// The smith's hammer, the iron knight who carries the armour in and the armour he carries: the
/// same figure under the names the smith loads.
constexpr const char* kHammerPath = "NPCs/zovaZVK.anb";
constexpr const char* kCarrierPath = "enemies/armorPieces.anb";
constexpr const char* kHeldArmourPath = "objects/armorHeld.anb";
/// The bard's chair, his song scrolls, and the look the helmsman takes in the attack.
constexpr const char* kChairPath = "levels/tilesets/shipHub/animatedTiles/warRoomChair.anb";
constexpr const char* kSongScrollPath = "objects/songScrollFall.anb";
constexpr const char* kAlertPath = "NPCs/roosterGentZova.anb";
/// The flying skiff the vevavuzu king hangs on from the ship's chain.
constexpr const char* kSkiffPath = "objects/flyingSkiffOnChain.anb";
/// The seconds of one frame of every sequence.
constexpr f32 kFrameSeconds = 0.05f;
constexpr int32 kWidth = 12, kHeight = 20;

/// The names of the sequences the bundle holds.
const std::vector<std::string>& SequenceNames();
std::vector<uint8> Build();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAirshipCrew
