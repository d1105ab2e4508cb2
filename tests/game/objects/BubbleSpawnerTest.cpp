// The bubble spawner: its slots across the area (one per tile width, a single one kept off
// the edges), the interval and tile-width keys that cannot be used, the first wave's time, and
// the factory's answer checked: without a bubble class nothing is added.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestScreen.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkEnv.h"
#include "objects/BubbleSpawner.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbTestFrame.h"

namespace BubbleSpawnerTests {

namespace {

constexpr int32 kBubbleKey = 23;

tbActor* MakeStandIn(const EntityCreateArgs& args) {
    auto* bubble = new tbActor(args.GetEnv(), nullptr);
    bubble->SetTypeKey(kBubbleKey);
    bubble->SetPosition(args.GetVector(2));
    return bubble;
}

class BubbleSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    void TearDown() override { m_screen.reset(); }
    /// An area `tiles` wide and one tile high (in pixels, as a level stores it).
    BubbleSpawner* Make(f32 tiles, const ObjectTestScreen::Properties& keys = {}) {
        const tbVector3 at(0.0f, 4.0f, 0.0f);
        const tbVector3 size(tiles * 16.0f, 16.0f, 1.0f);
        auto* spawner = new BubbleSpawner(&m_screen->Env(), m_screen->MakePoint(keys, at, 0, 0, size), at, size);
        m_screen->AddToScreen(spawner);
        return spawner;
    }
    uint32 Bubbles() { return m_screen->Env().CountActorsByType(kBubbleKey); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST(BubbleSpawnerSlotTest, SlotsSpanTheAreaOneATileWidth) {
    const struct {
        f32 width, tile;
        int32 count;
    } counts[] = {{2.4f, 1.6f, 1}, {3.2f, 1.6f, 2}, {8.0f, 1.6f, 5}, {0.5f, 1.6f, 1}, {8.0f, 3.2f, 2}};
    for (const auto& c : counts) EXPECT_EQ(BubbleSpawner::CountSlots(c.width, c.tile), c.count) << c.width;

    // Slot i of many lies inside its own tile width; a single one keeps 0.7 from either edge.
    EXPECT_FLOAT_EQ(BubbleSpawner::SlotX(2, 5, -4.0f, 4.0f, 1.6f, 0.0f), -0.8f);
    EXPECT_FLOAT_EQ(BubbleSpawner::SlotX(2, 5, -4.0f, 4.0f, 1.6f, 1.0f), 0.8f);
    EXPECT_FLOAT_EQ(BubbleSpawner::SlotX(0, 1, -1.2f, 1.2f, 1.6f, 0.0f), -0.5f);
    EXPECT_FLOAT_EQ(BubbleSpawner::SlotX(0, 1, -1.2f, 1.2f, 1.6f, 1.0f), 0.5f);
}

TEST_F(BubbleSpawnerTest, KeysThatCannotBeUsedKeepTheDefaults) {
    const struct {
        const char* interval;
        const char* width;
        f32 expectInterval, expectWidth, firstWave;
    } cases[] = {{"0", "1", 4.0f, 1.6f, 1.0f},
                 {"-3", "0.5", 4.0f, 1.6f, 1.0f},
                 {"0.5", "2", 0.5f, 3.2f, 0.5f},
                 {"6", "-1", 6.0f, 1.6f, 1.0f}};
    for (const auto& c : cases) {
        BubbleSpawner* spawner = Make(4.0f, {{"INTERVAL", c.interval}, {"RANGETILEWIDTH", c.width}});
        EXPECT_FLOAT_EQ(spawner->GetInterval(), c.expectInterval) << c.interval;
        EXPECT_FLOAT_EQ(spawner->GetSlotWidth(), c.expectWidth) << c.width;
        EXPECT_FLOAT_EQ(spawner->GetTimer(), c.firstWave) << c.interval;
        EXPECT_EQ(spawner->GetSpawnPoint()->GetPersistMode(), 2u);
        spawner->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame(kFrame);
    }
}

TEST_F(BubbleSpawnerTest, WavesComeOnTheIntervalWithABubbleASlotBelowTheArea) {
    // A stand-in for the bubble: the spawner's part is where and when, not the bubble itself.
    ASSERT_TRUE(EntityFactory::RegisterClass("BubbleEnemy", &MakeStandIn));
    BubbleSpawner* spawner = Make(5.0f, {{"INTERVAL", "2"}});
    for (int32 i = 0; i < 55; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(Bubbles(), 0u) << "the first wave comes after a second";
    for (int32 i = 0; i < 10; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(Bubbles(), 5u);
    tbActor* found[8];
    const uint32 n = m_screen->Env().FindActorsByType(8, found, kBubbleKey);
    const tbShape& area = spawner->GetArea();
    for (uint32 i = 0; i < n; ++i) {
        EXPECT_GE(found[i]->GetPosition().x, area.GetMin().x);
        EXPECT_LE(found[i]->GetPosition().x, area.GetMax().x);
        EXPECT_FLOAT_EQ(found[i]->GetPosition().y, area.GetMin().y - BubbleSpawner::kBelowArea);
    }
    for (int32 i = 0; i < 120; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(Bubbles(), 10u);
}

TEST_F(BubbleSpawnerTest, WithoutABubbleClassAWaveAddsNothing) {
    tbLogCapture log;
    // The game registers the real bubble; this case is about a factory without one.
    EntityFactory::RegisterClass("BubbleEnemy", nullptr);
    BubbleSpawner* spawner = Make(3.0f);
    EXPECT_EQ(spawner->ReleaseWave(), 0);
    for (int32 i = 0; i < 70; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(Bubbles(), 0u);
}

}  // namespace

}  // namespace BubbleSpawnerTests
