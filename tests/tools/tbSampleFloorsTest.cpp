// Every level of the sample data draws its solid boxes where they are: the tiles that draw a box
// end at the box's edges, so whoever stands on a floor stands on its drawn top and an item on it
// does not sink into it. Each level's collision boxes are read through its level and its tiles
// through its layer manager, in world units; TB_FLOORS_REPORT=1 prints every level read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DrawnSolids.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkWorld.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnRecord.h"
#include "tbGLTestContext.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace tbSampleFloorsTests {

namespace {

using DrawnSolids::Box;
using DrawnSolids::Drawing;

/// Points along an edge this far apart, the first half as far from its corner: every tile of
/// the finest grid (0.4 units) the edge passes is looked at.
constexpr f32 kStep = 0.4f;
/// How far past an edge a drawing is followed to tell by how much it misses.
constexpr f32 kReach = 2.4f;

/// Every level a game state loads, for each hero (some heroes play their own variant), once.
std::vector<gkWorld::FileNames> Levels() {
    std::vector<gkWorld::FileNames> levels;
    std::set<std::string> seen;
    for (int32 state = 0; state < kGameStateCount; ++state) {
        const GameStateDef& def = g_gameStates[state];
        if (!def.levelPath || !def.levelPath[0]) continue;
        for (uint32 hero : {kPlayerType_Gorvin, kPlayerType_Devove, kPlayerType_Devedid, kPlayerType_Zova}) {
            gkWorld::FileNames names = {};
            if (!gkWorld::MakeFileNames(state, def.levelPath, def.shortName, hero, &names)) continue;
            if (seen.insert(std::string(names.levelFile) + "|" + names.levelName).second) levels.push_back(names);
        }
    }
    return levels;
}

/// Levels whose layers are not laid over their solid boxes, each with why: their drawings are
/// read like the others' (TB_FLOORS_REPORT shows them) but not held to their bodies.
struct LeftOut {
    const char* levelFile;
    const char* why;
};
constexpr LeftOut kLeftOut[] = {
    // The chase machine's door: its tiles stand 9.6 over its body until the fight slides them down.
    {"levels/core_v2/gearworkSpire_v2.lvb", "door tiles slide down onto their body"},
    {"levels/challenge/challenge_pumbisddvk_v2.lvb", "door tiles slide down onto their body"},
    {"levels/challenge/challenge_pumbiszvk.lvb", "door tiles slide down onto their body"},
    {"levels/coreZova/zvk_encounter_pumbis.lvb", "door tiles slide down onto their body"},
    // Their blocks lift the usual tiles out of the layers, which keep them whole: the floor's
    // top, half a tile into its row, is drawn over it to the row's top.
    {"levels/coreZova/zvk_encounter_bolt.lvb", "blocks lift whole tiles"},
    {"levels/event/encounter_bolt.lvb", "blocks lift whole tiles"},
    {"levels/challenge/challenge_boltgk.lvb", "blocks lift whole tiles"},
    {"levels/event/sepia_dizadi.lvb", "blocks lift whole tiles"},
    {"levels/challenge/challenge_dizadiddvk.lvb", "blocks lift whole tiles"},
    {"levels/challenge/challenge_gigazvk.lvb", "blocks lift whole tiles"},
    {"levels/battleMode/battle_giga_mirror.lvb", "blocks lift whole tiles"},
    // Laid by their own writers on a grid of their own, not over their boxes.
    {"levels/gyms/mobility_gym.lvb", "laid by hand"},
    {"levels/gyms/enemy_gym.lvb", "laid by hand"},
    {"levels/core/deathVillage.lvb", "laid on a grid of its own, the sliding door 8 over its body"},
    {"levels/core_v2/deathVillage_v2.lvb", "laid on a grid of its own, the sliding door 8 over its body"},
    {"levels/event/armorer.lvb", "laid by hand"},
    {"levels/event/armorer_devove.lvb", "laid by hand"},
    {"levels/event/village_devove.lvb", "laid by hand"},
};

bool IsLeftOut(const char* levelFile) {
    return std::any_of(std::begin(kLeftOut), std::end(kLeftOut),
                       [&](const LeftOut& l) { return std::string(l.levelFile) == levelFile; });
}

/// Where a layer's rooms lie: past them nothing of it is drawn (walls reach over the room).
Box LayerArea(tbLayerManager* layers, int32 index) {
    const tbLayerManager::LayerHeader* h = layers->GetLayerHeader(index);
    const f32 ts = layers->GetTileSize();
    return {h->m_originX - 0.5f * ts, h->m_originX + (f32(h->m_roomsAcross * layers->GetRoomWidth()) - 0.5f) * ts,
            h->m_originY + 0.5f * ts, h->m_originY - (f32(h->m_roomsDown * layers->GetRoomHeight()) - 0.5f) * ts};
}

/// How deep a hero's sprite draws: the layers behind it (doorways, statues, thrones, backdrops)
/// are scenery a figure stands in front of, not ground that hides its feet.
constexpr f32 kFigureDepth = 5.0f;

/// The tile layers that draw the level's solids: in the playfield's plane (no parallax), over
/// the figures, at least half of their tiles over a solid box (a backdrop's lie over open air).
std::vector<int32> SolidLayers(tbLayerManager* layers, const std::vector<Box>& solids) {
    std::vector<int32> found;
    const f32 ts = layers->GetTileSize();
    for (int32 i = 0; i < int32(layers->GetLayerCount()); ++i) {
        const tbLayerManager::LayerHeader* l = layers->GetLayerHeader(i);
        if (l->m_static || l->m_tileCount == 0 || l->m_parallaxX != 0.0f || l->m_parallaxY != 0.0f ||
            l->m_depth >= kFigureDepth)
            continue;
        const Drawing layer(layers, {i});
        int32 tiles = 0, overSolids = 0;
        for (uint32 row = 0; row < l->m_roomsDown * layers->GetRoomHeight(); ++row) {
            for (uint32 column = 0; column < l->m_roomsAcross * layers->GetRoomWidth(); ++column) {
                const f32 x = l->m_originX + f32(column) * ts, y = l->m_originY - f32(row) * ts;
                if (!layer.At(x, y)) continue;
                ++tiles;
                overSolids += std::any_of(solids.begin(), solids.end(), [&](const Box& b) { return b.Contains(x, y); });
            }
        }
        if (tiles > 0 && overSolids * 2 >= tiles) found.push_back(i);
    }
    return found;
}

/// How far the drawing passes an edge at a point of it (less than 0 where it stops short).
f32 Miss(const Drawing& drawing, f32 x, f32 y, f32 nx, f32 ny) {
    const bool outside = drawing.At(x + 0.05f * nx, y + 0.05f * ny);
    for (f32 d = 0.1f; d <= kReach; d += 0.1f) {
        const f32 s = outside ? d : -d;
        if (drawing.At(x + (s + 0.05f) * nx, y + (s + 0.05f) * ny) != outside) return s;
    }
    return outside ? kReach : -kReach;
}

/// One edge of a box: its corners and the way it faces.
struct Edge {
    const char* name;
    f32 x0, y0, x1, y1, nx, ny;
};

/// The level's solid edges that its drawing does not end at, one line each, with by how much
/// the drawing falls short of them and passes them ("-20.0..20.0 -10.4..-8.0 top: -0.0 +0.8").
std::vector<std::string> Misdrawn(tbLevel* level, tbLayerManager* layers, int32* compared) {
    const std::vector<Box> solids = DrawnSolids::LevelSolids(level);
    const std::vector<int32> indices = SolidLayers(layers, solids);
    const Drawing drawing(layers, indices);
    std::vector<Box> areas;
    for (int32 i : indices) areas.push_back(LayerArea(layers, i));
    const auto inAreas = [&](f32 x, f32 y) {
        return std::any_of(areas.begin(), areas.end(), [&](const Box& a) { return a.Contains(x, y); });
    };
    const auto drawn = [&](const Box& b) {
        for (f32 y = b.top - 0.2f; y > b.bottom; y -= kStep)
            for (f32 x = b.left + 0.2f; x < b.right; x += kStep)
                if (drawing.At(x, y)) return true;
        return false;
    };
    // Past a solid's edge the drawing goes on into any other body of the level it draws: another
    // solid, a ladder, spikes, a pit's bottom or lava.
    std::vector<Box> neighbours;
    for (const Box& b : DrawnSolids::LevelBoxes(level, ~0u))
        if (drawn(b)) neighbours.push_back(b);
    std::vector<std::string> misses;
    for (const Box& b : solids) {
        // Boxes the layers do not draw (drawn by objects, or not at all) are left out.
        if (!drawn(b)) continue;
        const Edge edges[] = {{"top", b.left, b.top, b.right, b.top, 0.0f, 1.0f},
                              {"bottom", b.left, b.bottom, b.right, b.bottom, 0.0f, -1.0f},
                              {"left", b.left, b.bottom, b.left, b.top, -1.0f, 0.0f},
                              {"right", b.right, b.bottom, b.right, b.top, 1.0f, 0.0f}};
        for (const Edge& e : edges) {
            const f32 length = std::fabs(e.x1 - e.x0) + std::fabs(e.y1 - e.y0);
            f32 over = 0.0f, shortBy = 0.0f;
            for (f32 t = 0.5f * kStep; t < length; t += kStep) {
                const f32 x = e.x0 + (e.x1 - e.x0) * t / length, y = e.y0 + (e.y1 - e.y0) * t / length;
                const f32 probe = Drawing::kProbe;
                const bool covered = std::any_of(neighbours.begin(), neighbours.end(), [&](const Box& o) {
                    return o.Contains(x + probe * e.nx, y + probe * e.ny);
                });
                if (covered || !inAreas(x - probe * e.nx, y - probe * e.ny)) continue;
                ++*compared;
                if (drawing.EndsAt(x, y, e.nx, e.ny)) continue;
                const f32 miss = Miss(drawing, x, y, e.nx, e.ny);
                over = std::max(over, miss);
                shortBy = std::min(shortBy, miss);
            }
            if (over == 0.0f && shortBy == 0.0f) continue;
            char line[160];
            std::snprintf(line, sizeof(line), "%.1f..%.1f %.1f..%.1f %s: %+.1f %+.1f", b.left, b.right, b.bottom, b.top,
                          e.name, shortBy, over);
            misses.push_back(line);
        }
    }
    return misses;
}

/// Loads every level of the sample data with its layers and hands them to `check`.
template <typename Check>
void ForEachLevel(Check check) {
    tbGLTestContext gl(320, 200);
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(gl.Folder().Path(), &error)) << error;
    for (const gkWorld::FileNames& names : Levels()) {
        const std::string pakName = std::string(names.levelName) + ".pak";
        tbPakFile* pak =
            names.levelName[0] && tbFileReader::Exists(pakName.c_str()) ? tbPakFile::Acquire(pakName.c_str()) : nullptr;
        if (tbFileReader::IsAvailable(names.levelFile) && tbFileReader::IsAvailable(names.layerFile)) {
            tbEnv env;
            tbPhysicsWorldComponent world(tbVector3(0.0f, -32.0f, 0.0f));
            tbLevel level(&env);
            tbLayerManager layers;
            EXPECT_TRUE(level.Load(names.levelFile, &world)) << names.levelFile;
            EXPECT_TRUE(layers.Load(names.layerFile)) << names.layerFile;
            check(names.levelFile, &level, &layers);
        }
        if (pak) tbPakFile::Release(pak);
    }
}

TEST(tbSampleFloors, EveryLevelDrawsItsSolidsWhereTheyAreStoodOn) {
    const bool report = std::getenv("TB_FLOORS_REPORT") != nullptr;
    int32 levelsCompared = 0;
    ForEachLevel([&](const char* levelFile, tbLevel* level, tbLayerManager* layers) {
        int32 compared = 0;
        const std::vector<std::string> misses = Misdrawn(level, layers, &compared);
        levelsCompared += compared > 0 ? 1 : 0;
        std::string lines;
        for (const std::string& m : misses) lines += "\n  " + m;
        if (report) std::printf("%-48s %5d points%s\n", levelFile, compared, lines.c_str());
        if (!IsLeftOut(levelFile)) {
            EXPECT_TRUE(misses.empty()) << levelFile << " draws solids off their places:" << lines;
        }
    });
    // The sample data's levels, the story's, the challenges' and the stage select's, are read.
    EXPECT_GE(levelsCompared, 300);
}

/// The objects that take tiles of the usual size (1.6 units) out of a layer, or lay their look
/// from its tiles at that step: a broken, falling or lifted block, a launcher, a secret's dirt,
/// a block of tiles.
constexpr uint16 kTileLifters[] = {162, 163, 164, 165, 182, 219, 314};
constexpr f32 kUsualTileSize = 1.6f;

// A level whose layers are laid at a finer tile, to end its tiles where its boxes end, would
// have these objects lift a corner of their tile and leave the rest drawn.
TEST(tbSampleFloors, LevelsWithObjectsThatLiftTilesKeepTheUsualTile) {
    int32 levelsWithLifters = 0;
    ForEachLevel([&](const char* levelFile, tbLevel* level, tbLayerManager* layers) {
        std::set<uint16> lifters;
        const tbPagedVector<tbSpawnRecord*>& records = level->GetSpawnRecords();
        for (uint32 i = 0; i < records.GetSize(); ++i) {
            const uint16 type = (*records.Get(i))->m_type;
            if (std::count(std::begin(kTileLifters), std::end(kTileLifters), type)) lifters.insert(type);
        }
        if (lifters.empty()) return;
        ++levelsWithLifters;
        EXPECT_NEAR(layers->GetTileSize(), kUsualTileSize, 0.001f)
            << levelFile << " lifts tiles of type " << *lifters.begin() << " out of a finer grid";
    });
    EXPECT_GT(levelsWithLifters, 0);
}

/// The tiles of a level's moving layers in every room (column, row) of the layer grid.
std::map<std::pair<uint32, uint32>, int32> TilesPerRoom(tbLayerManager* layers) {
    std::map<std::pair<uint32, uint32>, int32> rooms;
    const f32 ts = layers->GetTileSize();
    const uint32 w = layers->GetRoomWidth(), h = layers->GetRoomHeight();
    for (int32 i = 0; i < int32(layers->GetLayerCount()); ++i) {
        const tbLayerManager::LayerHeader* l = layers->GetLayerHeader(i);
        if (l->m_static || l->m_tileCount == 0) continue;
        const Drawing layer(layers, {i});
        for (uint32 row = 0; row < l->m_roomsDown * h; ++row) {
            for (uint32 column = 0; column < l->m_roomsAcross * w; ++column) {
                if (layer.At(l->m_originX + f32(column) * ts, l->m_originY - f32(row) * ts))
                    ++rooms[{column / w, row / h}];
            }
        }
    }
    return rooms;
}

// A screen rebuilds its moving layers' tiles over the rooms around the view, up to three across
// and three down, into the layer manager's vertex buffer; what does not fit is dropped. A level
// laid at a finer tile has four times the tiles in every layer, its backdrop too.
TEST(tbSampleFloors, LevelsLaidAtAFinerTileFitTheLayerBuffers) {
    constexpr int32 kQuads = tbLayerManager::kMaxVerts[0] / 4, kRoomsAround = 3;
    int32 finer = 0;
    ForEachLevel([&](const char* levelFile, tbLevel*, tbLayerManager* layers) {
        if (layers->GetTileSize() > kUsualTileSize - 0.001f) return;
        ++finer;
        const std::map<std::pair<uint32, uint32>, int32> rooms = TilesPerRoom(layers);
        for (const auto& corner : rooms) {
            int32 tiles = 0;
            for (const auto& room : rooms) {
                const bool near = room.first.first - corner.first.first < uint32(kRoomsAround) &&
                                  room.first.second - corner.first.second < uint32(kRoomsAround);
                tiles += near ? room.second : 0;
            }
            EXPECT_LE(tiles, kQuads) << levelFile << " at room " << corner.first.first << ", " << corner.first.second;
        }
    });
    EXPECT_GT(finer, 0);
}

}  // namespace

}  // namespace tbSampleFloorsTests
