#pragma once

#include <string>

/// The death village of the sample data (GAMESTATE_DEATH_VILLAGE): the village street, the big
/// ghost's room to its right, reached through a doorway, and the loft above the ghost room,
/// from which a ladder leads down through a shaft in the ghost room's ceiling. The ghost room
/// carries what its encounter switches: the doors that seal it ("ghostDoors"), the drawn ladder
/// ("LADDER") with its collision layer "ladder", the sliding door over the doorway
/// ("PF_DOOR3"), the palette-swapped "PF" family, the background "BG", the "player_start"
/// marker, the room's NPC, the ghost and two orb chains, one of them on a boss path.
namespace tbSampleDeathVillage {

constexpr const char* kPak = "deathVillage.pak";
constexpr const char* kLevelPath = "levels/core/deathVillage.lvb";
constexpr const char* kLayerPath = "levels/core/deathVillage.ltb";
/// The alternate campaigns' copy, which their heroes load in its place.
constexpr const char* kV2Pak = "deathVillage_v2.pak";
constexpr const char* kV2LevelPath = "levels/core_v2/deathVillage_v2.lvb";
constexpr const char* kV2LayerPath = "levels/core_v2/deathVillage_v2.ltb";

/// World units. The rooms are 40 x 24: the street spans x -20 to 20, the ghost room 20 to 60
/// (both y -12 to 12), the loft lies above the ghost room (y 12 to 36).
constexpr float kFloorTop = -9.6f;
constexpr float kStreetCentreX = 0.0f, kGhostRoomCentreX = 40.0f, kLoftCentreY = 24.0f;
constexpr float kStartX = -12.0f;
/// The doorway between the street and the ghost room: its wall's x span, open up to this top.
constexpr float kDoorwayLeft = 18.4f, kDoorwayRight = 21.6f, kDoorwayTop = -4.8f;
/// The ceiling between the ghost room and the loft, open over the shaft.
constexpr float kCeilingBottom = 12.0f, kCeilingTop = 13.6f;
constexpr float kShaftLeft = 26.4f, kShaftRight = 28.0f;
constexpr float kLadderX = 27.2f, kLadderTop = 14.4f;
constexpr unsigned kLadderCategory = 0x40u;
constexpr float kGhostX = 40.0f, kGhostY = -2.0f;
constexpr float kNpcX = 52.0f;
constexpr float kPlayerStartX = 30.0f;
constexpr int kOrbChains = 2;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDeathVillage
