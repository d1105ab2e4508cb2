// The angler fish's young through real frames: homing on a hero until it overshoots, the dash
// out and back after its turn delay, the drift down and forward without a target, the
// death as soon as it is out of the view, and the two poofs of its death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "effects/AnimEffect.h"
#include "enemies/MiniAnglerFish.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbSampleSpriteLooks.h"
#include "world/tbGameCamera.h"

namespace MiniAnglerFishTests {

namespace {

using M = MiniAnglerFish;

class MiniAnglerFishTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleSpriteLooks::WriteBundles(".", &error)) << error;
        tbRandom::Seed(5);
        m_kit.Screen().Camera().SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
        m_kit.Frames(1);
    }
    M* Fish(const tbVector3& at, f32 facing, bool dash, bool drift) {
        M* fish = m_kit.Spawn<M>({}, at, facing, dash, drift);
        m_watch.emplace_back(new tbActorWatch(fish));
        return fish;
    }
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(MiniAnglerFishTest, AHomingFishSteersAtItsHeroUntilItOvershoots) {
    TestHero* hero = m_kit.AddHero(tbVector3(6.0f, -2.0f, 0.0f));
    m_kit.Frames(1);
    M* fish = Fish(tbVector3(-6.0f, 2.0f, 0.0f), 1.0f, false, false);
    m_kit.Frames(1);
    EXPECT_EQ(fish->GetState(), M::kMini_Swim);
    EXPECT_GT(fish->GetVelocity().x, 0.0f);
    const tbVector3 toHero = hero->GetPosition() - fish->GetPosition();
    const f32 expect = std::atan2(toHero.y, toHero.x);
    EXPECT_NEAR(std::atan2(fish->GetAcceleration().y, fish->GetAcceleration().x), expect, 0.1f);
    EXPECT_NEAR(fish->GetAcceleration().Length(), M::kSteer, 1e-3f);
    // Past the hero it no longer steers: the acceleration stays as it was.
    fish->SetPosition(hero->GetPosition() + tbVector3(1.0f, 0.0f, 0.0f));
    const tbVector3 kept = fish->GetAcceleration();
    m_kit.Frames(1);
    EXPECT_FLOAT_EQ(fish->GetAcceleration().x, kept.x);
    EXPECT_FLOAT_EQ(fish->GetAcceleration().y, kept.y);
}

TEST_F(MiniAnglerFishTest, ADashingFishDropsThenTurnsBackAfterItsDelay) {
    M* fish = Fish(tbVector3(0.0f, 4.0f, 0.0f), 1.0f, true, false);
    EXPECT_GE(fish->GetTurnDelay(), 0.8f);
    EXPECT_LE(fish->GetTurnDelay(), 1.2f);
    m_kit.Frames(2);
    EXPECT_FLOAT_EQ(fish->GetAcceleration().x, M::kPush);
    EXPECT_LT(fish->GetVelocity().y, 0.0f);
    EXPECT_TRUE(fish->IsFacingRight());
    int32 frames = 0;
    while (fish->IsFacingRight() && frames < 120 && fish->GetState() == M::kMini_Swim) {
        m_kit.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(f32(frames + 2) / 60.0f, fish->GetTurnDelay(), 0.05f);
    m_kit.Frames(1);
    EXPECT_FLOAT_EQ(fish->GetAcceleration().x, -M::kDashPush) << "after the turn it pushes back the other way";
}

TEST_F(MiniAnglerFishTest, ADriftingFishMovesDownAndForwardWithoutATarget) {
    // A homing fish with no hero to home on drifts the same way.
    for (bool drift : {true, false}) {
        SCOPED_TRACE(drift);
        M* fish = Fish(tbVector3(0.0f, 0.0f, 0.0f), -1.0f, false, drift);
        const tbVector3 start = fish->GetPosition();
        m_kit.Frames(30);
        EXPECT_LT(fish->GetPosition().x, start.x) << "forward is left";
        EXPECT_LT(fish->GetPosition().y, start.y - 0.1f);
        fish->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(MiniAnglerFishTest, ItsDeathLeavesTwoPoofsThatAreNeverCulled) {
    M* fish = Fish(tbVector3(2.0f, 1.0f, 0.0f), 1.0f, false, true);
    m_kit.Frames(1);
    fish->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, tbVector3()), 0);
    m_kit.Frames(1);
    // Beside the death effect every enemy leaves at its place, a poof on each side, never culled.
    tbActor* effects[8] = {};
    const uint32 count = m_kit.Env().FindActorsByType(8, effects, AnimEffect::kTypeKey);
    std::vector<f32> sides;
    for (uint32 i = 0; i < count; ++i) {
        const f32 side = effects[i]->GetPosition().x - 2.0f;
        if (std::fabs(side) > 0.4f) {
            EXPECT_EQ(effects[i]->GetCullMode(), tbActor::kCull_Never);
            sides.push_back(side);
        }
    }
    std::sort(sides.begin(), sides.end());
    ASSERT_EQ(sides.size(), 2u);
    // 0.8 to each side of where it died (it swam on a little in the frame of its death).
    EXPECT_NEAR(sides[1] - sides[0], 1.6f, 1e-3f);
    EXPECT_NEAR((sides[0] + sides[1]) * 0.5f, 0.0f, 0.1f);
}

}  // namespace

}  // namespace MiniAnglerFishTests
