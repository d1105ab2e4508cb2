#include "tbSampleLevelMap.h"

#include <vector>

#include "framework/GameStateTable.h"
#include "maps/LevelMapTables.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbPakWriter.h"
#include "tbSamplePoints.h"
#include "tbSampleWords.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleLevelMap {
namespace {

using Writer = tbAnbBundleWriter;

constexpr const char* kLevelPath = "levels/maps/levelMap.lvb";
constexpr const char* kLayerPath = "levels/maps/levelMap.ltb";
constexpr const char* kDemoLevelPath = "levels/maps/levelMapDemo.lvb";
constexpr const char* kDemoLayerPath = "levels/maps/levelMapDemo.ltb";
constexpr const char* kPak = "level_map.pak";
constexpr const char* kDemoPak = "demo_level_map.pak";
constexpr const char* kBundlePath = "menus/levelMap.anb";
constexpr const char* kLayoutPath = "menus/levelMap.mnb";
constexpr const char* kMarkerPaths[] = {"menus/gkMapMarker.anb", "menus/dvkMapMarker.anb", "menus/ddvkMapMarker.anb"};
constexpr unsigned kMarkerColours[] = {0xfffcc038u, 0xff00b800u, 0xff78f8dcu};

/// Every sequence the node table, the paths and the map entities name, with its frame count
/// (the lock holds one of eight frames, the dirt path one of three) and colour.
constexpr Sequence kSequences[] = {
    {"node", 1, 0xffc0c0c0u},
    {"stageAlchemyLab", 2, 0xff4040e0u},
    {"stageVuvavaruv", 2, 0xff40a0e0u},
    {"stageSkyGalleon", 2, 0xffe0a040u},
    {"stageCinderCitadel", 2, 0xff2020c0u},
    {"stageBrassNarwhal", 2, 0xffc08020u},
    {"stagePumbisTower", 2, 0xff808080u},
    {"stageVillageOfDeath", 2, 0xff602060u},
    {"stageDerelictFrigate", 2, 0xff206060u},
    {"nodeTower", 2, 0xff404040u},
    {"nodeHesmalin", 2, 0xffe040e0u},
    {"nodeLock", 8, 0xff2080ffu},
    {"nodeEvent", 2, 0xff40e040u},
    {"nodeVevavuzu", 2, 0xff40e0a0u},
    {"nodeHallOfLaurels", 2, 0xffa0e040u},
    {"nodeVillage", 2, 0xff80c080u},
    {"nodeVillage2", 2, 0xff80c0c0u},
    {"nodePassby", 2, 0xffc0c080u},
    {"nodeCatapult", 2, 0xff8080c0u},
    {"nodeRelicChallenge", 2, 0xffc080c0u},
    {"nodeLevelComplete", 2, 0xff00d0ffu},
    {"nodeLevelCompleteDevove", 2, 0xff00ff80u},
    {"nodeLevelCompleteDevedid", 2, 0xffdcf878u},
    {"nodeLevelCompleteNoReturn", 1, 0xff909090u},
    {"hesmalinPath", 2, 0xffe040e0u},
    {"dirtPath", 3, 0xff305070u},
    {"enemyMarker", 2, 0xff2020ffu},
    {"bonusMarker", 2, 0xff20ffffu},
    {"doderUvedirMarker", 2, 0xff204080u},
    {"ririrMarker", 2, 0xff802040u},
    {"radarMarker", 2, 0xff808020u},
    {"boltMarker", 2, 0xff20c0ffu},
    {"notifyPassBy", 2, 0xffffffffu},
    {"notifyBattle", 2, 0xff0000ffu},
};
constexpr float kFrameSeconds = 0.15f;

std::vector<uint8> MarkerBundle(unsigned colour) {
    const Sequence idle[] = {{"idle", 2, colour}, {"idleJump", 2, colour}};
    return Bundle(idle, 2, 12);
}

/// The boss portraits of the stages the maps name (the panel shows them beside the stage's
/// name; the plains have none), and the king's map's faces of its home, its halls and its
/// plain nodes.
constexpr struct {
    const char* path;
    unsigned colour;
} kBossPortraits[] = {
    {"dialogue/charPortraitZVK.anb", 0xff2060c0u},      {"dialogue/charPortraitsWmK.anb", 0xffc06020u},
    {"dialogue/charPortraitDdvK.anb", 0xff78f8dcu},     {"dialogue/charPortraitZovaHawfel.anb", 0xff60a0ffu},
    {"cards/charPortraitRoosterGent.anb", 0xff2090e0u}, {"cards/charPortraitVevavuzuZova.anb", 0xff40e0a0u},
    {"cards/charPortraitZova.anb", 0xff40a0ffu}};
/// The guests' arena node of the map.
constexpr const char* kBrakkleNodePath = "menus/nodeBrakkles.anb";

std::vector<uint8> PortraitBundle(unsigned colour) {
    const Sequence portrait[] = {{"Default", 2, colour}};
    return Bundle(portrait, 1, 32);
}

struct Point {
    const char* name;
    const char* group;
    float x, y;
};
/// The named points in list order: the cover points among them (in no group, so they make no
/// node), an unnamed plain node (its key counts the covers before it) and the tower beyond the
/// fifth milestone.
constexpr Point kPoints[] = {
    {"cover_0", "", kCoverX[0], kRowY},
    {"plains", "milestone_0", kPlainsX, kRowY},
    {"vuvavaruv", "milestone_0", kStageTwoX, kRowY},
    {"", "milestone_0", kStageTwoX, kUpperY},
    {"cover_1", "", kCoverX[1], kRowY},
    {"village", "milestone_1", kVillageX, kRowY},
    {"cover_2", "", kCoverX[2], kRowY},
    {"skygalleon", "milestone_2", kStageThreeX, kRowY},
    {"cover_3", "", kCoverX[3], kRowY},
    {"Lskygalleon", "milestone_2", kLockX, kRowY},
    {"cover_4", "", kCoverX[4], kRowY},
    {"tower4", "milestone_5", kVillageX, kTowerY},
};

struct Link {
    float x0, y0, x1, y1;
    const char* group;
};
constexpr Link kLinks[] = {
    {kPlainsX, kRowY, kStageTwoX, kRowY, "milestone_0"},  {kStageTwoX, kRowY, kStageTwoX, kUpperY, "milestone_0"},
    {kStageTwoX, kRowY, kVillageX, kRowY, "milestone_1"}, {kVillageX, kRowY, kStageThreeX, kRowY, "milestone_2"},
    {kStageThreeX, kRowY, kLockX, kRowY, "milestone_2"},  {kVillageX, kRowY, kVillageX, kTowerY, "milestone_5"},
};

constexpr uint16 kTypeAnimTile = 46;

tbLevelWriter Level() {
    tbLevelWriter w;
    for (const Point& p : kPoints) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, 0, p.x, p.y, {}, 0.0f);
        point.group = p.group;
        w.AddMarker(point);
    }
    int index = 0;
    for (const Link& l : kLinks) {
        const std::string name = "map_link_" + std::to_string(index++);
        w.AddSpline(tbSplineWriter::Build(
                        name, {tbSplineWriter::Line(tbVector3(l.x0, l.y0, 0.0f), tbVector3(l.x1, l.y1, 0.0f))}),
                    l.group);
    }
    // The one kind of spawn point the map lets spawn: an animated tile beside the plains, and
    // a point of another kind that the map keeps from ever spawning.
    w.AddSpawnPoint(tbSamplePoints::At("mapTile", kTypeAnimTile, kPlainsX - 2.0f, kRowY - 3.2f, {}, 0.0f));
    return w;
}

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels;
    sheet.height = kTilePixels;
    sheet.compress = true;
    sheet.pixels.assign(kTilePixels * kTilePixels, 0xff40a040u);
    const uint32 image = w.AddImage(sheet);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    auto layer = [&](const char* name, uint16 tile, float depth) {
        tbLayerWriter::Layer l;
        l.name = name;
        l.depth = depth;
        l.batches = {{1, image, 0, 0, uv}};
        l.roomsAcross = 2;
        l.roomsDown = 1;
        l.originX = -8.0f;
        l.originY = 12.0f;
        for (uint32 r = 0; r < 2; ++r) {
            std::vector<uint16> room(kRoomW * kRoomH, 0);
            // A band of tiles along the way east.
            for (uint32 x = 0; tile && x < kRoomW; ++x) room[7 * kRoomW + x] = tile;
            l.rooms.push_back(room);
        }
        w.AddLayer(l);
    };
    layer("PATHS", 0x8001, 0.0f);
    layer("PATHS_SP", 0x8001, 0.0f);
    layer("cloudcover", 0, -1.0f);
    return w;
}

std::vector<uint8> Layout(std::string* error) {
    tbMenuLayoutWriter w;
    tbMenuLayoutWriter::Page page;
    page.name = "levelMap";
    tbMenuLayoutWriter::Item title;
    title.name = "levelName";
    title.text = " ";
    title.id = 1;
    // Below the co-op corner hint, which takes the top-left corner.
    title.x = -100.0f;
    title.y = 80.0f;
    tbMenuLayoutWriter::Item boss = title;
    boss.name = "bossName";
    boss.id = 2;
    boss.y = 65.0f;
    tbMenuLayoutWriter::Item money = title;
    money.name = "gold";
    money.id = 4;
    money.x = -120.0f;
    money.y = -80.0f;
    tbMenuLayoutWriter::Item moneyIcon;
    moneyIcon.name = "goldIcon";
    moneyIcon.id = 3;
    moneyIcon.x = -140.0f;
    moneyIcon.y = -80.0f;
    moneyIcon.animPath = kBundlePath;
    moneyIcon.animName = "bonusMarker";
    tbMenuLayoutWriter::Item meal = moneyIcon;
    meal.name = "mealTicket";
    meal.id = 5;
    meal.x = 120.0f;
    tbMenuLayoutWriter::Item scroll = moneyIcon;
    scroll.name = "songScroll";
    scroll.id = 6;
    scroll.x = 140.0f;
    page.items = {title, boss, moneyIcon, money, meal, scroll};
    // The alchemist's layout shows his coins beside the money.
    tbMenuLayoutWriter::Item coins = money;
    coins.name = "coins";
    coins.id = 7;
    coins.y = -95.0f;
    coins.variant = 2;
    page.items.push_back(coins);
    if (!w.AddPage(page, error)) return {};
    return w.Build();
}

}  // namespace

std::vector<uint8> Bundle(const Sequence* sequences, size_t count, int size) {
    Writer out;
    for (size_t s = 0; s < count; ++s) {
        const int sequence = out.AddSequence(sequences[s].name);
        for (int i = 0; i < sequences[s].frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(size, size, sequences[s].colour);
            // A dark stripe that moves a pixel a frame tells the frames apart.
            for (int y = 0; y < size; ++y) p.pixels[size_t(y * size + (i % size))] = 0xff202020u;
            out.AddSequenceFrame(sequence, out.AddFrame(p, -size * 0.5f, -size * 0.5f), kFrameSeconds);
        }
    }
    return out.Build();
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"map_flying", "Sky Galleon"},
        {"map_tower4", "Tower of the End"},
        {"map_unknown", "Boss unknown"},
        {"map_dorododuzu", "Doro Doduzu"},
        {"map_wamselruzeze", "Wamsel Ruzeze"},
        {"map_clear", "Clear!"},
        {"map_stage", "Stage"},
        {"map_boss", "Boss"},
        {"map_wamselruzeze_lock", "Locked"},
        {"map_wamselruzeze_lockbeat", "Beat Wamsel Ruzeze"},
        {"dvk_map_ridizozedove_lockbeat", "Beat Ridizo Zedove"},
    };
    // Every node kind's title, the alchemist's title and the boss line: a stage by its state's
    // name, a lock by the boss it waits for.
    const auto add = [&rows](const char* key, int32 state) {
        if (!key || std::string(key) == " ") return;
        const std::string text = key;
        const size_t beat = text.rfind("_lockbeat");
        if (beat != std::string::npos && beat + 9 == text.size()) {
            rows.push_back({text, "Beat " + tbSampleWords::Name(text.substr(0, beat), 1)});
        } else if (text.size() > 5 && text.compare(text.size() - 5, 5, "_lock") == 0) {
            rows.push_back({text, "Locked"});
        } else if (state >= 0 && state < kGameStateCount && g_gameStates[state].displayName[0]) {
            rows.push_back({text, g_gameStates[state].displayName});
        } else {
            rows.push_back({text, tbSampleWords::Name(text, 1)});
        }
    };
    for (const MapNodeTypeRow& row : LevelMapTables::kMapNodeTypes) {
        add(row.titleKey, row.gameState);
        add(row.altTitleKey, row.gameState);
        add(row.bossKey, -1);
    }
    return rows;
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/menus", error)) return false;
    if (!tbToolFiles::Write(folder + "/" + kBundlePath,
                            Bundle(kSequences, sizeof(kSequences) / sizeof(kSequences[0]), 16), error))
        return false;
    for (size_t i = 0; i < sizeof(kMarkerPaths) / sizeof(kMarkerPaths[0]); ++i) {
        if (!tbToolFiles::Write(folder + "/" + kMarkerPaths[i], MarkerBundle(kMarkerColours[i]), error)) return false;
    }
    const Sequence brakkle[] = {{"nodeBrakkle", 2, 0xff40c0e0u}};
    if (!tbToolFiles::Write(folder + "/" + kBrakkleNodePath, Bundle(brakkle, 1, 16), error)) return false;
    for (const auto& portrait : kBossPortraits) {
        const std::string path = folder + "/" + portrait.path;
        if (!tbToolFiles::MakeDirsFor(path, error) || !tbToolFiles::Write(path, PortraitBundle(portrait.colour), error))
            return false;
    }
    const std::vector<uint8> layout = Layout(error);
    if (layout.empty() || !tbToolFiles::Write(folder + "/" + kLayoutPath, layout, error)) return false;
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    const std::vector<uint8> level = Level().Build();
    tbPakWriter pak;
    if (!pak.AddFile(kLevelPath, level, false, error) || !pak.AddFile(kLayerPath, layers, false, error) ||
        !pak.WriteFile(folder + "/" + kPak, error))
        return false;
    tbPakWriter demo;
    return demo.AddFile(kDemoLevelPath, level, false, error) && demo.AddFile(kDemoLayerPath, layers, false, error) &&
           demo.WriteFile(folder + "/" + kDemoPak, error);
}

}  // namespace tbSampleLevelMap
