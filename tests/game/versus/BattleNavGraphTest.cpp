// The navigation graph of a small hand-made arena: a floor cut in two by a wall too tall to jump,
// a low step at the right end, a one-way platform over the right half, an out-of-reach platform
// over the left half and a screen wrap at both sides; routes walk, jump, drop and wrap, and a
// goal with no way to it has no route, until a spring under it throws the fighter up there.
#include <gtest/gtest.h>

#include <cmath>

#include "versus/BattleNavArena.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleNavMover.h"

namespace BattleNavGraphTests {

namespace {

constexpr f32 kFloorTop = -8.0f, kStepTop = -7.7f, kPlatformTop = -3.2f, kHighTop = 10.0f;

BattleNavArena SmallArena() {
    BattleNavArena a;
    a.AddBox(-20.0f, -12.0f, 20.0f, kFloorTop);
    a.AddBox(-0.5f, kFloorTop, 0.5f, 20.0f);
    a.AddBox(14.0f, kFloorTop, 20.0f, kStepTop);
    a.AddBox(6.0f, kPlatformTop - 0.4f, 12.0f, kPlatformTop, BattleNavArena::kBox_OneWay);
    a.AddBox(-12.0f, kHighTop - 0.4f, -6.0f, kHighTop, BattleNavArena::kBox_OneWay);
    // What leaves at one side comes in at the other.
    a.AddPortal(19.9f, kFloorTop, 21.0f, 4.0f, -40.0f, 0.0f);
    a.AddPortal(-21.0f, kFloorTop, -19.9f, 4.0f, 40.0f, 0.0f);
    return a;
}

class BattleNavGraphTest : public ::testing::Test {
protected:
    void SetUp() override { m_graph.Build(SmallArena(), BattleNavMover()); }
    int32 At(f32 x, f32 y) const {
        const int32 s = m_graph.FindStandingSurface(x, y);
        EXPECT_GE(s, 0) << x << ", " << y;
        return s;
    }
    BattleNavGraph m_graph;
};

TEST_F(BattleNavGraphTest, SurfacesAreTheTopsAFighterStandsOn) {
    // The wall cuts the floor in two and the step takes its right end.
    const struct {
        f32 x, y, left, right;
        bool oneWay;
    } cases[] = {{-10.0f, kFloorTop, -20.0f, -0.5f, false},
                 {5.0f, kFloorTop, 0.5f, 14.0f, false},
                 {17.0f, kStepTop, 14.0f, 20.0f, false},
                 {9.0f, kPlatformTop, 6.0f, 12.0f, true},
                 {-9.0f, kHighTop, -12.0f, -6.0f, true}};
    for (const auto& c : cases) {
        const int32 s = At(c.x, c.y);
        if (s < 0) continue;
        const BattleNavGraph::Surface& surface = m_graph.GetSurface(s);
        EXPECT_NEAR(surface.left, c.left, 0.01f) << c.x;
        EXPECT_NEAR(surface.right, c.right, 0.01f) << c.x;
        EXPECT_EQ(surface.oneWay, c.oneWay) << c.x;
    }
    EXPECT_EQ(m_graph.FindStandingSurface(3.0f, -5.0f), -1) << "nothing to stand on in mid-air";
}

TEST_F(BattleNavGraphTest, RoutesWalkJumpDropAndWrap) {
    const struct {
        const char* name;
        f32 fromX, fromY, toX, toY;
        bool found;
        int32 firstKind;
        bool wraps;
    } cases[] = {
        {"walk up the step", 3.0f, kFloorTop, 17.0f, kStepTop, true, BattleNavGraph::kLink_Walk, false},
        {"jump up to the platform", 3.0f, kFloorTop, 9.0f, kPlatformTop, true, BattleNavGraph::kLink_Jump, false},
        {"drop off the platform", 9.0f, kPlatformTop, 3.0f, kFloorTop, true, BattleNavGraph::kLink_Drop, false},
        {"through the wrap past the wall", 5.0f, kFloorTop, -10.0f, kFloorTop, true, -1, true},
        {"back the other way", -10.0f, kFloorTop, 5.0f, kFloorTop, true, -1, true},
        {"the high platform is out of reach", 3.0f, kFloorTop, -9.0f, kHighTop, false, -1, false},
        {"down from the high platform and round", -9.0f, kHighTop, 3.0f, kFloorTop, true, BattleNavGraph::kLink_Drop,
         true},
    };
    BattleNavArena noWrap = SmallArena();
    noWrap.portals.clear();
    BattleNavGraph walled;
    walled.Build(noWrap, BattleNavMover());
    for (const auto& c : cases) {
        const int32 from = At(c.fromX, c.fromY), to = At(c.toX, c.toY);
        BattleNavGraph::Route route;
        ASSERT_EQ(m_graph.FindRoute(from, c.fromX, to, c.toX, &route), c.found) << c.name;
        if (!c.found) continue;
        ASSERT_GT(route.count, 0) << c.name;
        if (c.firstKind >= 0) {
            EXPECT_EQ(m_graph.GetLink(route.links[0]).kind, c.firstKind) << c.name;
        }
        // The links chain from the start's surface to the goal's.
        int32 on = from;
        bool wrapped = false;
        for (int32 i = 0; i < route.count; ++i) {
            const BattleNavGraph::Link& link = m_graph.GetLink(route.links[i]);
            EXPECT_EQ(link.from, on) << c.name << " link " << i;
            on = link.to;
            wrapped = wrapped || link.wraps;
        }
        EXPECT_EQ(on, to) << c.name;
        EXPECT_EQ(route.goalSurface, to) << c.name;
        EXPECT_EQ(wrapped, c.wraps) << c.name;
        EXPECT_GT(route.cost, 0.0f) << c.name;
        // Without the wrap (and so with the search's estimate on) a route that needs the wrap is
        // gone and any other is as quick.
        BattleNavGraph::Route unwrapped;
        const bool found = walled.FindRoute(walled.FindStandingSurface(c.fromX, c.fromY), c.fromX,
                                            walled.FindStandingSurface(c.toX, c.toY), c.toX, &unwrapped);
        EXPECT_EQ(found, !c.wraps) << c.name;
        if (found) {
            EXPECT_NEAR(unwrapped.cost, route.cost, 1e-3f) << c.name;
        }
    }
    // Standing on the goal's own surface is a route of no links.
    BattleNavGraph::Route route;
    ASSERT_TRUE(m_graph.FindRoute(At(2.0f, kFloorTop), 2.0f, At(12.0f, kFloorTop), 12.0f, &route));
    EXPECT_EQ(route.count, 0);
    EXPECT_NEAR(route.cost, 10.0f / BattleNavMover().walkSpeed, 0.01f);
}

TEST_F(BattleNavGraphTest, AJumpLinkIsOnlyWhereTheFightersOwnJumpLands) {
    // A weaker jump does not reach the platform, so the only way up is gone.
    BattleNavMover weak;
    weak.jumpSpeed = 16.0f;
    weak.riseCap = 12.0f;
    ASSERT_LT(weak.MaxJumpHeight(), kPlatformTop - kFloorTop);
    BattleNavGraph graph;
    graph.Build(SmallArena(), weak);
    BattleNavGraph::Route route;
    const int32 floor = graph.FindStandingSurface(3.0f, kFloorTop),
                platform = graph.FindStandingSurface(9.0f, kPlatformTop);
    EXPECT_FALSE(graph.FindRoute(floor, 3.0f, platform, 9.0f, &route));
    EXPECT_TRUE(graph.FindRoute(platform, 9.0f, floor, 3.0f, &route)) << "dropping off it still works";
    // With an air jump at the top of the weak jump it is back in reach, by a link that says when.
    weak.airJumps = 1;
    weak.airJumpSpeed = 26.0f;
    BattleNavGraph doubled;
    doubled.Build(SmallArena(), weak);
    ASSERT_TRUE(doubled.FindRoute(floor, 3.0f, platform, 9.0f, &route));
    ASSERT_EQ(route.count, 1);
    const BattleNavGraph::Link& up = doubled.GetLink(route.links[0]);
    EXPECT_EQ(up.kind, BattleNavGraph::kLink_Jump);
    EXPECT_NEAR(up.airJumpAt, weak.ApexTime(up.hold), 1e-4f);
    BattleNavGraph::Launch plain;
    plain.x = up.takeoffX;
    plain.feetY = kFloorTop;
    plain.jump = true;
    plain.hold = up.hold;
    plain.steerX = up.landX;
    EXPECT_EQ(doubled.Fly(plain).surface, floor) << "the same jump without its air jump comes back down";
    // The jump it took lands where the flight says.
    const BattleNavGraph::Link* jump = nullptr;
    for (int32 i = 0; i < m_graph.GetLinkCount(); ++i) {
        const BattleNavGraph::Link& l = m_graph.GetLink(i);
        if (l.kind == BattleNavGraph::kLink_Jump && l.to == At(9.0f, kPlatformTop) && l.from == At(3.0f, kFloorTop))
            jump = &l;
    }
    ASSERT_NE(jump, nullptr);
    BattleNavGraph::Launch launch;
    launch.x = jump->takeoffX;
    launch.feetY = kFloorTop;
    launch.jump = true;
    launch.hold = jump->hold;
    launch.steerX = jump->landX;
    const BattleNavGraph::Flight f = m_graph.Fly(launch);
    EXPECT_EQ(f.surface, jump->to);
    EXPECT_NEAR(f.x, jump->landX, 0.5f);
}

TEST(BattleNavSpringTest, ASpringThrowsTheFighterUpToAPlatformNoJumpReaches) {
    // A pad on the floor under the high platform, thrown off at its jolt: no run, jump or drop
    // reaches the platform, the bounce does; a pad with half the throw does not.
    const struct {
        f32 joltSpeed;
        bool reaches;
    } cases[] = {{80.0f, true}, {40.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joltSpeed);
        BattleNavArena arena = SmallArena();
        arena.AddSpring(-10.2f, kFloorTop, -7.8f, kFloorTop + 0.6f, c.joltSpeed, 0.4667f);
        BattleNavGraph graph;
        graph.Build(arena, BattleNavMover());
        const int32 floor = graph.FindStandingSurface(-16.0f, kFloorTop),
                    high = graph.FindStandingSurface(-9.0f, kHighTop),
                    pad = graph.FindStandingSurface(-9.0f, kFloorTop + 0.6f);
        ASSERT_GE(pad, 0);
        EXPECT_TRUE(graph.GetSurface(pad).spring);
        EXPECT_GT(graph.GetLinkCountFrom(pad), 0) << "its only links are bounces";
        for (int32 l = graph.GetFirstLink(pad); l < graph.GetFirstLink(pad) + graph.GetLinkCountFrom(pad); ++l)
            EXPECT_EQ(graph.GetLink(l).kind, BattleNavGraph::kLink_Bounce);
        BattleNavGraph::Route route;
        ASSERT_EQ(graph.FindRoute(floor, -16.0f, high, -9.0f, &route), c.reaches);
        if (!c.reaches) continue;
        const BattleNavGraph::Link& last = graph.GetLink(route.links[route.count - 1]);
        EXPECT_EQ(last.kind, BattleNavGraph::kLink_Bounce);
        EXPECT_EQ(last.from, pad);
        BattleNavGraph::Launch bounce;
        bounce.x = last.takeoffX;
        bounce.feetY = kFloorTop + 0.6f;
        bounce.steerX = last.landX;
        bounce.ignore = pad;
        bounce.jolt = graph.GetSurface(pad).jolt;
        EXPECT_EQ(graph.Fly(bounce).surface, high);
    }
}

TEST_F(BattleNavGraphTest, GoalSurfacesAndTheNearestLedge) {
    const int32 platform = At(9.0f, kPlatformTop), floor = At(3.0f, kFloorTop);
    const f32 half = BattleNavMover().halfHeight;
    // A target standing on the platform, one jumping over it, one on the floor under its end.
    EXPECT_EQ(m_graph.FindGoalSurface(9.0f, kPlatformTop + half), platform);
    EXPECT_EQ(m_graph.FindGoalSurface(9.0f, kPlatformTop + half + 3.0f), platform);
    EXPECT_EQ(m_graph.FindGoalSurface(3.0f, kFloorTop + half), floor);
    // Off the arena, the nearest ledge is the floor's right end.
    f32 x = 0.0f;
    EXPECT_EQ(m_graph.FindNearestSurface(24.0f, -10.0f, &x), At(17.0f, kStepTop));
    EXPECT_NEAR(x, 20.0f, 0.01f);
}

TEST_F(BattleNavGraphTest, AFoeOnACornerIsFoundOnItsSurface) {
    // A body whose reported half width carries a margin over its box is held up by the box.
    BattleNavMover padded;
    padded.halfWidth += 0.1f;
    padded.margin = 0.1f;
    BattleNavGraph paddedGraph;
    paddedGraph.Build(SmallArena(), padded);
    const f32 half = BattleNavMover().halfHeight;
    const struct {
        const BattleNavGraph* graph;
        f32 x;
        bool onPlatform;
    } cases[] = {
        {&m_graph, 12.6f, true},       {&m_graph, 5.32f, true},      {&m_graph, 12.68f, true},
        {&m_graph, 12.75f, false},     {&paddedGraph, 12.66f, true}, {&paddedGraph, 5.34f, true},
        {&paddedGraph, 12.75f, false}, {&paddedGraph, 5.25f, false},
    };
    for (const auto& c : cases) {
        const BattleNavGraph& g = *c.graph;
        const int32 platform = g.FindStandingSurface(9.0f, kPlatformTop),
                    floor = g.FindStandingSurface(3.0f, kFloorTop);
        ASSERT_GE(platform, 0);
        ASSERT_GE(floor, 0);
        const bool padding = c.graph == &paddedGraph;
        EXPECT_EQ(g.FindStandingSurface(c.x, kPlatformTop), c.onPlatform ? platform : -1) << c.x << " " << padding;
        // Past the corner, a foe on its way down is met on the floor under it (a padded lookup for
        // a target keeps the margin as room to spare).
        if (c.onPlatform || !padding) {
            EXPECT_EQ(g.FindGoalSurface(c.x, kPlatformTop + half), c.onPlatform ? platform : floor) << c.x;
        }
    }
}

TEST(BattleNavManagerTest, BuildsAGraphPerWayOfMovingAndRebuildsWhenTheArenaChanges) {
    BattleNavManager nav;
    BattleNavMover hero, tall;
    tall.halfHeight = 2.5f;
    EXPECT_EQ(nav.GetGraph(hero), nullptr) << "no arena, no graph";
    nav.SetArena(SmallArena());
    const uint32 revision = nav.GetRevision();
    const BattleNavGraph* a = nav.GetGraph(hero);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(nav.GetGraph(hero), a) << "asked again, the same graph";
    const BattleNavGraph* b = nav.GetGraph(tall);
    EXPECT_NE(b, a);
    EXPECT_EQ(nav.GetGraphCount(), 2);
    // The same arena read again changes nothing; a moved platform is a new arena.
    nav.SetArena(SmallArena());
    EXPECT_EQ(nav.GetRevision(), revision);
    BattleNavArena moved = SmallArena();
    moved.boxes[3].top += 2.0f;
    moved.boxes[3].bottom += 2.0f;
    nav.SetArena(moved);
    EXPECT_GT(nav.GetRevision(), revision);
    const BattleNavGraph* rebuilt = nav.GetGraph(hero);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_GE(rebuilt->FindStandingSurface(9.0f, kPlatformTop + 2.0f), 0);
    EXPECT_LT(rebuilt->FindStandingSurface(9.0f, kPlatformTop), 0);
    // The manager that goes is no longer the brains' data.
    {
        BattleNavManager other;
        SetBattleNavigationData(&other);
        EXPECT_EQ(GetBattleNavigationData(), &other);
    }
    EXPECT_EQ(GetBattleNavigationData(), nullptr);
}

/// The screen as a stand-in reader sees it: the arena it hands out and how often it was read.
BattleNavArena s_screenArena;
int32 s_reads = 0;
bool ReadScreen(gkEnv*, BattleNavArena* out) {
    ++s_reads;
    *out = s_screenArena;
    return true;
}

TEST(BattleNavManagerTest, ReadsTheScreenAgainAfterTheStartAfterASwitchAndWhilePlatformsTravel) {
    const BattleNavManager::ArenaReader installed = BattleNavManager::GetArenaReader();
    BattleNavManager::SetArenaReader(&ReadScreen);
    s_screenArena = SmallArena();
    s_reads = 0;
    // The stand-in reader never looks at the screen: any address stands for one.
    gkEnv* screen = reinterpret_cast<gkEnv*>(&s_screenArena);
    BattleNavManager nav;
    nav.Build(screen);
    EXPECT_EQ(s_reads, 1) << "read when the match starts";
    ASSERT_TRUE(nav.HasArena());
    const uint32 first = nav.GetRevision();
    nav.Update(BattleNavManager::kSettleReadDelay - 0.1f);
    EXPECT_EQ(s_reads, 1);
    nav.Update(0.2f);
    EXPECT_EQ(s_reads, 2) << "read again once the level's objects have spawned";
    EXPECT_EQ(nav.GetRevision(), first) << "the same arena is no change";

    // A switch moves the platform: the arena is read once its blocks have moved.
    nav.ReportSwitch(5);
    s_screenArena.boxes[3].bottom += 2.0f;
    s_screenArena.boxes[3].top += 2.0f;
    nav.Update(0.05f);
    EXPECT_EQ(nav.GetPendingSwitch(0), -1) << "the slots are taken";
    EXPECT_EQ(s_reads, 2);
    nav.Update(0.06f);
    EXPECT_EQ(s_reads, 3);
    EXPECT_GT(nav.GetRevision(), first);
    const BattleNavGraph* graph = nav.GetGraph(BattleNavMover());
    ASSERT_NE(graph, nullptr);
    EXPECT_GE(graph->FindStandingSurface(9.0f, kPlatformTop + 2.0f), 0);
    nav.Update(BattleNavManager::kSwitchSettleDelay + 0.01f);
    EXPECT_EQ(s_reads, 4) << "and once more when its blocks have surely settled";

    // A travelling platform has the arena read every little while; a still arena does not.
    for (int32 i = 0; i < 10; ++i) nav.Update(BattleNavManager::kMovingReadInterval);
    EXPECT_EQ(s_reads, 4);
    s_screenArena.boxes[3].moving = true;
    nav.ReportSwitch(6);
    nav.Update(0.2f);
    ASSERT_EQ(s_reads, 5);
    // Four travelling reads, and the switch's second.
    for (int32 i = 0; i < 4; ++i) nav.Update(BattleNavManager::kMovingReadInterval);
    EXPECT_EQ(s_reads, 10);
    BattleNavManager::SetArenaReader(installed);
}

}  // namespace

}  // namespace BattleNavGraphTests
