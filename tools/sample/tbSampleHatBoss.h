#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The hat boss's sample bundles, drawn from simple shapes: the boss in his three looks (the
/// shop's, the king campaign's and the credits' window-break one) with every sequence he
/// plays, a "hatgone" mark on the hat removals' last frames and the crowning's marks, his
/// javelin and crockery, and the crown phase's horse, carpet, stone and halo.
namespace tbSampleHatBoss {

constexpr const char* kPath = "enemies/hatRuzeze.anb";
constexpr const char* kZovaPath = "enemies/hatRuzezeZova.anb";
constexpr const char* kEndingPath = "enemies/hatRuzezeEndingDevedid.anb";
constexpr const char* kJavelinPath = "enemies/hatRuzezeJavelin.anb";
constexpr const char* kTeaCupPath = "enemies/hatRuzezeTeaCup.anb";
constexpr const char* kHorsePath = "enemies/hatRuzezeHorse.anb";
constexpr const char* kCarpetPath = "enemies/hatRuzezeCarpet.anb";
constexpr const char* kStonePath = "enemies/hatRuzezeStone.anb";
constexpr const char* kHaloPath = "enemies/hatRuzezeHalo.anb";
/// The figure in pixels (feet at the origin).
constexpr int kW = 40, kH = 64;

/// The boss's room of the enemy gym, from its left edge in units: he keeps his shop at the
/// room's right, the heroes come in from the left.
constexpr float kBossX = 30.0f;
constexpr unsigned short kTypeBoss = 160;
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

bool WriteBundles(const std::string& folder, std::string* error);

/// The first hero's challenge in the hat shop: one walled room with the shop's four layers,
/// its counter in the shop's own collision layer, the door layer, the keeper and his markers.
constexpr const char* kChallengePak = "challenge_hatgk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_hatgk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_hatgk.ltb";
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHatBoss
