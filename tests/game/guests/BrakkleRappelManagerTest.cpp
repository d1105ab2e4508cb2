// The rappel section: its wave order in the story and the challenge, the waves as queued, the
// queue's bound, the holds that ramp the descent down, and the release of entries by travel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PlayerTestScreen.h"
#include "bosses/Platter.h"
#include "enemies/FlyingRat.h"
#include "enemies/Hampuf.h"
#include "enemies/WizardEnemy.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleRappelManager.h"
#include "math/tbRandom.h"
#include "player/CameraBoundComponent.h"
#include "tbLogCapture.h"
#include "tbTestFrame.h"
#include "world/tbGameCamera.h"

namespace BrakkleRappelManagerTests {

namespace {

using R = BrakkleRappelManager;

class BrakkleRappelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen.Reset(gkEnv::kMode_Stage);
        tbRandom::Seed(213);
    }
    std::vector<int32> NextWaves(R& section, int32 n) {
        std::vector<int32> waves;
        for (int32 i = 0; i < n; ++i) waves.push_back(section.QueueNextWave());
        return waves;
    }

    PlayerTestScreen m_screen;
};

TEST_F(BrakkleRappelManagerTest, TheStoryRunsItsEightWavesOnceThenShufflesTheLastFive) {
    R section(&m_screen.Env(), nullptr);
    ASSERT_TRUE(section.IsStory());
    EXPECT_EQ(NextWaves(section, 8), (std::vector<int32>{1, 4, 2, 6, 3, 5, 7, 0}));
    EXPECT_FALSE(section.IsStory());
    for (int32 pass = 0; pass < 2; ++pass) {
        std::vector<int32> shuffled = NextWaves(section, 5);
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, (std::vector<int32>{8, 9, 10, 11, 12})) << "pass " << pass;
    }
    // The challenge starts at the shuffled waves.
    R challenge(&m_screen.Env(), nullptr);
    challenge.SetStory(false);
    std::vector<int32> first = NextWaves(challenge, 5);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int32>{8, 9, 10, 11, 12}));
}

TEST_F(BrakkleRappelManagerTest, WavesQueueTheirEntriesAtTheViewEdgesAndEndWithTheirMarker) {
    R section(&m_screen.Env(), nullptr);
    const struct {
        int32 wave, entries;
        f32 speed, endDistance, endSpeed;
    } rows[] = {{0, 5, 6, 24.16f, 6},
                {1, 3, 10, 25.76f, 10},
                {5, 25, 10, 22.56f, 10},
                {7, 23, 10, 19.36f, 6},
                {11, 2, 13, 32.16f, 13}};
    for (const auto& r : rows) {
        section.ClearQueue();
        section.QueueWave(r.wave);
        ASSERT_EQ(section.GetQueueLength(), r.entries) << r.wave;
        EXPECT_FLOAT_EQ(section.GetEntry(0).speed, r.speed) << r.wave;
        const RappelWaveEntry& end = section.GetEntry(r.entries - 1);
        EXPECT_EQ(end.kind, R::kEntry_WaveEnd);
        EXPECT_FLOAT_EQ(end.distance, r.endDistance);
        EXPECT_FLOAT_EQ(end.speed, r.endSpeed);
    }
    // Wave 3's whelp stands 12.8 right of the left edge, where its wizards' first one stands.
    section.ClearQueue();
    section.QueueWave(3);
    EXPECT_FLOAT_EQ(section.GetEntry(3).x - section.GetEntry(1).x, 12.8f);
    EXPECT_GT(section.GetEntry(0).x, section.GetEntry(1).x) << "the first wizard comes on the right";
    // The queue holds 30 entries: the longest wave fits, more is refused.
    section.ClearQueue();
    for (int32 i = 0; i < R::kQueueCapacity; ++i) ASSERT_TRUE(section.PushEntry(R::kEntry_WaveEnd, 0, true, 0, 1, 1));
    tbLogCapture log;
    EXPECT_FALSE(section.PushEntry(R::kEntry_WaveEnd, 0, true, 0, 1, 1));
    EXPECT_TRUE(log.Contains("wave queue is full"));
}

TEST_F(BrakkleRappelManagerTest, AHoldRampsTheDescentToZeroAndItsReleaseRampsItBack) {
    R section(&m_screen.Env(), nullptr);
    section.SetDescentSpeed(10.0f);
    section.PushEntry(R::kEntry_WaveEnd, 0, true, 0, 1000.0f, 10.0f);
    section.PushEntry(R::kEntry_WaveEnd, 0, true, 0, 1000.0f, 10.0f);
    // The first entry's speed is the ramp's target.
    section.AddHold();
    section.AddHold();
    EXPECT_TRUE(section.IsHeld());
    EXPECT_EQ(section.GetBlendStarts(), 1) << "only the first hold restarts the ramp";
    for (int32 i = 0; i < 40; ++i) section.UpdateWaves(kFrame);
    EXPECT_FLOAT_EQ(section.GetDescentSpeed(), 0.0f);
    section.RemoveHold();
    EXPECT_TRUE(section.IsHeld());
    section.RemoveHold();
    EXPECT_FALSE(section.IsHeld());
    EXPECT_EQ(section.GetBlendStarts(), 2);
    EXPECT_EQ(section.GetReadIndex(), 0) << "no layer travelled, so nothing is released";
    {
        tbLogCapture log;
        section.RemoveHold();
        EXPECT_EQ(section.GetHoldCount(), 0);
    }
}

TEST_F(BrakkleRappelManagerTest, ReleasedEntriesRiseFromBelowBoundToTheirLayerAndAWizardBringsItsPlatform) {
    R section(&m_screen.Env(), nullptr);
    for (int32 kind :
         {int32(R::kEntry_Wizard), int32(R::kEntry_Platter), int32(R::kEntry_Rat), R::kEntry_HampufPattern0 + 2})
        ASSERT_TRUE(section.PushEntry(kind, 2.0f, true, 0, 0.0f, 10.0f));
    section.PushEntry(R::kEntry_WaveEnd, 0.0f, true, 0, 50.0f, 10.0f);
    // No layer scrolls in this room: only entries of no travel come.
    section.UpdateWaves(kFrame);
    EXPECT_EQ(section.GetReadIndex(), 4) << "the wave end waits for its travel";
    const struct {
        int32 type;
        const char* what;
    } made[] = {{WizardEnemy::kTypeKey, "wizard"},
                {R::kChasmPlatformType, "its platform"},
                {Platter::kTypeKey, "platter"},
                {FlyingRat::kTypeKey, "rat"},
                {Hampuf::kTypeKey, "hampuf"}};
    const f32 below = m_screen.Camera().GetPosition().y;
    for (const auto& m : made) {
        tbActor* found[4] = {};
        ASSERT_EQ(m_screen.Env().FindActorsByType(4, found, uint32(m.type)), 1u) << m.what;
        EXPECT_LT(found[0]->GetPosition().y, below) << m.what;
        const CameraBoundComponent* bound = found[0]->FindComponent<CameraBoundComponent>();
        ASSERT_NE(bound, nullptr) << m.what;
        EXPECT_TRUE(bound->IsRegistered()) << m.what;
    }
    EXPECT_EQ(section.GetHoldCount(), 5) << "each one on its way in holds the descent";
    tbActor* hampufs[2] = {};
    m_screen.Env().FindActorsByType(2, hampufs, Hampuf::kTypeKey);
    EXPECT_EQ(static_cast<Hampuf*>(hampufs[0])->m_rappelBlowDir, 2);
}

TEST_F(BrakkleRappelManagerTest, CountsBoundObjectsAndBlendsOnTheFirstAndTheLast) {
    BrakkleRappelManager manager(&m_screen.Env(), nullptr);
    EXPECT_EQ(CameraBoundComponent::GetCounter(), &manager);
    manager.AddBoundObject();
    manager.AddBoundObject();
    EXPECT_EQ(manager.GetBlendStarts(), 1);
    manager.RemoveBoundObject();
    EXPECT_EQ(manager.GetBlendStarts(), 1);
    manager.RemoveBoundObject();
    EXPECT_EQ(manager.GetBlendStarts(), 2);
    manager.RemoveBoundObject();
    EXPECT_EQ(manager.GetBoundCount(), 0);
    EXPECT_EQ(manager.GetBlendStarts(), 2);
}

}  // namespace

}  // namespace BrakkleRappelManagerTests
