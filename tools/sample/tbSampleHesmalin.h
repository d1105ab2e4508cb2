#pragma once

#include <string>

/// The hesmalin's sample data, drawn from simple shapes: her bundles (the main one and its
/// body-swap copy, the lantern "EX" and the king's bundle, the scene actors (her own, cloaked, and
/// the bird king, with every sequence her cutscene actor plays), the giant fight's reriru vovade
/// with her fall, catch and companion moves, both energy balls,
/// the sparkler and the arena's candle), with every sequence her first fight plays, a "shoot"
/// point with its angle on the shot frames, a "blown" point on the blow and the combat boxes;
/// and her two arenas: the boss challenge of GAMESTATE_CHALLENGE_HESMALINGK and the tower top of
/// GAMESTATE_TOWER_OF_END_4, where the window intro plays. Each is one tall room of 40 x 24 units
/// whose lower part is her fighting floor with a pit under it, her window seat above, two candles
/// and the layers her fight switches.
namespace tbSampleHesmalin {

constexpr const char* kBossPath = "enemies/hesmalin.anb";
constexpr const char* kBossSwapPath = "enemies/hesmalinBSwap.anb";
constexpr const char* kExPath = "enemies/hesmalinEX.anb";
constexpr const char* kZovaPath = "enemies/hesmalinZova.anb";
constexpr const char* kActorPath = "NPCs/hesmalinActorSP.anb";
constexpr const char* kNpcPath = "NPCs/hesmalinActor.anb";
constexpr const char* kNpcSwapPath = "NPCs/hesmalinActorBSwap.anb";
constexpr const char* kCloakPath = "NPCs/hesmalinCloakActor.anb";
constexpr const char* kBirdKingPath = "NPCs/zovaHawfelActor.anb";
/// The giant fight's reriru vovade (body-swap entry 15) and its body-swap copy.
constexpr const char* kCompanionPath = "NPCs/reriruVovade.anb";
constexpr const char* kCompanionSwapPath = "NPCs/reriruVovadeBSwap.anb";
constexpr const char* kBallPath = "enemies/hesmalinEnergyBall.anb";
constexpr const char* kLanternBallPath = "enemies/hesmalinEnergyBallLantern.anb";
constexpr const char* kSparklerPath = "playerDevove/sparkler.anb";
constexpr const char* kCandlePath = "levels/tower/hesmalinCandle.anb";
/// The fragments the tower window bursts into: "flash", two glints.
constexpr const char* kJewelFragmentsPath = "enemies/hesmalinJewelFragments.anb";
/// One stone pillar of the giant fight's row: "idle", 4.8 wide and 6.4 high, its collision box
/// the whole picture.
constexpr const char* kPillarPath = "enemies/giga_pillar.anb";
/// The giant hesmalin's fireballs: the mouth's small shot and the hands' fireball (with its
/// minimal form), their bursts and the puff where two weaving shots cross.
constexpr const char* kGigaFireballPath = "enemies/gigaHesmalinFireball.anb";
/// The giant hesmalin and her dissolving body.
constexpr const char* kGigaPath = "enemies/gigaHesmalin.anb";
constexpr const char* kGigaDiePath = "enemies/gigaHesmalinDie.anb";
/// The stones that fall while the tower breaks up around the giants.
constexpr const char* kTowerDebrisPath = "effects/gigaHesmalinDebris.anb";

constexpr const char* kChallengePak = "challenge_hesmalingk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_hesmalingk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_hesmalingk.ltb";
constexpr const char* kTowerPak = "towerOfEnd4.pak";
constexpr const char* kTowerLevelPath = "levels/core/towerOfEnd4.lvb";
constexpr const char* kTowerLayerPath = "levels/core/towerOfEnd4.ltb";
/// The tower top's second version, which the reaper's and the king's campaigns read.
constexpr const char* kTowerV2Pak = "towerOfEnd4_v2.pak";
constexpr const char* kTowerV2LevelPath = "levels/core_v2/towerOfEnd4_v2.lvb";
constexpr const char* kTowerV2LayerPath = "levels/core_v2/towerOfEnd4_v2.ltb";

/// The giant acolyte's challenge (GAMESTATE_CHALLENGE_GIGADDVK): her arena with the reaper
/// chosen and her fight opened at its late start, so that the giant's chase runs at once.
constexpr const char* kGiantChallengePak = "challenge_gigaddvk.pak";
constexpr const char* kGiantChallengeLevelPath = "levels/challenge/challenge_gigaddvk.lvb";
constexpr const char* kGiantChallengeLayerPath = "levels/challenge/challenge_gigaddvk.ltb";
/// The same level under the name the reaper's and the king's campaigns read.
constexpr const char* kGiantChallengeV2Pak = "challenge_gigaddvk_v2.pak";
constexpr const char* kGiantChallengeV2LevelPath = "levels/challenge/challenge_gigaddvk_v2.lvb";
constexpr const char* kGiantChallengeV2LayerPath = "levels/challenge/challenge_gigaddvk_v2.ltb";

/// World units: the room's edges, the hero's start (on her floor), her window seat and the
/// ground of the pit under her floor.
constexpr float kLeft = -20.0f, kRight = 20.0f, kBottom = -12.0f, kTop = 12.0f;
constexpr float kStartX = -14.0f, kStartY = -8.0f;
constexpr float kSeatX = 0.0f, kSeatY = 8.0f;
constexpr float kPitTop = -21.6f;
constexpr float kCandleX = 4.0f;
/// The shot frames' "shoot" point in pixels (y up) from her centre.
constexpr float kShootX = 10.0f, kShootY = 4.0f;

bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles, the challenge arena and the tower top (with its second version).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHesmalin
