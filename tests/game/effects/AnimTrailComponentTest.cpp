// The anim trail traced record step by record step: spacing, blink, copy counts, only-when-moved,
// the off timer, boss-flash hiding and the copies' frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "effects/AnimTrailComponent.h"
#include "effects/BossDeathFlash.h"
#include "render/tbRenderPass.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"

namespace AnimTrailComponentTests {

namespace {

constexpr f32 kStep = AnimTrailComponent::kRecordStep;
constexpr const char* kBundle = "trail_look.anb";

class AnimTrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbAnbBundleWriter w;
        const int32 run = w.AddSequence("run"), jump = w.AddSequence("jump");
        for (int32 f = 0; f < 4; ++f) {
            const int32 frame =
                w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xFF000000u | uint32(40 * (f + 1))), -4, -4);
            w.AddSequenceFrame(run, frame, 1.0f);
            w.AddSequenceFrame(jump, frame, 1.0f);
        }
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write(kBundle, w.Build(), &error)) << error;
        m_source = std::make_unique<tbAnimComponent>(&passWorld);
        m_source->SetAnimResource(kBundle);
        m_source->PlaySequence("run", -1, 0.0f);
        m_source->SetPosition(tbVector3(0.0f, 0.0f, 1.0f));
        m_trail = std::make_unique<AnimTrailComponent>(m_source.get(), kBundle, "run");
        g_bossDeathFlashActive = false;
    }
    void TearDown() override {
        m_trail.reset();
        m_source.reset();
        g_bossDeathFlashActive = false;
    }
    /// One record step with the source moved one unit right first.
    void Step(f32 dx = 1.0f) {
        m_source->SetPosition(m_source->GetPosition() + tbVector3(dx, 0.0f, 0.0f));
        m_trail->Update(kStep);
    }
    bool Visible(int32 i) const { return m_trail->GetCopy(i)->IsVisible(); }

    tbGLTestContext m_gl;
    std::unique_ptr<tbAnimComponent> m_source;
    std::unique_ptr<AnimTrailComponent> m_trail;
};

TEST_F(AnimTrailTest, CopiesFollowAtFixedDelaysAndBlink) {
    for (int32 i = 0; i < 3; ++i) EXPECT_FALSE(Visible(i)) << "hidden until enabled";
    m_trail->SetEnabled(true);
    EXPECT_FLOAT_EQ(m_trail->GetCopy(0)->GetPosition().z, 1.1f);
    for (int32 s = 1; s <= 20; ++s) {
        Step();
        for (int32 i = 0; i < 3; ++i) EXPECT_EQ(Visible(i), s % 2 == 1) << "step " << s << " copy " << i;
    }
    // Record k holds the source of k - 1 steps ago; copies show records 3, 6 and 9.
    const f32 now = m_source->GetPosition().x;
    EXPECT_FLOAT_EQ(m_trail->GetRecordPosition(1).x, now);
    for (int32 i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(m_trail->GetCopy(i)->GetPosition().x, now - f32(3 * (i + 1) - 1)) << i;
    EXPECT_GT(m_trail->GetRecordPosition(9).z, m_trail->GetRecordPosition(3).z) << "older records lie further back";

    m_trail->SetBlink(false);
    for (int32 s = 0; s < 3; ++s) {
        Step();
        for (int32 i = 0; i < 3; ++i) EXPECT_TRUE(Visible(i));
    }
    const struct {
        uint8 count;
        bool wide;
        int32 record;
        int32 shown;
    } cases[] = {{0, false, 3, 0}, {1, false, 3, 1}, {5, false, 3, 3}, {2, true, 5, 2}, {1, true, 14, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.count) << (c.wide ? " wide" : ""));
        m_trail->SetCopyCount(c.count);
        m_trail->SetWideSpacing(c.wide);
        Step();
        int32 shown = 0;
        for (int32 i = 0; i < 3; ++i) shown += Visible(i) ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(m_trail->RecordOf(0), c.record);
        EXPECT_FLOAT_EQ(m_trail->GetCopy(0)->GetPosition().x, m_trail->GetRecordPosition(c.record).x);
    }
    EXPECT_EQ(m_trail->GetCopy(2)->GetPosition(), m_trail->GetRecordPosition(14)) << "wide and one: every copy at 14";
    // A step shorter than the record step records nothing.
    const tbVector3 kept = m_trail->GetRecordPosition(1);
    m_source->SetPosition(kept + tbVector3(5.0f, 0.0f, 0.0f));
    m_trail->Update(kStep * 0.5f);
    EXPECT_EQ(m_trail->GetRecordPosition(1), kept);
}

TEST_F(AnimTrailTest, OnlyWhenMovedFramesAndHiding) {
    m_trail->SetEnabled(true);
    for (int32 s = 0; s < 12; ++s) Step();
    m_trail->SetOnlyWhenMoved(true);
    const tbVector3 copy0 = m_trail->GetCopy(0)->GetPosition();
    m_source->PlaySequence("jump", -1, 0.0f);
    m_source->SetFrame(2);
    for (int32 s = 0; s < 5; ++s) Step(0.0f);
    EXPECT_EQ(m_trail->GetCopy(0)->GetPosition(), copy0) << "a still source keeps the records";
    EXPECT_EQ(m_trail->GetRecordSequence(1), tbHash::HashString("jump"));
    EXPECT_EQ(m_trail->GetRecordFrame(1), 2);
    // The copies show their record's sequence and frame: record 3 has it two steps later.
    EXPECT_TRUE(m_trail->GetCopy(0)->IsPlaying("jump"));
    EXPECT_EQ(m_trail->GetCopy(0)->GetFrame(), 2);
    EXPECT_TRUE(m_trail->GetCopy(2)->IsPlaying("run")) << "record 9 is older than the change";
    m_trail->SetCopyFrames(false);
    m_source->PlaySequence("run", -1, 0.0f);
    for (int32 s = 0; s < 12; ++s) Step();
    EXPECT_TRUE(m_trail->GetCopy(0)->IsPlaying("jump")) << "without copied frames a copy keeps its own";
    m_trail->SetOnlyWhenMoved(false);

    // Hidden while a boss death flash runs, and at the newest record.
    m_trail->SetBlink(false);
    g_bossDeathFlashActive = true;
    Step();
    for (int32 i = 0; i < 3; ++i) EXPECT_TRUE(Visible(i)) << "only trails that ask are hidden";
    m_trail->SetHideDuringBossFlash(true);
    Step();
    for (int32 i = 0; i < 3; ++i) EXPECT_FALSE(Visible(i));
    g_bossDeathFlashActive = false;
    m_trail->SetHideAtSource(true);
    for (int32 s = 0; s < 12; ++s) Step(0.0f);
    for (int32 i = 0; i < 3; ++i) EXPECT_FALSE(Visible(i)) << "every record on the source";
}

TEST_F(AnimTrailTest, OffTimerGathersTheCopiesAndSwitchesOff) {
    m_trail->SetBlink(false);
    m_trail->SetEnabled(true);
    for (int32 s = 0; s < 12; ++s) Step();
    m_trail->StartTimer(0.25f);
    m_trail->StartTimer(5.0f);
    EXPECT_FLOAT_EQ(m_trail->GetOffTimer(), 0.25f) << "a running timer is kept";
    const f32 where = m_trail->GetRecordPosition(1).x;
    for (int32 s = 0; s < 20; ++s) {
        Step();
        if (!m_trail->IsEnabled()) break;
        EXPECT_FLOAT_EQ(m_trail->GetRecordPosition(1).x, where) << s;
    }
    EXPECT_FALSE(m_trail->IsEnabled());
    for (int32 i = 0; i < 3; ++i) EXPECT_FALSE(Visible(i));
    EXPECT_FLOAT_EQ(m_trail->GetCopy(0)->GetPosition().x, where) << "the copies gathered where the timer started";
    // Off, the records keep stepping but the copies stay hidden.
    for (int32 s = 0; s < 4; ++s) Step();
    EXPECT_FLOAT_EQ(m_trail->GetRecordPosition(1).x, m_source->GetPosition().x);
    for (int32 i = 0; i < 3; ++i) EXPECT_FALSE(Visible(i));

    m_trail->Shift(tbVector3(0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_trail->GetRecordPosition(17).y, 2.0f);
    m_trail->SetAllPositions(tbVector3(7.0f, 7.0f, 0.0f));
    EXPECT_EQ(m_trail->GetCopy(1)->GetPosition(), tbVector3(7.0f, 7.0f, 0.0f));
}

}  // namespace

}  // namespace AnimTrailComponentTests
