#pragma once

#include <string>

/// The reriru vovade's bundles of the sample data, drawn from simple shapes: the boss with
/// her fight and scene sequences (a "throw" point on the release frames of her tosses, some
/// shield-away variants and one left out on purpose), her two shields, the ceiling block, the
/// sepia arena's broken pillar, her falling figure of the camp-fire scene and her partner.
namespace tbSampleReriruVovade {

constexpr const char* kBossPath = "enemies/reriruVovadeBoss.anb";
constexpr const char* kBlockPath = "enemies/reriruVovadeBossBlock.anb";
constexpr const char* kPillarPath = "levels/tilesets_v2/sepia/animatedTiles/pillarBroken.anb";
constexpr const char* kFigurePath = "NPCs/reriruVovadeActor.anb";
/// Her partner Vova: every sequence his states play, over one standing body box.
constexpr const char* kVovaPath = "NPCs/vova.anb";
/// Her two arenas, one room of 40 x 24 units about the origin with the floor, both walls, a
/// row of breakable floor blocks over the middle, her partner left of the centre and the boss
/// right of it: the challenge and, our choice of stage for her fight with its scenes, the sepia
/// event level.
constexpr const char* kChallengePak = "challenge_dizadiddvk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_dizadiddvk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_dizadiddvk.ltb";
constexpr const char* kSepiaPak = "sepia_dizadi.pak";
constexpr const char* kSepiaLevelPath = "levels/event/sepia_dizadi.lvb";
constexpr const char* kSepiaLayerPath = "levels/event/sepia_dizadi.ltb";
/// World units: the floor's top, the hero's start, the partner's and the boss's places.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -10.0f, kPartnerX = -16.0f, kBossX = 8.0f;
/// The breakable floor blocks: this many, 1.6 apart, centred on the room.
constexpr int kFloorBlocks = 12;

/// The throw point of the toss sequences' second frame, in pixels (y up) from the feet.
constexpr float kThrowX = 12.0f, kThrowY = 20.0f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleReriruVovade
