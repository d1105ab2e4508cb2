#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The guest levels' sample data: the fort where the guests' ship drops them, the course level
/// (the chasm above, the bike lanes below, the fight's floor) under the course's game state and
/// its three challenges, the posing room; the guest boss's "enemies/vurlBattle.anb", the ship's
/// "objects/brakklesIntroStuff.anb" and the two townsfolk of the posing scene.
namespace tbSampleGuestLevels {

constexpr const char* kBossPath = "enemies/vurlBattle.anb";
constexpr const char* kShipPath = "objects/brakklesIntroStuff.anb";
constexpr const char* kZarePath = "NPCs/lumben.anb";
constexpr const char* kJesterPath = "NPCs/punGuy.anb";
/// The course level's stems: the story's and the three challenges'.
constexpr const char* kCourseStem = "levels/event/encounter_br";
constexpr const char* kFortStem = "levels/event/br_ground";
constexpr const char* kPoseStem = "levels/event/encounter_br_pose";
constexpr const char* kChallengeStems[3] = {"levels/challenge/challenge_br_vell", "levels/challenge/challenge_br_quorn",
                                            "levels/challenge/challenge_br_tarrow"};
/// The three challenges' game states as their challenge points name them, in the stems' order.
constexpr const char* kChallengeStates[3] = {"GAMESTATE_CHALLENGE_BR_VELL", "GAMESTATE_CHALLENGE_BR_QUORN",
                                             "GAMESTATE_CHALLENGE_BR_TARROW"};
/// The course room (units, y up): the floor's top, the "bike", "rappel" and "battle" points.
/// The fight's floor is the room's bottom edge, so the bikes ride over the course's own floor
/// pieces without touching the level's ground. The course lays its lanes from 5.2 above the
/// view's bottom; the bikes start on the middle one.
constexpr f32 kFloorTop = -12.0f;
constexpr f32 kFortFloorTop = -8.0f;
constexpr f32 kBikeX = -12.0f, kBikeY = -4.8f;
constexpr f32 kRappelX = -12.0f, kRappelY = 8.0f;
constexpr f32 kBattleX = 16.0f;
constexpr const char* kChasmLayer = "Chasm_MG1";
constexpr const char* kCourseLayer = "BG_COURSE";

std::vector<uint8> BossBundle();
std::vector<uint8> ShipBundle();
std::vector<uint8> ZareBundle();
std::vector<uint8> JesterBundle();

/// Writes the bundles and the five levels' archives under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGuestLevels
