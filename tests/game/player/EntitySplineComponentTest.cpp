// The path mover of level objects: timing and start from the spawn keys, loop modes, the
// valve's hold on the clock, end shakes, and a path without a spline.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "anim/tbSplineComponent.h"
#include "anim/tbSplineFormat.h"
#include "framework/gkEnv.h"
#include "objects/Valve.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace EntitySplineComponentTests {

namespace {

/// An actor moved by nothing but its path component.
class PathRider : public tbActor {
public:
    PathRider(tbEnv* env, tbSpawnPoint* point, const tbVector3& at, const EntitySplineParams& params)
        : tbActor(env, point) {
        SetPosition(at);
        m_path = new EntitySplineComponent(this, params);
        AddComponent(m_path, true);
    }
    EntitySplineComponent* m_path;
};

class EntitySplineComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
        // Ten units along x in four segments of 2.5.
        ASSERT_TRUE(SplineLevelKit::Load(
            m_screen->Env(), {{"track", {{0, 0, 0}, {2.5f, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}, {10, 0, 0}}}}, {}));
        m_kit = std::make_unique<SplineLevelKit>(m_screen->Env());
    }
    PathRider* Rider(const SplineLevelKit::Properties& keys, EntitySplineParams params = EntitySplineParams(),
                     const std::string& name = "rider") {
        auto* rider = new PathRider(&m_screen->Env(), m_kit->MakePoint(name, keys), tbVector3(), params);
        m_screen->AddToScreen(rider);
        return rider;
    }
    void Run(f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f + 0.5f); ++i) m_screen->Frame(1.0f / 60.0f);
    }

    tbGLTestContext m_gl;
    // The kit's spawn points outlive the screen, whose actors point at them until it goes.
    std::unique_ptr<SplineLevelKit> m_kit;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(EntitySplineComponentTest, DurationAndStartFromTheKeys) {
    const struct {
        SplineLevelKit::Properties keys;
        f32 extra;
        f32 travel, pass, wait, leg, start;
    } cases[] = {
        {{{"PATH", "track"}, {"TIME", "6"}, {"WAITTIME", "1"}}, 0.0f, 6.0f, 6.0f, 1.0f, 4.0f, 0.0f},
        {{{"PATH", "track"}, {"TIME", "6"}, {"WAITTIME", "1"}, {"WAITTIMEADD", ""}},
         0.0f,
         8.0f,
         8.0f,
         1.0f,
         6.0f,
         0.0f},
        // 10 units at 2 a second, 1 s at either end, 0.5 s at each of 4 joints.
        {{{"PATH", "track"}, {"TIME_SPEED", "2"}, {"WAITTIME", "1"}, {"NODEWAITTIME", "0.5"}},
         0.0f,
         9.0f,
         7.0f,
         1.0f,
         1.25f,
         0.0f},
        {{{"PATH", "track"}, {"TIME", "6"}}, 1.5f, 7.5f, 6.0f, 0.0f, 7.5f, 0.0f},
        {{{"PATH", "track"}, {"TIME", "6"}, {"TIMEOFFSETPERC", "0.5"}}, 0.0f, 6.0f, 6.0f, 0.0f, 6.0f, 3.0f},
        {{{"PATH", "track"}, {"TIME", "6"}, {"TIMEOFFSETPERC", "-1"}, {"TIMEOFFSET", "2"}},
         0.0f,
         6.0f,
         6.0f,
         0.0f,
         6.0f,
         2.0f},
        {{{"PATH", "track"}, {"TIME", "6"}, {"TIMEOFFSETPERC", "-1"}}, 0.0f, 6.0f, 6.0f, 0.0f, 6.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EntitySplineParams params;
        params.m_extraTime = c.extra;
        PathRider* rider = Rider(c.keys, params);
        const tbSplineComponent* mover = rider->m_path->GetMover();
        ASSERT_NE(mover, nullptr);
        SCOPED_TRACE(testing::Message() << c.keys[1].first << " " << c.keys.size());
        EXPECT_NEAR(mover->GetParams().m_travelTime, c.travel, 1e-4f);
        EXPECT_NEAR(rider->m_path->GetPassTime(), c.pass, 1e-4f);
        EXPECT_NEAR(mover->GetParams().m_endWait, c.wait, 1e-5f);
        EXPECT_NEAR(mover->GetLegTime(), c.leg, 1e-4f);
        EXPECT_NEAR(mover->GetParams().m_startTime, c.start, 1e-4f);
    }
}

TEST_F(EntitySplineComponentTest, LoopModeFromTypeAndValveReverse) {
    const struct {
        SplineLevelKit::Properties keys;
        uint32 mode;
    } cases[] = {
        {{{"PATH", "track"}, {"TYPE", "REVERSE"}}, 2},
        {{{"PATH", "track"}, {"TYPE", "STOP"}}, 0},
        {{{"PATH", "track"}, {"TYPE", "LOOP"}}, 1},
        {{{"PATH", "track"}, {"TYPE", "reverse"}}, 3},
        {{{"PATH", "track"}, {"TYPE", "STOP LOOP"}}, 3},
        {{{"PATH", "track"}}, 3},
        {{{"PATH", "track"}, {"TYPE", "REVERSE"}, {"VALVEREVERSE", "3"}}, 0},
    };
    for (const auto& c : cases) {
        EntitySplineParams params;
        params.m_loopMode = 3;  // what the owner asked for, kept unless a key says otherwise
        PathRider* rider = Rider(c.keys, params);
        ASSERT_NE(rider->m_path->GetMover(), nullptr);
        EXPECT_EQ(rider->m_path->GetMover()->GetParams().m_mode, c.mode) << c.keys.back().second;
    }
    EXPECT_NEAR(Rider({{"PATH", "track"}, {"VALVEREVERSE", "3"}})->m_path->GetValveReverseTime(), 3.0f, 1e-6f);
}

TEST_F(EntitySplineComponentTest, KeysOnlyCountWithAPathAndAMissingSplineLeavesItInert) {
    // Without PATH the owner's own spline and timing are used and the keys are ignored.
    const tbSplineFormat* track = m_screen->Env().GetLevel()->FindSpline("track");
    EntitySplineParams params;
    params.m_spline = track;
    params.m_time = 3.0f;
    PathRider* own = Rider({{"TIME", "9"}, {"SHAKEEND", "1"}}, params);
    ASSERT_NE(own->m_path->GetMover(), nullptr);
    EXPECT_EQ(own->m_path->GetSpline(), track);
    EXPECT_NEAR(own->m_path->GetMover()->GetParams().m_travelTime, 3.0f, 1e-6f);
    EXPECT_EQ(own->m_path->GetEndShake(), 0.0f);

    tbActorWatch lost(Rider({{"PATH", "nowhere"}, {"TIME", "2"}}, params));
    EXPECT_EQ(static_cast<PathRider*>(lost.Get())->m_path->GetMover(), nullptr);
    EXPECT_EQ(static_cast<PathRider*>(lost.Get())->m_path->GetSpline(), nullptr);
    Run(0.5f);
    ASSERT_FALSE(lost.IsDeleted());
    EXPECT_EQ(lost.Get()->GetPosition(), tbVector3());
}

TEST_F(EntitySplineComponentTest, RidesThePathOnItsOwnClockAndShakesAtTheEnd) {
    PathRider* rider = Rider({{"PATH", "track"}, {"TIME", "2"}, {"TYPE", "STOP"}, {"SHAKEEND", "0.5"}});
    Run(1.0f);
    EXPECT_NEAR(rider->GetPosition().x, 5.0f, 0.2f);
    EXPECT_EQ(m_screen->Camera().GetShakeCount(), 0);
    Run(1.1f);
    EXPECT_NEAR(rider->GetPosition().x, 10.0f, 1e-3f);
    EXPECT_EQ(m_screen->Camera().GetShakeCount(), 1);

    // A frozen mover stays where it is.
    PathRider* frozen = Rider({{"PATH", "track"}, {"TIME", "2"}}, EntitySplineParams(), "frozen");
    frozen->m_path->SetFrozen(true);
    Run(0.5f);
    EXPECT_NEAR(frozen->GetPosition().x, 0.0f, 1e-5f);
}

TEST_F(EntitySplineComponentTest, ValveScalesHoldsAndReversesTheClock) {
    // The valve's opening is speed / maximum x factor x 0.5.
    const struct {
        const char* mode;
        f32 speed;
        f32 startValue;
        f32 wantValue;  ///< after one second of a 4 s pass
    } cases[] = {
        {nullptr, 1.0f, 0.0f, 0.125f},      // half open: half speed
        {nullptr, 0.0f, 0.0f, 0.0f},        // at rest: held
        {"VALVESTOP", 0.0f, 0.0f, 0.25f},   // at rest: full speed
        {"VALVESTOP", 1.0f, 0.0f, 0.125f},  // half open: half speed
        {"VALVESTOP", 1.4f, 0.0f, 0.0f},    // past 0.6: held
        {"VALVEREVERSE", 1.0f, 0.0f, 0.125f},
    };
    int32 n = 0;
    for (const auto& c : cases) {
        const std::string valveName = "valve" + std::to_string(n);
        auto* valve = new Valve(&m_screen->Env(), m_kit->MakePoint(valveName, {}), tbVector3(0, 20, 0));
        valve->SetSpeed(c.speed);
        valve->SetMaxSpeed(1.0f);
        valve->SetFactor(1.0f);
        m_screen->AddToScreen(valve);
        SplineLevelKit::Properties keys = {{"PATH", "track"}, {"TIME", "4"}, {"TYPE", "STOP"}, {"VALVE", valveName}};
        if (c.mode) keys.push_back({c.mode, c.mode[5] == 'R' ? "4" : ""});
        PathRider* rider = Rider(keys, EntitySplineParams(), "rider" + std::to_string(n++));
        Run(1.0f);
        EXPECT_EQ(rider->m_path->GetValve(), valve);
        EXPECT_NEAR(rider->m_path->GetMover()->GetLastValue(), c.wantValue, 0.01f)
            << (c.mode ? c.mode : "plain") << " " << c.speed;
    }

    // A reversing mover whose valve comes to rest runs back to the start.
    auto* valve = new Valve(&m_screen->Env(), m_kit->MakePoint("back", {}), tbVector3(0, 20, 0));
    valve->SetSpeed(2.0f);
    m_screen->AddToScreen(valve);
    PathRider* rider = Rider({{"PATH", "track"}, {"TIME", "2"}, {"VALVE", "back"}, {"VALVEREVERSE", "1"}},
                             EntitySplineParams(), "back_rider");
    Run(2.5f);
    EXPECT_NEAR(rider->GetPosition().x, 10.0f, 0.05f);
    valve->SetSpeed(0.0f);
    Run(1.2f);
    EXPECT_NEAR(rider->GetPosition().x, 0.0f, 0.05f);
}

}  // namespace

}  // namespace EntitySplineComponentTests
