#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "framework/gkEnv.h"
#include "heroes/ScytheWheel.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"
#include "tbActorWatch.h"
#include "tbSampleReaperCurios.h"
#include "tbTestFrame.h"

namespace ScytheWheelTests {

namespace {

using W = ScytheWheel;

/// A floor whose top is at y = -0.5, optional solid boxes and the wheel's bundle.
class WheelGym {
public:
    WheelGym() {
        std::string error;
        EXPECT_TRUE(tbSampleReaperCurios::Write(".", &error)) << error;
        m_screen.Camera().SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
        m_screen.AddFloor();
    }
    void AddBox(const tbVector3& centre, const tbVector3& half) {
        auto* box = new tbActor(&m_screen.Env(), nullptr);
        box->SetCullMode(0);
        box->AttachPhysicsComponent(
            tbPhysicsUtils::CreateBoxBody(m_screen.Env().GetPhysicsWorld(), box,
                                          tbBoxBodyDef(centre, half).Filter(0x1, 0xffff).Static()),
            true);
        m_screen.Env().AddActor(box);
    }
    W* Throw(const tbVector3& at, const tbVector3& velocity, bool upgraded = false) {
        W* w = new W(&m_screen.Env(), at, tbVector3(-3.0f, 0.0f, 0.0f), velocity, upgraded, 0);
        m_screen.Env().AddActor(w);
        m_watches.push_back(std::make_unique<tbActorWatch>(w));
        return w;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    bool Gone(size_t i) const { return m_watches[i]->IsLeaving() || m_watches[i]->IsDeleted(); }

private:
    PlayerTestScreen m_screen;
    std::vector<std::unique_ptr<tbActorWatch>> m_watches;
};

}  // namespace

TEST(ScytheWheelTest, ThrownIntoTheLevelItStartsAtTheThrowersX) {
    WheelGym gym;
    gym.AddBox(tbVector3(5.0f, 3.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    gym.Frames(10);
    const struct {
        tbVector3 at;
        f32 x;
    } cases[] = {{tbVector3(5.0f, 3.0f, 0.0f), -3.0f}, {tbVector3(1.0f, 3.0f, 0.0f), 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(gym.Throw(c.at, tbVector3(20.0f, 0.0f, 0.0f))->GetPosition().x, c.x);
}

TEST(ScytheWheelTest, WithoutATouchItBurstsAfterItsFreeFlight) {
    WheelGym gym;
    gym.Frames(2);
    W* w = gym.Throw(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(0.0f, 0.0f, 0.0f));
    w->DisableCollision();
    int32 frames = 0;
    while (w->GetState() <= W::kState_Thrown && frames < 400) {
        gym.Frames(1);
        ++frames;
    }
    EXPECT_EQ(w->GetState(), W::kState_Burst);
    EXPECT_NEAR(frames / 60.0f, W::kFreeFlightTime, 2.0f / 60.0f);
}

TEST(ScytheWheelTest, AFirstTouchOfACeilingDropsItAndOnlyTheCrawlClingsThere) {
    WheelGym gym;
    gym.AddBox(tbVector3(0.0f, 5.0f, 0.0f), tbVector3(8.0f, 0.5f, 1.0f));
    gym.Frames(2);
    W* w = gym.Throw(tbVector3(0.0f, 2.5f, 0.0f), tbVector3(6.0f, 20.0f, 0.0f));
    int32 frames = 0;
    while (w->GetState() <= W::kState_Thrown && frames++ < 120) gym.Frames(1);
    ASSERT_EQ(w->GetState(), W::kState_Pause);
    EXPECT_FLOAT_EQ(w->GetStickForce().x, 0.0f);
    EXPECT_FLOAT_EQ(w->GetStickForce().y, -W::kCling);
    EXPECT_FLOAT_EQ(w->GetVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(w->GetVelocity().y, 0.0f);
    while (w->GetState() <= W::kState_Pause && frames++ < 240) gym.Frames(1);
    ASSERT_EQ(w->GetState(), W::kState_Roll);
    const f32 startY = w->GetPosition().y;
    gym.Frames(10);
    EXPECT_LT(w->GetPosition().y, startY) << "the wheel falls away from the ceiling";
}

TEST(ScytheWheelTest, OnAFloorItCrawlsThenBurstsAndTheLastWheelStopsTheLoop) {
    WheelGym gym;
    gym.Frames(2);
    W* first = gym.Throw(tbVector3(-4.0f, 1.5f, 0.0f), tbVector3(6.0f, -10.0f, 0.0f));
    int32 frames = 0;
    while (first->GetState() < W::kState_Roll && frames++ < 120) gym.Frames(1);
    ASSERT_EQ(W::GetLiveCount(), 1);
    const f32 startX = first->GetPosition().x;
    gym.Frames(20);
    EXPECT_GT(first->GetPosition().x, startX + 1.0f) << "the wheel crawls the way it was thrown";
    EXPECT_LT(first->GetStickForce().y, 0.0f);
    W* second = gym.Throw(tbVector3(4.0f, 1.5f, 0.0f), tbVector3(-6.0f, -10.0f, 0.0f));
    while (second->GetState() < W::kState_Pause && frames++ < 240) gym.Frames(1);
    EXPECT_EQ(W::GetLiveCount(), 2);
    while (!gym.Gone(0) && frames++ < 600) gym.Frames(1);
    ASSERT_TRUE(gym.Gone(0));
    gym.Frames(1);
    EXPECT_EQ(W::GetLiveCount(), 1) << "the second wheel keeps the loop";
    while (!gym.Gone(1) && frames++ < 600) gym.Frames(1);
    gym.Frames(1);
    EXPECT_EQ(W::GetLiveCount(), 0);
}

}  // namespace ScytheWheelTests
