#include <gtest/gtest.h>

#include <cstdio>

#include "core/tbHash.h"
#include "maps/ZovaMapGraph.h"
#include "maps/ZovaMapNodes.h"
#include "tbLogCapture.h"

namespace ZovaMapGraphTests {

namespace {

uint32 H(const char* name) { return tbHash::HashString(name); }
uint64 Bit(int32 n) { return uint64(1) << n; }

const char* kVisible = "0_object_visible";
const char* kHidden = "0_object_hidden";
const char* kSecret = "0_object_secret";

ZovaGraphPoint Point(const char* name, f32 x, f32 y, const char* layer = "0_object_visible", bool passThrough = false) {
    ZovaGraphPoint p;
    p.nameHash = name ? H(name) : 0;
    p.layerHash = H(layer);
    p.x = x;
    p.y = y;
    p.passThrough = passThrough;
    return p;
}

int32 Node(const ZovaMapGraph& g, const char* name) { return g.FindNode(H(name)); }

tbVector3 At(const ZovaMapGraph& g, const char* name) { return g.GetNode(Node(g, name)).position; }

}  // namespace

TEST(ZovaMapGraph, SplinesSnapToNodesAndLinkByTheirLean) {
    ZovaMapGraph g{ZovaGraphInput()};
    g.AddNode(Point("a", 0, 0));
    g.AddNode(Point("b", 10, 10));    // 45 degrees from a
    g.AddNode(Point("c", 5, 8.67f));  // just under |d.x| = 0.5 from a
    g.AddNode(Point("d", 40, 0));
    ZovaGraphPoint trigger = Point("anim", 60, 0);
    trigger.entityType = ZovaMapGraph::kAnimTriggerType;
    EXPECT_FALSE(g.AddNode(trigger)) << "animation triggers make no node";

    EXPECT_EQ(g.AddPath(tbVector3(20, 20, 0), tbVector3(0, 0, 0), H(kVisible), ""), -1) << "an end far from every node";
    EXPECT_EQ(g.AddPath(tbVector3(0.5f, 0, 0), tbVector3(-0.5f, 1, 0), H(kVisible), ""), -1) << "both ends on one node";

    const int32 diagonal = g.AddPath(tbVector3(0.2f, 0, 0), tbVector3(10, 9.8f, 0), H(kVisible), "");
    ASSERT_GE(diagonal, 0);
    EXPECT_EQ(g.GetNode(Node(g, "a")).paths[1], diagonal) << "45 degrees is horizontal: a's right slot";
    EXPECT_EQ(g.GetNode(Node(g, "b")).paths[3], diagonal);
    EXPECT_EQ(g.GetNode(Node(g, "a")).targets[ZovaMapGraph::kDir_Right], Node(g, "b"));
    EXPECT_EQ(g.GetPath(diagonal).mode, 0) << "a visible-layer path starts open";

    const int32 steep = g.AddPath(At(g, "c"), At(g, "a"), H(kHidden), "");
    ASSERT_GE(steep, 0);
    EXPECT_EQ(g.GetNode(Node(g, "c")).paths[2], steep) << "|d.x| up to 0.5 is vertical; a lies below c";
    EXPECT_EQ(g.GetNode(Node(g, "a")).paths[0], steep);
    EXPECT_EQ(g.GetPath(steep).mode, 1);
    EXPECT_EQ(g.GetPath(steep).world, 0);

    const int32 other = g.AddPath(At(g, "a"), At(g, "d"), H("clouds"), "");
    EXPECT_EQ(g.GetPath(other).mode, 1) << "any other layer hides the path and gives it no tiles";
    EXPECT_EQ(g.GetPath(other).world, -1);
}

TEST(ZovaMapGraph, SplineNamesGiveOneExtraAtMost) {
    const struct {
        const char* name;
        f32 x, y;
        bool trim;
        bool remote;
    } cases[] = {
        {"path_OneWay_R", -1, 0, true, false}, {"oneway_l", 1, 0, true, false},
        {"x_oneway_d", 0, -1, true, false},    {"oneway_u", 0, 1, true, false},
        {"hide_end", 0, 0, false, false},      {"oneway_u_hide_end", 0, 1, true, false},
        {"Lw1_plains_2", 0, 0, true, true},    {"L", 0, 0, true, false},
        {"lw1_plains_2", 0, 0, true, false},   {"", 0, 0, true, false},
    };
    for (const auto& c : cases) {
        ZovaMapGraph g{ZovaGraphInput()};
        g.AddNode(Point("a", 0, 0));
        g.AddNode(Point("b", 8, 0));
        const int32 path = g.AddPath(At(g, "a"), At(g, "b"), H(kHidden), c.name);
        ASSERT_GE(path, 0);
        EXPECT_EQ(g.GetPath(path).oneWay.x, c.x) << c.name;
        EXPECT_EQ(g.GetPath(path).oneWay.y, c.y) << c.name;
        EXPECT_EQ(g.GetPath(path).trim, c.trim) << c.name;
        EXPECT_EQ(g.GetPath(path).linkHash, c.remote ? H("w1_plains_2") : 0u) << c.name;
        EXPECT_EQ(g.GetRemotePaths().size(), c.remote ? 1u : 0u) << c.name;
    }
}

TEST(ZovaMapGraph, RemotePathsPastThirtyOneAreLoggedAndStayClosed) {
    tbLogCapture log;
    ZovaMapGraph g{ZovaGraphInput()};
    for (int32 i = 0; i < 33; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "n%d", i);
        g.AddNode(Point(name, 0, 20.0f * f32(i)));
        std::snprintf(name, sizeof(name), "m%d", i);
        g.AddNode(Point(name, 8, 20.0f * f32(i)));
    }
    for (int32 i = 0; i < 33; ++i)
        g.AddPath(tbVector3(0, 20.0f * f32(i), 0), tbVector3(8, 20.0f * f32(i), 0), H(kHidden), "Lw1_plains_2");
    EXPECT_EQ(g.GetRemotePaths().size(), 31u);
    EXPECT_EQ(g.GetPath(31).linkHash, 0u);
    EXPECT_NE(log.Text().find("remote path"), std::string::npos);
}

TEST(ZovaMapGraph, NodesAreNamedAndHiddenByTheirPoint) {
    ZovaMapGraph g{ZovaGraphInput()};
    g.AddNode(Point(nullptr, 0, 0));
    g.AddNode(Point("w1_plains_1", 4, 0));
    g.AddNode(Point(nullptr, 8, 0, kHidden));
    g.AddNode(Point("w1_screen_1", 12, 0, kHidden));
    EXPECT_EQ(g.GetNode(0).nameHash, H("node_0"));
    EXPECT_EQ(g.GetNode(2).nameHash, H("node_2")) << "numbered by the nodes made before it";
    EXPECT_EQ(g.GetNode(0).row, 0);
    EXPECT_EQ(g.GetNode(0).state, 0);
    EXPECT_TRUE(g.GetNode(0).visible);
    EXPECT_EQ(g.GetNode(1).state, 1);
    EXPECT_FALSE(g.GetNode(2).visible) << "a plain node of a hidden layer waits for the reveal";
    EXPECT_TRUE(g.GetNode(3).passThrough) << "single-screen events are always passed through";
    EXPECT_FALSE(g.GetNode(3).visible);
}

TEST(ZovaMapGraph, NodeListStopsAtItsSizeWithALogLine) {
    tbLogCapture log;
    ZovaMapGraph g{ZovaGraphInput()};
    int32 made = 0;
    for (int32 i = 0; i < 260; ++i) made += g.AddNode(Point(nullptr, f32(i) * 2.0f, 0)) ? 1 : 0;
    EXPECT_EQ(made, 256);
    EXPECT_NE(log.Text().find("256 nodes"), std::string::npos);
}

namespace {

/// w1_plains_1 --hidden--> w1_plains_2 --hidden--> w1_plains_boss, with a secret branch from
/// w1_ossuary_1 and a remote path that opens with w1_plains_2.
struct SmallMap {
    explicit SmallMap(const ZovaGraphInput& in) : g(in) {
        g.AddNode(Point("w1_plains_1", 0, 0));
        g.AddNode(Point("w1_plains_2", 10, 0, kHidden));
        g.AddNode(Point("w1_plains_boss", 20, 0, kHidden));
        first = g.AddPath(At(g, "w1_plains_1"), At(g, "w1_plains_2"), H(kHidden), "p1");
        second = g.AddPath(At(g, "w1_plains_2"), At(g, "w1_plains_boss"), H(kHidden), "p2");
        g.AddNode(Point("r_a", 0, -20));
        g.AddNode(Point("r_b", 10, -20));
        remote = g.AddPath(At(g, "r_a"), At(g, "r_b"), H(kHidden), "Lw1_plains_2");
    }
    int32 N(const char* name) const { return Node(g, name); }
    ZovaMapGraph g;
    int32 first, second, remote;
};

ZovaGraphInput Cleared(uint64 progress, uint64 fresh) {
    ZovaGraphInput in;
    in.progress = progress;
    in.freshProgress = fresh;
    return in;
}

}  // namespace

TEST(ZovaMapGraph, FreshClearQueuesItsPathAndTheNextNode) {
    SmallMap m(Cleared(Bit(0), Bit(0)));
    m.g.UpdateProgress(0, false);
    EXPECT_EQ(m.g.GetPath(m.first).mode, 2) << "opening";
    EXPECT_EQ(m.g.GetPath(m.second).mode, 1) << "plains 2 is not done, so the walk stops there";
    const std::vector<ZovaRevealItem> queue = m.g.GetSortedRevealQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].kind, ZovaRevealItem::kKind_Path);
    EXPECT_EQ(queue[0].index, m.first);
    EXPECT_FLOAT_EQ(m.g.GetItemKey(queue[0]), 0.001f);
    EXPECT_EQ(queue[1].kind, ZovaRevealItem::kKind_Node);
    EXPECT_EQ(queue[1].index, m.N("w1_plains_2"));
    EXPECT_FLOAT_EQ(m.g.GetItemKey(queue[1]), 0.01f);
    EXPECT_FALSE(m.g.GetNode(m.N("w1_plains_2")).visible) << "a queued node comes into view when its entry plays";
    EXPECT_FLOAT_EQ(m.g.GetRevealTime(), 1.0f);
    EXPECT_EQ(m.g.GetOpenSet(m.N("w1_plains_1")), uint32(ZovaMapGraph::kOpen_Right));
    EXPECT_EQ(m.g.GetOpenSet(m.N("w1_plains_2")), uint32(ZovaMapGraph::kOpen_Left));
}

TEST(ZovaMapGraph, RevisitShowsOpenPathsAtOnceAndTravelSkipsTheFreshPass) {
    {
        SmallMap m(Cleared(Bit(0) | Bit(1), 0));
        m.g.UpdateProgress(0, false);
        EXPECT_EQ(m.g.GetPath(m.first).mode, 0);
        EXPECT_EQ(m.g.GetPath(m.second).mode, 0);
        EXPECT_TRUE(m.g.GetNode(m.N("w1_plains_boss")).visible) << "reached without animation: shown at once";
        EXPECT_TRUE(m.g.GetRevealQueue().empty());
        EXPECT_EQ(m.g.GetPath(m.remote).mode, 0) << "the walk reached its link node, which did not begin the pass";
    }
    {
        SmallMap m(Cleared(Bit(0), Bit(0)));
        m.g.UpdateProgress(0, true);
        EXPECT_EQ(m.g.GetPath(m.first).mode, 1) << "the fresh node is skipped by the start pass";
        EXPECT_TRUE(m.g.GetRevealQueue().empty());
    }
}

TEST(ZovaMapGraph, RemotePathDrawsItselfOnlyWhenItsLinkNodeBeganTheFreshPass) {
    SmallMap m(Cleared(Bit(0) | Bit(1), Bit(1)));
    m.g.UpdateProgress(0, false);
    EXPECT_EQ(m.g.GetPath(m.first).mode, 0);
    EXPECT_EQ(m.g.GetPath(m.second).mode, 2);
    EXPECT_EQ(m.g.GetPath(m.remote).mode, 2);
    int32 remoteEntries = 0;
    for (const ZovaRevealItem& item : m.g.GetRevealQueue()) {
        remoteEntries += item.kind == ZovaRevealItem::kKind_Path && item.index == m.remote ? 1 : 0;
    }
    EXPECT_EQ(remoteEntries, 1) << "queued once, though the start pass showed it too";
}

TEST(ZovaMapGraph, SecretPathsOpenOnlyThroughAFoundSecret) {
    const struct {
        uint64 progress, secret, freshSecret;
        int32 mode;
    } cases[] = {
        {Bit(3), 0, 0, 3},            // main clear only: state 4, the secret path stays closed
        {Bit(3), Bit(3), 0, 0},       // both found on an earlier visit
        {Bit(3), Bit(3), Bit(3), 2},  // the secret was found just now
        {0, Bit(3), 0, 0},            // secret without the main clear: state 5 still opens it
    };
    for (const auto& c : cases) {
        ZovaGraphInput in;
        in.progress = c.progress;
        in.secret = c.secret;
        in.freshSecret = c.freshSecret;
        ZovaMapGraph g(in);
        g.AddNode(Point("w1_ossuary_1", 0, 0));
        g.AddNode(Point("w1_ossuary_2", 0, 10, kHidden));
        const int32 path = g.AddPath(At(g, "w1_ossuary_1"), At(g, "w1_ossuary_2"), H(kSecret), "");
        EXPECT_TRUE(g.GetPath(path).secret);
        g.RevealFrom(Node(g, "w1_ossuary_1"), false, false);
        if (c.freshSecret) g.UpdateProgress(0, false);
        EXPECT_EQ(g.GetPath(path).mode, c.mode) << "progress " << c.progress << " secret " << c.secret;
    }
}

TEST(ZovaMapGraph, OneWayPathOpensOnlyWhenWalkedItsWay) {
    for (const bool fromRight : {false, true}) {
        ZovaGraphInput in;
        in.progress = Bit(0) | Bit(1);
        ZovaMapGraph g(in);
        g.AddNode(Point("w1_plains_1", 0, 0));
        g.AddNode(Point("w1_plains_2", 10, 0));
        const int32 path = g.AddPath(At(g, "w1_plains_1"), At(g, "w1_plains_2"), H(kHidden), "oneway_r");
        g.RevealFrom(Node(g, fromRight ? "w1_plains_2" : "w1_plains_1"), false, false);
        EXPECT_EQ(g.GetPath(path).mode, fromRight ? 0 : 1) << (fromRight ? "walking left" : "walking right");
    }
}

TEST(ZovaMapGraph, PassThroughNodesCarryTheWalkOn) {
    ZovaGraphInput in;
    in.progress = Bit(0);
    ZovaMapGraph g(in);
    g.AddNode(Point("w1_plains_1", 0, 0));
    g.AddNode(Point("w1_screen_1", 10, 0, kHidden));  // not visited: state 6, passed through
    g.AddNode(Point(nullptr, 20, 0, kHidden, true));  // a plain point marked PATH_THROUGH
    g.AddNode(Point("w1_plains_2", 30, 0, kHidden));
    const int32 a = g.AddPath(At(g, "w1_plains_1"), At(g, "w1_screen_1"), H(kHidden), "");
    const int32 b = g.AddPath(At(g, "w1_screen_1"), g.GetNode(2).position, H(kHidden), "");
    const int32 c = g.AddPath(g.GetNode(2).position, At(g, "w1_plains_2"), H(kHidden), "");
    g.UpdateProgress(0, false);
    EXPECT_EQ(g.GetPath(a).mode, 0);
    EXPECT_EQ(g.GetPath(b).mode, 0);
    EXPECT_EQ(g.GetPath(c).mode, 0);
    EXPECT_TRUE(g.GetNode(Node(g, "w1_plains_2")).visible)
        << "a node the walk reaches comes into view though it stops there";
    EXPECT_EQ(g.GetOpenSet(Node(g, "w1_screen_1")), uint32(ZovaMapGraph::kOpen_Left | ZovaMapGraph::kOpen_Right));
}

TEST(ZovaMapGraph, ScheduleKeysFollowTheChainOfOpeningPaths) {
    ZovaMapGraph g{ZovaGraphInput()};
    g.AddNode(Point("a", 0, 0));
    g.AddNode(Point("b", 8, 0, kHidden));
    g.AddNode(Point("c", 16, 0, kHidden));
    const int32 ab = g.AddPath(At(g, "a"), At(g, "b"), H(kHidden), "");
    const int32 bc = g.AddPath(At(g, "b"), At(g, "c"), H(kHidden), "");
    g.GetPath(ab).mode = 2;
    g.GetPath(bc).mode = 2;
    g.ScheduleReveal(ab, 0.0f);
    EXPECT_FLOAT_EQ(g.GetPath(ab).key, 0.001f);
    EXPECT_FLOAT_EQ(g.GetNode(Node(g, "b")).key, 0.002f + 0.001f * f32(g.GetPath(ab).pieces));
    EXPECT_FLOAT_EQ(g.GetPath(bc).key, 10.001f) << "the path on b's right slot follows ten seconds on";
    EXPECT_TRUE(g.GetPath(bc).playsWithEqualKeys);
    EXPECT_FLOAT_EQ(g.GetNode(Node(g, "c")).key, 10.002f + 0.001f * f32(g.GetPath(bc).pieces));
    g.ScheduleReveal(bc, 20.0f);
    EXPECT_FLOAT_EQ(g.GetPath(bc).key, 10.001f) << "a path keyed earlier keeps its key";
}

TEST(ZovaMapGraph, ReachedNodesOpenTheHomeAndCardHouseByTheirFlags) {
    const struct {
        const char* node;
        uint32 dialogue;
        uint64 progress;
        bool campaign;
        bool open;
    } cases[] = {
        {"zovaHome", 0, 0, false, false},        {"zovaHome", 0x20, 0, false, true},
        {"zovaHome", 0, 0, true, true},          {"w1_card_1", 0, 0, false, false},
        {"w1_card_1", 1u << 27, 0, false, true}, {"w1_card_1", 0, 0x800, false, true},
    };
    for (const auto& c : cases) {
        ZovaGraphInput in;
        in.dialogueFlags = c.dialogue;
        in.progress = c.progress;
        in.campaignFlag = c.campaign;
        ZovaMapGraph g(in);
        g.AddNode(Point(c.node, 0, 0));
        EXPECT_EQ(g.IsNodeOpen(0, false), c.open) << c.node << " dialogue " << c.dialogue;
    }
}

TEST(ZovaMapGraph, LongWalkStopsShortOfTheVisitedListsEnd) {
    tbLogCapture log;
    ZovaGraphInput in;
    ZovaMapGraph g(in);
    for (int32 i = 0; i < 256; ++i) g.AddNode(Point(nullptr, 4.0f * f32(i), 0));
    for (int32 i = 0; i + 1 < 256; ++i) g.AddPath(g.GetNode(i).position, g.GetNode(i + 1).position, H(kHidden), "");
    g.RevealFrom(0, false, false);
    EXPECT_EQ(g.GetVisitedCount(), 255);
    EXPECT_NE(log.Text().find("255 nodes"), std::string::npos);
}

namespace {

struct EncounterMap {
    explicit EncounterMap(const ZovaGraphInput& in, bool withGem = true) : g(in) {
        g.AddNode(Point("bolt_spawn", 0, 0));
        g.AddNode(Point("radar_spawn", 10, 0));
        if (withGem) g.AddNode(Point("w1_gem_1_spawn", 20, 0));
        g.AddNode(Point("sunfel_spawn", 30, 0));
        for (int32 i = 0; i < ZovaMapNodes::kEncounterCount; ++i) records[i] = ZovaMapNodes::kEncounters[i];
    }
    std::vector<int32> Rows() const {
        std::vector<int32> rows;
        for (const ZovaPlacedEncounter& e : g.GetEncounters()) rows.push_back(e.row);
        return rows;
    }
    ZovaMapGraph g;
    ZovaMapEncounterRecord records[ZovaMapNodes::kEncounterCount];
};

}  // namespace

TEST(ZovaMapGraph, EncountersOfTheWorldAppearByTheirConditions) {
    const struct {
        uint64 progress;
        uint32 encounterFlags;
        f64 playTime;
        int32 world;
        std::vector<int32> rows;
    } cases[] = {
        {0, 0, 0.0, 0, {}},
        {0, 0x2000, 0.0, 0, {1}},    // the bolt comes by an encounter flag
        {Bit(11), 0, 719.0, 0, {}},  // the radar waits for play time
        {Bit(11), 0, 720.0, 0, {2}},
        {Bit(2) | Bit(11), 0x4, 720.0, 0, {2}},  // the gem's encounter is beaten
        {Bit(2) | Bit(11), 0x2000, 720.0, 0, {1, 2, 3}},
        {Bit(2) | Bit(11), 0x2000, 720.0, 1, {}},  // other world
        {Bit(18), 0, 0.0, 1, {6}},                 // world 2 places its own rows
    };
    for (const auto& c : cases) {
        ZovaGraphInput in;
        in.progress = c.progress;
        in.encounterFlags = c.encounterFlags;
        EncounterMap m(in);
        m.g.SetupEncounters(m.records, nullptr, 0, c.world, c.playTime, false);
        EXPECT_EQ(m.Rows(), c.rows) << "progress " << c.progress << " flags " << c.encounterFlags;
        for (const ZovaPlacedEncounter& e : m.g.GetEncounters()) {
            EXPECT_TRUE(e.isNew);
            EXPECT_TRUE(m.g.GetNode(e.node).occupied);
        }
    }
    ZovaGraphInput in;
    in.encounterFlags = 0x2000;
    EncounterMap m(in);
    m.g.SetupEncounters(m.records, nullptr, 0, 0, 0.0, true);
    EXPECT_TRUE(m.g.GetEncounters().empty()) << "switched off";
}

TEST(ZovaMapGraph, SavedEncountersComeBackAndBadRowsAreSkipped) {
    tbLogCapture log;
    ZovaGraphInput in;
    in.progress = Bit(2);
    in.encounterFlags = 0x2000;
    EncounterMap m(in, false);
    const MapSavedEncounter saved[] = {
        {3, 10.5f, 0.4f},                     // the gem encounter stood by the radar's node
        {0, 0.0f, 0.0f},  {11, 0.0f, 0.0f},   // no such row
        {-2, 0.0f, 0.0f}, {6, 50.0f, 50.0f},  // no node near
    };
    m.g.SetupEncounters(m.records, saved, TB_ARRAY_SIZE(saved), 0, 0.0, false);
    EXPECT_EQ(m.Rows(), (std::vector<int32>{3, 1}));
    EXPECT_FALSE(m.g.GetEncounters()[0].isNew);
    EXPECT_EQ(m.g.GetEncounters()[0].node, Node(m.g, "radar_spawn"));
    EXPECT_TRUE(log.Contains("row 11"));
    EXPECT_TRUE(log.Contains("row -2"));

    tbLogCapture missing;
    ZovaGraphInput fresh;
    fresh.progress = Bit(2);
    EncounterMap bare(fresh, false);
    bare.g.SetupEncounters(bare.records, nullptr, 0, 0, 0.0, false);
    EXPECT_TRUE(bare.g.GetEncounters().empty());
    EXPECT_TRUE(missing.Contains("Map Encounter node not found: w1_gem_1_spawn"));
}

TEST(ZovaMapGraph, EncounterRowsStandStillByPlayTime) {
    for (const f64 playTime : {0.0, 3000.0, 4000.0}) {
        ZovaMapEncounterRecord records[ZovaMapNodes::kEncounterCount];
        for (int32 i = 0; i < ZovaMapNodes::kEncounterCount; ++i) records[i] = ZovaMapNodes::kEncounters[i];
        ZovaMapGraph::AdjustEncounterRecords(records, playTime);
        EXPECT_EQ(records[10].stationary, 1);
        EXPECT_EQ(records[10].minPlayTime, 0.0f);
        EXPECT_EQ(records[4].stationary, playTime < 2400.0 ? 1 : 0) << playTime;
        EXPECT_EQ(records[7].stationary, playTime < 3600.0 ? 1 : 0) << playTime;
        EXPECT_EQ(records[9].minPlayTime, 3600.0f);
    }
}

TEST(ZovaMapGraph, WorldReachedAndFreshWorldBoss) {
    const struct {
        uint32 reached;
        int32 world;
        bool reloaded;
        uint32 after;
        bool opened;
    } worlds[] = {{0, 0, false, 1, false},
                  {1, 1, true, 2, true},
                  {1, 1, false, 2, false},
                  {3, 1, true, 3, false},
                  {0, 0, true, 1, false}};
    for (const auto& c : worlds) {
        uint32 reached = c.reached;
        EXPECT_EQ(ZovaMapGraph::RaiseMapReached(reached, c.world, c.reloaded), c.opened) << c.reached << " " << c.world;
        EXPECT_EQ(reached, c.after);
    }
    const struct {
        uint64 progress;
        uint32 reached;
        const char* node;
        bool beaten;
    } bosses[] = {
        {Bit(7), 1, "w1_vuvavaruv_boss", true}, {Bit(7), 2, "w1_vuvavaruv_boss", false},
        {0, 1, "w1_vuvavaruv_boss", false},     {Bit(7), 1, "w1_plains_1", false},
        {Bit(22), 2, "w2_vevavuzu_boss", true}, {Bit(35), 3, "w3_hawfel_boss", true},
        {Bit(35), 4, "w3_hawfel_boss", false},
    };
    for (const auto& c : bosses) {
        EXPECT_EQ(ZovaMapGraph::IsWorldBossFreshlyBeaten(c.progress, c.reached, H(c.node)), c.beaten)
            << c.node << " " << c.reached;
    }
}

}  // namespace ZovaMapGraphTests
