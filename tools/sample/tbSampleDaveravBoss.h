#pragma once

#include <string>

/// The reaper boss in the sample data, drawn from simple shapes: his bundle and its three
/// body-swap copies with every sequence his fight plays (the throw frame, the fist's detonate
/// frame), his scythe's spin and his body, attack and defence boxes; the round table's eating
/// figure and its copy (seated, hanging, "flung" and "idleStanding"); and his challenge of
/// GAMESTATE_CHALLENGE_DEVEDIDGK: one walled room 40 by 24 units with the hero's start on the
/// left, the boss (type 124) high in the middle, the markers "skeleton_0" to "skeleton_2" on
/// the floor and a lightning area over the whole room.
namespace tbSampleDaveravBoss {

constexpr const char* kBossLooks[] = {"enemies/daveravEruzar.anb", "enemies/daveravEruzarBSwap.anb",
                                      "enemies/daveravEruzarJS.anb", "enemies/daveravEruzarFArm.anb"};
constexpr const char* kEatingLooks[] = {"enemies/daveravEruzarEating.anb", "enemies/daveravEruzarEatingBSwap.anb"};
/// The length in seconds of every frame.
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once; the throw and detonate frame is the third.
constexpr int kOnceFrames = 4;
constexpr int kActionFrame = 2;

constexpr const char* kChallengePak = "challenge_devedidgk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_devedidgk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_devedidgk.ltb";
/// World units: the room's edges and floor, the hero's start and the boss's spawn point.
constexpr float kLeft = -20.0f, kTop = 12.0f, kFloorTop = -9.6f;
constexpr float kStartX = -14.0f, kBossX = 8.0f, kBossY = 4.0f;
constexpr float kSkeletonX[3] = {-9.6f, 0.0f, 9.6f};
constexpr unsigned short kTypeBoss = 124;

/// The bundles alone.
bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles and the challenge arena.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDaveravBoss
