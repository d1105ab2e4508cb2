// The whip boss's whip chain: the segments shown by its length, the tip's frame and mirroring by
// the whip's angle, the anchor on the owner's hand mirrored by his facing, the target carried by
// a world wrap, and an owner that keeps and deletes the whip itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/RadarWhip.h"
#include "scene/tbTransformComponent.h"
#include "tbGLTestContext.h"
#include "tbSampleRadarBoss.h"

namespace RadarWhipTests {

namespace {

TEST(RadarWhipTable, SegmentsShownByLength) {
    const struct {
        f32 length;
        int32 shown;
    } cases[] = {{0.0f, 0}, {0.7f, 0}, {0.9f, 1}, {1.3f, 2}, {2.1f, 4}, {4.5f, 10}, {4.9f, 11}, {20.0f, 11}};
    for (const auto& c : cases) EXPECT_EQ(RadarWhip::ShownSegmentsFor(c.length), c.shown) << c.length;
}

TEST(RadarWhipTable, TipFrameAndMirrorByAngleAndSide) {
    const struct {
        f32 dx, dy;
        int32 frame;
        f32 sx, sy;
    } cases[] = {
        {0.0f, 1.0f, 0, -1.0f, 1.0f},    // straight up
        {0.2f, 1.0f, 0, -1.0f, 1.0f},    // nearly up, right
        {0.4f, 1.0f, 1, -1.0f, 1.0f},    // up and a little right
        {0.7f, 1.0f, 2, -1.0f, 1.0f},    // up and right
        {-1.0f, 1.0f, 3, 1.0f, 1.0f},    // up-left: mirrored the other way
        {1.0f, 0.0f, 3, -1.0f, -1.0f},   // level, right
        {1.0f, -1.0f, 3, -1.0f, -1.0f},  // below right: always 3
        {0.1f, -1.0f, 3, -1.0f, -1.0f},  // nearly straight down, right
        {-1.0f, -2.0f, 3, -1.0f, 1.0f},  // below left, steeply
        {-1.0f, -0.8f, 2, -1.0f, 1.0f},  // below left, shallower
        {-1.0f, -0.1f, 3, -1.0f, 1.0f},  // just below level, left
        {-1.0f, 0.3f, 3, 1.0f, 1.0f},    // just above level, left
    };
    for (const auto& c : cases) {
        const RadarWhip::TipPose pose = RadarWhip::TipPoseFor(c.dx, c.dy);
        EXPECT_EQ(pose.frame, c.frame) << c.dx << ", " << c.dy;
        EXPECT_EQ(pose.sx, c.sx) << c.dx << ", " << c.dy;
        EXPECT_EQ(pose.sy, c.sy) << c.dx << ", " << c.dy;
    }
}

class RadarWhipTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        std::string error;
        // After the kit, which moves into the test's own data folder.
        m_kit.reset(new EnemyTestKit(true, 0));
        ASSERT_TRUE(tbSampleRadarBoss::WriteBundles(".", &error)) << error;
        m_owner.SetPosition(tbVector3(2.0f, 1.0f, 0.0f));
        // The owner keeps the whip: no screen holds it.
        m_whip.reset(new RadarWhip(m_kit->ScreenEnv(), &m_owner, tbVector3(0.5f, 1.0f, 0.0f), false));
    }
    void TearDown() override {
        m_whip.reset();
        m_kit.reset();
    }
    int32 ShownSegments() const {
        int32 shown = 0;
        for (int32 i = 0; i < RadarWhip::kSegmentCount; ++i) shown += m_whip->GetSegment(i)->IsVisible() ? 1 : 0;
        return shown;
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    tbTransformComponent m_owner;
    std::unique_ptr<RadarWhip> m_whip;
};

TEST_F(RadarWhipTest, ShownItReachesFromTheHandToTheTargetAndHiddenNothingShows) {
    m_whip->Update(1.0f / 60.0f);
    EXPECT_FALSE(m_whip->GetTip()->IsVisible()) << "built hidden";
    EXPECT_EQ(ShownSegments(), 0);

    // The hand is at (2.5, 2.0): a target 3.0 up and 4.0 right is 5.0 away.
    m_whip->Show(true, 6.5f, 5.0f, 0.0f);
    m_whip->Update(1.0f / 60.0f);
    EXPECT_TRUE(m_whip->IsShown());
    EXPECT_TRUE(m_whip->GetTip()->IsVisible());
    EXPECT_EQ(ShownSegments(), 11) << "all eleven from 4.8 on; segment 0 never";
    EXPECT_FALSE(m_whip->GetSegment(0)->IsVisible());
    EXPECT_NEAR(m_whip->GetTip()->GetPosition().x, 6.5f, 1e-4f);
    EXPECT_NEAR(m_whip->GetTip()->GetPosition().z, RadarWhip::kDepth, 1e-4f);
    EXPECT_EQ(m_whip->GetTarget().z, RadarWhip::kDepth);
    EXPECT_NEAR(m_whip->GetSegment(6)->GetPosition().x, 2.5f + 4.0f * 6.0f / 12.0f, 1e-4f);
    EXPECT_NEAR(m_whip->GetSegment(6)->GetPosition().y, 2.0f + 3.0f * 6.0f / 12.0f, 1e-4f);
    EXPECT_EQ(m_whip->GetTip()->GetFrame(), RadarWhip::TipPoseFor(4.0f, 3.0f).frame);

    // A short whip shows the tip alone.
    m_whip->Show(true, 2.5f, 2.7f, 0.0f);
    m_whip->Update(1.0f / 60.0f);
    EXPECT_EQ(ShownSegments(), 0);
    EXPECT_TRUE(m_whip->GetTip()->IsVisible());

    m_whip->Show(false, 0.0f, 0.0f, 0.0f);
    m_whip->Update(1.0f / 60.0f);
    EXPECT_FALSE(m_whip->GetTip()->IsVisible());
    EXPECT_EQ(ShownSegments(), 0);
}

TEST_F(RadarWhipTest, TheOwnersFacingMirrorsOnlyTheAnchorAndAWrapCarriesTheTarget) {
    // Facing left, the hand is at (1.5, 2.0); the whip's own mirroring follows its direction.
    m_owner.SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    m_whip->Show(true, 1.5f, 6.0f, 0.0f);
    m_whip->Update(1.0f / 60.0f);
    EXPECT_NEAR(m_whip->GetSegment(1)->GetPosition().x, 1.5f, 1e-4f) << "straight up from the mirrored hand";
    EXPECT_EQ(m_whip->GetTip()->GetFrame(), 0);
    EXPECT_EQ(m_whip->GetTip()->GetScale().x, -1.0f);

    m_whip->OnWrapped(tbVector3(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_whip->GetTarget().x, 1.5f - 10.0f);
    m_owner.SetPosition(m_owner.GetPosition() + tbVector3(-10.0f, 0.0f, 0.0f));
    m_whip->Update(1.0f / 60.0f);
    EXPECT_NEAR(m_whip->GetTip()->GetPosition().x, -8.5f, 1e-4f);
    EXPECT_NEAR(m_whip->GetSegment(1)->GetPosition().x, -8.5f, 1e-4f) << "the anchor followed its owner";
}

}  // namespace

}  // namespace RadarWhipTests
