#include <gtest/gtest.h>

#include <vector>

#include "core/tbHash.h"
#include "maps/LevelMapTables.h"
#include "maps/MapNodeGraph.h"
#include "tbLogCapture.h"

namespace MapNodeGraphTests {

namespace {

uint32 H(const char* name) { return tbHash::HashString(name); }

MapGraphPoint Point(const char* name, const char* group, f32 x, f32 y) {
    MapGraphPoint p;
    p.nameHash = name ? H(name) : 0;
    p.groupHash = H(group);
    p.x = x;
    p.y = y;
    return p;
}

uint32 Key(int32 counter) { return MapNodeGraph::NodeKey(0, 0, counter); }

int32 StateOf(const MapGraphInput& in, const char* name) {
    bool disabled = false;
    return MapNodeGraph(in).GetNodeState(LevelMapTables::FindNodeType(H(name)), disabled);
}

}  // namespace

TEST(LevelMapTables, RowsMatchByExactNameAndFallBackToThePlainRow) {
    EXPECT_EQ(LevelMapTables::FindNodeType(H("plains")), 1);
    EXPECT_EQ(LevelMapTables::FindNodeType(H("brakkle_arena")), 31);
    EXPECT_EQ(LevelMapTables::FindNodeType(H("Plains")), 0) << "names match by hash, so case matters";
    EXPECT_EQ(LevelMapTables::FindNodeType(H("somewhere")), 0);
    EXPECT_EQ(LevelMapTables::FindExitLink(H("2_exit_2")), 3);
    EXPECT_EQ(LevelMapTables::FindExitLink(H("_____")), 0) << "row 0 is the empty link";
    EXPECT_EQ(LevelMapTables::FindMilestone(H("cameo_1")), 7);
    EXPECT_EQ(LevelMapTables::FindMilestone(0), -1);
    for (int32 i = 1; i < LevelMapTables::kNodeTypeCount; ++i) {
        const MapNodeTypeRow& row = LevelMapTables::kMapNodeTypes[i];
        if (row.kind == LevelMapTables::kNodeKind_Stage) {
            EXPECT_NE(row.progressBit, 0u) << row.name;
        }
        if (row.kind == LevelMapTables::kNodeKind_Lock) {
            EXPECT_EQ(row.gameState, 116) << row.name;
        }
    }
}

TEST(LevelMapTables, NodeTitleKeysByHero) {
    const struct {
        int32 type;
        uint32 player;
        const char* key;
    } cases[] = {
        {1, 0, "map_plains"},
        {28, 0, "map_event_relic_1"},
        {28, 1, "DVK_map_event_relic_1"},
        {1, 1, "map_plains"},
        {11, 2, "ddvk_map_sepia_1"},
        {13, 2, "ddvk_map_sepia_2"},
        {11, 0, "map_tower3"},
        {40, 0, " "},
        {-1, 1, " "},
    };
    for (const auto& c : cases) EXPECT_STREQ(LevelMapTables::GetNodeTitleKey(c.type, c.player), c.key) << c.type;
}

TEST(MapNodeGraph, MilestoneStates) {
    const struct {
        const char* group;
        uint32 progress, keyItems;
        int32 state;
    } cases[] = {
        {"milestone_0", 0, 0, 0},
        {"milestone_4", 0, 0, 0},
        {"milestone_5", 0x3ff, 0, 2},            // one stage short
        {"milestone_5", 0x7ff, 0, 1},            // first visit once all eleven are set
        {"milestone_5", 0x7ff | 0x20000, 0, 0},  // its own flag is set on that visit
        {"milestone_6", 0x800, 0, 1},
        {"milestone_6", 0x800 | 0x40000, 0, 0},
        {"cameo_1", 0, 0, 2},
        {"cameo_1", 0, 1, 1},
        {"cameo_1", 0x10000, 0, 0},
        {"no_such_group", 0xffffffff, 1, 2},
    };
    for (const auto& c : cases) {
        MapGraphInput in;
        in.progressLow = c.progress;
        in.keyItemFlags = c.keyItems;
        EXPECT_EQ(MapNodeGraph(in).GetMilestoneState(H(c.group)), c.state) << c.group << " " << c.progress;
    }
}

TEST(MapNodeGraph, NodeStatesByKind) {
    const struct {
        const char* name;
        uint32 progress, cleared, live, player;
        bool demo;
        int32 state;
    } cases[] = {
        {" ", 0, 0, 0, 0, false, 0},
        {"vuvavaruv", 0, 0, 0, 0, false, 1},
        {"vuvavaruv", 0x2, 0, 0, 0, false, 2},
        {"plains", 0, 0, 0, 3, true, 0},  // the king's demo starts on a plain plains node
        {"armorer", 0, 0, 0, 0, false, 6},
        {"relic_01", 0x80000, 0, 0, 0, false, 3},
        {"Lvuvavaruv", 0, 0, 0, 0, false, 8},
        {"Lvuvavaruv", 0x2, 0x2, 0, 0, false, 8},  // cleared just now: it opens during the reveal
        {"Lvuvavaruv", 0x2, 0x6, 0, 0, false, 0},  // cleared with another bit: open at once
        {"Lvuvavaruv", 0x2, 0, 0, 0, false, 0},
        {"village", 0, 0, 0, 0, false, 7},
        {"village", 0, 0, 0x800000, 0, false, 6},
        {"village", 0, 0, 0, 0, true, 0},
    };
    for (const auto& c : cases) {
        MapGraphInput in;
        in.progressLow = c.progress;
        in.clearedLow = c.cleared;
        in.liveProgressLow = c.live;
        in.playerType = c.player;
        in.demo = c.demo;
        EXPECT_EQ(StateOf(in, c.name), c.state) << c.name << " " << c.progress;
    }
    MapGraphInput first;
    bool disabled = false;
    MapNodeGraph(first).GetNodeState(LevelMapTables::FindNodeType(H("skygalleon")), disabled);
    EXPECT_TRUE(disabled) << "the first hero skips the galleon";
}

TEST(MapNodeGraph, NodeKeysCountEveryPointAndCoversTwice) {
    const MapGraphPoint points[] = {
        Point("plains", "milestone_0", 0, 0),       // counter 0
        Point(nullptr, "milestone_6", 3, 0),        // 1, hidden but counted
        Point("cover_2", "no_group", 6, 0),         // 2 and 3
        Point(nullptr, "milestone_0", 9, 0),        // 4
        Point("Lvuvavaruv", "milestone_0", 12, 0),  // 5: a lock is keyed by its place
        Point("sp_arena", "milestone_0", 15, 0),    // 6: never a node
        Point(nullptr, "milestone_1", 18, 0),       // 7
    };
    MapGraphInput in;
    MapNodeGraph graph(in);
    graph.SetupNodes(points, int32(TB_ARRAY_SIZE(points)));
    std::vector<uint32> keys;
    for (const MapGraphNode& n : graph.GetNodes()) keys.push_back(n.key);
    EXPECT_EQ(keys, (std::vector<uint32>{H("plains"), Key(4), Key(5), Key(7)}));
    EXPECT_FLOAT_EQ(graph.GetCoverPoint(2).x, 6.0f);
    EXPECT_FLOAT_EQ(graph.GetCoverPoint(2).z, -1.0f);
    EXPECT_FLOAT_EQ(graph.GetCoverPoint(1).x, 0.0f) << "a missing cover stays zero";
    EXPECT_EQ(graph.GetInitialNode(), H("plains")) << "no current node: the first plains";
}

TEST(MapNodeGraph, NewMilestonesAndOpeningLocksAreQueued) {
    const MapGraphPoint points[] = {
        Point("tower4", "milestone_5", 0, 0),
        Point("Lvuvavaruv", "milestone_0", 3, 0),
        Point("Lskygalleon", "milestone_0", 6, 0),
        Point("village", "milestone_0", 9, 0),
    };
    MapGraphInput in;
    in.progressLow = 0x7ff;
    in.clearedLow = 0x2;
    in.playTime = 100.0;
    in.currentNode = H("village");
    MapNodeGraph graph(in);
    graph.SetupNodes(points, 4);
    const auto& nodes = graph.GetNodes();
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_TRUE(nodes[0].newlyRevealed && nodes[0].queued);
    EXPECT_TRUE(nodes[1].queued && !nodes[1].newlyRevealed);
    EXPECT_EQ(nodes[1].state, 8);
    EXPECT_FALSE(nodes[2].queued);
    EXPECT_EQ(nodes[2].state, 0);
    EXPECT_TRUE(nodes[3].encounterBlocked) << "the village keeps encounters away early on";
    EXPECT_EQ(graph.GetInitialNode(), H("village"));

    in.progressLow |= 0x20000;
    in.clearedLow = 0;
    MapNodeGraph later(in);
    later.SetupNodes(points, 4);
    EXPECT_FALSE(later.GetNodes()[0].queued) << "the next visit shows it without a reveal";
    EXPECT_FALSE(later.GetNodes()[1].queued);
}

TEST(MapNodeGraph, ReturnFromAnEventSelectsItsNode) {
    const MapGraphPoint points[] = {Point("plains", "milestone_0", 0, 0), Point("armorer", "milestone_0", 3, 0)};
    const struct {
        uint32 player, cleared;
        int32 last;
        uint32 expected;
    } cases[] = {
        {0, 0, 118, H("armorer")},  {0, 0x1, 118, H("armorer")}, {1, 0, 118, H("armorer")},
        {1, 0x1, 118, H("plains")}, {0, 0, 115, H("plains")},
    };
    for (const auto& c : cases) {
        MapGraphInput in;
        in.playerType = c.player;
        in.clearedLow = c.cleared;
        in.lastGameState = c.last;
        in.currentNode = H("plains");
        MapNodeGraph graph(in);
        graph.SetupNodes(points, 2);
        EXPECT_EQ(graph.GetInitialNode(), c.expected) << c.player << " " << c.cleared << " " << c.last;
    }
}

TEST(MapNodeGraph, SplinesLinkTheNearestNodesBothWays) {
    const MapGraphPoint points[] = {Point("a", "milestone_0", 0, 0), Point("b", "milestone_0", 10, 1),
                                    Point("c", "milestone_0", 10, 12), Point("d", "milestone_6", 20, 0)};
    MapGraphInput in;
    MapNodeGraph graph(in);
    graph.SetupNodes(points, 4);
    EXPECT_TRUE(graph.LinkSpline({0.5f, 0, 0}, {9.5f, 1, 0}, H("milestone_0")));
    EXPECT_TRUE(graph.LinkSpline({10, 12, 0}, {10, 1, 0}, H("milestone_0")));
    EXPECT_FALSE(graph.LinkSpline({10, 1, 0}, {20, 0, 0}, H("milestone_0"))) << "hidden end node";
    EXPECT_FALSE(graph.LinkSpline({0, 0, 0}, {0.5f, 0, 0}, H("milestone_0"))) << "both ends on one node";
    EXPECT_FALSE(graph.LinkSpline({0, 0, 0}, {10, 1, 0}, H("milestone_6"))) << "hidden spline";
    const MapGraphNode* a = graph.FindNode(H("a"));
    const MapGraphNode* b = graph.FindNode(H("b"));
    const MapGraphNode* c = graph.FindNode(H("c"));
    EXPECT_EQ(a->links[MapNodeGraph::kDir_Right], H("b"));
    EXPECT_EQ(b->links[MapNodeGraph::kDir_Left], H("a"));
    EXPECT_EQ(c->links[MapNodeGraph::kDir_Down], H("b"));
    EXPECT_EQ(b->links[MapNodeGraph::kDir_Up], H("c"));
}

TEST(MapNodeGraph, WalkRulesAndMarkerPlaces) {
    const struct {
        bool demo, disabled;
        int32 state;
        bool back, allowed;
    } steps[] = {
        {false, false, 1, false, false}, {false, false, 1, true, true},   {false, false, 2, false, true},
        {false, false, 7, false, false}, {false, false, 8, false, false}, {false, true, 1, false, true},
        {true, false, 8, false, true},   {false, false, 0, false, true},
    };
    for (const auto& s : steps)
        EXPECT_EQ(MapNodeGraph::CanStep(s.demo, s.disabled, s.state, s.back), s.allowed) << s.state << " " << s.back;

    const tbVector3 diagonal = MapNodeGraph::BumpDirection({0, 0, 4.5f}, {3, 4, 4.5f});
    EXPECT_FLOAT_EQ(diagonal.x, 0.6f) << "x keeps its share, not rescaled";
    EXPECT_FLOAT_EQ(diagonal.y, 0.0f);
    const tbVector3 up = MapNodeGraph::BumpDirection({0, 0, 0}, {0, 5, 2});
    EXPECT_GT(up.y, 0.0f);
    EXPECT_FLOAT_EQ(up.z, 0.0f);

    EXPECT_FLOAT_EQ(MapNodeGraph::MarkerPlace({10, 2, 4.5f}, 0, 1).x, 10.75f);
    EXPECT_FLOAT_EQ(MapNodeGraph::MarkerPlace({10, 2, 4.5f}, 0, 2).x, 10.0f);
    EXPECT_FLOAT_EQ(MapNodeGraph::MarkerPlace({10, 2, 4.5f}, 1, 2).x, 11.5f);
}

TEST(MapNodeGraph, EncounterQualification) {
    const struct {
        int32 type;
        uint32 progress, encounterFlags, player, stat;
        int32 last;
        f64 playTime;
        std::vector<int32> existing;
        const char* node;  // null: does not qualify
    } cases[] = {
        {1, 0x2, 0, 0, 0, -1, 0, {}, "plains"},
        {1, 0x2, 0x2, 0, 0, -1, 0, {}, nullptr},  // already beaten
        {1, 0x1, 0, 0, 0, -1, 0, {}, nullptr},    // mask 130: no bit of it
        {1, 0x2, 0, 0, 0, -1, 0, {1}, nullptr},   // one of a type at a time
        {2, 0x28, 0, 0, 0, -1, 4000, {}, "halloflaurels"},
        {2, 0x08, 0, 0, 0, -1, 4000, {}, nullptr},  // rule 1 needs every bit
        {2, 0x28, 0, 0, 0, -1, 100, {}, nullptr},   // late type, too early
        {2, 0x28, 0x400, 0, 0, -1, 100, {}, "halloflaurels"},
        {3, 0x2, 0, 0, 19999, -1, 0, {}, nullptr},  // bonus needs the stat
        {3, 0x2, 0, 0, 20000, -1, 0, {}, "vuvavaruv"},
        {4, 0x10, 0, 0, 39999, -1, 0, {}, nullptr},
        {4, 0x10, 0, 0, 40000, -1, 0, {}, "brassnarwhal"},
        {7, 0x38, 0, 0, 0, 118, 4000, {}, "node_radar"},
        {7, 0x38, 0, 0, 0, 115, 4000, {}, nullptr},  // only straight from the armorer
        {5, 0x38, 0, 0, 0, -1, 4000, {}, "node_fnk"},
        {5, 0x38, 0, 0, 0, -1, 4000, {6}, "node_fnk"},  // another kind on the map does not keep him away
        {5, 0x40, 0, 1, 0, -1, 0, {}, "node_fnk"},      // the alchemist's copy: any bit, not late
        {6, 0x8, 0, 0, 0, -1, 0, {}, "node_ririr"},
    };
    for (const auto& c : cases) {
        MapGraphInput in;
        in.progressLow = c.progress;
        in.mapEncounterFlags = c.encounterFlags;
        in.playerType = c.player;
        in.bonusStat = c.stat;
        in.lastGameState = c.last;
        in.playTime = c.playTime;
        const char* node = nullptr;
        const char* alternate = nullptr;
        const bool ok = MapNodeGraph(in).EncounterQualifies(c.type, c.existing, node, alternate);
        EXPECT_EQ(ok, c.node != nullptr) << "type " << c.type << " progress " << c.progress;
        if (ok && c.node) {
            EXPECT_STREQ(node, c.node) << c.type;
        }
    }
}

TEST(MapNodeGraph, AlchemistKnightNeedsExactlyOneOfItsBits) {
    const struct {
        uint32 progress;
        const char* node;
        const char* alternate;
    } cases[] = {
        {0x40, "node_fnk", "node_bolt"},  {0x4, "node_wamsel_next", "node_fnk"},
        {0x100, "node_bolt", "node_fnk"}, {0x144, nullptr, nullptr},
        {0x44, nullptr, nullptr},         {0x38, nullptr, nullptr},
    };
    // The alchemist's knight waits where the one knight bit he has says; his copy of the
    // type asks any bit of 324 (0x144), so 0x38 alone does not bring him.
    for (const auto& c : cases) {
        MapGraphInput in;
        in.progressLow = c.progress;
        in.playerType = 1;
        in.playTime = 4000;
        const char* node = nullptr;
        const char* alternate = nullptr;
        const bool ok = MapNodeGraph(in).EncounterQualifies(5, {}, node, alternate);
        EXPECT_EQ(ok, c.node != nullptr) << c.progress;
        if (ok) {
            EXPECT_STREQ(node, c.node);
            EXPECT_STREQ(alternate, c.alternate);
        }
    }
}

TEST(MapNodeGraph, EncounterStepsSkipLockedBlockedAndAvoidedNodes) {
    const MapGraphPoint points[] = {Point("hub", "milestone_0", 0, 0), Point("up", "milestone_0", 0, 10),
                                    Point("Lvuvavaruv", "milestone_0", 0, -10), Point("left", "milestone_0", -10, 0),
                                    Point("right", "milestone_0", 10, 0)};
    MapGraphInput in;
    MapNodeGraph graph(in);
    graph.SetupNodes(points, 5);
    for (int32 i = 1; i < 5; ++i)
        ASSERT_TRUE(graph.LinkSpline(graph.GetNodes()[0].position, graph.GetNodes()[i].position, H("milestone_0")));
    const uint32 hub = H("hub");
    // Locked "down" drops out: up, left, right remain in direction order.
    EXPECT_EQ(graph.PickEncounterStep(hub, 0, 0), H("up"));
    EXPECT_EQ(graph.PickEncounterStep(hub, 0, 1), H("left"));
    EXPECT_EQ(graph.PickEncounterStep(hub, 0, 5), H("right"));
    EXPECT_EQ(graph.PickEncounterStep(hub, H("left"), 1), H("right"));
    graph.FindNode(H("up"))->encounterBlocked = true;
    graph.FindNode(H("right"))->encounterBlocked = true;
    EXPECT_EQ(graph.PickEncounterStep(hub, H("left"), 0), 0u) << "nowhere left to go";
}

TEST(MapNodeGraph, MilestoneFlagsAndCloudCovers) {
    const struct {
        uint32 progress, keyItems, flags;
    } milestones[] = {{0, 0, 0}, {0x7ff, 0, 0x20000}, {0xfff, 0, 0x60000}, {0x1, 1, 0x10000}};
    for (const auto& m : milestones) {
        uint32 low = 0, high = 0;
        MapNodeGraph::MilestoneFlags(m.progress, 0, m.keyItems, low, high);
        EXPECT_EQ(low, m.flags) << m.progress;
        EXPECT_EQ(high, 0u);
    }

    const struct {
        uint32 progress, cleared;
        bool demo;
        int32 target, previous;
    } covers[] = {
        {0, 0, false, 0, 0},         {0x1, 0x1, false, 1, 0},
        {0x83, 0x80, false, 2, 1},  // the stage that completes 0x83 moves the cloud on
        {0x83, 0, false, 2, 2},     // reopened: it stands there at once
        {0x1ff, 0x100, false, 4, 3}, {0x1ff, 0, true, 1, 1},
    };
    for (const auto& c : covers) {
        int32 target = -1, previous = -1;
        MapNodeGraph::CoverTargets(c.progress, c.cleared, c.demo, target, previous);
        EXPECT_EQ(target, c.target) << c.progress;
        EXPECT_EQ(previous, c.previous) << c.progress;
    }
}

namespace {
// A hub with the encounter nodes the types name, far enough apart that each is its own.
std::vector<MapGraphPoint> EncounterMap() {
    return {Point("plains", "milestone_0", 0, 0),         Point("vuvavaruv", "milestone_0", 10, 0),
            Point("brassnarwhal", "milestone_0", 20, 0),  Point("node_fnk", "milestone_0", 30, 0),
            Point("node_bolt", "milestone_0", 40, 0),     Point("node_ririr", "milestone_0", 50, 0),
            Point("halloflaurels", "milestone_0", 60, 0), Point("node_wamsel_next", "milestone_0", 70, 0)};
}

std::vector<int32> Types(const MapNodeGraph& graph) {
    std::vector<int32> types;
    for (const MapGraphEncounter& e : graph.GetEncounters()) types.push_back(e.type);
    return types;
}
}  // namespace

TEST(MapNodeGraph, SavedEncountersComeBackOnTheirNodesAndDamagedOnesAreDropped) {
    const auto points = EncounterMap();
    MapGraphInput in;
    in.mapEncounterFlags = 0x2;  // type 1 beaten: no new one
    MapNodeGraph graph(in);
    graph.SetupNodes(points.data(), int32(points.size()));
    const MapSavedEncounter saved[] = {{1, 10.75f, 0}, {9, 0, 0},     {-3, 0, 0},
                                       {0, 20, 0},     {6, 33.0f, 0}, {6, 50.75f, 0}};
    tbLogCapture log;
    graph.SetupEncounters(saved, int32(TB_ARRAY_SIZE(saved)), false);
    EXPECT_EQ(Types(graph), (std::vector<int32>{1, 6})) << "the one far from any node stays away";
    EXPECT_FLOAT_EQ(graph.GetEncounters()[0].position.x, 10.75f);
    EXPECT_FALSE(graph.GetEncounters()[0].isNew);
    EXPECT_TRUE(graph.FindNode(H("vuvavaruv"))->encounterBlocked);
    EXPECT_TRUE(log.Contains("type 9")) << log.Text();
    EXPECT_TRUE(log.Contains("type -3"));

    MapNodeGraph off(in);
    off.SetupNodes(points.data(), int32(points.size()));
    off.SetupEncounters(saved, int32(TB_ARRAY_SIZE(saved)), true);
    EXPECT_TRUE(off.GetEncounters().empty());
}

TEST(MapNodeGraph, NewEncountersAreHiddenCappedAndAMissingNodeIsLogged) {
    auto points = EncounterMap();
    MapGraphInput in;
    in.progressLow = 0x2 | 0x38;
    in.playTime = 4000;
    MapNodeGraph graph(in);
    graph.SetupNodes(points.data(), int32(points.size()));
    graph.SetupEncounters(nullptr, 0, false);
    EXPECT_EQ(Types(graph), (std::vector<int32>{1, 2, 5, 6}));
    for (const MapGraphEncounter& e : graph.GetEncounters()) EXPECT_TRUE(e.isNew);
    EXPECT_TRUE(graph.HasRuzezeEncounter());

    points.erase(points.begin() + 5);  // no "node_ririr"
    MapNodeGraph missing(in);
    missing.SetupNodes(points.data(), int32(points.size()));
    tbLogCapture log;
    missing.SetupEncounters(nullptr, 0, false);
    EXPECT_EQ(Types(missing), (std::vector<int32>{1, 2, 5}));
    EXPECT_TRUE(log.Contains("Map Encounter node not found: node_ririr")) << log.Text();

    std::vector<MapSavedEncounter> many(12, MapSavedEncounter{1, 0.75f, 0});
    MapNodeGraph full(in);
    full.SetupNodes(points.data(), int32(points.size()));
    full.SetupEncounters(many.data(), 12, false);
    EXPECT_EQ(full.GetEncounters().size(), 12u) << "twelve restored leave no room for new ones";
    for (const MapGraphEncounter& e : full.GetEncounters()) EXPECT_FALSE(e.isNew);
}

TEST(MapNodeGraph, AlchemistKnightMovesOthersAsideOnABlockedNode) {
    const auto points = EncounterMap();
    MapGraphInput in;
    in.playerType = 1;
    in.progressLow = 0x40;
    in.mapEncounterFlags = 0x400 | 0x100 | 0x200;  // the others are beaten
    MapNodeGraph graph(in);
    graph.SetupNodes(points.data(), int32(points.size()));
    graph.FindNode(H("node_fnk"))->encounterBlocked = true;
    const MapSavedEncounter saved[] = {{1, 30.75f, 0}};
    graph.SetupEncounters(saved, 1, false);
    ASSERT_EQ(Types(graph), (std::vector<int32>{1, 5}));
    EXPECT_FLOAT_EQ(graph.GetEncounters()[0].position.x, 40.75f) << "moved to node_bolt";
    EXPECT_FLOAT_EQ(graph.GetEncounters()[1].position.x, 30.75f);
    EXPECT_TRUE(graph.FindNode(H("node_bolt"))->encounterBlocked);
}

}  // namespace MapNodeGraphTests
