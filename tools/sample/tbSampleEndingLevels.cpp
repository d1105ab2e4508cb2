#include "tbSampleEndingLevels.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkWorld.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleCinemaCast.h"
#include "tbSampleEndingProps.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleEndingLevels {

namespace {

constexpr uint32 kEndTilePixels = 16;
constexpr uint32 kEndRoomW = 25, kEndRoomH = 15, kEndRooms = 3;
constexpr int32 kEndRoomPixelsW = int32(kEndRoomW * kEndTilePixels);
constexpr int32 kEndRoomPixelsH = int32(kEndRoomH * kEndTilePixels);
constexpr int32 kEndLeftPixels = -int32(kEndRooms) * kEndRoomPixelsW / 2;
constexpr int32 kEndTopPixels = -kEndRoomPixelsH / 2;
constexpr float kEndLeft = -60.0f, kEndTop = 12.0f;
constexpr uint16 kEndTile = 0x8001;
constexpr uint32 kEndGroundColour = 0xff506070u, kEndLadderColour = 0xff8060a0u, kEndSceneryColour = 0xff304050u,
                 kEndDarkColour = 0xff101820u;
constexpr uint16 kEndTypeChest = 20, kEndTypeController = 166, kEndTypeCatapult = 178;
constexpr uint16 kEndTypeAnimTile = 46;
constexpr uint16 kEndTypeRirozudo = 109;
constexpr uint16 kEndTypeSepiaScene = 273, kEndTypeVova = 287;

// The gearwork spire's figures: the walkers run from the left along the floor; the rat rides
// down behind the curtain, crawls to the claw and runs off; the knife flies through the blade,
// over the tip assembler and on as a rocket.
constexpr float kSpireRatY = 4.0f, kSpireKnifeY = 2.0f;
const std::vector<EndMarker> kSpireMarkers = {
    {"nafon_start", -36.0f, kFloorTop + 1.0f}, {"nafon_transform", -12.0f, kFloorTop},
    {"rat_start", -30.0f, kSpireRatY},         {"rat_transform", -18.0f, kFloorTop},
    {"rat_screw", -10.0f, kFloorTop},          {"knife_start", -34.0f, kSpireKnifeY},
    {"knife_fire", -22.0f, kSpireKnifeY},      {"knife_tip", -14.0f, kSpireKnifeY},
    {"knife_tipturn", -6.0f, kSpireKnifeY},    {"knife_tip2intro", 2.0f, kSpireKnifeY},
    {"knife_tip2", 10.0f, kSpireKnifeY},       {"knife_scope", 18.0f, kSpireKnifeY},
};
const std::vector<EndPath> kSpirePaths = {
    {"rat1", {{-30.0f, kSpireRatY, 0.0f}, {-24.0f, kSpireRatY, 0.0f}, {-18.0f, kFloorTop + 0.5f, 0.0f}}},
    {"knife1", {{-34.0f, kSpireKnifeY, 0.0f}, {30.0f, kSpireKnifeY, 0.0f}}},
};
const std::vector<EndTile> kSpireTiles = {
    {"curtain", "curtainBlock", -18.0f},
    {"claw", "clawWindUp", -10.0f},
    {"blade", "blade", -22.0f},
    // The reaper's spire: the sword machine and the tip assembler.
    {"swordMachine", "swordMachineOpen", -6.0f},
    {"tipAssembler", "tipAssemblerPress", 6.0f},
};

/// The king's ending: a level of its own for every state, with the cast, markers and layers its
/// scenes look up. The flybys his campaign alone has keep the state's own level name; the others
/// are his copies, named as the world names them for him.
const std::vector<EndLevel>& KingLevels() {
    static const std::vector<EndLevel> levels = {
        {GAMESTATE_CINEMA_ENDING_FLYBY_START,
         "levels/ending/credits_airship_zova",
         // The opening scene turns the helmsman's wheel through his behaviour.
         {{"bard", -6.0f}, {"helmsman", -2.0f, kEndTypeNpc, kFloorTop, "shipWheel"}, {"wamsel", 2.0f}, {"hat", 12.0f}},
         {},
         {{"boat_idle", -30.0f, kFloorTop + 4.0f}, {"hesmalin_end", 16.0f, kFloorTop + 12.0f}},
         {},
         {},
         {"BG", "BGSpaceRain1", "BGSpaceRain2", "BGSpaceRain3", "BGSpaceRain4", "BGSpaceRain5", "FSHOP_BG", "FSHOP_MG",
          "FSHOP_PF", "fog2"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TR, "levels/ending/credits_vevavuzu_zova", {}, {}},
        // The sea knight raises and lowers his water as in his fight: its tiles and its layer.
        {GAMESTATE_CINEMA_ENDING_FLYBY_IW,
         "levels/ending/credits_flybyIw_zova",
         {{"rirozudo", 4.0f, kEndTypeRirozudo}},
         {},
         {},
         {},
         {},
         {"PF_WATER_RZK"},
         {},
         {"water_RZK"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB,
         "levels/ending/credits_flybyTowerhub",
         {{"apple", -6.0f}, {"bone", -12.0f}},
         {},
         {{"devedid", -16.0f}, {"run_1", 0.0f}, {"run_2", 10.0f}}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE,
         "levels/ending/credits_flybyCardhouse",
         {{"devove", -14.0f},
          {"nombot", -4.0f},
          {"falkes", -8.0f},
          {"vudi", -18.0f},
          {"hedge", 0.0f},
          {"bomb", 1.6f},
          {"lashet", 24.0f},
          {"hifen", 28.0f},
          {"goat", 32.0f},
          {"guard", -24.0f}},
         {},
         {{"card_board", 6.0f}, {"stop_1", 12.0f}, {"stop_2", 16.0f}, {"stop_3", 20.0f}}},
        {GAMESTATE_CINEMA_ENDING_ARMORY,
         "levels/ending/credits_armory_zova",
         {{"hatPull", -4.0f},
          {"hatFall", 0.0f},
          {"radar", -20.0f},
          {"shopper0", -28.0f},
          {"shopper1", -26.0f},
          {"shopper2", -24.0f}},
         {},
         {{"radarStop", -8.0f}, {"shop0", 4.0f}, {"shop1", 6.0f}, {"shop2", 8.0f}},
         {},
         {},
         {"FSHOP_BG", "FSHOP_MG", "FSHOP_PF"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS,
         "levels/ending/credits_flybyLaurels",
         {{"bigGhost", 14.0f},
          {"duelist", -10.0f},
          {"ghost0", 6.0f},
          {"ghost1", 9.0f},
          {"ghost2", 12.0f},
          {"npc0", -20.0f},
          {"npc1", -18.0f},
          {"npc2", -16.0f},
          {"npc3", -14.0f},
          {"npc4", -12.0f}},
         {},
         {},
         {},
         {},
         {"BG", "PF", "PF_BG", "trapDoor"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE,
         "levels/ending/credits_flybyZvkHouse",
         {{"scroll", -16.0f},
          {"bard", -12.0f},
          {"mom", -8.0f},
          {"nurse", -4.0f},
          {"rooster", 0.0f},
          {"selmik", 4.0f},
          {"horse", 8.0f},
          {"hedge", 12.0f},
          {"magic", 16.0f},
          {"robot", 20.0f}},
         {},
         {},
         {},
         {},
         {"FamilyPortrait"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL,
         "levels/ending/credits_flybyHawfel",
         {{"doderUvedir", -6.0f}, {"kelbun", -2.0f}, {"pumbis", 2.0f}, {"sunfel", 6.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE,
         "levels/ending/credits_vuvavaruvPre_zova",
         {{"zova", 0.0f}, {"vuvavaruv", 3.0f}, {"mom", -3.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST,
         "levels/ending/credits_vuvavaruvPost_zova",
         {{"zova", 0.0f}},
         {},
         {{"gk_enter", -8.0f}},
         {},
         {},
         {"PF_DOOR"}},
    };
    return levels;
}

const std::vector<EndLevel>& Levels() {
    static const std::vector<EndLevel> levels = {
        {GAMESTATE_CINEMA_ENDING_FLYBY_START, "levels/ending/credits_village", {}, {"wiltop"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_PR,
         "levels/ending/credits_flybyPr",
         {{"zvk", -6.0f}, {"vudi", -2.0f}, {"zova", 2.0f}, {"devove", 6.0f}},
         {}},
        // A flyby with no scene of these heroes: the camera only flies.
        {GAMESTATE_CINEMA_ENDING_FLYBY_TR, "levels/ending/credits_flybyTr", {}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_DV,
         "levels/ending/credits_flybyDv",
         {{"gk", -20.0f},
          {"vudi", 10.0f},
          {"ss", 14.0f},
          {"gs", 18.0f},
          {"chest", 4.0f, kEndTypeChest},
          {"devedid", -10.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_IW,
         "levels/ending/credits_flybyIw",
         {{"bag", -8.0f}, {"fish", -4.0f}, {"vudi", 0.0f}, {"rirozudo", 4.0f}, {"devove", 8.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_AL,
         "levels/ending/credits_flybyAl",
         {{"magicGal", -12.0f},
          {"devove", -8.0f},
          {"potionMaster", -4.0f},
          {"fiposk", 0.0f},
          {"clone", -4.0f},
          {"zidev", 6.0f},
          {"falkes", 12.0f},
          {"catapult", 18.0f, kEndTypeCatapult},
          {"launch_1", 20.0f},
          {"launch_2", 24.0f},
          {"operator", 27.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LC,
         "levels/ending/credits_flybyLc",
         {{"sfk", -16.0f},
          {"celebrate", -20.0f},
          {"adventurer", -22.0f},
          {"sunfel", 10.0f},
          {"devove", 4.0f},
          {"vudi", 2.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_D4D,
         "levels/ending/credits_d4d",
         {{"first", -6.0f}, {"second", 0.0f}, {"third", 6.0f}, {"ririr", 12.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_FM,
         "levels/ending/credits_flybyFm",
         {{"flower", -8.0f},
          {"lady", -5.0f},
          {"hifen", -2.0f},
          {"sambis", 1.0f},
          {"horse", 4.0f},
          {"dvk", 8.0f},
          {"table", 11.0f}},
         {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CT,
         "levels/ending/credits_flybyCt",
         {{"boy", -10.0f},
          {"girl", -8.0f},
          {"armorer", -4.0f},
          {"gorvin", -2.0f},
          {"pumbis", 2.0f},
          {"pumbisBot", 2.0f},
          {"devove", 24.0f},
          {"vudi", -20.0f}},
         {},
         kSpireMarkers,
         kSpirePaths,
         kSpireTiles},
        // The derelict frigate shows only its title over the moving camera.
        {GAMESTATE_CINEMA_ENDING_FLYBY_END, "levels/ending/credits_flybyEnd", {}, {}},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, "levels/ending/credits_campfirePre", {}, {}},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, "levels/ending/credits_campfirePost", {}, {}},
        // The reaper's and the king's vignettes and the sepia flashback; their scenes find their
        // casts or play without them. The reaper's village shares the start village's level file
        // in the first hero's campaign.
        {GAMESTATE_CINEMA_ENDING_LOCKET, "levels/ending/credits_locket", {}, {}},
        {GAMESTATE_CINEMA_ENDING_CORONATION, "levels/ending/credits_coronation", {}, {}},
        {GAMESTATE_CINEMA_ENDING_ARMORY, "levels/ending/credits_armory", {}, {}},
        {GAMESTATE_CINEMA_ENDING_VILLAGE, "levels/ending/credits_village", {}, {"wiltop"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, "levels/ending/credits_flybyTowerhub", {}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS, "levels/ending/credits_flybyLaurels", {}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE, "levels/ending/credits_flybyCardhouse", {}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE, "levels/ending/credits_flybyZvkHouse", {}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, "levels/ending/credits_flybyHawfel", {}, {}},
        // The epilogue's camp fire: the sepia scene, Vova and the hero as the NPC "devedid".
        {GAMESTATE_SEPIA_POST,
         "levels/event/sepia_post",
         {{"sepiaScene", 0.0f, kEndTypeSepiaScene}, {"vova", -3.2f, kEndTypeVova}, {"devedid", 3.2f}},
         {}},
    };
    return levels;
}

std::vector<tbLevelWriter::Shape> EndGround() {
    return {tbSamplePoints::Box(kEndLeft, -kEndLeft, kFloorTop, kFloorTop - 3.2f)};
}

tbLayerWriter EndLayers(const std::vector<const char*>& extra = {}) {
    tbLayerWriter w(kEndTilePixels, kEndRoomW, kEndRoomH);
    const uint32 ground = tbSampleArena::AddPlainTile(w, kEndTilePixels, kEndGroundColour);
    const uint32 ladder = tbSampleArena::AddPlainTile(w, kEndTilePixels, kEndLadderColour);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const tbSampleArena::Grid grid = {kEndTilePixels, kEndRoomW,     kEndRoomH,       kEndRooms,
                                      kEndLeftPixels, kEndTopPixels, kEndLeft + 0.8f, kEndTop - 0.8f};
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_MAIN", ground, uv, EndGround(), kEndTile));
    // The citadel's ladder, lowered by its scene; the village's castle.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "LADDER", ladder, uv,
                                         {tbSamplePoints::Box(20.0f, 21.6f, 8.0f, kFloorTop)}, kEndTile,
                                         tbSampleArena::kBehindHeroDepth));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "CASTLE", ladder, uv, {}, kEndTile, tbSampleArena::kBehindHeroDepth));
    // A level's own scenery: each named layer a band of its own colour, stacked up the sky, with
    // a darker swap palette for the scenes that darken a hall.
    float top = kEndTop - 1.6f;
    uint32 shade = 0;
    for (const char* name : extra) {
        const uint32 colour = kEndSceneryColour + 0x00080808u * (shade++ % 16u);
        const uint32 image = tbSampleArena::AddIndexedTile(w, kEndTilePixels, colour, kEndDarkColour);
        const std::vector<tbLevelWriter::Shape> band = {tbSamplePoints::Box(-20.0f, 20.0f, top, top - 1.6f)};
        w.AddLayer(tbSampleArena::SolidLayer(grid, name, image, uv, band, kEndTile, tbSampleArena::kBehindHeroDepth));
        top -= 1.6f;
    }
    return w;
}

/// A collision layer's flags for bodies of no category: built, and touching nothing.
constexpr uint32 kBodiesTouchingNothing = 0x2 | 0x8;

tbLevelWriter EndLevelFile(const EndLevel& level) {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, EndGround()});
    std::vector<tbLevelWriter::Shape> rooms;
    for (uint32 r = 0; r < kEndRooms; ++r) {
        rooms.push_back(
            {kEndLeftPixels + int32(r) * kEndRoomPixelsW, kEndTopPixels, kEndRoomPixelsW, kEndRoomPixelsH, 0, 0});
    }
    w.AddCollisionLayer({"rooms", 0, 0x4, rooms});
    // A layer is kept only with a body; this one's touches nothing, so only the picture it moves
    // with shows.
    for (const char* name : level.bodyLayers) {
        w.AddCollisionLayer(
            {name, 0, kBodiesTouchingNothing, {tbSamplePoints::Box(-1.6f, 1.6f, kFloorTop, kFloorTop - 1.6f)}});
    }
    w.AddSpline(tbSplineWriter::Build(
        kPathName, {tbSplineWriter::Line(tbVector3(kPathLeft, kPathY, 0.0f), tbVector3(kPathRight, kPathY, 0.0f))}));
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("cameraController", kEndTypeController, kPathLeft,
                                                                kPathY, {{"PATH", kPathName}, {"TIME", "16"}}, 0.0f)));
    for (const EndMember& m : level.cast) {
        std::vector<tbLevelWriter::Property> keys;
        if (m.type == kEndTypeNpc) {
            keys = {{"animResource", tbSampleCinemaCast::kPath}, {"animSequence", "idle"}, {"npcName", m.name}};
            if (m.behavior) keys.push_back({"behavior", m.behavior});
        }
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(m.name, m.type, m.x, m.y, keys)));
    }
    for (const char* marker : level.markers) {
        w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At(marker, 0, 0.0f, kFloorTop, {})));
    }
    for (const EndMarker& marker : level.placedMarkers) {
        w.AddMarker(tbSampleArena::Permanent(tbSamplePoints::At(marker.name, 0, marker.x, marker.y, {}, 0.0f)));
    }
    for (const EndPath& path : level.paths) {
        std::vector<tbSplineWriter::Segment> segments;
        for (size_t i = 0; i + 1 < path.points.size(); ++i) {
            segments.push_back(tbSplineWriter::Line(path.points[i], path.points[i + 1]));
        }
        w.AddSpline(tbSplineWriter::Build(path.name, segments));
    }
    for (const tbLevelWriter::SpawnPoint& object : level.objects) w.AddSpawnPoint(object);
    for (const EndTile& tile : level.tiles) {
        w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At(
            tile.name, kEndTypeAnimTile, tile.x, tile.y,
            {{"animResource", tbSampleEndingProps::kSpireTilesPath}, {"animSequence", tile.sequence}})));
    }
    return w;
}

}  // namespace

bool WriteLevel(const std::string& folder, const std::string& base, const EndLevel& level, std::string* error) {
    return EndLevelFile(level).WriteFile(folder + "/" + base + ".lvb", error) &&
           EndLayers(level.layers).WriteFile(folder + "/" + base + ".ltb", error);
}

std::string LevelBase(int32 state) {
    for (const EndLevel& level : Levels()) {
        if (level.state == state) return level.base;
    }
    return std::string();
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    // Every vignette's title and description; the descriptions speak of the hero through a
    // pronoun tag, as the game's own texts do.
    return {
        {"ending_vuvavaruv_title", "VUVAVARUV"},
        {"ending_vevavuzu_title", "VEVAVUZU"},
        {"ending_villageofdeath_title", "VILLAGE OF DEATH"},
        {"ending_brassnarwhal_title", "BRASS NARWHAL"},
        {"ending_alchemylab_title", "ALCHEMY LAB"},
        {"ending_cindercitadel_title", "CINDER CITADEL"},
        {"ending_skygalleon_title", "SKY GALLEON"},
        {"ending_gearworkspire_title", "GEARWORK SPIRE"},
        {"ending_derelictfrigate_title", "DERELICT FRIGATE"},
        {"ending_coronation_title", "THE CORONATION"},
        {"ending_armory_title", "THE ARMORY"},
        {"ending_village_title", "THE VILLAGE"},
        {"ending_towerhub_title_zova", "TOWER HUB"},
        {"ending_halloflaurels_title", "HALL OF LAURELS"},
        {"ending_cardhouse_title", "CARD HOUSE"},
        {"ending_kinghouse_title", "THE KING'S HOUSE"},
        {"ending_hawfel_title", "HAWFEL"},
        {"ending_d4d_title", "D4D"},
        {"ending_vuvavaruv_desc_devedid", "Vuvavaruv rests at last, and [DdvK]his friends with it."},
        {"ending_vevavuzu_desc_devedid", "Vevavuzu rests at last, and [DdvK]his friends with it."},
        {"ending_villageofdeath_desc_devedid", "Village of Death rests at last, and [DdvK]his friends with it."},
        {"ending_brassnarwhal_desc_devedid", "Brass Narwhal rests at last, and [DdvK]his friends with it."},
        {"ending_alchemylab_desc_devedid", "Alchemy Lab rests at last, and [DdvK]his friends with it."},
        {"ending_cindercitadel_desc_devedid", "Cinder Citadel rests at last, and [DdvK]his friends with it."},
        {"ending_skygalleon_desc_devedid", "Sky Galleon rests at last, and [DdvK]his friends with it."},
        {"ending_gearworkspire_desc_devedid", "Gearwork Spire rests at last, and [DdvK]his friends with it."},
        {"ending_derelictfrigate_desc_devedid", "Derelict Frigate rests at last, and [DdvK]his friends with it."},
        {"ending_armory_desc_devedid", "The Armory rests at last, and [DdvK]his friends with it."},
        {"ending_village_desc_devedid", "The Village rests at last, and [DdvK]his friends with it."},
        {"ending_vevavuzu_desc_zova", "Vevavuzu rests at last, and [ZVK]his friends with it."},
        {"ending_brassnarwhal_desc_zova", "Brass Narwhal rests at last, and [ZVK]his friends with it."},
        {"ending_armory_desc_zova", "The Armory rests at last, and [ZVK]his friends with it."},
        {"ending_towerhub_desc_zova", "Tower Hub rests at last, and [ZVK]his friends with it."},
        {"ending_halloflaurels_desc_zova", "Hall of Laurels rests at last, and [ZVK]his friends with it."},
        {"ending_cardhouse_desc_zova", "Card House rests at last, and [ZVK]his friends with it."},
        {"ending_kinghouse_desc_zova", "The King's House rests at last, and [ZVK]his friends with it."},
        {"ending_hawfel_desc_zova", "Hawfel rests at last, and [ZVK]his friends with it."},
        {"ending_vuvavaruv_desc_devove", "Vuvavaruv rests at last, and [DvK]his friends with it."},
        {"ending_vevavuzu_desc_devove", "Vevavuzu rests at last, and [DvK]his friends with it."},
        {"ending_villageofdeath_desc_devove", "Village of Death rests at last, and [DvK]his friends with it."},
        {"ending_brassnarwhal_desc_devove", "Brass Narwhal rests at last, and [DvK]his friends with it."},
        {"ending_alchemylab_desc_devove", "Alchemy Lab rests at last, and [DvK]his friends with it."},
        {"ending_cindercitadel_desc_devove", "Cinder Citadel rests at last, and [DvK]his friends with it."},
        {"ending_d4d_desc_devove", "D4D rests at last, and [DvK]his friends with it."},
        {"ending_gearworkspire_desc_devove", "Gearwork Spire rests at last, and [DvK]his friends with it."},
        {"ending_derelictfrigate_desc_devove", "Derelict Frigate rests at last, and [DvK]his friends with it."},
        {"ending_vuvavaruv_desc", "Vuvavaruv rests at last, and [GorK]his friends with it."},
        {"ending_vevavuzu_desc", "Vevavuzu rests at last, and [GorK]his friends with it."},
        {"ending_villageofdeath_desc", "Village of Death rests at last, and [GorK]his friends with it."},
        {"ending_brassnarwhal_desc", "Brass Narwhal rests at last, and [GorK]his friends with it."},
        {"ending_alchemylab_desc", "Alchemy Lab rests at last, and [GorK]his friends with it."},
        {"ending_cindercitadel_desc", "Cinder Citadel rests at last, and [GorK]his friends with it."},
        {"ending_d4d_desc", "D4D rests at last, and [GorK]his friends with it."},
        {"ending_skygalleon_desc", "Sky Galleon rests at last, and [GorK]his friends with it."},
        {"ending_gearworkspire_desc", "Gearwork Spire rests at last, and [GorK]his friends with it."},
    };
}

std::string KingLevelBase(int32 state) {
    for (const EndLevel& level : KingLevels()) {
        if (level.state == state) return level.base;
    }
    return std::string();
}

std::vector<uint8> EndCardBundle() {
    tbAnbBundleWriter w;
    const int32 sequence = w.AddSequence("theEnd");
    for (uint32 colour : {0xfff0e0c0u, 0xffffffffu}) {
        const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(kEndCardWidth, kEndCardHeight, colour),
                                       -0.5f * kEndCardWidth, -0.5f * kEndCardHeight);
        w.AddSequenceFrame(sequence, frame, 0.2f);
    }
    return w.Build();
}

std::vector<uint8> EndFrameBundle() {
    tbAnbBundleWriter w;
    const int32 sequence = w.AddSequence("idle");
    const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(kEndCardWidth + 8, kEndCardHeight + 8, 0xff402010u),
                                   -0.5f * (kEndCardWidth + 8), -0.5f * (kEndCardHeight + 8));
    w.AddSequenceFrame(sequence, frame, 1.0f);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/levels/ending", error) ||
        !tbToolFiles::MakeDirs(folder + "/levels/event", error) || !tbSampleCinemaCast::Write(folder, error) ||
        !tbSampleEndingProps::WriteBundles(folder, error)) {
        return false;
    }
    const tbLayerWriter layers = EndLayers();
    // Each campaign loads its own copy of most ending levels (the names the gameplay world makes
    // for the hero); each copy holds every hero's cast, and each scene finds only its own. A name
    // outside the ending folder is another writer's level (the alchemist's village) and is left
    // to it.
    std::set<std::string> written;
    const uint32 heroes[] = {kPlayerType_Gorvin, kPlayerType_Devove, kPlayerType_Devedid, kPlayerType_Zova};
    for (const EndLevel& level : Levels()) {
        const GameStateDef& row = g_gameStates[level.state];
        for (const uint32 hero : heroes) {
            gkWorld::FileNames names = {};
            if (!gkWorld::MakeFileNames(level.state, row.levelPath, row.shortName, hero, &names)) continue;
            const std::string lvb = names.levelFile, ltb = names.layerFile;
            const bool own = lvb == std::string(level.base) + ".lvb" || lvb.rfind("levels/ending/", 0) == 0;
            if (!own || !written.insert(lvb).second) continue;
            if (!EndLevelFile(level).WriteFile(folder + "/" + lvb, error) ||
                !layers.WriteFile(folder + "/" + ltb, error)) {
                return false;
            }
        }
    }
    for (const EndLevel& level : KingLevels()) {
        if (!WriteLevel(folder, level.base, level, error)) return false;
    }
    return tbToolFiles::MakeDirs(folder + "/levels/tilesets_v2/sepia/animatedTiles", error) &&
           tbToolFiles::MakeDirs(folder + "/menus", error) &&
           tbToolFiles::Write(folder + "/" + kEndCardPath, EndCardBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kEndFramePath, EndFrameBundle(), error);
}

}  // namespace tbSampleEndingLevels
