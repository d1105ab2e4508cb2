#include "tbSampleLevelEvents.h"

#include "tbSampleVudi.h"

#include <cctype>
#include <string>
#include <vector>

#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleHatBoss.h"
#include "tbSampleSongs.h"
#include "tbSampleTownResidents.h"
#include "tbSampleTownsfolk.h"
#include "tbSampleWarpBundles.h"
#include "tbToolFiles.h"

namespace tbSampleLevelEvents {

namespace {

// One screen: 25 x 15 tiles of 16 pixels, 10 pixels a unit, centred on the origin.
constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels);
constexpr int32 kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2;
constexpr int32 kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;

/// The village's screens: the first four and the square.
constexpr int32 kVillageRooms = 5;
/// The armorer's screen and the hat shop's beside it.
constexpr int32 kArmorerRooms = 1 + tbSampleHatBoss::Shop::kScreens;
/// Where the hat shop's screens begin: right of the armorer's own.
constexpr float kHatShopLeft = kLeft + 40.0f;

int32 RoomsOf(bool street, bool armorer) { return street ? kVillageRooms : armorer ? kArmorerRooms : 1; }

constexpr uint16 kTypePlayer = 1;
constexpr uint16 kTypeGoal = 103;
constexpr uint16 kTypeWarp = 2;
constexpr uint16 kTypeCatapult = 178;
constexpr uint16 kTypeChest = 20;
constexpr uint16 kTypeNpc = 90;
constexpr uint16 kTypePasserbyRect = 143;
constexpr uint16 kTypeArmoryBattle = 199;
constexpr uint16 kTypeBlob = 57;
constexpr uint16 kTypeGem = 11;
/// A challenge point builds nothing: the challenge reads its rules and start from it.
constexpr uint16 kTypeChallengePoint = 0;
constexpr uint16 kModePermanent = 3;
/// Half the height of the body a wandering villager walks on.
constexpr float kWandererHalfHeight = 1.0f;
/// A chest stands on its body's centre as well.
constexpr float kChestHalfHeight = 0.8f;

constexpr uint16 kGround = 0x8001;
constexpr uint16 kLadder = 0x8002;
constexpr uint32 kGroundColor = 0xff306040u;
constexpr uint32 kLadderColor = 0xff40a0e0u;
/// The hidden ladder stands in this tile column, from the ground up this many tiles.
constexpr uint32 kLadderColumn = 20, kLadderTiles = 6;
/// The brewhall is the third screen down the alchemist's village.
constexpr int32 kBrewhallRoomsDown = 2;

using Property = tbLevelWriter::Property;

/// A point whose object stands at (x, y) in units.
tbLevelWriter::SpawnPoint Object(const char* name, uint16 type, float x, float y, std::vector<Property> properties) {
    tbLevelWriter::SpawnPoint p;
    p.name = name;
    p.x = x * 10.0f;
    p.y = -y * 10.0f;
    p.type = type;
    p.mode = kModePermanent;
    // Facing right and at its drawn size.
    p.param0 = 1.0f;
    p.param1 = 1.0f;
    p.properties = std::move(properties);
    return p;
}

/// The villagers, each a talk zone apart where a hero stops to talk: one who wanders, times out,
/// talks through three lines and greets at the next talk, a merchant whose second line opens
/// the health shop, a farmer whose thanks pay a tip, a scholar who appears for the first hero
/// and hints at the map, a veteran who waits for the third stage of the first route, one a
/// strike sends flying, and a chest that talks once it is open.
void AddVillagers(tbLevelWriter& w) {
    const char* folk = tbSampleTownsfolk::kPath;
    // A wanderer walks on a body whose centre is the point: it stands that high above the ground.
    w.AddSpawnPoint(Object("greeter", kTypeNpc, -11.0f, kGroundY + kWandererHalfHeight,
                           {{"animResource", folk},
                            {"animSequence", "idle"},
                            {"npcName", "greeter"},
                            {"wanderRangeX", "1.5"},
                            {"wanderSpeed", "0.8"},
                            {"timeoutAnim", tbSampleTownsfolk::kTimeoutSequence},
                            {"talkAnim", "talk"},
                            {"dialog", "Village_Talker_01"},
                            {"dialog1", "Village_Greeter_01"},
                            {"dialogOrder", "sequenceEnd"}}));
    w.AddSpawnPoint(Object("merchant", kTypeNpc, -3.5f, kGroundY,
                           {{"animResource", folk},
                            {"animSequence", "idle"},
                            {"npcName", "merchant"},
                            {"shoptrigger", "health"},
                            {"dialog", "Village_Merchant_01"}}));
    w.AddSpawnPoint(Object("tipper", kTypeNpc, 1.5f, kGroundY,
                           {{"animResource", folk},
                            {"animSequence", "idle"},
                            {"npcName", "tipper"},
                            {"postAnim", "celebrate"},
                            {"dialog", "Village_Tipper_01"}}));
    w.AddSpawnPoint(Object("scholar", kTypeNpc, 9.5f, kGroundY,
                           {{"animResource", tbSampleTownsfolk::kScholarPath},
                            {"animSequence", "idle"},
                            {"npcName", "scholar"},
                            {"appearOn", "cameoPlatform"},
                            {"behavior", "MapHint"},
                            {"dialog", "MapHint_01"}}));
    w.AddSpawnPoint(Object("veteran", kTypeNpc, -17.5f, kGroundY,
                           {{"animResource", folk},
                            {"animSequence", "idle"},
                            {"npcName", "veteran"},
                            {"appearOn", "w1r3"},
                            {"dialog", "Village_Veteran_01"}}));
    w.AddSpawnPoint(Object("blaster", kTypeNpc, 14.0f, kGroundY,
                           {{"animResource", folk},
                            {"animSequence", "idle"},
                            {"npcName", "blaster"},
                            {"behaviorHit", "blastAway"},
                            {"timeoutAnim", tbSampleTownsfolk::kTimeoutSequence},
                            {"timeoutRare", "TRUE"},
                            {"dialog", "Village_Blaster_01"}}));
    w.AddSpawnPoint(
        Object("talkingChest", kTypeChest, 17.5f, kGroundY + kChestHalfHeight, {{"dialog", "Village_Chest_01"}}));
}

/// The street, the village's second screen: passers-by of the first group cross it from both
/// sides every two to four seconds and can be knocked away; in its yard, closed on the right,
/// the second group's spear viking walks back and forth and shies from a hero who comes near.
void AddStreet(tbLevelWriter& w) {
    const float streetX = kStreetX;
    // A rectangle's placed size is twenty times its extent in units.
    auto rect = [&](const char* name, float x, float halfWidth, std::vector<Property> properties) {
        tbLevelWriter::SpawnPoint p = Object(name, kTypePasserbyRect, x, kGroundY + 1.0f, std::move(properties));
        p.param0 = halfWidth * 20.0f;
        p.param1 = 20.0f;
        w.AddSpawnPoint(p);
    };
    rect("street", streetX - 4.0f, 12.0f,
         {{"START", "a1"}, {"TIME_MIN", "2"}, {"TIME_MAX", "4"}, {"BLAST_AWAY", "TRUE"}});
    rect("yard", streetX + 14.0f, 3.0f,
         {{"START", "b1"},
          {"TIME_MIN", "0.5"},
          {"TIME_MAX", "1"},
          {"COLLISION_RIGHT", "TRUE"},
          {"AVOID_PLAYER", "TRUE"}});
}

/// The market, the village's third screen: the nine merchants side by side, each with his
/// shop; and the fourth, the ball field: the ball game's host, the dancer, the song scroll
/// scholar and a whistler, under the field's fence ("PF_GAME_HIDDEN"), which slides away while
/// a game runs. The room's rectangle is the camera's bounds the host throws from.
void AddMarket(tbLevelWriter& w) {
    const char* const merchants[] = {"shopCook",    "shopMealTicket", "magicShop",  "weaponSmith", "armorSmith",
                                     "goatarmorer", "relicShop",      "falkesShop", "fishBombShop"};
    float x = kMarketX - 16.0f;
    for (const char* behavior : merchants) {
        const bool cook = std::string(behavior) == "shopCook";
        w.AddSpawnPoint(Object(behavior, kTypeNpc, x, kGroundY,
                               {{"animResource", cook ? tbSampleTownsfolk::kCookPath : tbSampleTownsfolk::kPath},
                                {"animSequence", "idle"},
                                {"npcName", behavior},
                                {"behavior", behavior},
                                {"shop", "health"},
                                {"dialog", "Village_Merchant_01"}}));
        x += 4.0f;
    }
    w.AddSpawnPoint(Object("ballHost", kTypeNpc, kPlayFieldX - 12.0f, kGroundY,
                           {{"animResource", tbSampleTownsfolk::kHostPath},
                            {"animSequence", "idle"},
                            {"npcName", "ballHost"},
                            {"behavior", "ballGame"},
                            {"SONG", "3"},
                            {"dialog", "NPC_clergy_01"}}));
    w.AddSpawnPoint(Object("dancer", kTypeNpc, kPlayFieldX - 4.0f, kGroundY,
                           {{"animResource", tbSampleSongs::kDancerPath},
                            {"animSequence", "idle"},
                            {"npcName", "dancer"},
                            {"behavior", "dancer"},
                            {"SONG", "4"}}));
    w.AddSpawnPoint(Object("songScholar", kTypeNpc, kPlayFieldX + 4.0f, kGroundY,
                           {{"animResource", tbSampleTownsfolk::kScholarPath},
                            {"animSequence", "idle"},
                            {"npcName", "songScholar"},
                            {"behavior", "ZidevScroll"},
                            {"dialog", "Village_Talker_01"}}));
    w.AddSpawnPoint(Object("whistler", kTypeNpc, kPlayFieldX + 12.0f, kGroundY,
                           {{"animResource", tbSampleTownsfolk::kMusicianPath},
                            {"animSequence", "idle"},
                            {"npcName", "whistler"},
                            {"behavior", "leerWhistle"},
                            {"dialog", "Village_Talker_01"}}));
}

/// The brewhall: the foot of the alchemist's village's one tall room, whose floor the host's
/// ride down ends on, with the essence machine's places.
void AddBrewhall(tbLevelWriter& w) {
    const int32 floor = int32(-kBrewhallFloorY * 10.0f);
    const int32 bottom = kTopPixels + (kBrewhallRoomsDown + 1) * kRoomPixelsH;
    w.AddCollisionLayer({"brewhall_ground", 0x1, 0x2, {{kLeftPixels, floor, kRoomPixelsW, bottom - floor, 0, 0}}});
    const struct {
        const char* name;
        float x, y;
    } marks[] = {{"essence_machine_idle", -8.0f, kBrewhallFloorY + 6.0f},
                 {"essence_enter", -8.0f, kBrewhallFloorY + 9.0f}};
    for (const auto& m : marks) {
        tbLevelWriter::SpawnPoint marker;
        marker.name = m.name;
        marker.x = m.x * 10.0f;
        marker.y = -m.y * 10.0f;
        w.AddMarker(marker);
    }
}

/// The alchemist's hub host at her potion table, with her recipe shop.
void AddHost(tbLevelWriter& w) {
    w.AddSpawnPoint(Object("vudi", kTypeNpc, kVudiX, kGroundY,
                           {{"animResource", tbSampleVudi::kHostPath},
                            {"animSequence", "idle"},
                            {"npcName", "vudi"},
                            {"behavior", "vudi"},
                            {"shoptrigger", "recipe"}}));
}

/// The armory's event: the object whose rectangle is the armorer's screen from the ground up,
/// the guards' two entry markers and the four the hidden boss walks between, the layers the event switches (the
/// soft floor and the ladder it opens after the battle, the two hard layers), the level's own
/// NPCs (the armorer and his minion stay after the battle, a deck hand stands on the ship, a
/// customer goes) and the street's passer-by rectangle.
void AddArmory(tbLevelWriter& w) {
    // Half extents 20 x 6: the arena's floor is the ground.
    tbLevelWriter::SpawnPoint event = Object("armoryBattle", kTypeArmoryBattle, 0.0f, kGroundY + 6.0f, {});
    event.param0 = 20.0f * 20.0f;
    event.param1 = 6.0f * 20.0f;
    w.AddSpawnPoint(event);
    const struct {
        const char* name;
        float x, y;
    } marks[] = {{"marker_ll", -17.0f, kGroundY + 1.0f}, {"marker_lr", 17.0f, kGroundY + 1.0f},
                 {"marker_1", 8.0f, kGroundY},           {"marker_2", 12.0f, kGroundY},
                 {"marker_3", 2.0f, kGroundY},           {"marker_4", -4.0f, kGroundY}};
    for (const auto& m : marks) {
        tbLevelWriter::SpawnPoint marker;
        marker.name = m.name;
        marker.x = m.x * 10.0f;
        marker.y = -m.y * 10.0f;
        w.AddMarker(marker);
    }
    const int32 ground = kTopPixels + kRoomPixelsH - 32;
    // The deck's soft floor, high over the square, and the ladder up to it.
    w.AddCollisionLayer({"collision_soft", 0x1, 0x2, {{kLeftPixels + 96, ground - 160, 208, 16, 0, 0}}});
    w.AddCollisionLayer({"ladder", 0x1, 0x2, {{kLeftPixels + 304, ground - 160, 16, 160, 0, 0}}});
    // Two low steps at the screen's left end.
    w.AddCollisionLayer({"collision_hard3", 0x1, 0x2, {{kLeftPixels, ground - 16, 16, 16, 0, 0}}});
    w.AddCollisionLayer({"collision_hard4", 0x1, 0x2, {{kLeftPixels + 16, ground - 16, 16, 16, 0, 0}}});
    const char* folk = tbSampleTownsfolk::kPath;
    w.AddSpawnPoint(Object("armorer", kTypeNpc, 4.0f, kGroundY,
                           {{"animResource", tbSampleTownsfolk::kStoryPath},
                            {"animSequence", "idle"},
                            {"npcName", "armorer"},
                            {"postBattle", "ground"},
                            {"dialog", "Village_Talker_01"}}));
    w.AddSpawnPoint(Object("armorerMinion", kTypeNpc, 6.0f, kGroundY,
                           {{"animResource", folk},
                            {"animSequence", "idle"},
                            {"npcName", "armorerMinion"},
                            {"behavior", "armorerMinion"},
                            {"postBattle", "ground"}}));
    w.AddSpawnPoint(
        Object("deckHand", kTypeNpc, 0.0f, kGroundY + 6.0f,
               {{"animResource", folk}, {"animSequence", "idle"}, {"npcName", "deckHand"}, {"postBattle", "ship"}}));
    w.AddSpawnPoint(Object("customer", kTypeNpc, -6.0f, kGroundY,
                           {{"animResource", folk}, {"animSequence", "idle"}, {"npcName", "customer"}}));
    tbLevelWriter::SpawnPoint rect = Object("armoryStreet", kTypePasserbyRect, 0.0f, kGroundY + 1.0f,
                                            {{"START", "a1"}, {"TIME_MIN", "4"}, {"TIME_MAX", "8"}});
    rect.param0 = 16.0f * 20.0f;
    rect.param1 = 20.0f;
    w.AddSpawnPoint(rect);
}

/// One challenge's point and what its course needs, for the state named `state`: its blobs
/// defeated within a minute (with four hearts from the first), the gold of its gems collected
/// within a minute, or twenty seconds survived beside a blob from a standing start. `player`
/// names the campaign's hero (null for the first), whom the rules would otherwise replace by
/// the first hero; `twoPlayers` asks for a second player, whose start stands beside the first.
void AddCourse(tbLevelWriter& w, Course course, const char* state, const char* player, bool twoPlayers) {
    std::vector<Property> rules = {{"challenge", state}};
    if (player) rules.push_back({"player", player});
    if (course == kCourse_Defeat) {
        rules.insert(rules.end(),
                     {{"goal", "defeatEnemies"}, {"timeLimit", "60"}, {"healthMax", "4"}, {"healthStart", "8"}});
    } else if (course == kCourse_Gold) {
        rules.insert(rules.end(), {{"goal", "collectRirozudo"}, {"goldGoal", kChallengeGoldGoal}, {"timeLimit", "60"}});
    } else {
        rules.insert(rules.end(), {{"goal", "survive"}, {"timeLimit", "20"}, {"start", "standing"}});
        if (twoPlayers) rules.push_back({"multiplayer", ""});
    }
    w.AddSpawnPoint(Object("challengeStart", kTypeChallengePoint, kChallengeStartX, kGroundY, std::move(rules)));
    if (twoPlayers) {
        w.AddSpawnPoint(Object("challengeStart2", kTypeChallengePoint, kChallengeStartX + 2.0f, kGroundY,
                               {{"challenge", state}, {"PLAYERNUM", "1"}}));
    }
    if (course == kCourse_Defeat) {
        const char* names[] = {"blob0", "blob1", "blob2"};
        for (int32 i = 0; i < kChallengeEnemies; ++i)
            w.AddSpawnPoint(Object(names[i], kTypeBlob, kChallengeEnemyX + 5.0f * float(i), kGroundY, {}));
    } else if (course == kCourse_Gold) {
        const char* names[] = {"gem0", "gem1", "gem2", "gem3"};
        for (int32 i = 0; i < 4; ++i)
            w.AddSpawnPoint(Object(names[i], kTypeGem, -6.0f + 4.0f * float(i), kGroundY + 0.8f, {}));
    } else {
        w.AddSpawnPoint(Object("blob0", kTypeBlob, kChallengeEnemyX, kGroundY, {}));
    }
}

/// The numbered rooms take the three courses in turn; a boss's room, whose boss the sample data
/// does not build, asks for its blobs beaten in his stead. The reaper reads his campaign's boss
/// rooms from their "_v2" files.
constexpr ChallengeRoom kChallengeRooms[] = {
    {"challenge_05", nullptr, kCourse_Defeat},
    {"challenge_06", nullptr, kCourse_Gold},
    {"challenge_07", nullptr, kCourse_Survive},
    {"challenge_10", nullptr, kCourse_Defeat},
    {"challenge_16", nullptr, kCourse_Gold},
    {"challenge_18", nullptr, kCourse_Survive},
    {"challenge_19", nullptr, kCourse_Defeat},
    {"challenge_devovegk", nullptr, kCourse_Defeat},
    {"challenge_gigagk", nullptr, kCourse_Defeat},
    {"challenge_radargk", nullptr, kCourse_Defeat},
    {"challenge_21", "DVK", kCourse_Defeat},
    {"challenge_22", "DVK", kCourse_Gold},
    {"challenge_23", "DVK", kCourse_Survive},
    {"challenge_24", "DVK", kCourse_Defeat},
    {"challenge_25", "DVK", kCourse_Gold},
    {"challenge_26", "DVK", kCourse_Survive},
    {"challenge_27", "DVK", kCourse_Defeat},
    {"challenge_28", "DVK", kCourse_Gold},
    {"challenge_29", "DVK", kCourse_Survive},
    {"challenge_30", "DVK", kCourse_Defeat},
    {"challenge_kingdvk", "DVK", kCourse_Defeat},
    {"challenge_devediddvk", "DVK", kCourse_Defeat},
    {"challenge_sunfeldvk", "DVK", kCourse_Defeat},
    {"challenge_pumbisdvk", "DVK", kCourse_Defeat},
    {"challenge_wamseldvk", "DVK", kCourse_Defeat},
    {"challenge_doderuvedirdvk", "DVK", kCourse_Defeat},
    {"challenge_hesmalindvk", "DVK", kCourse_Defeat},
    {"challenge_gigadvk", "DVK", kCourse_Defeat},
    {"challenge_gigadvk2", "DVK", kCourse_Defeat},
    {"challenge_radardvk", "DVK", kCourse_Defeat},
    {"challenge_boltdvk", "DVK", kCourse_Defeat},
    {"challenge_hatdvk", "DVK", kCourse_Defeat},
    {"challenge_31", "DDVK", kCourse_Defeat},
    {"challenge_32", "DDVK", kCourse_Gold},
    {"challenge_33", "DDVK", kCourse_Survive},
    {"challenge_34", "DDVK", kCourse_Defeat},
    {"challenge_35", "DDVK", kCourse_Gold},
    {"challenge_36", "DDVK", kCourse_Survive},
    {"challenge_37", "DDVK", kCourse_Defeat},
    {"challenge_38", "DDVK", kCourse_Gold},
    {"challenge_39", "DDVK", kCourse_Survive},
    {"challenge_40", "DDVK", kCourse_Defeat},
    {"challenge_kingddvk_v2", "DDVK", kCourse_Defeat},
    {"challenge_devedidddvk_v2", "DDVK", kCourse_Defeat},
    {"challenge_devoveddvk_v2", "DDVK", kCourse_Defeat},
    {"challenge_sunfelddvk_v2", "DDVK", kCourse_Defeat},
    {"challenge_doderuvedirddvk_v2", "DDVK", kCourse_Defeat},
    {"challenge_hesmalinddvk_v2", "DDVK", kCourse_Defeat},
    {"challenge_41", "ZVK", kCourse_Defeat},
    {"challenge_42", "ZVK", kCourse_Gold},
    {"challenge_43", "ZVK", kCourse_Survive},
    {"challenge_44", "ZVK", kCourse_Defeat},
    {"challenge_45", "ZVK", kCourse_Gold},
    {"challenge_sunfelzvk", "ZVK", kCourse_Defeat},
    {"challenge_boltzvk", "ZVK", kCourse_Defeat},
    {"challenge_ghostzvk", "ZVK", kCourse_Defeat},
    {"challenge_radarzvk", "ZVK", kCourse_Defeat},
    {"challenge_hatzvk", "ZVK", kCourse_Defeat},
    {"challenge_devedidzvk", "ZVK", kCourse_Defeat},
    {"challenge_hesmalinzvk", "ZVK", kCourse_Defeat},
};

/// The map's events that are walked to their far end (the second and third relic rooms, the
/// alchemist's too, and the guests' arena before their battle; the first relic course has its
/// merchants' writer), the catapult's field, whose catapult flings the hero on to the village,
/// and the exchange battle's battleground, a floor to fight on until the round's clock runs out.
constexpr EventRoom kEventRooms[] = {
    {"catapult", kLeave_Catapult},     {"relic_2", kLeave_Exit},        {"relic_3", kLeave_Exit},
    {"relic_2_devove", kLeave_Exit},   {"relic_3_devove", kLeave_Exit}, {"encounter_brsetup", kLeave_Exit},
    {"sp_battleground", kLeave_Clock},
};

tbLevelWriter MakeLevel(bool armorer, bool challenge, Level level, const ChallengeRoom* room = nullptr,
                        const EventRoom* event = nullptr) {
    tbLevelWriter w;
    const bool street = level == kLevel_Village;
    const bool alchemist = level == kLevel_VillageDevove;
    const int32 rooms = RoomsOf(street, armorer);
    w.AddCollisionLayer(
        {"ground", 0x1, 0x2, {{kLeftPixels, kTopPixels + kRoomPixelsH - 32, kRoomPixelsW * rooms, 32, 0, 0}}});
    tbLevelWriter::CollisionLayer roomLayer = {"rooms", 0, 0x4, {}};
    // The alchemist's village and her brewhall below are one room, three screens high: the
    // camera keeps to its top until her ride takes it down.
    const int32 roomHeight = alchemist ? (kBrewhallRoomsDown + 1) * kRoomPixelsH : kRoomPixelsH;
    for (int32 room = 0; room < rooms; ++room)
        roomLayer.shapes.push_back({kLeftPixels + room * kRoomPixelsW, kTopPixels, kRoomPixelsW, roomHeight, 0, 0});
    w.AddCollisionLayer(roomLayer);
    if (street) {
        AddStreet(w);
        AddMarket(w);
    }
    if (alchemist) AddBrewhall(w);
    if (armorer) {
        const int32 x = kLeftPixels + int32(kLadderColumn * kTilePixels);
        const int32 height = int32(kLadderTiles * kTilePixels);
        w.AddCollisionLayer(
            {"ladder_hidden", 0x1, 0x2, {{x, kTopPixels + kRoomPixelsH - 32 - height, 16, height, 0, 0}}});
        for (const tbLevelWriter::CollisionLayer& layer : tbSampleHatBoss::ShopCollisionLayers(kHatShopLeft, kGroundY))
            w.AddCollisionLayer(layer);
        tbSampleHatBoss::AddShopPoints(w, kHatShopLeft, kGroundY);
        AddArmory(w);
    }
    w.AddSpawnPoint(Object("player", kTypePlayer, -14.0f, kGroundY, {}));
    if (street) {
        AddVillagers(w);
        tbSampleTownResidents::AddSquare(w, kSquareX, kGroundY);
    }
    if (alchemist) {
        AddHost(w);
        tbSampleTownResidents::AddMusician(w, kVudiX - 10.0f, kGroundY);
        tbSampleTownResidents::AddTutorial(w, -16.0f, kGroundY);
    }
    if (challenge) {
        w.AddSpawnPoint(Object("goal", kTypeGoal, kGoalX, kGroundY, {}));
        if (room) {
            AddCourse(w, room->course, ChallengeRoomState(*room).c_str(), room->player, false);
        } else if (level == kLevel_Challenge) {
            // The first challenge: every one of its three blobs defeated within a minute, with
            // four hearts from the first.
            AddCourse(w, kCourse_Defeat, "GAMESTATE_CHALLENGE_01", nullptr, false);
        } else if (level == kLevel_ChallengeGold) {
            AddCourse(w, kCourse_Gold, "GAMESTATE_CHALLENGE_02", nullptr, false);
        } else {
            // The fourth: survived by two players.
            AddCourse(w, kCourse_Survive, "GAMESTATE_CHALLENGE_04", nullptr, true);
        }
    } else if (event && event->leave == kLeave_Exit) {
        w.AddSpawnPoint(Object("exit", kTypeWarp, kGoalX, kGroundY + 1.2f, {}));
    } else if (event && event->leave == kLeave_Clock) {
        // Nothing to reach: the round ends on its clock.
    } else {
        w.AddSpawnPoint(Object("catapult", kTypeCatapult, kCatapultX, kGroundY, {}));
    }
    // Where players enter and where the catapult drops them.
    const char* const markers[] = {"marker_enter", "marker_respawn", "catapult_0", "catapult_1", "catapult_c"};
    float x = -14.0f;
    for (const char* name : markers) {
        tbLevelWriter::SpawnPoint marker;
        marker.name = name;
        marker.x = x * 10.0f;
        marker.y = -kGroundY * 10.0f;
        w.AddMarker(marker);
        x += 2.0f;
    }
    return w;
}

tbLayerWriter MakeLayers(bool armorer, bool street, bool alchemist, bool exitDoor = false) {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels * 2;
    sheet.height = kTilePixels;
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < sheet.width; ++x) sheet.pixels.push_back(x < kTilePixels ? kGroundColor : kLadderColor);
    }
    const uint32 image = w.AddImage(sheet);
    const uint32 uvBase = w.AddUvs({0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f});
    auto layer = [&](const char* name, uint16 tile, auto inside, int32 onlyRoom = -1) {
        tbLayerWriter::Layer l;
        l.name = name;
        l.batches = {{1, image, 0, 0, uvBase}};
        l.roomsAcross = RoomsOf(street, armorer);
        l.roomsDown = 1;
        l.originX = kLeft + 0.8f;
        l.originY = kTop - 0.8f;
        std::vector<uint16> room(kRoomW * kRoomH, 0);
        for (uint32 y = 0; y < kRoomH; ++y) {
            for (uint32 x = 0; x < kRoomW; ++x) {
                if (inside(x, y)) room[y * kRoomW + x] = tile;
            }
        }
        const std::vector<uint16> empty(kRoomW * kRoomH, 0);
        const int32 count = RoomsOf(street, armorer);
        for (int32 r = 0; r < count; ++r) l.rooms.push_back(onlyRoom < 0 || onlyRoom == r ? room : empty);
        w.AddLayer(l);
    };
    layer("PF_MAIN", kGround, [](uint32, uint32 y) { return y >= kRoomH - 2; });
    if (alchemist) {
        // The brewhall's floor and its pool, at the foot of the room.
        constexpr uint32 kFloorRow = 12;
        const auto brewhall = [&](const char* name, uint16 tile, auto inside) {
            tbLayerWriter::Layer l;
            l.name = name;
            l.batches = {{1, image, 0, 0, uvBase}};
            l.roomsAcross = 1;
            l.roomsDown = kBrewhallRoomsDown + 1;
            l.originX = kLeft + 0.8f;
            // Shifted so that the floor row's top is the floor's.
            l.originY = kBrewhallFloorY + 1.6f * f32(kBrewhallRoomsDown * kRoomH + kFloorRow) - 0.8f;
            std::vector<uint16> room(kRoomW * kRoomH, 0);
            for (uint32 y = 0; y < kRoomH; ++y) {
                for (uint32 x = 0; x < kRoomW; ++x) {
                    if (inside(x, y)) room[y * kRoomW + x] = tile;
                }
            }
            l.rooms.assign(size_t(l.roomsAcross * l.roomsDown), std::vector<uint16>(kRoomW * kRoomH, 0));
            l.rooms[size_t(kBrewhallRoomsDown)] = room;
            w.AddLayer(l);
        };
        brewhall("vudiBrewhall1", kGround, [](uint32, uint32 y) { return y >= kFloorRow; });
        brewhall("PF_Water", kLadder, [](uint32 x, uint32 y) { return y == kFloorRow - 1 && x >= kRoomW - 6; });
    }
    // The exit's door, drawn where the warp at kGoalX stands so that a player sees where to go.
    if (exitDoor) {
        constexpr uint32 kDoorColumn = uint32((kGoalX - kLeft) / 1.6f);
        layer("BG_EXIT", kLadder, [](uint32 x, uint32 y) {
            return (x == kDoorColumn - 1 || x == kDoorColumn) && y >= kRoomH - 6 && y < kRoomH - 2;
        });
    }
    // The ball field's fence: a row of posts above the ground of the fourth room.
    if (street) {
        layer(
            "PF_GAME_HIDDEN", kGround, [](uint32 x, uint32 y) { return y == kRoomH - 3 && x % 4 == 0; }, 3);
    }
    if (armorer) {
        // The armory's ship: its deck and hull over the square, the houses it carries and its
        // far masts, and the ladder up; all lift off together.
        layer(
            "PF_SHIP", kGround, [](uint32 x, uint32 y) { return y == 4 && x >= 6 && x < 19; }, 0);
        layer(
            "PF_BGClose_SHIP", kGround, [](uint32 x, uint32 y) { return y == 5 && x >= 7 && x < 18; }, 0);
        layer(
            "CLOSE_HOUSES_SHIP", kLadder, [](uint32 x, uint32 y) { return y == 3 && x % 3 == 0 && x >= 6 && x < 19; },
            0);
        layer(
            "PFMG_SHIP", kGround, [](uint32 x, uint32 y) { return y == 6 && x >= 8 && x < 17; }, 0);
        for (const char* mast : {"PF_BG1_SHIP", "PF_BG2_SHIP", "PF_BG3_SHIP"}) {
            const uint32 column = mast[5] == '1' ? 8u : mast[5] == '2' ? 12u : 16u;
            layer(
                mast, kLadder, [column](uint32 x, uint32 y) { return x == column && y < 4; }, 0);
        }
        layer(
            "LADDER", kLadder, [](uint32 x, uint32 y) { return x == 19 && y >= 4 && y < kRoomH - 2; }, 0);
        layer(
            "LADDER_HIDE", kLadder,
            [](uint32 x, uint32 y) { return x == kLadderColumn && y < kRoomH - 2 && y >= kRoomH - 2 - kLadderTiles; },
            0);
        const tbSampleArena::Grid grid{kTilePixels, kRoomW,     kRoomH,       uint32(kArmorerRooms),
                                       kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
        tbSampleHatBoss::AddShopLayers(w, grid, image, uvBase, kLadder, kHatShopLeft, kGroundY);
    }
    return w;
}

bool WritePak(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath,
              const tbLevelWriter& level, const tbLayerWriter& layers, std::string* error) {
    const std::vector<uint8> layerBytes = layers.Build(error);
    if (layerBytes.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(levelPath, level.Build(), false, error) && pak.AddFile(layerPath, layerBytes, false, error) &&
           pak.WriteFile(folder + "/" + pakName, error);
}

}  // namespace

bool WriteArmoryFolk(const std::string& folder, std::string* error) {
    const struct {
        const char* path;
        uint32 colour;
    } folk[] = {{"NPCs/lumben.anb", 0},
                {"NPCs/shoresman.anb", 0xff3080c0u},
                {"NPCs/nombot.anb", 0xff808080u},
                {"NPCs/genericRuzeze.anb", 0xffb03030u},
                {"NPCs/maiden.anb", 0xffe080a0u},
                {"NPCs/tunic.anb", 0xff40a060u},
                {"NPCs/bagFella.anb", 0xffa08050u},
                {"NPCs/peacock.anb", 0xff2090a0u},
                {"NPCs/mushroom.anb", 0xffd04040u},
                {"NPCs/lashetGrands.anb", 0xff8060c0u}};
    if (!tbToolFiles::MakeDirs(folder + "/NPCs", error)) return false;
    for (const auto& f : folk) {
        const std::vector<uint8> bundle =
            f.colour ? tbSampleTownsfolk::Build(f.colour) : tbSampleTownsfolk::BuildStory();
        if (!tbToolFiles::Write(folder + "/" + f.path, bundle, error)) return false;
    }
    return true;
}

const ChallengeRoom* ChallengeRooms(int32* count) {
    *count = int32(TB_ARRAY_SIZE(kChallengeRooms));
    return kChallengeRooms;
}

std::string ChallengeRoomState(const ChallengeRoom& room) {
    std::string name = room.stem;
    const std::string reaper = "_v2";
    if (name.size() > reaper.size() && name.compare(name.size() - reaper.size(), reaper.size(), reaper) == 0)
        name.resize(name.size() - reaper.size());
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return "GAMESTATE_" + name;
}

const EventRoom* EventRooms(int32* count) {
    *count = int32(TB_ARRAY_SIZE(kEventRooms));
    return kEventRooms;
}

tbLevelWriter BuildEventRoom(const EventRoom& room) {
    return MakeLevel(false, false, kLevel_Challenge, nullptr, &room);
}

tbLevelWriter BuildChallengeRoom(const ChallengeRoom& room) { return MakeLevel(false, true, kLevel_Challenge, &room); }

tbLevelWriter BuildLevel(Level level) {
    const bool challenge =
        level == kLevel_Challenge || level == kLevel_ChallengeGold || level == kLevel_ChallengeSurvive;
    return MakeLevel(level == kLevel_Armorer, challenge, level);
}

tbLayerWriter BuildLayers(Level level) {
    return MakeLayers(level == kLevel_Armorer, level == kLevel_Village, level == kLevel_VillageDevove);
}

namespace {

bool WriteEventRooms(const std::string& folder, std::string* error) {
    for (const EventRoom& room : kEventRooms) {
        const std::string stem = room.stem;
        const std::string path = "levels/event/" + stem;
        const tbLayerWriter layers = MakeLayers(false, false, false, room.leave == kLeave_Exit);
        if (!WritePak(folder, (stem + ".pak").c_str(), (path + ".lvb").c_str(), (path + ".ltb").c_str(),
                      BuildEventRoom(room), layers, error))
            return false;
    }
    return true;
}

bool WriteChallengeRooms(const std::string& folder, std::string* error) {
    const tbLayerWriter layers = BuildLayers(kLevel_Challenge);
    for (const ChallengeRoom& room : kChallengeRooms) {
        const std::string stem = room.stem;
        const std::string path = "levels/challenge/" + stem;
        if (!WritePak(folder, (stem + ".pak").c_str(), (path + ".lvb").c_str(), (path + ".ltb").c_str(),
                      BuildChallengeRoom(room), layers, error))
            return false;
    }
    return true;
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) && tbSampleWarpBundles::Write(folder, error) &&
           WriteArmoryFolk(folder, error) &&
           WritePak(folder, kVillagePak, kVillageLevelPath, kVillageLayerPath, BuildLevel(kLevel_Village),
                    BuildLayers(kLevel_Village), error) &&
           WritePak(folder, kVillageDevovePak, kVillageDevoveLevelPath, kVillageDevoveLayerPath,
                    BuildLevel(kLevel_VillageDevove), BuildLayers(kLevel_VillageDevove), error) &&
           WritePak(folder, kArmorerPak, kArmorerLevelPath, kArmorerLayerPath, BuildLevel(kLevel_Armorer),
                    BuildLayers(kLevel_Armorer), error) &&
           // The alchemist reads the armory from files of her own; its event is the same.
           WritePak(folder, "armorer_devove.pak", "levels/event/armorer_devove.lvb", "levels/event/armorer_devove.ltb",
                    BuildLevel(kLevel_Armorer), BuildLayers(kLevel_Armorer), error) &&
           WritePak(folder, kChallengePak, kChallengeLevelPath, kChallengeLayerPath, BuildLevel(kLevel_Challenge),
                    BuildLayers(kLevel_Challenge), error) &&
           WritePak(folder, "challenge_02.pak", "levels/challenge/challenge_02.lvb",
                    "levels/challenge/challenge_02.ltb", BuildLevel(kLevel_ChallengeGold),
                    BuildLayers(kLevel_ChallengeGold), error) &&
           WritePak(folder, "challenge_04.pak", "levels/challenge/challenge_04.lvb",
                    "levels/challenge/challenge_04.ltb", BuildLevel(kLevel_ChallengeSurvive),
                    BuildLayers(kLevel_ChallengeSurvive), error) &&
           WriteChallengeRooms(folder, error) && WriteEventRooms(folder, error);
}

}  // namespace tbSampleLevelEvents
