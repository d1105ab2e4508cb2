#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/tbAnimBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrameSetCache.h"
#include "core/tbHash.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "tbAnbBundleWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace tbAnimComponentTests {

// Timing, loops and named nodes need no render device: the frame set then keeps its records
// and draws nothing.
namespace {

using Writer = tbAnbBundleWriter;

/// Frames 0..5 are 10 x 20 pictures whose rectangles run from (-5, -20) to (5, 0).
std::vector<uint8> TimingBundle() {
    Writer w;
    for (int i = 0; i < 6; ++i) w.AddFrame(Writer::SolidPicture(10, 20, 0xff0000ffu), -5.0f, -20.0f);
    const int32 walk = w.AddSequence("walk");
    for (int i = 0; i < 3; ++i) w.AddSequenceFrame(walk, i, 0.1f);
    const int32 six = w.AddSequence("six");
    for (int i = 0; i < 6; ++i) w.AddSequenceFrame(six, 5 - i, 0.1f);
    const int32 zero = w.AddSequence("zero");
    for (int i = 0; i < 3; ++i) w.AddSequenceFrame(zero, i, 0.0f);
    const int32 mixed = w.AddSequence("mixed");
    w.AddSequenceFrame(mixed, 0, 0.0f);
    w.AddSequenceFrame(mixed, 1, 0.0f);
    w.AddSequenceFrame(mixed, 2, 0.5f);
    return w.Build();
}

class tbAnimComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.WriteFile("timing.anb", TimingBundle());
        m_anim.SetAnimResource("timing.anb");
    }
    tbTempFolder m_folder;
    tbAnimComponent m_anim{&passWorld};
};

TEST_F(tbAnimComponentTest, PlaysOnceSkippingFramesAndHoldsTheLast) {
    m_anim.PlaySequence("walk", 1, 1.0f, false);
    EXPECT_TRUE(m_anim.HasFrameChanged());
    m_anim.Update(0.25f);
    EXPECT_EQ(0u, m_anim.GetRenderObject().m_frameNumber) << "a fresh sequence draws frame 0 once";
    EXPECT_EQ(2, m_anim.GetFrame());
    EXPECT_TRUE(m_anim.HasFrameChanged());
    EXPECT_FALSE(m_anim.HasFinished("walk"));
    m_anim.Update(0.25f);
    EXPECT_EQ(2u, m_anim.GetRenderObject().m_frameNumber);
    EXPECT_EQ(2, m_anim.GetFrame());
    EXPECT_TRUE(m_anim.HasFinished("walk"));
    EXPECT_FALSE(m_anim.HasFinished("six"));
    EXPECT_TRUE(m_anim.IsPlaying("walk"));
    EXPECT_TRUE(m_anim.WillFinishWithin(0.0f));
    m_anim.Update(0.25f);
    EXPECT_EQ(2, m_anim.GetFrame());
    EXPECT_FALSE(m_anim.HasFrameChanged());
}

TEST_F(tbAnimComponentTest, LoopsWrapWithTheCarriedOverTime) {
    m_anim.PlaySequence("walk", 2, 1.0f, false);
    m_anim.Update(0.25f);  // frame 2, 0.05 s into it
    m_anim.Update(0.1f);   // past the end: the second loop starts
    EXPECT_EQ(0, m_anim.GetFrame());
    EXPECT_EQ(1, m_anim.GetLoopCounter());
    EXPECT_EQ(1, m_anim.GetLoopsRemaining());
    EXPECT_NEAR(0.05f, m_anim.GetPlayTime(), 1e-5);
    EXPECT_NEAR(0.05f, m_anim.GetFrameElapsed(), 1e-5);
    EXPECT_NEAR(0.35f, m_anim.GetSequenceTime(), 1e-5);
    m_anim.Update(0.3f);
    EXPECT_EQ(2, m_anim.GetFrame());
    EXPECT_TRUE(m_anim.HasFinished("walk"));

    m_anim.PlaySequence("walk", -1, 1.0f, true);
    for (int i = 0; i < 10; ++i) m_anim.Update(0.1f);
    EXPECT_FALSE(m_anim.HasFinished("walk"));
    EXPECT_EQ(3, m_anim.GetLoopCounter());
}

TEST_F(tbAnimComponentTest, BackwardsPlayStopsOnTheFirstFrame) {
    m_anim.PlaySequence("walk", 1, -1.0f, false);
    m_anim.SetFrame(2);
    m_anim.Update(0.15f);
    EXPECT_EQ(1, m_anim.GetFrame());
    m_anim.Update(0.3f);
    EXPECT_EQ(0, m_anim.GetFrame());
    EXPECT_TRUE(m_anim.HasFinished("walk"));
}

TEST_F(tbAnimComponentTest, ReplayWithoutRestartKeepsThePosition) {
    m_anim.PlaySequence("walk", 3, 1.0f, false);
    m_anim.Update(0.15f);
    m_anim.Update(0.0f);
    ASSERT_EQ(1, m_anim.GetFrame());
    m_anim.PlaySequence("walk", 1, 2.0f, false);
    EXPECT_EQ(1, m_anim.GetFrame());
    EXPECT_EQ(3, m_anim.GetLoopsRemaining());
    EXPECT_EQ(1.0f, m_anim.GetSpeed());
    EXPECT_NEAR(0.05f, m_anim.GetFrameElapsed(), 1e-5);
    m_anim.PlaySequence("walk", 1, 2.0f, true);
    EXPECT_EQ(0, m_anim.GetFrame());
    EXPECT_EQ(1, m_anim.GetLoopsRemaining());
    EXPECT_EQ(2.0f, m_anim.GetSpeed());
    EXPECT_EQ(0.0f, m_anim.GetFrameElapsed());

    // A missing name leaves nothing playing.
    m_anim.PlaySequence("fly", 1, 1.0f, false);
    EXPECT_FALSE(m_anim.IsPlaying("walk"));
    EXPECT_FALSE(m_anim.IsPlaying("fly"));
    EXPECT_EQ(0, m_anim.GetFrameCount());
    EXPECT_EQ(0u, m_anim.GetSequenceNameHash());
}

TEST_F(tbAnimComponentTest, SetFrameKeepsTheAccumulatedFrameTime) {
    m_anim.PlaySequence("six", 1, 1.0f, false);
    m_anim.Update(0.09f);
    m_anim.SetFrameElapsed(0.12f);
    m_anim.SetFrame(5);
    EXPECT_EQ(0.0f, m_anim.GetPlayTime());
    m_anim.Update(0.0f);
    EXPECT_EQ(0u, m_anim.GetRenderObject().m_frameNumber) << "sequence frame 5 shows bundle frame 0";
    EXPECT_EQ(5, m_anim.GetFrame()) << "the last frame holds when the loops run out";
    EXPECT_TRUE(m_anim.HasFinished("six"));
    EXPECT_EQ(0u, m_anim.GetFrameTag());
}

TEST_F(tbAnimComponentTest, AFramePastAShorterSequenceShowsItsLastFrame) {
    // "walk" has three frames, bundle frames 0 to 2.
    const struct { int32 asked, kept; } cases[] = {{5, 2}, {3, 2}, {-1, 0}, {1, 1}};
    for (const auto& c : cases) {
        m_anim.PlaySequence("walk", -1, 0.0f, true);
        m_anim.SetFrame(c.asked);
        m_anim.Update(0.0f);
        EXPECT_EQ(c.kept, m_anim.GetFrame()) << c.asked;
        EXPECT_EQ(uint32(c.kept), m_anim.GetRenderObject().m_frameNumber) << c.asked;
    }
}

TEST_F(tbAnimComponentTest, LateAdvanceOffShowsTheReachedFrame) {
    m_anim.SetLateAdvance(false);
    m_anim.PlaySequence("walk", 1, 1.0f, false);
    m_anim.Update(0.15f);
    EXPECT_EQ(1u, m_anim.GetRenderObject().m_frameNumber);
}

TEST_F(tbAnimComponentTest, ZeroLengthFramesNeverSpinForever) {
    struct Case {
        const char* sequence;
        int32 loops;
        f32 speed;
    };
    const Case cases[] = {{"zero", -1, 1.0f}, {"zero", -1, 0.0f}, {"zero", -1, -1.0f}, {"mixed", -1, 0.0f}};
    for (const Case& c : cases) {
        m_anim.PlaySequence(c.sequence, c.loops, c.speed, true);
        m_anim.Update(1.0f / 60.0f);
        m_anim.Update(1.0f / 60.0f);
        EXPECT_GE(m_anim.GetFrame(), 0) << c.sequence;
        EXPECT_LT(m_anim.GetFrame(), 3) << c.sequence;
        EXPECT_FALSE(m_anim.WillFinishWithin(10.0f));
        EXPECT_GE(m_anim.PeekFrameAfter(1.0f), 0);
    }
    // Played once, a zero-length sequence simply finishes.
    m_anim.PlaySequence("zero", 1, 1.0f, true);
    m_anim.Update(0.0f);
    EXPECT_TRUE(m_anim.HasFinished("zero"));
    // Zero-length frames in front of a real one are passed at once.
    m_anim.PlaySequence("mixed", -1, 1.0f, true);
    m_anim.Update(0.01f);
    EXPECT_EQ(2, m_anim.GetFrame());
}

TEST_F(tbAnimComponentTest, StepsOfManyLapsAndBadDurationsStillEndTheAdvance) {
    Writer w;
    for (int i = 0; i < 3; ++i) w.AddFrame(Writer::SolidPicture(2, 2, 0xff0000ffu), 0.0f, 0.0f);
    const int32 tiny = w.AddSequence("tiny");
    for (int i = 0; i < 2; ++i) w.AddSequenceFrame(tiny, i, 1e-30f);
    // A frame that claims to last below zero used to hand its time back on every lap.
    const int32 negative = w.AddSequence("negative");
    w.AddSequenceFrame(negative, 0, 0.1f);
    w.AddSequenceFrame(negative, 1, -5.36e7f);
    m_folder.WriteFile("bad.anb", w.Build());

    struct Case {
        const char* file;
        const char* sequence;
        f32 dt;
        int32 frames;
        f32 longest;  ///< the frame time left over is shorter than the longest frame
    };
    const Case cases[] = {
        {"bad.anb", "tiny", 1.0f / 60.0f, 2, 1e-30f},
        {"bad.anb", "negative", 1.0f / 60.0f, 2, 0.1f},
        {"bad.anb", "negative", 1.0f, 2, 0.1f},
        {"timing.anb", "walk", 1e9f, 3, 0.1f},  // far beyond what a frame at a time can count down
        {"timing.anb", "walk", -1e9f, 3, 0.1f},
    };
    for (const Case& c : cases) {
        m_anim.SetAnimResource(c.file);
        m_anim.PlaySequence(c.sequence, -1, c.dt < 0.0f ? -1.0f : 1.0f, true);
        for (int i = 0; i < 3; ++i) m_anim.Update(std::fabs(c.dt));
        EXPECT_GE(m_anim.GetFrame(), 0) << c.sequence << " " << c.dt;
        EXPECT_LT(m_anim.GetFrame(), c.frames) << c.sequence << " " << c.dt;
        EXPECT_LE(std::fabs(m_anim.GetFrameElapsed()), c.longest * 1.01f) << c.sequence << " " << c.dt;
        EXPECT_GE(m_anim.PeekFrameAfter(1e9f), 0);
        EXPECT_FALSE(m_anim.WillFinishWithin(1e9f));
    }
    // Counted loops still run out and stop on the last frame, the excess kept.
    m_anim.SetAnimResource("timing.anb");
    m_anim.PlaySequence("walk", 3, 1.0f, true);
    m_anim.Update(1e9f);
    m_anim.Update(0.0f);
    EXPECT_TRUE(m_anim.HasFinished("walk"));
    EXPECT_EQ(2, m_anim.GetFrame());
    EXPECT_EQ(2, m_anim.GetLoopCounter());
}

TEST_F(tbAnimComponentTest, PeekAndFinishForecastsChangeNothing) {
    m_anim.PlaySequence("walk", 1, 1.0f, false);
    EXPECT_EQ(0, m_anim.PeekFrameAfter(0.05f));
    EXPECT_EQ(2, m_anim.PeekFrameAfter(0.25f));
    EXPECT_EQ(2, m_anim.PeekFrameAfter(5.0f));
    EXPECT_FALSE(m_anim.WillFinishWithin(0.25f));
    EXPECT_TRUE(m_anim.WillFinishWithin(0.3f));
    EXPECT_EQ(0, m_anim.GetFrame());
    EXPECT_EQ(0.0f, m_anim.GetFrameElapsed());
    EXPECT_EQ(1, m_anim.GetLoopsRemaining());

    tbAnimComponent none(&passWorld);
    EXPECT_FALSE(none.WillFinishWithin(1.0f));
}

TEST_F(tbAnimComponentTest, SequenceQueries) {
    EXPECT_EQ(4, m_anim.GetSequenceCount());
    EXPECT_EQ(1, m_anim.GetSequenceIndex("six"));
    EXPECT_EQ(-1, m_anim.GetSequenceIndex("fly"));
    EXPECT_TRUE(m_anim.HasSequence("zero"));
    EXPECT_FALSE(m_anim.CanPlaySequence("fly"));
    EXPECT_TRUE(m_anim.IsFrameSet("timing.anb"));
    EXPECT_FALSE(m_anim.IsFrameSet("other.anb"));
    m_anim.PlaySequenceByIndex(1, 1, 1.0f, false);
    EXPECT_TRUE(m_anim.IsPlayingHash(tbHash::HashString("six")));
    EXPECT_EQ(6, m_anim.GetFrameCount());
    EXPECT_FLOAT_EQ(0.1f, m_anim.GetFrameDuration(3));
    m_anim.SetFrameTimeLeft(0.03f);
    EXPECT_FLOAT_EQ(0.07f, m_anim.GetFrameElapsed());
    m_anim.SetSequenceByName("walk");
    EXPECT_TRUE(m_anim.IsPlaying("walk"));
    EXPECT_NEAR(0.07f, m_anim.GetFrameElapsed(), 1e-6);

    // Frame size and centre come from the rectangle, unscaled; bounds scale with the sprite.
    m_anim.SetScale(tbVector3(-2.0f, 1.0f, 1.0f));
    m_anim.Update(0.0f);
    EXPECT_EQ(tbVector3(10.0f, 20.0f, 0.0f), m_anim.GetFrameSize());
    EXPECT_EQ(tbVector3(0.0f, 10.0f, 0.0f), m_anim.GetFrameCenter());
    EXPECT_EQ(10.0f, m_anim.GetFrameWidth());
    const f32* bounds = m_anim.GetRenderObject().m_bounds;
    EXPECT_EQ(10.0f, bounds[tbRenderObject::kBounds_HalfWidth]);
    EXPECT_EQ(10.0f, bounds[tbRenderObject::kBounds_HalfHeight]);
    EXPECT_EQ(10.0f, bounds[tbRenderObject::kBounds_CentreY]);
    EXPECT_TRUE(m_anim.GetRenderObject().m_flags & tbRenderObject::kFlag_Mirrored);
    // A scale change alone leaves the bounds of the last frame change.
    m_anim.SetScale(tbVector3(1.0f, 1.0f, 1.0f));
    m_anim.Update(0.0f);
    EXPECT_EQ(10.0f, bounds[tbRenderObject::kBounds_HalfWidth]);
    EXPECT_FALSE(m_anim.GetRenderObject().m_flags & tbRenderObject::kFlag_Mirrored);
}

TEST_F(tbAnimComponentTest, AnIndexTheBundleLacksIsLoggedAndPlaysNothing) {
    m_anim.PlaySequence("walk", -1, 1.0f, false);
    tbLogCapture log;
    m_anim.PlaySequenceByIndex(4, 1, 1.0f, true);
    EXPECT_TRUE(log.Contains("\"timing.anb\" has 4 sequences, none of index 4")) << log.Text();
    EXPECT_FALSE(m_anim.IsPlaying("walk"));
    EXPECT_EQ(0, m_anim.GetFrameCount());
    m_anim.Update(0.5f);
    EXPECT_EQ(0, m_anim.GetFrame());
}

TEST_F(tbAnimComponentTest, TransformBecomesTheRenderMatrix) {
    m_anim.SetPosition(tbVector3(3.0f, 4.0f, 5.0f));
    m_anim.SetScale(tbVector3(2.0f, 3.0f, 1.0f));
    m_anim.Update(0.0f);
    const f32* m = m_anim.GetRenderObject().m_transform.m;
    EXPECT_EQ(2.0f, m[0]);
    EXPECT_EQ(3.0f, m[5]);
    EXPECT_EQ(3.0f, m[3]);
    EXPECT_EQ(4.0f, m[7]);
    EXPECT_FLOAT_EQ(5.0f + m_anim.GetRenderObject().m_depthOffset, m[11]) << "world sprites carry their depth nudge";
    m_anim.SetAngle(1.5707964f);
    m_anim.Update(0.0f);
    EXPECT_NEAR(0.0f, m[0], 1e-6);
    EXPECT_NEAR(-3.0f, m[1], 1e-6);
    EXPECT_NEAR(2.0f, m[4], 1e-6);
    m_anim.SetRenderPass(&passMenu);
    m_anim.Update(0.0f);
    EXPECT_EQ(5.0f, m[11]);
    EXPECT_TRUE(m_anim.IsRegistered());
    EXPECT_EQ(&passMenu, m_anim.GetRenderObject().m_listNode.GetList() == &passMenu.GetObjects() ? &passMenu : nullptr);
}

TEST_F(tbAnimComponentTest, VisibilityLinksAndUnlinksOnce) {
    EXPECT_FALSE(m_anim.IsRegistered());
    m_anim.Update(0.0f);
    EXPECT_TRUE(m_anim.GetRenderObject().IsLinked());
    m_anim.SetVisible(false);
    EXPECT_FALSE(m_anim.GetRenderObject().IsLinked());
    m_anim.Update(0.0f);
    EXPECT_FALSE(m_anim.GetRenderObject().IsLinked()) << "hidden sprites animate without a pass";
    m_anim.ToggleVisible();
    m_anim.SetVisible(true);
    m_anim.EnsureRegistered();
    EXPECT_TRUE(m_anim.GetRenderObject().IsLinked());
    m_anim.SetAlpha(0.5f);
    EXPECT_EQ(0x7fu, m_anim.GetRenderObject().m_tint >> 24);
    m_anim.SetAlpha(3.0f);
    EXPECT_EQ(0xffffffffu, m_anim.GetRenderObject().m_tint);
}

TEST_F(tbAnimComponentTest, ATextureOverrideHoldsThroughFramesUntilClearedOrANewResource) {
    tbTexture copy;
    m_anim.PlaySequence("walk", -1, 1.0f, true);
    m_anim.SetTextureOverride(&copy);
    for (int32 i = 0; i < 4; ++i) {
        m_anim.Update(0.1f);
        EXPECT_EQ(m_anim.GetRenderObject().m_texture, &copy) << "frame " << m_anim.GetFrame();
    }
    m_anim.SetTextureOverride(nullptr);
    m_anim.Update(0.1f);
    EXPECT_NE(m_anim.GetRenderObject().m_texture, &copy);

    m_anim.SetTextureOverride(&copy);
    m_anim.SetAnimResource("timing.anb");
    EXPECT_EQ(m_anim.GetTextureOverride(), nullptr) << "a copy belongs to the old frames";
    m_anim.PlaySequence("walk", -1, 1.0f, true);
    m_anim.Update(0.1f);
    EXPECT_NE(m_anim.GetRenderObject().m_texture, &copy);
}

TEST(tbAnimCacheTest, OneBundleAndOneFrameSetPerPath) {
    tbTempFolder folder;
    folder.WriteFile("timing.anb", TimingBundle());
    {
        tbAnimComponent a(&passWorld), b(&passWorld);
        a.SetAnimResource("timing.anb", nullptr, false, false);
        b.SetAnimResource("timing.anb", nullptr, true, true);
        EXPECT_EQ(a.GetBundle(), b.GetBundle());
        EXPECT_EQ(a.GetFrameSet(), b.GetFrameSet());
        EXPECT_EQ(0, a.GetFrameSet()->GetFlags()) << "the second request's options are ignored";
        EXPECT_EQ(1, tbAnimBundleCache::GetLiveCount());
        EXPECT_EQ(1, tbAnimFrameSetCache::GetLiveCount());
    }
    EXPECT_EQ(0, tbAnimBundleCache::GetLiveCount());
    EXPECT_EQ(0, tbAnimFrameSetCache::GetLiveCount());
}

// ---------------------------------------------------------------------------------------------
// Named nodes

std::vector<uint8> NodeBundle() {
    Writer w;
    const int32 f0 = w.AddFrame(Writer::SolidPicture(4, 4, 0xffffffffu), 0, 0);
    const int32 f1 = w.AddFrame(Writer::SolidPicture(4, 4, 0xffffffffu), 0, 0);
    w.AddFrameNode(f0, Writer::Node::Point("hand", 1, 1));
    w.AddFrameNode(f0, Writer::Node::Point("frameOnly", 7, 7));
    w.AddFrameNode(f1, Writer::Node::Point("hand", 2, 2));
    const int32 s = w.AddSequence("attack");
    const int32 e0 = w.AddSequenceFrame(s, f0, 0.1f);
    w.AddSequenceFrame(s, f1, 0.1f);
    w.AddEntryNode(s, e0, Writer::Node::Point("hand", 20, -30));
    w.AddEntryNode(s, e0, Writer::Node::Rect("hit", 10, 5, 8, 4));
    w.AddEntryNode(s, e0, Writer::Node::Bool("active", true));
    w.AddSequenceNode(s, Writer::Node::PointValue("muzzle", 5, 6, 0.75f));
    w.AddSequenceNode(s, Writer::Node::Bool("off", false));
    const int32 plain = w.AddSequence("plain");
    w.AddSequenceFrame(plain, f1, 0.1f);
    w.AddBundleNode(Writer::Node::Point("root", -10, 10));
    w.AddBundleNode(Writer::Node::Point("hand", 99, 99));
    return w.Build();
}

class tbAnimNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.WriteFile("nodes.anb", NodeBundle());
        m_anim.SetAnimResource("nodes.anb");
    }
    tbTempFolder m_folder;
    tbAnimComponent m_anim{&passMenu};
};

TEST_F(tbAnimNodeTest, SearchGoesEntrySequenceFrameBundle) {
    struct Case {
        const char* sequence;
        const char* node;
        int32 frame;
        tbVector3 position;
    };
    const Case cases[] = {
        {"attack", "hand", -1, tbVector3(2.0f, -3.0f, 0.0f)},  // the frame entry's own
        {"attack", "hand", 1, tbVector3(0.2f, 0.2f, 0.0f)},    // entry 1 has none: the bundle frame's
        {"attack", "muzzle", 1, tbVector3(0.5f, 0.6f, 0.0f)},  // the sequence default
        {"attack", "frameOnly", 0, tbVector3(0.7f, 0.7f, 0.0f)},
        {"attack", "root", 1, tbVector3(-1.0f, 1.0f, 0.0f)},  // the bundle default
        {"plain", "hand", 0, tbVector3(0.2f, 0.2f, 0.0f)},
        {nullptr, "hand", -1, tbVector3(9.9f, 9.9f, 0.0f)},  // no sequence: only the bundle's
        {nullptr, "frameOnly", -1, tbVector3()},
    };
    for (const Case& c : cases) {
        if (c.sequence)
            m_anim.PlaySequence(c.sequence, -1, 1.0f, true);
        else
            m_anim.PlaySequence("none", -1, 1.0f, true);
        const tbVector3 p = m_anim.GetNodePosition(c.node, c.frame);
        EXPECT_NEAR(c.position.x, p.x, 1e-5) << c.node << " in " << (c.sequence ? c.sequence : "-");
        EXPECT_NEAR(c.position.y, p.y, 1e-5) << c.node << " in " << (c.sequence ? c.sequence : "-");
    }
}

TEST_F(tbAnimNodeTest, KindsScaleAndDefaults) {
    m_anim.PlaySequence("attack", -1, 1.0f, false);
    m_anim.SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    EXPECT_EQ(tbVector3(-2.0f, -3.0f, 0.0f), m_anim.GetNodePosition("hand"));
    f32 value = -1.0f;
    const tbVector3 muzzle = m_anim.GetNodePositionAndValue("muzzle", &value);
    EXPECT_FLOAT_EQ(-0.5f, muzzle.x);
    EXPECT_FLOAT_EQ(0.75f, value);
    value = -1.0f;
    EXPECT_EQ(tbVector3(), m_anim.GetNodePositionAndValue("hand", &value));
    EXPECT_EQ(-1.0f, value);
    EXPECT_TRUE(m_anim.HasBoolNode("active"));
    EXPECT_FALSE(m_anim.HasBoolNode("off"));
    EXPECT_TRUE(m_anim.HasNode("off"));
    EXPECT_FALSE(m_anim.GetBoolNode("off", true));
    EXPECT_TRUE(m_anim.GetBoolNode("missing", true));
    EXPECT_FALSE(m_anim.HasNode("missing"));
    EXPECT_EQ(tbVector3(), m_anim.GetNodePosition("missing"));

    m_anim.SetScale(tbVector3(-2.0f, 1.0f, 1.0f));
    EXPECT_EQ(tbVector3(-2.0f, 0.5f, 0.0f), m_anim.GetRectNodePosition("hit"));
    const tbVector3 size = m_anim.GetRectNodeSize("hit");
    EXPECT_FLOAT_EQ(1.6f, size.x);
    EXPECT_FLOAT_EQ(0.4f, size.y);
    EXPECT_EQ(1.0f, size.z);
    const tbShape shape = m_anim.GetRectNodeShape("hit");
    EXPECT_FLOAT_EQ(-2.0f, shape.GetCenterRef().x);
    EXPECT_FLOAT_EQ(1.6f, shape.GetHalfExtentsRef().x);
    EXPECT_EQ(1.0f, shape.GetHalfExtentsRef().z);
}

TEST(tbAnimNodeFaultTest, WrongKindsAndFramesAreToldAndGiveNothing) {
    // A bundle is outside data: a rectangle asked of a point, or a named node of a frame the
    // sequence lacks, is a damaged or wrong file, told once, and the caller gets nothing.
    tbTempFolder folder;
    folder.WriteFile("nodes.anb", NodeBundle());
    tbAnimComponent anim(&passMenu);
    anim.SetAnimResource("nodes.anb");
    anim.PlaySequence("attack", -1, 1.0f, false);
    tbLogCapture log;
    EXPECT_EQ(tbVector3(), anim.GetRectNodeSize("hand"));
    EXPECT_EQ(tbVector3(), anim.GetRectNodeSize("hand"));
    EXPECT_FALSE(anim.GetNodeProperty("hand", 9).IsValid());
    EXPECT_TRUE(log.Contains("\"nodes.anb\" has no rectangle \"hand\"")) << log.Text();
    EXPECT_TRUE(log.Contains("\"nodes.anb\" has no frame 9 to find a named node in")) << log.Text();
    const std::string text = log.Text();
    EXPECT_EQ(text.find("no rectangle"), text.rfind("no rectangle")) << "told once";
}

}  // namespace

}  // namespace tbAnimComponentTests
