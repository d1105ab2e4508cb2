#pragma once

#include <string>

/// The first enemies' bundles of the sample data, drawn from simple shapes: every sequence
/// and node the enemies play and read, the "world_collision" rectangle their bodies are built
/// from, and attack and defence boxes.
namespace tbSampleEnemies {

constexpr const char* kBeetlePath = "enemies/beetleHopper.anb";
constexpr const char* kAmphibianPath = "enemies/amphibian.anb";
constexpr const char* kHorsePath = "enemies/horseHopper.anb";
constexpr const char* kBarrelPath = "enemies/barrelBot.anb";
constexpr const char* kJousterPath = "enemies/jouster.anb";
constexpr const char* kCrabPath = "enemies/hermitCrab.anb";
constexpr const char* kWolfPath = "enemies/direWolf.anb";
constexpr const char* kFireWolfPath = "enemies/direWolfZova.anb";
constexpr const char* kFireballPath = "objects/fireballWolf.anb";

/// The length in seconds of every frame of the sequences that play once.
constexpr float kOnceFrameSeconds = 0.05f;
/// The fire wolf's "shoot_pos" point, in pixels from its feet (y up).
constexpr float kShootPosX = 14.0f, kShootPosY = 10.0f;

/// The colours the enemies are drawn in (red in the lowest byte).
constexpr unsigned kBeetleColor = 0xff2080c0u;
constexpr unsigned kAmphibianColor = 0xff40c040u;
constexpr unsigned kHorseColor = 0xff3060c0u;
constexpr unsigned kBarrelColor = 0xff205090u;
constexpr unsigned kJousterColor = 0xffa0a0a0u;
constexpr unsigned kCrabColor = 0xff4040e0u;
constexpr unsigned kWolfColor = 0xff606070u;
constexpr unsigned kFireWolfColor = 0xff1050d0u;
constexpr unsigned kFireballColor = 0xff10a0ffu;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleEnemies
