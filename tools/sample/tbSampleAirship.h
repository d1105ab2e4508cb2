#pragma once

#include <string>

/// The airship hub of the sample data (GAMESTATE_ZVK_AIRSHIP): one deck with its crew at their
/// posts (cook, armour smith, engineer "selmik", helmsman at the wheel, rooster gentleman
/// "rooster" and bard "bard" at the war-room table, ghost salesman, painter at the hull
/// painting, hat seller and stat keeper), the "PF" deck, the hidden "PF_BG0_STATUE_MERIT" and
/// the palette-swapped layers the ghost darkens; the hub scene with the markers it reads (the
/// table, the jump point, the door, the propeller room, the boss's spawn, the rope and one post
/// per crew member), the upgrade and shop layers, the shop, ladder and attack colliders; the card
/// teacher, the card table ("cardTable" layer, "boss_chair" seat) with its beaten-boss opponent;
/// and the flat skies of the backdrop levels beside it.
namespace tbSampleAirship {

constexpr const char* kPak = "zvk_airship.pak";
constexpr const char* kLevelPath = "levels/event/doroDoduzuAirship.lvb";
constexpr const char* kLayerPath = "levels/event/doroDoduzuAirship.ltb";

/// World units: the deck spans x -20 to 20, its top at kFloorTop.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kMomX = -14.0f, kSmithX = -10.4f, kSelmikX = -6.8f, kGhostX = -3.2f, kPainterX = 0.4f;
constexpr float kTableX = 15.4f, kJumpX = 2.0f, kDoorX = -18.4f;
constexpr float kFancyX = 4.0f, kWitchX = 6.4f, kHelmsmanX = 9.6f, kWheelX = 11.2f, kRoosterX = 14.0f, kBardX = 16.8f;
constexpr float kVevavuzuGuyX = -16.0f, kVevavuzuZovaX = 2.2f, kKineskX = -8.6f, kKineskLedgeX = -7.4f;
/// The card teacher's spawn: a hero 4 right of it calls him in, and he slides to a stop about
/// 2.2 right of it, between the wheel and the rooster. The card table's seat.
constexpr float kTeacherX = 10.4f, kTeacherStopX = 12.6f, kCardTableX = 7.9f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAirship
