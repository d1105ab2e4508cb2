#include "tbSampleCardHouse.h"

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleAirshipDecor.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleCardHouse {
namespace {

using Shape = tbLevelWriter::Shape;
using Property = tbLevelWriter::Property;
using tbSamplePoints::Box;

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15, kRoomsAcross = 2;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr float kLeft = -40.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeNpc = 90, kTypeTornado = 385;
/// The trapdoor's persistence mode that starts the whirlwind waiting for its intro.
constexpr uint16 kModeIntro = 3;
constexpr uint32 kFigureColour = 0xff6050b0u, kFigureMarkColour = 0xfff0e0a0u;
constexpr uint32 kHallColour = 0xff6a4a30u, kBreakColour = 0xff9a6a40u, kDoorColour = 0xff402818u,
                 kTableColour = 0xff208040u;
constexpr int32 kFigureFrames = 2;
/// The trapdoor: a pit under the champion's hole, closed by the breakable floor.
constexpr float kHoleHalf = 2.4f, kPitDepth = 4.0f;
constexpr float kTableHalf = 1.6f, kTableHeight = 1.6f;

std::vector<Shape> Solids() {
    // The floor has a gap at the hole; the pit's bottom lies below it.
    return {Box(kLeft, kHoleX - kHoleHalf, kFloorTop, kFloorTop - 2.4f),
            Box(kHoleX + kHoleHalf, -kLeft, kFloorTop, kFloorTop - 2.4f),
            Box(kHoleX - kHoleHalf, kHoleX + kHoleHalf, kFloorTop - kPitDepth, kFloorTop - kPitDepth - 1.6f),
            Box(kLeft, kLeft + 1.6f, kTop, kFloorTop), Box(-kLeft - 1.6f, -kLeft, kTop, kFloorTop)};
}

/// The crowd's gates stand against the hall's end walls, so that outside a versus match, where
/// they stay shut, they close off nothing.
Shape Gate(float x) { return Box(x - 0.8f, x + 0.8f, kFloorTop + 4.8f, kFloorTop); }
constexpr float kGateLeftX = kLeft + 0.8f, kGateRightX = -kLeft - 0.8f;
constexpr uint32 kGateColour = 0xff8a6a3au;

Shape BreakFloor() { return Box(kHoleX - kHoleHalf, kHoleX + kHoleHalf, kFloorTop, kFloorTop - 1.6f); }

std::vector<Shape> Tables() {
    std::vector<Shape> tables;
    for (float x : {kTospelChairX + 2.4f, kKidChairX + 2.4f, kTilmalX + 2.4f, kChampionX - 2.4f})
        tables.push_back(Box(x - kTableHalf, x + kTableHalf, kFloorTop + kTableHeight, kFloorTop));
    return tables;
}

tbLayerWriter Layers() {
    const tbSampleArena::Grid grid{kTilePixels,       kRoomW,       kRoomH,     kRoomsAcross, -kRoomPixelsW,
                                   -kRoomPixelsH / 2, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    const uint32 hall = tbSampleArena::AddPlainTile(w, kTilePixels, kHallColour);
    const uint32 floorBreak = tbSampleArena::AddPlainTile(w, kTilePixels, kBreakColour);
    const uint32 door = tbSampleArena::AddPlainTile(w, kTilePixels, kDoorColour);
    const uint32 table = tbSampleArena::AddPlainTile(w, kTilePixels, kTableColour);
    const uint32 gate = tbSampleArena::AddPlainTile(w, kTilePixels, kGateColour);
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF", hall, uv, Solids(), kTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_BREAK", floorBreak, uv, {BreakFloor()}, kTile));
    // The door the champion's mount comes through, behind the heroes.
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_DoderUvedirDoor", door, uv,
                                         {Box(kChampionX + 4.0f, kChampionX + 6.4f, kFloorTop + 4.0f, kFloorTop)},
                                         kTile, tbSampleArena::kBehindHeroDepth));
    w.AddLayer(
        tbSampleArena::SolidLayer(grid, "CARD TABLES", table, uv, Tables(), kTile, tbSampleArena::kBehindHeroDepth));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_L", gate, uv, {Gate(kGateLeftX)}, kTile));
    w.AddLayer(tbSampleArena::SolidLayer(grid, "PF_R", gate, uv, {Gate(kGateRightX)}, kTile));
    return w;
}

tbLevelWriter::SpawnPoint Figure(const char* name, float x, float y, const char* behavior, std::vector<Property> keys,
                                 float lift = tbSamplePoints::kPointLift) {
    keys.push_back({"animResource", kFigurePath});
    keys.push_back({"animSequence", "idle"});
    keys.push_back({"behavior", behavior});
    keys.push_back({"npcName", name});
    return tbSampleArena::Permanent(tbSamplePoints::At(name, kTypeNpc, x, y, std::move(keys), lift));
}

tbLevelWriter::SpawnPoint Marker(const char* name, float x, float y = kFloorTop) {
    return tbSampleArena::Permanent(tbSamplePoints::At(name, 0, x, y, {}, 0.0f));
}

/// A regular of the later houses: he waits at his table and his talk names his battle.
tbLevelWriter::SpawnPoint Regular(const char* name, float x, const char* dialog) {
    return tbSampleArena::Permanent(tbSamplePoints::At(
        name, kTypeNpc, x, kFloorTop,
        {{"animResource", kFigurePath}, {"animSequence", "idle"}, {"npcName", name}, {"dialog", dialog}}));
}

/// The champion's keys: his line while the regulars are open, his challenge, the seated line
/// that deals the cards and the line for a match again.
std::vector<Property> ChampionKeys(const std::string& who) {
    return {{"dialog", "NPC_" + who + "_01"},
            {"dialogCard", "NPC_" + who + "_challenge_01"},
            {"dialogCardReturn", "NPC_" + who + "_return_01"},
            {"dialogSit", "NPC_" + who + "_sit_01"},
            {"triggerSit", "triggerSit"}};
}

tbLevelWriter Hall() {
    return tbSampleArena::ArenaLevel(Solids(),
                                     {{"collision_hard_break", 0x1, 0x2, {BreakFloor()}},
                                      {"collision_hard_l", 0x1, 0, {Gate(kGateLeftX)}},
                                      {"collision_hard_r", 0x1, 0, {Gate(kGateRightX)}}},
                                     {{-kRoomPixelsW, -kRoomPixelsH / 2, kRoomPixelsW, kRoomPixelsH, 0, 0},
                                      {0, -kRoomPixelsH / 2, kRoomPixelsW, kRoomPixelsH, 0, 0}},
                                     kStartX, kFloorTop);
}

/// What every house holds besides its own figures: the winners by the door, the card merchant,
/// the seats' markers and the crowd's decor.
void AddCommon(tbLevelWriter& w) {
    // The winners who come back after a won match, hidden until then.
    w.AddSpawnPoint(Figure("winner", kStartX + 6.0f, kFloorTop, "cardZovaWin", {}));
    // The card merchant sells packs and cheat cards and takes lost cards back.
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("relicGuy", kTypeNpc, kCardMerchantX, kFloorTop,
                                                                {{"animResource", kFigurePath},
                                                                 {"animSequence", "idle"},
                                                                 {"npcName", "relicGuy"},
                                                                 {"shop", "cardShop"},
                                                                 {"dialog", "NPC_relicGuy_01"}})));
    const struct {
        const char* name;
        float x;
    } markers[] = {{"chair", kTospelChairX},          {"chair", kTilmalX + 1.6f},
                   {"chair_kid", kKidChairX},         {"chair_playkid", kKidChairX + 4.8f},
                   {"chair_boss", kChampionX - 1.6f}, {"zova_chair", kChampionX - 4.0f},
                   {"chair_zvk", kChampionX - 4.0f},  {"hole_pos", kHoleX},
                   {"table_run", kChampionX + 3.2f},  {"win_return", kStartX + 8.0f},
                   {"win_offscreen", kStartX - 6.0f}};
    for (const auto& marker : markers) w.AddMarker(Marker(marker.name, marker.x));
    tbSampleAirshipDecor::AddToCardHouse(w, kLeft, kFloorTop);
}

tbLevelWriter FirstHouse() {
    tbLevelWriter w = Hall();
    // The challengers.
    w.AddSpawnPoint(
        Figure("tospel", kTospelX, kFloorTop, "cardTospel", {{"patrolRangeX", "3"}, {"dialog", "NPC_tospel_01"}}));
    w.AddSpawnPoint(Figure("hampuf", kHampufX, kFloorTop, "cardHampuf", {{"dialog", "NPC_hampuf_01"}}));
    w.AddSpawnPoint(Figure("fireBlob", kFireBlobX, kFloorTop, "cardFireBlob", {{"dialog", "NPC_fireBlob_01"}}));
    // The company; the kid wanders.
    w.AddSpawnPoint(Figure("kid", kKidX, kFloorTop, "runningKidZova",
                           {{"wanderRangeX", "2"}, {"dialog", "NPC_playKid_01"}}, tbSamplePoints::kWandererPointLift));
    w.AddSpawnPoint(Figure("tilmal", kTilmalX, kFloorTop, "tilmalZova", {{"dialog", "NPC_tilmal_01"}}));
    w.AddSpawnPoint(Figure("rooster", kStartX + 3.2f, kFloorTop, "cardHouseFollower", {}));
    w.AddSpawnPoint(Figure("bard", kStartX + 1.6f, kFloorTop, "cardHouseFollower", {}));
    // The champion and his seating show.
    w.AddSpawnPoint(Figure("fenmok", kChampionX, kFloorTop, "cardZova", ChampionKeys("fenmok")));
    // The bar room.
    w.AddSpawnPoint(Figure("barkeep", kBarkeepX, kFloorTop, "juiceRound", {{"dialog", "NPC_barkeep_01"}}));
    w.AddSpawnPoint(Figure("wupenk", kWupenkX, kFloorTop, "warpWupenk", {{"dialog", "NPC_wupenk_01"}}));
    tbLevelWriter::SpawnPoint tornado =
        tbSamplePoints::At("tornado", kTypeTornado, kTornadoX, kFloorTop, {{"ID", "1"}, {"HORN", "1"}});
    tornado.mode = kModeIntro;
    w.AddSpawnPoint(tornado);
    AddCommon(w);
    return w;
}

/// The sea house: three regulars at their tables and the alchemist, whose lever raises her
/// card table out of the floor.
tbLevelWriter SeaHouse() {
    tbLevelWriter w = Hall();
    w.AddSpawnPoint(Regular("smiths", kTospelX, "NPC_smiths_01"));
    w.AddSpawnPoint(Regular("mospom", kHampufX, "NPC_mospomCards_01"));
    w.AddSpawnPoint(Regular("moleMinion", kFireBlobX, "NPC_moleMinion_01"));
    w.AddSpawnPoint(Figure("vudi", kChampionX, kFloorTop, "cardZova", ChampionKeys("vudi")));
    AddCommon(w);
    return w;
}

/// The snow house: two regulars, the hampuf high above her seat, and the champion's three dogs,
/// each of whom runs to his seat once the regular of his own number is beaten.
tbLevelWriter SnowHouse() {
    tbLevelWriter w = Hall();
    w.AddSpawnPoint(Regular("lashet", kTospelX, "NPC_lashet_01"));
    w.AddSpawnPoint(Regular("nusink", kFireBlobX, "NPC_nusink_01"));
    w.AddSpawnPoint(Figure("hampuf", kHampufX, kFloorTop, "cardHampuf", {{"dialog", "NPC_hampuf_01"}}));
    const char* const dogs[] = {"dog0", "dog1", "dog2"};
    for (int32 i = 0; i < 3; ++i) {
        std::vector<Property> keys = ChampionKeys("dogs");
        keys.push_back({"dialogRun", "NPC_dogs_run_01"});
        keys.push_back({"INDEX", std::to_string(i)});
        w.AddSpawnPoint(Figure(dogs[i], kChampionX + 1.6f * float(i), kFloorTop, "cardZova", std::move(keys)));
    }
    AddCommon(w);
    return w;
}

/// The sky house: the wisp keeper, a regular, the tospel by his chair, and the champion who
/// bursts the party lanterns before he sits.
tbLevelWriter SkyHouse() {
    tbLevelWriter w = Hall();
    w.AddSpawnPoint(
        Figure("tospel", kTospelX, kFloorTop, "cardTospel", {{"patrolRangeX", "3"}, {"dialog", "NPC_tospel_01"}}));
    w.AddSpawnPoint(Regular("red", kFireBlobX, "NPC_red_01"));
    w.AddSpawnPoint(Figure("tilmal", kTilmalX, kFloorTop, "tilmalZova", {{"dialog", "NPC_tilmal_01"}}));
    w.AddSpawnPoint(Figure("zavodo", kChampionX, kFloorTop, "cardZova", ChampionKeys("zavodo")));
    AddCommon(w);
    return w;
}

struct HouseFiles {
    const char* pak;
    const char* level;
    const char* layers;
    tbLevelWriter (*build)();
};

const HouseFiles kHouses[] = {
    {kPak, kLevelPath, kLayerPath, &FirstHouse},
    {"zvk_w2_card_1.pak", "levels/coreZova/zvk_w2_card_1.lvb", "levels/coreZova/zvk_w2_card_1.ltb", &SeaHouse},
    {"zvk_w3_card_1.pak", "levels/coreZova/zvk_w3_card_1.lvb", "levels/coreZova/zvk_w3_card_1.ltb", &SnowHouse},
    {"zvk_w4_card_1.pak", "levels/coreZova/zvk_w4_card_1.lvb", "levels/coreZova/zvk_w4_card_1.ltb", &SkyHouse},
};

}  // namespace

const std::vector<std::string>& SequenceNames() {
    static const std::vector<std::string> names = {
        "idle", "walk", "talk", "turn", "sit", "jump", "jumpRise", "jumpFall", "laugh", "celebrate", "wave",
        // The champion and his seating show.
        "idleCards", "laughCards", "scuttleCards", "downThrust", "downThrustAntic", "leverFlip", "leverFlipReverse",
        "pullLever", "partyBall", "cardTable", "shelf",
        // The rope knight and the rope pieces.
        "rope",
        // The juice round.
        "barrel", "barrelBreakage", "hey", "armsCrossed", "celebrateIntro", "celebrateOutro", "celebrateSpin", "drink",
        "drinkCheers",
        // The card rival and his table.
        "attention", "sitUp", "summonIntro", "summonLoop", "summonOutro", "tableIdle", "tableIntro", "tableOutro",
        "teleportIdle", "teleportIntro",
        // The wisp keeper, her chest and the wisp.
        "chestWispClosed", "chestWispLifted", "flameIdle", "flameSucked", "holdFlame", "rummage", "sitCards",
        "sitIntro", "sitNoCards", "sitUpNoCards", "sucked",
        // The followers.
        "cardHouse1", "cardHouse2", "cardHouse3", "leaning", "scratchChin",
        // The challengers.
        "blobIdle", "blobToBow", "blobToCards", "blobToCeilingIdle", "blobToCeilingIntro", "bowIdle", "cardsIdle",
        "swoopDown", "idleDoused",
        // The warp musicians and the whirlwind.
        "hornWarpIn", "hornWarpIntro", "hornWarpLoop", "hornWarpOut", "music1", "music2", "music3", "paperGet",
        "tornadoIntro", "tornadoOutro", "tornadoIn", "tornadoOut"};
    return names;
}

std::vector<uint8> BuildFigure() {
    using Writer = tbAnbBundleWriter;
    Writer w;
    int32 frame = 0;
    for (const std::string& name : SequenceNames()) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < kFigureFrames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kWidth, kHeight, kFigureColour);
            p.pixels[size_t((frame * 3) % kWidth)] = kFigureMarkColour;
            ++frame;
            const int32 id = w.AddFrame(p, -kWidth * 0.5f, -f32(kHeight));
            w.AddSequenceFrame(sequence, id, kFrameSeconds);
        }
    }
    const f32 halfX = kWidth * 0.5f, halfY = kHeight * 0.5f;
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, halfY, halfX, halfY));
    return w.Build();
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::vector<uint8> bundle = BuildFigure();
    const char* const paths[] = {kFigurePath,
                                 "NPCs/miniGameRuzezeZova.anb",
                                 "NPCs/cardRival.anb",
                                 "NPCs/devoveVudiZova.anb",
                                 "NPCs/genericRuzezeDrink.anb",
                                 "NPCs/guardDrink.anb",
                                 "NPCs/horsePersonZovaDrink.anb",
                                 "NPCs/kotupDrink.anb",
                                 "NPCs/ladyRuzezeDrink.anb",
                                 "NPCs/mushroomDrink.anb",
                                 "NPCs/nombotZovaDrink.anb",
                                 "enemies/doderUvedirTurtleZova.anb",
                                 "levels/tilesets/cardHouse/animatedTiles/chestTilmal.anb",
                                 "levels/tilesets/cardHouse/animatedTiles/doderUvedirChair.anb",
                                 "levels/tilesets/cardHouse/animatedTiles/vudiCardTable.anb",
                                 "objects/cardiaTable.anb",
                                 "objects/juiceBarrel.anb",
                                 "objects/tornado.anb",
                                 "objects/tornadoWupenk.anb",
                                 "objects/wispZova.anb"};
    for (const char* path : paths) {
        const std::string file = folder + "/" + path;
        if (!tbToolFiles::MakeDirsFor(file, error) || !tbToolFiles::Write(file, bundle, error)) return false;
    }
    return true;
}

bool Write(const std::string& folder, std::string* error) {
    if (!WriteBundles(folder, error)) return false;
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    for (const HouseFiles& house : kHouses) {
        tbPakWriter pak;
        if (!pak.AddFile(house.level, house.build().Build(), false, error) ||
            !pak.AddFile(house.layers, layers, false, error) || !pak.WriteFile(folder + "/" + house.pak, error))
            return false;
    }
    return true;
}

}  // namespace tbSampleCardHouse
