// The blowers' shared rules: the blow areas of both kinds by direction, size and suck (the
// hampuf's left and right areas are not mirrors), the reach and its suck form, the order in
// which a trigger direction tries the directions, and the scripted move that travels exactly
// its vector.
#include <gtest/gtest.h>

#include "enemies/Hampuf.h"
#include "enemies/HoverFatty.h"
#include "enemies/WindBlower.h"
#include "math/tbShape.h"
#include "scene/tbActor.h"

namespace WindBlowerTests {

namespace {

using Dir = WindBlower::BlowDir;

struct AreaCase {
    const WindBlower::AreaTable* table;
    tbVector3 size;
    f32 distance;
    uint8 dir;
    bool turned;
    f32 minX, maxX, minY, maxY;
};

TEST(WindBlowerTest, BlowAreasOfBothKindsByDirectionAndSize) {
    const tbVector3 fat(1.6f, 2.4f, 0.0f), small(1.2f, 0.4f, 0.0f);
    // p = (10, 5). Turned sizes swap width and height.
    const AreaCase cases[] = {
        {&HoverFatty::kAreas, fat, 8.0f, WindBlower::kBlowDir_Up, false, 9.2f, 10.8f, 5.0f, 13.0f},
        {&HoverFatty::kAreas, fat, 8.0f, WindBlower::kBlowDir_Down, false, 9.2f, 10.8f, -3.0f, 5.0f},
        {&HoverFatty::kAreas, fat, 8.0f, WindBlower::kBlowDir_Right, false, 10.0f, 19.6f, 3.8f, 6.2f},
        {&HoverFatty::kAreas, fat, 8.0f, WindBlower::kBlowDir_Left, false, 0.4f, 10.0f, 3.8f, 6.2f},
        {&HoverFatty::kAreas, fat, 8.0f, WindBlower::kBlowDir_Right, true, 10.0f, 20.4f, 4.2f, 5.8f},
        {&HoverFatty::kAreas, fat, 8.0f, WindBlower::kBlowDir_Left, true, -0.4f, 10.0f, 4.2f, 5.8f},
        {&HoverFatty::kAreas, fat, 8.0f, WindBlower::kBlowDir_Any, false, 9.2f, 10.8f, 5.0f, 13.0f},
        {&Hampuf::kAreas, small, 6.5f, WindBlower::kBlowDir_Up, false, 8.8f, 11.2f, 4.6f, 11.9f},
        {&Hampuf::kAreas, small, 6.5f, WindBlower::kBlowDir_Down, false, 8.8f, 11.2f, -1.9f, 5.4f},
        {&Hampuf::kAreas, small, 6.5f, WindBlower::kBlowDir_Right, false, 10.0f, 17.7f, 3.35f, 5.65f},
        {&Hampuf::kAreas, small, 6.5f, WindBlower::kBlowDir_Left, false, 3.1f, 10.0f, 3.2f, 5.6f},
        // Turned (w 0.4, h 1.2): right reaches w + D, spans h + 1.25 below to h + 0.25 above;
        // left reaches h + D, spans 1.5 w below to 0.5 w above.
        {&Hampuf::kAreas, small, 6.5f, WindBlower::kBlowDir_Right, true, 10.0f, 16.9f, 2.55f, 6.45f},
        {&Hampuf::kAreas, small, 6.5f, WindBlower::kBlowDir_Left, true, 2.3f, 10.0f, 4.4f, 5.2f},
    };
    const tbVector3 p(10.0f, 5.0f, 0.0f);
    for (const AreaCase& c : cases) {
        WindBlower blower(*c.table, c.size, c.distance);
        blower.m_blowDir = c.dir;
        if (c.turned) blower.OrientBlowSize();
        const tbShape area = blower.GetBlowArea(p);
        const int32 row = int32(&c - cases);
        EXPECT_NEAR(area.GetMin().x, c.minX, 1e-4f) << row;
        EXPECT_NEAR(area.GetMax().x, c.maxX, 1e-4f) << row;
        EXPECT_NEAR(area.GetMin().y, c.minY, 1e-4f) << row;
        EXPECT_NEAR(area.GetMax().y, c.maxY, 1e-4f) << row;
    }
}

TEST(WindBlowerTest, TheReachAndItsSuckForm) {
    const tbVector3 p(0.0f, 0.0f, 0.0f);
    const struct {
        uint8 dir;
        bool suck;
        f32 reach, suckReach;
    } cases[] = {
        {WindBlower::kBlowDir_Up, false, 8.0f, 8.0f},    {WindBlower::kBlowDir_Up, true, 8.0f, -8.0f},
        {WindBlower::kBlowDir_Right, true, 9.6f, -9.6f}, {WindBlower::kBlowDir_Down, true, -8.0f, 8.0f},
        {WindBlower::kBlowDir_Left, true, -9.6f, 9.6f},  {WindBlower::kBlowDir_Left, false, -9.6f, -9.6f},
    };
    for (const auto& c : cases) {
        WindBlower blower(HoverFatty::kAreas, tbVector3(1.6f, 2.4f, 0.0f), 8.0f);
        blower.m_blowDir = c.dir;
        blower.m_suck = c.suck;
        EXPECT_NEAR(blower.GetBlowReach(p, false), c.reach, 1e-4f) << int(c.dir) << c.suck;
        EXPECT_NEAR(blower.GetBlowReach(p, true), c.suckReach, 1e-4f) << int(c.dir) << c.suck;
    }
}

TEST(WindBlowerTest, TriggerDirectionsTryInTheirOrder) {
    // A target inside both the up and the right area: "any" takes up (tried first); a target
    // both left and right is not possible, so "x" is shown by a target left of it.
    const tbVector3 p(0.0f, 0.0f, 0.0f);
    const struct {
        uint8 trigger;
        tbVector3 target;
        bool hit;
        uint8 chosen;
    } cases[] = {
        {WindBlower::kBlowDir_Any, tbVector3(1.5f, 1.5f, 0.0f), true, WindBlower::kBlowDir_Up},
        {WindBlower::kBlowDir_Any, tbVector3(5.0f, 0.0f, 0.0f), true, WindBlower::kBlowDir_Right},
        {WindBlower::kBlowDir_Any, tbVector3(0.0f, -5.0f, 0.0f), true, WindBlower::kBlowDir_Down},
        {WindBlower::kBlowDir_XDir, tbVector3(-5.0f, 0.0f, 0.0f), true, WindBlower::kBlowDir_Left},
        {WindBlower::kBlowDir_XDir, tbVector3(5.0f, 0.0f, 0.0f), true, WindBlower::kBlowDir_Right},
        // Nothing overlaps: the last direction tried stays.
        {WindBlower::kBlowDir_XDir, tbVector3(0.0f, 30.0f, 0.0f), false, WindBlower::kBlowDir_Right},
        {WindBlower::kBlowDir_Any, tbVector3(30.0f, 30.0f, 0.0f), false, WindBlower::kBlowDir_Left},
        {WindBlower::kBlowDir_Down, tbVector3(0.0f, 5.0f, 0.0f), false, WindBlower::kBlowDir_Down},
    };
    for (const auto& c : cases) {
        WindBlower blower(HoverFatty::kAreas, tbVector3(1.6f, 2.4f, 0.0f), 8.0f);
        blower.m_triggerDir = c.trigger;
        EXPECT_EQ(blower.TryDirections(p, c.target), c.hit) << int(c.trigger) << " " << c.target.x << "," << c.target.y;
        EXPECT_EQ(blower.m_blowDir, c.chosen) << int(c.trigger) << " " << c.target.x << "," << c.target.y;
    }
}

TEST(WindBlowerTest, AScriptedMoveTravelsItsVectorExactly) {
    tbActor actor(nullptr, nullptr);
    actor.SetPosition(tbVector3(1.0f, 2.0f, 0.0f));
    for (bool bothOnY : {false, true}) {
        WindBlower blower(Hampuf::kAreas, tbVector3(1.2f, 0.4f, 0.0f), 6.5f);
        const tbVector3 start = actor.GetPosition();
        blower.StartMove(kTweenCurve_InQuad, 0.5f, kTweenCurve_OutSine, bothOnY ? 0.3f : 0.4f,
                         tbVector3(3.0f, -2.0f, 9.0f));
        for (int32 i = 0; i < 40; ++i) blower.StepMove(&actor, 1.0f / 60.0f, bothOnY);
        EXPECT_NEAR(actor.GetPosition().x - start.x, 3.0f, 1e-4f) << bothOnY;
        EXPECT_NEAR(actor.GetPosition().y - start.y, -2.0f, 1e-4f) << bothOnY;
        EXPECT_EQ(actor.GetPosition().z, start.z) << "the vector's z plays no part";
    }
}

}  // namespace

}  // namespace WindBlowerTests
