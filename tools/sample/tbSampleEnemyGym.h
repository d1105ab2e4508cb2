#pragma once

#include <string>

/// The enemy gym of the sample data ("levels/gyms/enemy_gym", the developer menu's
/// "Gyms|Enemy#Gym"): camera rooms side by side, room 0 an empty run-up to the left, room 4 the
/// iron knights' and the chain maces', room 5 the guards' and the tospel's, room 2 the blobs', geodes', bubbles', frogs' and bubble dragons', room 3 the shooters' (whelps,
/// gryphons, wakubs, the mage; they spawn once the camera's room is theirs), room 8 the drifters' (encroachers, ghosts, chained orbs, face pods, ladder climbers), room 10 the
/// throwers' (arc tossers, crow bombers over a water belt, lizard men under a ceiling). Room 11 the
/// undead's (skeletons of every type, a big skeleton, zombies, mole minions) over a pit and a pool, room 12
/// the pacers' and leapers', room 13 the runners' and crawlers' (rats, wind-up rats, scarabs,
/// turtles, the cauldron spider, rail riders on their rail, wall crawlers). Room 1
/// holds the player start and the first enemies on a floor with walls, a step, a ledge, a pit,
/// a low ceiling and a block to walk round, each enemy on a spawn point with the keys that set
/// it up; the camera opens on it. Vova, the companion, waits in room 0, runs after the hero and clings
/// at the wall spots marked on room 0's left wall and above room 1's step. Room 21, the last and
/// two rooms wide, holds the endless spawners, their manager and a bouncer zone.
namespace tbSampleEnemyGym {

constexpr const char* kLevelPath = "levels/gyms/enemy_gym.lvb";
constexpr const char* kLayerPath = "levels/gyms/enemy_gym.ltb";

/// World units: the floor's top, the player's start, room 1's left edge, the pit's edges, the
/// block, the ledge's top and span, and the low ceiling's underside and span.
constexpr float kFloorTop = -8.8f;
/// The hero starts well inside room 1 and in the camera's view, with the first enemies at a
/// distance: a sleeping amphibian, then the hoppers.
constexpr float kStartX = 2.4f;
constexpr float kRoom1Left = 0.0f, kRoom1Right = 40.0f;
constexpr float kPitLeft = 19.2f, kPitRight = 22.4f;
constexpr float kBlockLeft = 11.2f, kBlockRight = 14.4f, kBlockTop = -5.6f;
constexpr float kLedgeLeft = 25.6f, kLedgeRight = 32.0f, kLedgeTop = -3.2f;
constexpr float kCeilingLeft = 3.2f, kCeilingRight = 9.6f, kCeilingBottom = -4.0f;
constexpr float kStepLeft = 35.2f, kStepTop = -7.2f;
constexpr unsigned kGroundColor = 0xff405868u;

/// The gym's level and layer files and the enemies' bundles under the data folder.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleEnemyGym
