// The curio dance's red skeletons: a rolling head that rises and dances, or, told to leave,
// dances at once while sliding away from the camera's centre.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"
#include "towns/RedSkeletonDancer.h"

namespace RedSkeletonDancerTests {

namespace {

using D = RedSkeletonDancer;

void WriteDancer() {
    tbAnbBundleWriter w;
    for (const char* name : {"head", "riseFromGround", "dance"}) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < 3; ++i)
            w.AddSequenceFrame(sequence, w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xff2020c0u), -4.0f, -8.0f),
                               0.1f);
    }
    std::string error;
    EXPECT_TRUE(tbToolFiles::MakeDirsFor(D::kBundle, &error) && tbToolFiles::Write(D::kBundle, w.Build(), &error))
        << error;
}

bool DancerPlaying(const D* d, const char* name) {
    return d->GetAnim() && d->GetAnim()->GetSequenceNameHash() == tbHash::HashString(name);
}

TEST(RedSkeletonDancerRules, TheLeaveSlidesAwayFromTheCameraAndRightWhenOnIt) {
    EXPECT_EQ(D::LeaveVelocity(10.0f, 0.0f), -D::kLeaveSpeed);
    EXPECT_EQ(D::LeaveVelocity(-10.0f, 0.0f), D::kLeaveSpeed);
    EXPECT_EQ(D::LeaveVelocity(3.0f, 3.0f), D::kLeaveSpeed);
}

class RedSkeletonDancerTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteDancer();
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override { m_screen.reset(); }
    D* Dancer() {
        auto* d = new D(&m_screen->Env(), tbVector3(), tbVector3(0.0f, -10.0f, 0.0f), 8.0f);
        m_screen->AddToScreen(d);
        m_screen->Frame();
        return d;
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(RedSkeletonDancerTest, AHeadRisesThenDancesAndALeaverDancesAtOnce) {
    D* riser = Dancer();
    EXPECT_EQ(riser->GetState(), D::kState_Head);
    EXPECT_TRUE(DancerPlaying(riser, "head"));
    EXPECT_FLOAT_EQ(riser->GetSpeed(), 8.0f);
    riser->Rise();
    m_screen->Frame();
    EXPECT_TRUE(DancerPlaying(riser, "riseFromGround"));
    for (int32 i = 0; i < 60 && riser->GetState() != D::kState_Dance; ++i) m_screen->Frame();
    EXPECT_EQ(riser->GetState(), D::kState_Dance);
    EXPECT_TRUE(DancerPlaying(riser, "dance"));

    D* leaver = Dancer();
    leaver->Leave();
    m_screen->Frame();
    EXPECT_EQ(leaver->GetState(), D::kState_Leave);
    EXPECT_TRUE(DancerPlaying(leaver, "dance")) << "no rise first";
}

}  // namespace

}  // namespace RedSkeletonDancerTests
