#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/HealingTearsManager.h"
#include "pickups/ZovaHeart.h"
#include "player/Player.h"
#include "tbGLTestContext.h"
#include "tbSampleZovaHero.h"
#include "tbTestFrame.h"

namespace HealingTearsManagerTests {

namespace {

/// A bodiless owner on an empty screen and a manager updated by hand, frame by frame.
class TearsStage {
public:
    explicit TearsStage(uint32 completed = 0) {
        g_saveSlot.Reset(false);
        g_saveSlot.uGameCompleteCount = completed;
        std::string error;
        EXPECT_TRUE(tbSampleZovaHero::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_owner = new Player(&m_screen->Env(), nullptr, tbVector3(0.0f, 4.0f, 0.0f), 0);
        m_screen->Env().AddActor(m_owner);
        m_tears = std::make_unique<HealingTearsManager>(&m_screen->Env(), m_owner);
    }
    ~TearsStage() {
        m_tears.reset();
        g_saveSlot.Reset(false);
    }
    void Step(int32 frames = 1) {
        for (int32 i = 0; i < frames; ++i) {
            m_tears->Update(kFrame);
            m_screen->Frame(kFrame);
        }
    }
    int32 HeldCount() const {
        int32 n = 0;
        for (int32 i = 0; i < HealingTearsManager::kSlotCount; ++i) n += m_tears->GetHeart(i) ? 1 : 0;
        return n;
    }
    HealingTearsManager& Tears() { return *m_tears; }
    ObjectTestScreen& Screen() { return *m_screen; }
    Player& Owner() { return *m_owner; }

private:
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    Player* m_owner = nullptr;
    std::unique_ptr<HealingTearsManager> m_tears;
};

}  // namespace

TEST(HealingTearsManagerTest, TheRowRestsInAnArcOfFiveOrFourAfterACompletedGame) {
    const struct {
        int32 count;
        f32 x[5], y[5];
    } rows[] = {{5, {-2.3f, -1.2f, 0.0f, 1.2f, 2.3f}, {2.4f, 2.8f, 2.8f, 2.8f, 2.4f}},
                {4, {-1.9f, -0.8f, 0.4f, 1.5f, 0.0f}, {2.4f, 2.8f, 2.8f, 2.4f, 0.0f}}};
    const tbVector3 anchor(10.0f, 5.0f, 1.0f);
    for (const auto& r : rows) {
        for (int32 i = 0; i < r.count; ++i) {
            const tbVector3 at = HealingTearsManager::GetRestPoint(anchor, i, r.count);
            EXPECT_NEAR(at.x - anchor.x, r.x[i], 1e-4f) << r.count << " slot " << i;
            EXPECT_NEAR(at.y - anchor.y, r.y[i], 1e-4f) << r.count << " slot " << i;
            EXPECT_FLOAT_EQ(at.z, anchor.z);
        }
    }
    TearsStage completed(1);
    EXPECT_EQ(completed.Tears().GetMaxCount(), 4);
}

TEST(HealingTearsManagerTest, StopAfterTwoHeartsThenStartLaysOnlyTheRest) {
    TearsStage stage;
    HealingTearsManager& tears = stage.Tears();
    tears.Start();
    // A heart every 1/15 s: the fifth is laid about a quarter of a second in.
    stage.Step(12);
    EXPECT_EQ(tears.GetPhase(), int32(HealingTearsManager::kPhase_Laying));
    for (int32 i = 0; i < 12 && tears.GetPhase() == HealingTearsManager::kPhase_Laying; ++i) stage.Step();
    ASSERT_EQ(tears.GetPhase(), int32(HealingTearsManager::kPhase_Sending));
    EXPECT_EQ(stage.HeldCount(), 5);
    tears.Start();
    EXPECT_EQ(tears.GetSpawnedCount(), 5) << "a second start while sending does nothing";
    // The first heart leaves at 0.85 s, the next 0.35 s later.
    int32 frames = 0;
    while (tears.GetCollectedCount() < 2 && frames < 200) {
        stage.Step();
        ++frames;
    }
    ASSERT_EQ(tears.GetCollectedCount(), 2);
    EXPECT_EQ(stage.HeldCount(), 3);
    // Moving the owner moves every held heart with him.
    ZovaHeart* last = tears.GetHeart(4);
    ASSERT_NE(last, nullptr);
    const tbVector3 before = last->GetTargetPoint();
    stage.Owner().SetPosition(stage.Owner().GetPosition() + tbVector3(2.0f, 0.0f, 0.0f), false);
    tears.FollowOwner();
    EXPECT_FLOAT_EQ(last->GetTargetPoint().x, before.x + 2.0f);
    tears.Stop();
    EXPECT_EQ(stage.HeldCount(), 0);
    EXPECT_EQ(tears.GetPhase(), int32(HealingTearsManager::kPhase_Idle));
    tears.Start();
    for (int32 i = 0; i < 24 && tears.GetPhase() == HealingTearsManager::kPhase_Laying; ++i) stage.Step();
    EXPECT_EQ(tears.GetPhase(), int32(HealingTearsManager::kPhase_Sending)) << "five steps, laid or not";
    EXPECT_EQ(tears.GetHeart(0), nullptr);
    EXPECT_EQ(tears.GetHeart(1), nullptr);
    EXPECT_EQ(stage.HeldCount(), 3) << "slots 2 to 4 only";
}

TEST(HealingTearsManagerTest, AHeartThrownStraightUpSwaysDownAndRestsWhileALaidOneWaitsUntouchable) {
    TearsStage stage;
    StruckObjectKit::AddSolid(&stage.Screen().Env(), -20.0f, 20.0f, 0.0f, 1, 2.0f);
    auto* heart = new ZovaHeart(&stage.Screen().Env(), nullptr, tbVector3(0.0f, 1.0f, 0.0f), 0.0f, 0);
    stage.Screen().Env().AddActor(heart);
    stage.Screen().Frame(kFrame);
    EXPECT_EQ(heart->GetState(), int32(ZovaHeart::kState_Launched));
    f32 top = 0.0f;
    int32 frames = 0;
    bool swayed = false;
    while (heart->GetState() != int32(Pickup::kState_Resting) && frames < 400) {
        stage.Screen().Frame(kFrame);
        top = std::max(top, heart->GetPosition().y);
        swayed = swayed || heart->GetState() == int32(ZovaHeart::kState_Sway);
        ++frames;
    }
    EXPECT_TRUE(swayed);
    EXPECT_EQ(heart->GetState(), int32(Pickup::kState_Resting));
    EXPECT_NEAR(heart->GetPosition().x, 0.0f, 2.3f) << "it sways but is not thrown sideways";
    EXPECT_GT(top, 3.0f) << "it rose first";
    auto* laid = new ZovaHeart(&stage.Screen().Env(), nullptr, tbVector3(5.0f, 1.0f, 0.0f), 1.0f, 0);
    stage.Screen().Env().AddActor(laid);
    laid->LayAt(tbVector3(5.0f, 4.0f, 0.0f));
    stage.Screen().Frame(kFrame);
    for (int32 i = 0; i < 30; ++i) stage.Screen().Frame(kFrame);
    EXPECT_EQ(laid->GetState(), int32(ZovaHeart::kState_LayIn));
    EXPECT_FLOAT_EQ(laid->GetCollectDelay(), 1.0f);
    EXPECT_FALSE(laid->IsTimed()) << "a laid heart never times out";
    EXPECT_NEAR(laid->GetPosition().y, 4.0f, 1e-3f);
}

}  // namespace HealingTearsManagerTests
