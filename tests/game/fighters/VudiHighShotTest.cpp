// Where the computer alchemist girl throws from at an opponent on a wall's top that no jump of
// hers reaches: a small hand-made arena of a floor, a narrow wall hanging over it with its top 12
// above the floor and, in some, a platform beside it that a full jump from puts her potion over
// the opponent's swings.
#include <gtest/gtest.h>

#include "fighters/VudiHighShot.h"
#include "math/tbVector3.h"
#include "versus/BattleNavArena.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavMover.h"

namespace VudiHighShotTests {

namespace {

constexpr f32 kFloorTop = -8.0f, kColumnTop = 4.0f, kPlatformTop = -3.2f;
constexpr f32 kColumnLeft = 3.6f, kColumnRight = 4.4f, kColumnBottom = 0.0f;

/// The floor and the hanging wall; with `platformLeft` < `platformRight` a one-way platform too.
BattleNavGraph Arena(f32 platformLeft, f32 platformRight) {
    BattleNavArena a;
    a.AddBox(-20.0f, -12.0f, 20.0f, kFloorTop);
    a.AddBox(kColumnLeft, kColumnBottom, kColumnRight, kColumnTop);
    if (platformLeft < platformRight)
        a.AddBox(platformLeft, kPlatformTop - 0.4f, platformRight, kPlatformTop, BattleNavArena::kBox_OneWay);
    BattleNavGraph graph;
    graph.Build(a, BattleNavMover());
    return graph;
}

}  // namespace

TEST(VudiHighShotTest, SheThrowsFromTheNearestStandThatPutsThePotionOverTheWallsTop) {
    const BattleNavMover mover;
    const tbVector3 foe(4.0f, kColumnTop + mover.halfHeight, 0.0f);
    const tbVector3 from(-2.0f, kFloorTop + mover.halfHeight, 0.0f);
    // The stand on the right, and how far past it a platform starts (or short of it ends) so that
    // the stand is pushed in from its end by a little or by more than she jumps within.
    const f32 stand = foe.x + VudiHighShot::kShotStand, edge = stand - VudiHighShot::kEndRoom;
    constexpr f32 kLittle = 0.25f, kMore = 0.75f;
    const struct {
        const char* what;
        f32 platformLeft, platformRight;
        bool found;
        f32 standX;
    } cases[] = {
        // From the floor the potion is conjured level with the opponent's swings: no stand.
        {"floor alone", 0.0f, 0.0f, false, 0.0f},
        {"a platform right of the column", 6.4f, 12.8f, true, foe.x + VudiHighShot::kShotStand},
        {"a platform on both sides", -6.0f, 12.8f, true, foe.x - VudiHighShot::kShotStand},
        // The stand would be past the platform's end.
        {"a platform too short", 6.4f, 10.0f, false, 0.0f},
        // Pushed in from the end by less than she jumps within, the stand only if that takes it
        // farther from the opponent: nearer, she would snap inside its pages' reach.
        {"a platform ending just short of the stand", 6.4f, stand + VudiHighShot::kEndRoom - kLittle, false, 0.0f},
        {"a platform starting just past the stand", edge + kLittle, 16.0f, true, stand + kLittle},
        {"a platform starting well past the stand", edge + kMore, 16.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        const BattleNavGraph graph = Arena(c.platformLeft, c.platformRight);
        const int32 floor = graph.FindStandingSurface(from.x, kFloorTop);
        const int32 top = graph.FindStandingSurface(foe.x, kColumnTop);
        ASSERT_GE(floor, 0) << c.what;
        ASSERT_GE(top, 0) << c.what;
        EXPECT_TRUE(VudiHighShot::IsOutOfReach(graph, floor, top)) << c.what;
        int32 surface = -1;
        f32 standX = 0.0f;
        ASSERT_EQ(VudiHighShot::FindShotStand(graph, floor, from, foe, &surface, &standX), c.found) << c.what;
        if (!c.found) continue;
        EXPECT_NEAR(graph.GetSurface(surface).y, kPlatformTop, 0.01f) << c.what;
        EXPECT_NEAR(standX, c.standX, 0.01f) << c.what;
    }
}

// Where no stand fits, the top level takes one pushed in from a surface's end toward the opponent
// as well, by no more than `kNearPush`; a surface narrower than her two end rooms holds none.
TEST(VudiHighShotTest, ANearStandIsPushedInFromASurfacesEndEitherWayWithinItsLimit) {
    constexpr f32 kFoeX = 0.0f, kLittle = 0.25f, kNarrow = 0.8f;
    const f32 stand = kFoeX + VudiHighShot::kShotStand, room = VudiHighShot::kEndRoom, push = VudiHighShot::kNearPush;
    const struct {
        const char* what;
        f32 left, right;
        bool found;
        f32 standX;
    } cases[] = {
        {"the whole stand", stand - 2.0f, stand + 2.0f, true, stand},
        {"an end short of the stand, within the push", 0.0f, stand + room - push + kLittle, true,
         stand - push + kLittle},
        {"an end short of the stand, past the push", 0.0f, stand + room - push - kLittle, false, 0.0f},
        {"a start past the stand, within the push", stand - room + push - kLittle, 20.0f, true, stand + push - kLittle},
        {"a surface too narrow to stand on", stand - 0.5f * kNarrow, stand + 0.5f * kNarrow, false, 0.0f},
    };
    for (const auto& c : cases) {
        BattleNavGraph::Surface surface;
        surface.left = c.left;
        surface.right = c.right;
        f32 standX = 0.0f;
        ASSERT_EQ(VudiHighShot::FitNearShotStand(surface, kFoeX, 1.0f, &standX), c.found) << c.what;
        if (!c.found) continue;
        EXPECT_NEAR(standX, c.standX, 0.01f) << c.what;
    }
}

TEST(VudiHighShotTest, ASurfaceNarrowerThanTheRoomAtItsEndsIsStoodOnAtItsMiddle) {
    // A block's top 0.8 wide leaves no room of 0.5 at both ends: the stand is its middle, whichever
    // side of it the ideal stand lies.
    constexpr f32 kFoeX = 0.0f, kNarrow = 0.8f, kPush = 0.5f, kOff = 0.2f;
    const f32 stand = kFoeX + VudiHighShot::kShotStand;
    for (const f32 middle : {stand - kOff, stand + kOff}) {
        BattleNavGraph::Surface surface;
        surface.left = middle - 0.5f * kNarrow;
        surface.right = middle + 0.5f * kNarrow;
        f32 standX = 0.0f;
        const bool found = VudiHighShot::FitShotStand(surface, kFoeX, 1.0f, kPush, &standX);
        // Only a stand pushed away from the opponent is taken.
        ASSERT_EQ(found, middle > stand) << middle;
        if (!found) continue;
        EXPECT_FLOAT_EQ(standX, middle);
    }
}

TEST(VudiHighShotTest, AnOpponentOnSurfacesSheReachesIsNotOutOfReach) {
    const BattleNavGraph graph = Arena(6.4f, 12.8f);
    const int32 floor = graph.FindStandingSurface(-2.0f, kFloorTop);
    const int32 platform = graph.FindStandingSurface(9.0f, kPlatformTop);
    ASSERT_GE(platform, 0);
    EXPECT_FALSE(VudiHighShot::IsOutOfReach(graph, floor, platform));
    EXPECT_FALSE(VudiHighShot::IsOutOfReach(graph, floor, floor));
}

TEST(VudiHighShotTest, ASwingerOnATierOverHerIsThrownAtFromTheFloor) {
    // A one-way platform 4.8 over the floor: jumped at from under its end, its swinger meets her
    // with its pages.
    const BattleNavMover mover;
    const BattleNavGraph graph = Arena(6.4f, 12.8f);
    const int32 floor = graph.FindStandingSurface(-2.0f, kFloorTop);
    const int32 platform = graph.FindStandingSurface(7.0f, kPlatformTop);
    ASSERT_GE(floor, 0);
    ASSERT_GE(platform, 0);
    EXPECT_TRUE(VudiHighShot::IsTierOverSwings(graph, floor, platform));
    // Down on her own ground, or with her on the tier, it is fought there.
    EXPECT_FALSE(VudiHighShot::IsTierOverSwings(graph, platform, floor));
    EXPECT_FALSE(VudiHighShot::IsTierOverSwings(graph, floor, floor));
    // A solid block as high is come at from its side, as before.
    BattleNavArena a;
    a.AddBox(-20.0f, -12.0f, 20.0f, kFloorTop);
    a.AddBox(6.4f, kFloorTop, 12.8f, kPlatformTop);
    BattleNavGraph blocks;
    blocks.Build(a, BattleNavMover());
    const int32 blockTop = blocks.FindStandingSurface(9.0f, kPlatformTop);
    ASSERT_GE(blockTop, 0);
    EXPECT_FALSE(VudiHighShot::IsTierOverSwings(blocks, blocks.FindStandingSurface(-2.0f, kFloorTop), blockTop));
    // On the platform's inner end: the stand is on the floor, on the side nearer her.
    const tbVector3 foe(6.6f, kPlatformTop + mover.halfHeight, 0.0f);
    const tbVector3 from(2.0f, kFloorTop + mover.halfHeight, 0.0f);
    int32 surface = -1;
    f32 standX = 0.0f;
    ASSERT_TRUE(VudiHighShot::FindShotStand(graph, floor, from, foe, &surface, &standX));
    EXPECT_EQ(surface, floor);
    EXPECT_NEAR(standX, foe.x - VudiHighShot::kShotStand, 0.01f);
}

// A swinger on a one-way ledge whose end on her side lies within its pages' reach is met wherever
// she comes up onto it; one standing off the ledge's end or farther in than that reach is not,
// nor one on a solid tier or on ground no higher than hers.
TEST(VudiHighShotTest, ATierIsInReachOfItsSwingerOnlyWhenItsNearEndLiesWithinItsPages) {
    constexpr f32 kLedgeLeft = -8.0f, kLedgeRight = -1.6f, kLedgeTop = -5.6f, kBlockTop = -6.4f;
    constexpr f32 kBlockLeft = 0.4f, kBlockRight = 1.2f, kFromX = 0.8f, kLittle = 0.2f;
    const struct {
        const char* what;
        int32 kind;
        f32 foeX;
        bool inReach;
    } cases[] = {
        {"at the ledge's far end", BattleNavArena::kBox_OneWay, kLedgeLeft + kLittle, true},
        {"right on its near end", BattleNavArena::kBox_OneWay, kLedgeRight - kLittle, false},
        {"past its near end's reach", BattleNavArena::kBox_OneWay, kLedgeRight - 7.0f, false},
        {"on a solid tier", BattleNavArena::kBox_Solid, kLedgeLeft + kLittle, false},
    };
    for (const auto& c : cases) {
        BattleNavArena a;
        a.AddBox(-20.0f, -12.0f, 20.0f, kFloorTop);
        a.AddBox(kBlockLeft, kFloorTop, kBlockRight, kBlockTop);
        a.AddBox(c.foeX < kLedgeLeft ? c.foeX - 1.0f : kLedgeLeft, kLedgeTop - 0.4f, kLedgeRight, kLedgeTop, c.kind);
        BattleNavGraph graph;
        graph.Build(a, BattleNavMover());
        const int32 block = graph.FindStandingSurface(kFromX, kBlockTop);
        const int32 ledge = graph.FindStandingSurface(c.foeX, kLedgeTop);
        ASSERT_GE(block, 0) << c.what;
        ASSERT_GE(ledge, 0) << c.what;
        EXPECT_EQ(VudiHighShot::IsTierEndInReach(graph, block, ledge, kFromX, c.foeX), c.inReach) << c.what;
        // From the tier down onto her ground, never.
        EXPECT_FALSE(VudiHighShot::IsTierEndInReach(graph, ledge, block, c.foeX, kFromX)) << c.what;
    }
}

TEST(VudiHighShotTest, ASwingerOnAHazardsTopIsThrownAtFromTheFloor) {
    // A block 4.8 over the floor: a route leads onto its top either way, but only a hazard's top
    // is one she would not stand on, so its swinger is thrown at from the floor beside it.
    const BattleNavMover mover;
    for (const int32 kind : {BattleNavArena::kBox_Hazard, BattleNavArena::kBox_Solid}) {
        BattleNavArena a;
        a.AddBox(-20.0f, -12.0f, 20.0f, kFloorTop);
        a.AddBox(6.4f, kFloorTop, 11.2f, kPlatformTop, kind);
        BattleNavGraph graph;
        graph.Build(a, mover);
        const int32 floor = graph.FindStandingSurface(-2.0f, kFloorTop);
        const int32 top = graph.FindStandingSurface(8.8f, kPlatformTop);
        ASSERT_GE(top, 0);
        EXPECT_FALSE(VudiHighShot::IsOutOfReach(graph, floor, top));
        EXPECT_EQ(VudiHighShot::IsHazardTop(graph, top), kind == BattleNavArena::kBox_Hazard);
        EXPECT_FALSE(VudiHighShot::IsHazardTop(graph, floor));
        const tbVector3 foe(8.8f, kPlatformTop + mover.halfHeight, 0.0f);
        const tbVector3 from(-2.0f, kFloorTop + mover.halfHeight, 0.0f);
        int32 surface = -1;
        f32 standX = 0.0f;
        ASSERT_TRUE(VudiHighShot::FindShotStand(graph, floor, from, foe, &surface, &standX));
        EXPECT_EQ(surface, floor);
        EXPECT_NEAR(standX, foe.x - VudiHighShot::kShotStand, 0.01f);
    }
}

}  // namespace VudiHighShotTests
