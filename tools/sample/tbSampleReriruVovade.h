#pragma once

#include <string>

/// The reriru vovade's bundles of the sample data, drawn from simple shapes: the boss with
/// her fight and scene sequences (a "throw" point on the release frames of her tosses, some
/// shield-away variants and one left out on purpose), her two shields, the ceiling block, the
/// sepia arena's broken pillar and her falling figure of the camp-fire scene.
namespace tbSampleReriruVovade {

constexpr const char* kBossPath = "enemies/reriruVovadeBoss.anb";
constexpr const char* kBlockPath = "enemies/reriruVovadeBossBlock.anb";
constexpr const char* kPillarPath = "levels/tilesets_v2/sepia/animatedTiles/pillarBroken.anb";
constexpr const char* kFigurePath = "NPCs/reriruVovadeActor.anb";
/// The throw point of the toss sequences' second frame, in pixels (y up) from the feet.
constexpr float kThrowX = 12.0f, kThrowY = 20.0f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleReriruVovade
