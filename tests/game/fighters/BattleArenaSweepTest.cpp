// Every stage of the stage select read the way the computer fighters read it: its arena through
// the navigation graph of a fighter standing at its first respawner. Each arena has at least four
// surfaces to stand on in its room, the fighter's links lead to every one of them that holds still (and to at
// least 90 % of all), and no two arenas read alike (their room, surfaces, kill boxes, hazards and
// wraps). Every surface that holds still is drawn where it is stood on: an item or a fighter on
// it never seems to sink into it. TB_ARENA_REPORT=1 prints what each arena reads as.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BattleGameTest.h"
#include "app/tbGameFlow.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/btPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbGameCamera.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleStageTable.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace BattleArenaSweepTests {

namespace {

/// What an arena reads as, rounded to a tenth of a unit: two arenas alike read the same.
struct ArenaReading {
    int32 state = 0;
    std::string layout;
    int32 surfaces = 0, fixedSurfaces = 0, reached = 0, fixedReached = 0;
    int32 kills = 0, hazards = 0, portals = 0;
    std::vector<std::string> unreached;
    /// Surfaces whose tiles are not drawn where they are stood on: a tile over the top, or
    /// none under it.
    std::vector<std::string> misdrawn;
};

std::string Tenths(f32 v) { return std::to_string(int32(std::lround(v * 10.0f))); }

class BattleArenaSweepTest : public BattleGameTest {
protected:
    static btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// Whether the top of one of the level's own collision boxes is the surface (the arena's
    /// objects, a switch's logs, draw themselves).
    static bool IsLevelSurface(const BattleNavGraph::Surface& s) {
        tbLevel* level = Screen()->GetLevel();
        for (const char* name : {"ground", "oneway", "collision_hard_hazard"}) {
            const int32 index = level ? level->FindLayerIndex(name) : -1;
            tbPhysicsComponentBox2D** bodies = index >= 0 ? level->GetLayerBodies(index) : nullptr;
            for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(index); ++i) {
                const tbVector3 at = bodies[i]->GetPosition(), half = bodies[i]->GetHalfExtents();
                if (std::fabs(at.y + half.y - s.y) < 0.15f && at.x - half.x < s.right - 0.3f &&
                    at.x + half.x > s.left + 0.3f)
                    return true;
            }
        }
        return false;
    }
    /// Whether the surface's tiles are drawn where a fighter stands on it: a tile of its layer
    /// just under its top, none just over it.
    static bool DrawnAt(const BattleNavGraph::Surface& s) {
        tbLayerManager* layers = Screen()->GetLayerManager(0);
        const int32 layer = layers ? layers->GetLayerIndex(s.hazard ? "PF_HAZARD" : "PF") : -1;
        if (layer < 0) return false;
        const auto tile = [&](f32 x, f32 y) {
            uint16 value = 0;
            layers->GetTileAtPoint(layer, x, y, 0.0f, &value, nullptr);
            return value != 0;
        };
        // The arenas' layers put their origin on their first tile's middle.
        layers->SetCentredTileLookup(true);
        bool drawn = true;
        for (f32 x : {s.left + 0.2f, s.Middle(), s.right - 0.2f})
            drawn = drawn && tile(x, s.y - 0.2f) && !tile(x, s.y + 0.2f);
        layers->SetCentredTileLookup(false);
        return drawn;
    }
    /// Enters the stage with two held computers and reads its arena once its objects stand.
    ArenaReading Read(int32 state) {
        ArenaReading r;
        r.state = state;
        BattleSettings::Reset();
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, 0);
            BattleSettings::SetSlotComputerLevel(slot, 1);
        }
        tbRandom::Seed(7u);
        Enter(state);
        EXPECT_EQ(tbGameFlow::GetState(), state);
        auto* battle = static_cast<BattleManager*>(Screen() ? Screen()->GetBattleManager() : nullptr);
        btPlayer* fighter = Fighter(0);
        if (!battle || !fighter) {
            ADD_FAILURE() << "no match or no fighter";
            return r;
        }
        // The level's objects spawn after the first frame and the arena is read again then.
        for (int32 i = 0; i < 40; ++i) StepFrames(1);
        BattleNavManager& nav = battle->GetNavManager();
        const BattleNavGraph* graph = nav.GetGraph(BattleAINavigator::MoverOf(fighter));
        if (!graph) {
            ADD_FAILURE() << "no navigation graph";
            return r;
        }
        const BattleNavArena& arena = nav.GetArena();
        const tbShape room = Screen()->GetGameCamera()->GetBoundsOverride();
        r.layout =
            "room " + Tenths(room.GetMax().x - room.GetMin().x) + "x" + Tenths(room.GetMax().y - room.GetMin().y);
        for (const BattleNavArena::Box& b : arena.boxes) {
            if (b.kind == BattleNavArena::kBox_Kill) ++r.kills;
            if (b.kind == BattleNavArena::kBox_Hazard) ++r.hazards;
            if (b.kind == BattleNavArena::kBox_Kill || b.kind == BattleNavArena::kBox_Hazard) {
                r.layout += " k" + std::to_string(b.kind) + ":" + Tenths(b.left - room.GetMin().x) + "," +
                            Tenths(b.top - room.GetMin().y);
            }
        }
        r.portals = int32(arena.portals.size());
        r.layout += " portals " + std::to_string(r.portals);
        const tbVector3 at = fighter->GetPosition();
        const int32 start = graph->FindSurfaceBelow(at.x, at.y);
        // Every surface the links lead to from the start.
        std::vector<char> reached(size_t(graph->GetSurfaceCount()), 0);
        std::vector<int32> open;
        if (start >= 0) {
            reached[size_t(start)] = 1;
            open.push_back(start);
        }
        for (size_t i = 0; i < open.size(); ++i) {
            const int32 s = open[i];
            for (int32 l = graph->GetFirstLink(s); l < graph->GetFirstLink(s) + graph->GetLinkCountFrom(s); ++l) {
                const int32 to = graph->GetLink(l).to;
                if (!reached[size_t(to)]) open.push_back(to);
                reached[size_t(to)] = 1;
            }
        }
        for (int32 s = 0; s < graph->GetSurfaceCount(); ++s) {
            const BattleNavGraph::Surface& surface = graph->GetSurface(s);
            // The tops of walls and ceilings above the room are out of play.
            if (surface.y >= room.GetMax().y) continue;
            const std::string name = Tenths(surface.left - room.GetMin().x) + ".." +
                                     Tenths(surface.right - room.GetMin().x) + "@" +
                                     Tenths(surface.y - room.GetMin().y) + (surface.oneWay ? "o" : "") +
                                     (surface.hazard ? "h" : "") + (surface.moving ? "m" : "");
            ++r.surfaces;
            r.reached += reached[size_t(s)];
            if (!surface.moving) {
                ++r.fixedSurfaces;
                r.fixedReached += reached[size_t(s)];
                r.layout += " " + name;
            }
            if (!reached[size_t(s)]) r.unreached.push_back(name);
            if (!surface.moving && IsLevelSurface(surface) && !DrawnAt(surface)) r.misdrawn.push_back(name);
        }
        return r;
    }
};

TEST_F(BattleArenaSweepTest, EveryStageHasAnArenaOfItsOwnThatItsFightersReachAllOver) {
    const bool report = std::getenv("TB_ARENA_REPORT") != nullptr;
    std::vector<ArenaReading> readings;
    for (int32 index = 1; index < BattleStageTable::kStageCount; ++index) {
        const BattleStage& stage = BattleStageTable::GetStage(index);
        if (!stage.battleData) continue;
        SCOPED_TRACE(testing::Message() << "stage " << stage.nameKey);
        readings.push_back(Read(stage.state));
        const ArenaReading& r = readings.back();
        if (report) {
            std::printf("%-34s %2d surfaces (%2d reached), %d kill boxes, %d hazards, %d portals\n  %s\n",
                        stage.nameKey, r.surfaces, r.reached, r.kills, r.hazards, r.portals, r.layout.c_str());
            for (const std::string& u : r.unreached) std::printf("  unreached %s\n", u.c_str());
            for (const std::string& m : r.misdrawn) std::printf("  misdrawn %s\n", m.c_str());
        }
        EXPECT_EQ(r.misdrawn.size(), 0u) << "surfaces drawn off their place, the first " << r.layout;
        EXPECT_GE(r.surfaces, 4) << r.layout;
        EXPECT_EQ(r.fixedReached, r.fixedSurfaces) << "a surface no route reaches: " << r.layout;
        EXPECT_GE(r.reached * 10, r.surfaces * 9) << r.layout;
    }
    EXPECT_EQ(readings.size(), 29u);
    int32 ownLayouts = 0;
    for (size_t i = 0; i < readings.size(); ++i) {
        bool alone = true;
        for (size_t j = 0; j < readings.size(); ++j) {
            if (i == j || readings[i].layout != readings[j].layout) continue;
            alone = false;
            ADD_FAILURE() << "states " << readings[i].state << " and " << readings[j].state << " read alike";
        }
        ownLayouts += alone ? 1 : 0;
    }
    EXPECT_EQ(ownLayouts, int32(readings.size()));
}

}  // namespace

}  // namespace BattleArenaSweepTests
