#include "tbSampleLevelMapZova.h"

#include <cmath>
#include <string>
#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbPakWriter.h"
#include "tbSampleLevelMap.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"

namespace tbSampleLevelMapZova {
namespace {

using tbSampleLevelMap::Sequence;

constexpr const char* kLevelPath = "levels/maps/levelMapZova.lvb";
constexpr const char* kLayerPath = "levels/maps/levelMapZova.ltb";
constexpr const char* kPak = "level_map_zova.pak";
constexpr const char* kBundlePath = "menus/levelMapZova.anb";
constexpr const char* kLayoutPath = "menus/levelMapZova.mnb";
constexpr const char* kMarkerPath = "menus/zvkMapMarker.anb";
constexpr const char* kAirshipPath = "menus/airshipMapMarker.anb";
constexpr int kWorlds = 4;

/// Every sequence the king map's node rows, node states and encounter markers name.
constexpr Sequence kSequences[] = {
    {"node", 1, 0xffc0c0c0u},
    {"nodeHouse", 2, 0xff80c080u},
    {"stagePlains1", 2, 0xff40c040u},
    {"stagePlains2", 2, 0xff40c080u},
    {"nodeZovaVuvavaruv", 2, 0xff40a0e0u},
    {"heirloomChallenge", 2, 0xffc080c0u},
    {"heirloomChallengeComplete", 1, 0xff8040c0u},
    {"screenEventCard", 2, 0xff40e0e0u},
    {"screenEventGem", 2, 0xff40e040u},
    {"stageAlchemyLab1", 2, 0xff4040e0u},
    {"stageDerelictFrigate1", 2, 0xff206060u},
    {"stageTower1", 2, 0xff404040u},
    {"nodeLevelCompleteZova", 2, 0xff00b8fcu},
    {"nodeLevelCompleteZovaFlash", 2, 0xff00fcfcu},
    {"nodeLevelCompleteNoReturn", 1, 0xff909090u},
    {"enemyMarker", 2, 0xff2020ffu},
    {"boltMarker", 2, 0xff20c0ffu},
    {"radarMarker", 2, 0xff808020u},
    {"bonusMarker", 2, 0xff20ffffu},
    {"devoveMarker", 2, 0xff20ff20u},
    {"sunfelMarker", 2, 0xff2080ffu},
    {"kelbunMarker", 2, 0xff8020ffu},
    {"pumbisMarker", 2, 0xff808080u},
    {"rirozudoMarker", 2, 0xffff8020u},
};

/// A node: its spawn point name, where it stands (world, steps along the row, rows up) and
/// the object layer it lies on.
struct Node {
    const char* name;
    int world;
    float steps, up;
    const char* layer;
};
constexpr Node kNodes[] = {
    {"w1_plains_1", 0, 0, 0, "0_object_visible"},
    {"zovaHome", 0, 0, 1, "0_object_visible"},
    {"plains_cross", 0, 1, 0, "0_object_hidden"},
    {"w1_screen_1", 0, 1, -1, "0_object_hidden"},
    {"w1_relic_1", 0, 1, 1, "0_object_hidden"},
    {"w1_plains_2", 0, 2, 0, "0_object_hidden"},
    {"w1_vuvavaruv_boss", 0, 3, 0, "0_object_hidden"},
    {"1_end", 0, 4, 0, "0_object_hidden"},
    {"1_exit_2", 0, 5, 0, "0_object_hidden"},
    {"2_start", 1, 0, 0, "1_object_visible"},
    {"2_exit_1", 1, 0, -1, "1_object_visible"},
    {"w2_blastworks_1", 1, 1, 0, "1_object_visible"},
    {"2_end", 1, 2, 0, "1_object_hidden"},
    {"2_exit_2", 1, 3, 0, "1_object_hidden"},
    {"3_start", 2, 0, 0, "2_object_visible"},
    {"3_exit_1", 2, 0, -1, "2_object_visible"},
    {"w3_derelictfrigate_1", 2, 1, 0, "2_object_visible"},
    {"3_end", 2, 2, 0, "2_object_hidden"},
    {"3_exit_2", 2, 3, 0, "2_object_hidden"},
    {"4_start", 3, 0, 0, "3_object_visible"},
    {"4_exit_1", 3, 0, -1, "3_object_visible"},
    {"w4_tower_1", 3, 1, 0, "3_object_visible"},
};

/// A spline from one node to another, on an object layer, named for its extras.
struct Link {
    const char* from;
    const char* to;
    const char* layer;
    const char* name;
};
constexpr Link kLinks[] = {
    {"w1_plains_1", "zovaHome", "0_object_visible", "home_path"},
    {"w1_plains_1", "plains_cross", "0_object_hidden", "plains_cross_path"},
    {"plains_cross", "w1_plains_2", "0_object_hidden", "plains_2_path"},
    {"plains_cross", "w1_screen_1", "0_object_hidden", "screen_path"},
    // Opens once the second plains stage is open, far from it.
    {"zovaHome", "w1_relic_1", "0_object_hidden", "Lw1_plains_2"},
    // Only the walk east opens the way to the boss.
    {"w1_plains_2", "w1_vuvavaruv_boss", "0_object_hidden", "boss_path_oneway_l"},
    {"w1_vuvavaruv_boss", "1_end", "0_object_hidden", "end_path_hide_end"},
    {"1_end", "1_exit_2", "0_object_hidden", "exit_path"},
    {"2_start", "2_exit_1", "1_object_visible", "back_path"},
    {"2_start", "w2_blastworks_1", "1_object_visible", "lab_path"},
    {"w2_blastworks_1", "2_end", "1_object_hidden", "lab_end_path"},
    {"2_end", "2_exit_2", "1_object_hidden", "exit_path"},
    {"3_start", "3_exit_1", "2_object_visible", "back_path"},
    {"3_start", "w3_derelictfrigate_1", "2_object_visible", "ship_path"},
    {"w3_derelictfrigate_1", "3_end", "2_object_hidden", "ship_end_path"},
    {"3_end", "3_exit_2", "2_object_hidden", "exit_path"},
    {"4_start", "4_exit_1", "3_object_visible", "back_path"},
    {"4_start", "w4_tower_1", "3_object_visible", "tower_path"},
};

const Node* Find(const char* name) {
    for (const Node& n : kNodes) {
        if (std::string(n.name) == name) return &n;
    }
    return nullptr;
}

float NodeX(const Node& n) { return X(n.world, n.steps); }
float NodeY(const Node& n) { return kRowY + kStep * n.up; }

constexpr uint16 kTypeAnimTile = 46;
constexpr float kRoomW = 40.0f, kRoomH = 24.0f;
constexpr float kRoomLeft = -8.0f, kRoomTop = 12.0f;

tbLevelWriter Level() {
    tbLevelWriter w;
    for (const Node& n : kNodes) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(n.name, 0, NodeX(n), NodeY(n), {}, 0.0f);
        point.group = n.layer;
        w.AddSpawnPoint(point);
    }
    // The screen event lets the walk through it, as its kind does anyway; the cross says so.
    for (int world = 0; world < kWorlds; ++world) {
        // An animation trigger in each world; the tower's stands in view of its start.
        w.AddSpawnPoint(tbSamplePoints::At("mapTile", kTypeAnimTile, X(world, 1.5f), kRowY - 4.8f, {}, 0.0f));
        const std::string prefix = std::to_string(world) + "_";
        w.AddMarker(tbSamplePoints::At(prefix + "cloudcover_0", 0, X(world, 0) + 4.0f, kRowY + 9.6f, {}, 0.0f));
        w.AddMarker(tbSamplePoints::At(prefix + "cloudcover_2", 0, X(world, 0) + 28.0f, kRowY + 9.6f, {}, 0.0f));
        w.AddMarker(tbSamplePoints::At("airship_" + std::to_string(world), 0, X(world, 4), kRowY + 6.4f, {}, 0.0f));
    }
    for (const Link& l : kLinks) {
        const Node* a = Find(l.from);
        const Node* b = Find(l.to);
        if (!a || !b) continue;
        w.AddSpline(tbSplineWriter::Build(l.name, {tbSplineWriter::Line(tbVector3(NodeX(*a), NodeY(*a), 0.0f),
                                                                        tbVector3(NodeX(*b), NodeY(*b), 0.0f))}),
                    l.layer);
    }
    // A camera room per world.
    tbLevelWriter::CollisionLayer rooms;
    rooms.name = "rooms";
    rooms.flags = 0x4;
    for (int world = 0; world < kWorlds; ++world) {
        const float left = kRoomLeft + kWorldStride * float(world);
        rooms.shapes.push_back(tbSamplePoints::Box(left, left + kRoomW, kRoomTop, kRoomTop - kRoomH));
    }
    w.AddCollisionLayer(rooms);
    return w;
}

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomTilesW = 25, kRoomTilesH = 15;
constexpr float kTile = 1.6f;
/// Tile numbers the sheet names: the junction sets of the four worlds reach 64 + 45 + 15.
constexpr uint32 kTileNumbers = 128;

/// Where a point's tile cell lies in the layer: its room and index there; false off the map.
bool Cell(float x, float y, uint32* room, uint32* index) {
    const int col = int(std::floor((x - kRoomLeft) / kTile));
    const int row = int(std::floor((kRoomTop - y) / kTile));
    if (col < 0 || row < 0 || row >= int(kRoomTilesH) || col >= int(kRoomTilesW) * kWorlds) return false;
    *room = uint32(col) / kRoomTilesW;
    *index = uint32(row) * kRoomTilesW + uint32(col) % kRoomTilesW;
    return true;
}

/// A world's path tiles: the junction base under each node, the path tile along each link.
std::vector<std::vector<uint16>> PathRooms(int world) {
    std::vector<std::vector<uint16>> rooms(kWorlds, std::vector<uint16>(kRoomTilesW * kRoomTilesH, 0));
    auto put = [&](float x, float y, unsigned tile) {
        uint32 room = 0, index = 0;
        if (Cell(x + 0.8f, y + 0.8f, &room, &index)) rooms[room][index] = uint16(tile);
    };
    for (const Link& l : kLinks) {
        const Node* a = Find(l.from);
        const Node* b = Find(l.to);
        if (!a || !b || a->world != world) continue;
        const float dx = NodeX(*b) - NodeX(*a), dy = NodeY(*b) - NodeY(*a);
        const float length = std::fabs(dx) > std::fabs(dy) ? std::fabs(dx) : std::fabs(dy);
        const int cells = int(std::floor((length + 0.5f) / kTile)) + 1;
        for (int i = 0; i < cells; ++i) {
            const float t = length > 0.0f ? kTile * float(i) / length : 0.0f;
            put(NodeX(*a) + dx * t, NodeY(*a) + dy * t, kPathTile);
        }
    }
    for (const Node& n : kNodes) {
        if (n.world == world) put(NodeX(n), NodeY(n), kJunctionTile);
    }
    return rooms;
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomTilesW, kRoomTilesH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels;
    sheet.height = kTilePixels;
    sheet.compress = true;
    sheet.pixels.assign(kTilePixels * kTilePixels, 0xff3070c0u);
    const uint32 image = w.AddImage(sheet);
    std::vector<f32> uvs;
    for (uint32 i = 0; i < kTileNumbers; ++i) uvs.insert(uvs.end(), {0.0f, 0.0f, 1.0f, 1.0f});
    const uint32 uv = w.AddUvs(uvs);
    // The tower's sheet is palette-indexed: its own palette calm, swaps 1 and 2 the two
    // brightnesses of a lightning flash.
    tbLayerWriter::Image towerSheet;
    towerSheet.width = kTilePixels;
    towerSheet.height = kTilePixels;
    towerSheet.compress = true;
    towerSheet.pixels.assign(kTilePixels * kTilePixels, 0xff000001u);
    const unsigned towerColours[3] = {0xff402040u, 0xff8c1800u, 0xffffffffu};
    for (int slot = 0; slot < 3; ++slot) {
        tbLayerWriter::Image palette;
        palette.width = 4;
        palette.height = 1;
        palette.pixels.assign(4, towerColours[slot]);
        towerSheet.palettes[slot] = int32(w.AddImage(palette));
    }
    const uint32 towerImage = w.AddImage(towerSheet);
    auto layer = [&](const std::string& name, std::vector<std::vector<uint16>> rooms, float depth, uint32 sheetImage) {
        tbLayerWriter::Layer l;
        l.name = name;
        l.depth = depth;
        l.batches = {{1, sheetImage, 0, 0, uv}};
        l.roomsAcross = kWorlds;
        l.roomsDown = 1;
        l.originX = kRoomLeft;
        l.originY = kRoomTop;
        l.rooms = std::move(rooms);
        w.AddLayer(l);
    };
    const std::vector<std::vector<uint16>> empty(kWorlds, std::vector<uint16>());
    for (int world = 0; world < kWorlds; ++world) {
        const std::string prefix = std::to_string(world) + "_";
        layer(prefix + "path", PathRooms(world), 0.0f, image);
        layer(prefix + "cloudcover", empty, -1.0f, image);
    }
    // The tower's terrain and its two lightning layers, over the last world's room.
    std::vector<std::vector<uint16>> tower(kWorlds, std::vector<uint16>());
    tower[kWorlds - 1].assign(kRoomTilesW * kRoomTilesH, 0);
    for (uint32 x = 0; x < kRoomTilesW; ++x) tower[kWorlds - 1][(kRoomTilesH - 1) * kRoomTilesW + x] = 2;
    for (const char* name :
         {"towerTerrain", "towerTerrain2", "towerSky", "towerMountains", "towerLightning1", "towerLightning2"})
        layer(name, tower, 1.0f, towerImage);
    return w;
}

std::vector<uint8> Layout(std::string* error) {
    tbMenuLayoutWriter w;
    tbMenuLayoutWriter::Page page;
    page.name = "levelMapZova";
    tbMenuLayoutWriter::Item area;
    area.name = "levelName";
    area.text = " ";
    area.id = 1;
    area.x = -100.0f;
    area.y = 100.0f;
    tbMenuLayoutWriter::Item title = area;
    title.name = "bossName";
    title.id = 2;
    title.y = 85.0f;
    tbMenuLayoutWriter::Item money = area;
    money.name = "gold";
    money.id = 4;
    money.x = -120.0f;
    money.y = -80.0f;
    page.items = {area, title, money};
    if (!w.AddPage(page, error)) return {};
    return w.Build();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    return {
        {"zova_w1_house", "The King's House"},    {"zova_w1_plains_1", "Plains Road"},
        {"zova_w1_plains_2", "Plains Ridge"},     {"zova_w1_vuvavaruv_boss", "Vuvavaruv Keep"},
        {"zova_w1_relic_1", "Heirloom Trial"},    {"zova_w1_screenevent_1", "Card Chest"},
        {"zova_w2_blastworks_1", "Blastworks"},   {"zova_w3_derelictfrigate_1", "Derelict Frigate"},
        {"zova_w4_tower_1", "Tower Gate"},        {"mmap_plains", "THE PLAINS"},
        {"mmap_village", "THE OSSUARY"},          {"mmap_whale", "THE BRASS NARWHAL"},
        {"mmap_lost", "THE CINDER CITADEL"},      {"mmap_event_vevavuzu_zova", "THE VEVAVUZU HALL"},
        {"mmap_clockwork", "THE GEARWORK SPIRE"}, {"mmap_flying", "THE SKY GALLEON"},
        {"mmap_hawfel", "THE HAWFEL HEIGHTS"},    {"mmap_lab", "THE BLASTWORKS"},
        {"mmap_ship", "THE DERELICT FRIGATE"},    {"ddvk_map_tower_hub", "THE TOWER"},
        {"zova_cardChest", "CARD CHEST"},         {"zova_goldChest", "GOLD CHEST"},
    };
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/menus", error)) return false;
    const std::vector<uint8> nodes =
        tbSampleLevelMap::Bundle(kSequences, sizeof(kSequences) / sizeof(kSequences[0]), 16);
    const Sequence marker[] = {{"idle", 2, 0xff00b8fcu}, {"idleJump", 2, 0xff00b8fcu}};
    const Sequence airship[] = {{"airshipMarker", 2, 0xffc0a060u}};
    if (!tbToolFiles::Write(folder + "/" + kBundlePath, nodes, error) ||
        !tbToolFiles::Write(folder + "/" + kMarkerPath, tbSampleLevelMap::Bundle(marker, 2, 12), error) ||
        !tbToolFiles::Write(folder + "/" + kAirshipPath, tbSampleLevelMap::Bundle(airship, 1, 16), error))
        return false;
    const std::vector<uint8> layout = Layout(error);
    if (layout.empty() || !tbToolFiles::Write(folder + "/" + kLayoutPath, layout, error)) return false;
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(kLevelPath, Level().Build(), false, error) && pak.AddFile(kLayerPath, layers, false, error) &&
           pak.WriteFile(folder + "/" + kPak, error);
}

}  // namespace tbSampleLevelMapZova
