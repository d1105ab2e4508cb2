// The vat and its lid: the default cycle (quiet, warning, flight), the lid riding up and landing
// back, a level that starts in the flight part, the lid's launch speed from a distance, and the
// spiked lid caught on the rim.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "SampleObjectScreenTest.h"
#include "objects/Vat.h"
#include "objects/VatLid.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleLaunchers.h"
#include "tbTestFrame.h"

namespace VatTests {

namespace {

class VatTest : public SampleObjectScreenTest {
protected:
    VatTest() : SampleObjectScreenTest(&tbSampleLaunchers::WriteBundles) {}

    Vat* Make(const ObjectTestScreen::Properties& keys) {
        return m_screen->Spawn<Vat>(keys, tbVector3(0.0f, -6.0f, 0.0f));
    }
    void Run(f32 seconds) {
        for (int32 i = 0; i < int32(seconds / kFrame + 0.5f); ++i) m_screen->Frame(kFrame);
    }
};

TEST_F(VatTest, TheDefaultCycleIsQuietThenAWarningThenTheLidFliesAndLands) {
    Vat* vat = Make({});
    VatLid* lid = vat->GetLid();
    ASSERT_TRUE(lid);
    EXPECT_NEAR(vat->GetCycle(), 3.95f, 1e-5f);
    m_screen->Frame(kFrame);
    const f32 rest = lid->GetPosition().y;
    EXPECT_NEAR(lid->GetBottom(), vat->GetRimTop(), 0.2f) << "the lid rests on the rim";
    struct Seen {
        f32 at;
        int32 vat, lid;
    };
    const Seen seen[] = {{1.0f, Vat::kState_Quiet, VatLid::kState_Resting},
                         {1.5f, Vat::kState_Warning, VatLid::kState_Shaking},
                         {2.2f, Vat::kState_Blast, VatLid::kState_Flying},
                         {3.9f, Vat::kState_Quiet, VatLid::kState_Resting}};
    f32 clock = kFrame, peak = rest;
    for (const Seen& s : seen) {
        while (clock < s.at) {
            m_screen->Frame(kFrame);
            clock += kFrame;
            if (lid->GetPosition().y > peak) peak = lid->GetPosition().y;
        }
        EXPECT_EQ(vat->GetState(), s.vat) << s.at;
        EXPECT_EQ(lid->GetState(), s.lid) << s.at;
    }
    // 31.8 up against 64 down: about 7.9 up, and back on the rim.
    EXPECT_NEAR(peak - rest, 7.9f, 0.4f);
    EXPECT_NEAR(lid->GetPosition().y, rest, 0.1f);
}

TEST_F(VatTest, ALevelStartedInTheFlightShowsTheLidInTheAir) {
    // 0.5 s into the flight (phase 2.45 of 3.95): 31.8 x 0.5 - 32 x 0.25 = 7.9 up.
    Vat* plain = Make({});
    m_screen->Frame(kFrame);
    const f32 rest = plain->GetLid()->GetPosition().y;
    Fresh();
    Vat* vat = Make({{"TIMEOFFSET", "2.45"}});
    EXPECT_EQ(vat->GetState(), Vat::kState_Blast);
    EXPECT_EQ(vat->GetLid()->GetState(), VatLid::kState_Flying);
    EXPECT_NEAR(vat->GetLid()->GetPosition().y - rest, 7.9f, 0.1f);
    ASSERT_TRUE(vat->GetLid()->GetBody());
    EXPECT_NEAR(vat->GetLid()->GetBody()->GetVelocity().y, 31.799374f - 32.0f, 0.01f);
}

TEST_F(VatTest, ADistanceSetsTheLaunchSpeedUnderADownwardPull) {
    const struct {
        ObjectTestScreen::Properties keys;
        f32 speed;
        bool logs;
    } cases[] = {
        {{{"DISTANCE", "5"}}, VatLid::LaunchSpeedFor(7.9f, -64.0f), false},
        {{{"DISTANCE", "5"}, {"ACCEL_Y", "-32"}}, VatLid::LaunchSpeedFor(7.9f, -32.0f), false},
        {{{"DISTANCE", "5"}, {"ACCEL_Y", "10"}, {"VEL", "12"}}, 12.0f, true},
        {{{"DISTANCE", "0"}, {"VEL", "12"}}, 12.0f, false},
    };
    for (const auto& c : cases) {
        Fresh();
        tbLogCapture log;
        Vat* vat = Make(c.keys);
        EXPECT_NEAR(vat->GetLid()->GetLaunchSpeed(), c.speed, 1e-3f);
        EXPECT_EQ(log.Contains("DISTANCE needs a downward ACCEL_Y"), c.logs);
    }
    // v = sqrt(2 g h): 7.9 under 64.
    EXPECT_NEAR(VatLid::LaunchSpeedFor(7.9f, -64.0f), 31.799371f, 1e-3f);
}

TEST_F(VatTest, ASpikedLidPassesThroughAndSettlesOnTheRim) {
    Vat* vat = Make({{"SPIKE", ""}});
    VatLid* lid = vat->GetLid();
    ASSERT_TRUE(lid->IsSpiked());
    ASSERT_TRUE(lid->GetBody());
    Run(2.2f);
    EXPECT_EQ(lid->GetState(), VatLid::kState_Flying);
    Run(1.5f);
    EXPECT_EQ(lid->GetState(), VatLid::kState_Resting);
    EXPECT_NEAR(lid->GetBottom(), vat->GetRimTop(), 0.05f);
    EXPECT_FLOAT_EQ(lid->GetBody()->GetVelocity().y, 0.0f);
    // It stays there: no pull, no collisions.
    Run(0.1f);
    EXPECT_NEAR(lid->GetBottom(), vat->GetRimTop(), 0.05f);
}

}  // namespace

}  // namespace VatTests
