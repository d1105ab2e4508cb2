#pragma once

#include <cstdint>
#include <string>
#include <vector>

class tbAnbBundleWriter;
class tbLevelWriter;

/// The boomerang boy boss in the sample data, drawn from simple shapes: his bundle with every
/// sequence of his fight (its "throw" frames carry the "throw2" and "throw1" hands, one frame
/// apart) and his boomerang's spin, his summoned fireball, and his rooms: the encounter of GAMESTATE_ENCOUNTER_RIRIR
/// and the two challenges on the same room, one room of 40 x 24 units with a floor and both
/// walls, the hero on the left, the boss's spawn point (type 158) on the right and a player
/// blocker (type 149) standing in each wall's place.
namespace tbSampleRirir {

constexpr const char* kBossPath = "enemies/ririr.anb";
constexpr const char* kFirePath = "enemies/ririrFire.anb";
constexpr const char* kEncounterPak = "encounter_ririr.pak";
constexpr const char* kEncounterStem = "levels/event/encounter_ririr";
constexpr const char* kChallengeStems[] = {"levels/challenge/challenge_ririrgk", "levels/challenge/challenge_ririrdvk"};
constexpr const char* kChallengePaks[] = {"challenge_ririrgk.pak", "challenge_ririrdvk.pak"};

/// World units: the floor's top, the hero's start and the boss's spawn point.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -12.0f;
constexpr float kBossX = 10.0f;
/// The frames of "throw" that carry the hands.
constexpr int kThrow2Frame = 1, kThrow1Frame = 2;

/// The fireballs he summons (the boomerang fighter's parry rings himself with them too): a small
/// flame that flickers.
std::vector<uint8_t> FireBundle();
/// Shared with the dark acolyte's writer: a frame's "world_collision", "attack_collision" and
/// "defense_collision" boxes (the last a pixel larger all round), in pixels; and a blocker
/// standing in front of each wall of a one-room arena whose walls stand `wallX` from its centre.
void AddBodyBoxes(tbAnbBundleWriter& out, int frame, float cx, float cy, float hw, float hh);
void AddWallBlockers(tbLevelWriter& w, float wallX);

/// The boss's bundle alone (tests write it into their own folders).
bool WriteBundles(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleRirir
