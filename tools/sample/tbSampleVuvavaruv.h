#pragma once

#include <string>

/// The armoured king's fight in the sample data, drawn from simple shapes: the throne figure
/// (the unarmoured king with his scenes, over the airship crew's sequences of the same bundle),
/// the armoured king with every sequence and node of his fight, the armour pieces and iron
/// knights (over the crew's carriers), the fire gryphon, and the throne room: the king's throne
/// on the right, a door over the entrance on the left, the hero's start beside it. The boss
/// level and its challenge share the room.
namespace tbSampleVuvavaruv {

constexpr const char* kThronePath = "NPCs/zovaZVK.anb";
constexpr const char* kArmourPath = "enemies/zovaVuvavaruv.anb";
constexpr const char* kPiecesPath = "enemies/armorPieces.anb";
constexpr const char* kGryphonPath = "enemies/zovaVuvavaruvGryphon.anb";

constexpr const char* kBossPak = "zvk_w1_vuvavaruv_boss.pak";
constexpr const char* kBossLevelPath = "levels/coreZova/zvk_w1_vuvavaruv_boss.lvb";
constexpr const char* kBossLayerPath = "levels/coreZova/zvk_w1_vuvavaruv_boss.ltb";
constexpr const char* kChallengePak = "challenge_vuvavaruvzvk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_vuvavaruvzvk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_vuvavaruvzvk.ltb";

/// World units of the room: its walls' inner faces, its ceiling and floor, the hero's start and
/// the king's seat (1.6 above the floor where he fights).
constexpr float kLeft = -16.0f, kTop = 12.0f, kFloorTop = -8.0f, kStartX = -11.0f;
constexpr float kThroneX = 9.6f, kSeatLift = 1.6f;

/// The frames of the fight's sequences that carry their nodes.
constexpr int kWalkFrames = 8, kThrowFrames = 6, kThrowFastFrames = 4, kStaffFrames = 6, kStandFrames = 8;

/// The bundles alone (what the boss tests read).
bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles and the two rooms.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVuvavaruv
