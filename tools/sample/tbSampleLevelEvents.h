#pragma once

#include <string>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

/// The small levels of the catapult route and of the first challenge, each in its archive: the
/// village (game state 115, with three more screens: its street of passers-by, the market and
/// the ball field), the alchemist's campaign's village (115 for her: the host at her table and the
/// brewhall below) and the armorer's (118), one screen with ground, the catapult markers and a
/// catapult each (the armorer's also the hidden ladder the catapult stands for),
/// and challenge 01 (147) with its goal, its challenge point and three blobs, and challenges 02
/// (gold) and 04 (survive, two players) beside it, and from those three courses every other
/// challenge room of the list that has no level of its own. Writes the art of the warps, doors and goals too.
namespace tbSampleLevelEvents {

constexpr const char* kVillagePak = "village.pak";
constexpr const char* kVillageLevelPath = "levels/event/village.lvb";
constexpr const char* kVillageLayerPath = "levels/event/village.ltb";
constexpr const char* kVillageDevovePak = "village_devove.pak";
constexpr const char* kVillageDevoveLevelPath = "levels/event/village_devove.lvb";
constexpr const char* kVillageDevoveLayerPath = "levels/event/village_devove.ltb";
constexpr const char* kArmorerPak = "armorer.pak";
constexpr const char* kArmorerLevelPath = "levels/event/armorer.lvb";
constexpr const char* kArmorerLayerPath = "levels/event/armorer.ltb";
constexpr const char* kChallengePak = "challenge_01.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_01.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_01.ltb";

/// Where the catapult and the goal stand, in units.
constexpr float kCatapultX = 6.0f;
constexpr float kGoalX = 12.0f;
constexpr float kGroundY = -8.8f;
/// In the alchemist's campaign's village, one screen wide, the host stands at her table; her
/// lever drops her and the hero into the brewhall, two screens below, with its floor here.
constexpr float kVudiX = 4.0f;
constexpr float kBrewhallFloorY = -56.8f;
/// The centre of the village's second screen, the street of passers-by.
constexpr float kStreetX = 40.0f;
/// The centres of its third screen, the market of the nine merchants, and its fourth, the ball
/// game's field with a whistler.
constexpr float kMarketX = 80.0f;
constexpr float kPlayFieldX = 120.0f;
/// The centre of its fifth screen, the square of the bard, the shop signs, the rats and the kids.
constexpr float kSquareX = 160.0f;
/// The first challenge starts here and has this many blobs, the first at this x, 5 apart.
constexpr float kChallengeStartX = -12.0f;
constexpr int32 kChallengeEnemies = 3;
constexpr float kChallengeEnemyX = -4.0f;

/// The second challenge's gold goal.
constexpr const char* kChallengeGoldGoal = "30";

/// kLevel_Challenge is the first challenge; the gold and survive ones are challenges 02 and 04.
/// kLevel_VillageDevove is the alchemist's campaign's village.
enum Level : int {
    kLevel_Village,
    kLevel_Armorer,
    kLevel_Challenge,
    kLevel_ChallengeGold,
    kLevel_ChallengeSurvive,
    kLevel_VillageDevove
};
/// The courses a challenge room is built from: its blobs defeated, its gems' gold collected, or
/// a spell survived beside a blob.
enum Course : int { kCourse_Defeat, kCourse_Gold, kCourse_Survive };

/// A challenge room of the challenge list that no other writer lays out: the stem of its files
/// and its archive (the state's level name, with the reaper's "_v2" where he reads that), the
/// campaign's hero as the rules name him (null for the first hero) and its course. The state its
/// point answers to is "GAMESTATE_" and the stem in capitals, without the "_v2".
struct ChallengeRoom {
    const char* stem;
    const char* player;
    Course course;
};
/// Every such room, campaign by campaign.
const ChallengeRoom* ChallengeRooms(int32* count);
/// The enum name of the state a room's point answers to.
std::string ChallengeRoomState(const ChallengeRoom& room);
tbLevelWriter BuildChallengeRoom(const ChallengeRoom& room);

/// How a one-screen place is left: by the exit at kGoalX that ends the event, by the catapult
/// at kCatapultX, or by its round's clock (the exchange battle's battleground), with nothing
/// of its own to reach.
enum Leave : int { kLeave_Exit, kLeave_Catapult, kLeave_Clock };
/// A place of the first hero's map laid out as one screen: the stem of its files and its
/// archive (the state's level name, with the alchemist's "_devove" where she reads that), and
/// how it is left.
struct EventRoom {
    const char* stem;
    Leave leave;
};
/// Every such place.
const EventRoom* EventRooms(int32* count);
tbLevelWriter BuildEventRoom(const EventRoom& room);

/// One level's files as the archives hold them.
tbLevelWriter BuildLevel(Level level);
tbLayerWriter BuildLayers(Level level);

/// The figures the armory's event makes for itself: ten townsfolk (the first, who reacts to
/// the joke on deck, with the story figures' sequences) and the knights' crowd, in colours of
/// their own.
bool WriteArmoryFolk(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleLevelEvents
