#pragma once

#include <string>

/// The king boss's sample bundles, drawn from simple shapes: the king (with his body-swap copy)
/// with every sequence of his fight and his "crown", "pocket_left", "pocket_right" and
/// "rat_point" nodes, the round table's eating figure and its copy, the floor pieces of his
/// throne room ("pillars" and "pillar_banner") and of the knight's tower ("pillars" and
/// "pillars_center"), each a "world_collision" block, and the trumpet cards ("rotate", "idle"
/// and the four arrows); and his boss challenge of GAMESTATE_CHALLENGE_KINGGK: one closed
/// throne room with the throne on the layer "THRONE", the door layer "PF_DOOR" he lowers over
/// the entrance, the hero's start at its left and the king's spawn point (type 28) on his throne.
namespace tbSampleKingBoss {

constexpr const char* kBossPath = "enemies/doroDoduzu.anb";
constexpr const char* kBossSwapPath = "enemies/doroDoduzuBSwap.anb";
constexpr const char* kEatingPath = "enemies/doroDoduzuEating.anb";
constexpr const char* kEatingSwapPath = "enemies/doroDoduzuEatingBSwap.anb";
constexpr const char* kGroundPath = "enemies/doroDoduzuGround.anb";
constexpr const char* kTowerGroundPath = "enemies/doderUvedirTowerGround.anb";
constexpr const char* kCardsPath = "enemies/doroDoduzuTrumpetCards.anb";
constexpr const char* kChallengePak = "challenge_kinggk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_kinggk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_kinggk.ltb";
/// The king's body in pixels (feet at the origin).
constexpr int kBossW = 30, kBossH = 32;
/// A floor piece in pixels (centred on its position).
constexpr int kGroundW = 32, kGroundH = 48;
/// World units: the room's edges and floor, the hero's start and the throne.
constexpr float kLeft = -16.0f, kTop = 12.0f, kFloorTop = -8.0f, kStartX = -12.0f, kThroneX = 9.6f;

bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles and the challenge's throne room.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleKingBoss
