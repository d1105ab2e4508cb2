// Wind rooms: their zones read from the spawn point, the fades between them and the battle's
// random gusts.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "objects/WindRoom.h"
#include "player/WindSource.h"
#include "tbGLTestContext.h"

namespace WindRoomTests {

namespace {

using Props = ObjectTestScreen::Properties;

class WindRoomTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = std::make_unique<ObjectTestScreen>(); }
    void TearDown() override { m_screen.reset(); }
    WindRoom* Room(const Props& props) { return m_screen->Spawn<WindRoom>(props, tbVector3()); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(WindRoomTest, ZonesAreReadUntilTheFirstMissingDirectionWithSpeedsHalvedAndInherited) {
    WindRoom* room =
        Room({{"DIR1", "LEFT"}, {"SPEED1", "10"}, {"TIME1", "3"}, {"DIR2", "UP"}, {"DIR4", "RIGHT"}, {"SPEED4", "40"}});
    ASSERT_EQ(room->GetZoneCount(), 2) << "DIR4 after a missing DIR3 is never read";
    const struct {
        int32 direction;
        f32 speed, time;
    } zones[] = {{WindRoom::kDir_Left, 5.0f, 3.0f}, {WindRoom::kDir_Up, 5.0f, 3.0f}};
    for (int32 i = 0; i < 2; ++i) {
        EXPECT_EQ(room->GetZone(i).direction, zones[i].direction) << i;
        EXPECT_EQ(room->GetZone(i).speed, zones[i].speed) << i;
        EXPECT_EQ(room->GetZone(i).time, zones[i].time) << i;
    }
    EXPECT_EQ(room->GetDirection(), WindRoom::kDir_Left);
    EXPECT_TRUE(room->GetSource().IsActive());
    EXPECT_EQ(room->GetSource().m_direction.x, -1.0f);

    // Without a speed the first zone inherits 5.0; without a direction the room is calm.
    WindRoom* plain = Room({{"DIR1", "DOWN"}, {"TIME1", "2"}});
    EXPECT_EQ(plain->GetZone(0).speed, 5.0f);
    WindRoom* calm = Room({});
    EXPECT_EQ(calm->GetZoneCount(), 1);
    EXPECT_EQ(calm->GetDirection(), WindRoom::kDir_Calm);
    m_screen->Frame();
    EXPECT_FALSE(calm->GetSource().IsActive());
}

TEST_F(WindRoomTest, AZoneFadesOutFromHalfSpeedAndTheNextFadesInFromNothing) {
    WindRoom* room =
        Room({{"DIR1", "LEFT"}, {"SPEED1", "20"}, {"TIME1", "1"}, {"DIR2", "RIGHT"}, {"TIME2", "3"}, {"FADE", "0.5"}});
    const f32 dt = 0.05f;
    // Full strength until the last half second, then half speed falling to nothing.
    for (int32 i = 0; i < 9; ++i) m_screen->Frame(dt);
    EXPECT_NEAR(room->GetSource().m_maxSpeed, 10.0f, 1e-4f);
    m_screen->Frame(dt);
    m_screen->Frame(dt);
    const f32 fadeStart = room->GetSource().m_maxSpeed;
    EXPECT_LE(fadeStart, 5.0f + 1e-4f);
    EXPECT_GT(fadeStart, 4.0f);
    f32 last = fadeStart;
    while (room->GetZoneIndex() == 0) {
        m_screen->Frame(dt);
        if (room->GetZoneIndex() == 0) {
            EXPECT_LE(room->GetSource().m_maxSpeed, last + 1e-4f);
            last = room->GetSource().m_maxSpeed;
        }
    }
    // The next zone rises linearly from 0 over the fade time.
    EXPECT_EQ(room->GetDirection(), WindRoom::kDir_Right);
    EXPECT_LT(room->GetSource().m_maxSpeed, 2.5f);
    f32 previous = room->GetSource().m_maxSpeed;
    for (int32 i = 0; i < 12; ++i) {
        m_screen->Frame(dt);
        EXPECT_GE(room->GetSource().m_maxSpeed, previous) << i;
        previous = room->GetSource().m_maxSpeed;
    }
    // The fade's last step leaves it one frame short of the zone's speed.
    EXPECT_NEAR(room->GetSource().m_maxSpeed, 10.0f * 0.45f / 0.5f, 1e-3f);
    EXPECT_EQ(room->GetSoundDirection(), WindRoom::kDir_Right);
}

TEST(WindRoomBattleTest, GustsNeverRepeatTheDirectionAndWithCalmsTheyAlternate) {
    tbGLTestContext gl;
    ObjectTestScreen screen(gkEnv::kMode_Battle);
    auto* room = new WindRoom(&screen.Env(), nullptr, tbVector3());
    screen.AddToScreen(room);
    EXPECT_EQ(room->GetZone(0).direction, WindRoom::kDir_Calm);
    EXPECT_EQ(room->GetZone(0).time, 5.5f);
    for (bool calms : {false, true}) {
        room->m_calmBetweenGusts = calms;
        for (int32 i = 0; i < 60; ++i) {
            const int32 before = room->GetDirection();
            room->PickGust();
            const WindRoom::Zone& zone = room->GetZone(0);
            // As the room's own frames do: the fade-in sets the new direction more than once.
            room->SetDirection(zone.direction, zone.speed);
            room->SetDirection(zone.direction, zone.speed);
            if (calms) {
                EXPECT_EQ(zone.direction == WindRoom::kDir_Calm, before != WindRoom::kDir_Calm) << i;
            } else {
                EXPECT_NE(zone.direction, before) << i;
            }
            const bool calm = zone.direction == WindRoom::kDir_Calm;
            // The alternating calm blows at 15 for 12 to 22 s; a drawn calm lasts 15 s.
            EXPECT_GE(zone.speed, calm && calms ? 15.0f : 3.0f) << i;
            EXPECT_LE(zone.speed, calm && calms ? 15.0f : 8.0f) << i;
            EXPECT_GE(zone.time, calm ? (calms ? 12.0f : 15.0f) : 3.0f) << i;
            EXPECT_LE(zone.time, calm ? (calms ? 22.0f : 15.0f) : 18.0f) << i;
        }
    }
}

}  // namespace

}  // namespace WindRoomTests
