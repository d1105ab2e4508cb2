// Death gems: how a scattering splits into gems (a circle only past four whole gems, amounts
// never wrapped), the bounce speeds they take back up, their collection and their lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/BounceGemPickup.h"
#include "tbActorWatch.h"
#include "tbSamplePickups.h"
#include "tbTestFrame.h"

namespace BounceGemPickupTests {

namespace {

class BounceGemPickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        tbRandom::Seed(11);
        m_screen.AddFloor();
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    std::vector<uint32> Values() {
        tbActor* found[128];
        const uint32 n = m_screen.Env().FindActorsByType(128, found, BounceGemPickup::kTypeKey);
        std::vector<uint32> values;
        for (uint32 i = 0; i < n; ++i) values.push_back(static_cast<BounceGemPickup*>(found[i])->GetValue());
        std::sort(values.rbegin(), values.rend());
        return values;
    }
    void Clear() {
        tbActor* found[128];
        const uint32 n = m_screen.Env().FindActorsByType(128, found, BounceGemPickup::kTypeKey);
        for (uint32 i = 0; i < n; ++i) found[i]->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }

    PlayerTestScreen m_screen;
};

TEST_F(BounceGemPickupTest, ScatterSplitsIntoGemsOfAtMost1250) {
    const std::vector<uint32> g1250(56, 1250);
    const struct {
        uint32 amount;
        std::vector<uint32> values;
    } cases[] = {
        {0, {}},
        {999, {999}},
        {6000, {1250, 1250, 1250, 1250, 1000}},
        {7000, {1250, 1250, 1250, 1250, 1250, 750}},
        {70000, g1250},
    };
    for (const auto& c : cases) {
        const int32 made = BounceGemPickup::Scatter(&m_screen.Env(), tbVector3(0.0f, 2.0f, 0.0f), c.amount, 0.0f, 0);
        EXPECT_EQ(made, int32(c.values.size())) << c.amount;
        EXPECT_EQ(Values(), c.values) << c.amount;
        Clear();
    }
}

TEST_F(BounceGemPickupTest, ABounceKeepsSpeedsInRangeAndTamesTheRest) {
    BounceGemPickup* gem =
        BounceGemPickup::Spawn(&m_screen.Env(), tbVector3(0.0f, 2.0f, 0.0f), 100, 0.0f, 0, tbVector3());
    ASSERT_NE(gem, nullptr);
    const struct {
        tbVector3 stored;
        f32 minY, maxY;
        f32 minX, maxX;
    } cases[] = {
        {{3.0f, 20.0f, 0.0f}, 20.0f, 20.0f, 3.0f, 3.0f},     // in range: kept
        {{3.0f, 40.0f, 0.0f}, 10.0f, 24.0f, 3.0f, 3.0f},     // too fast up: 10..24
        {{-14.0f, 5.0f, 0.0f}, 10.0f, 24.0f, -9.0f, -4.0f},  // too fast sideways: 4..9 its way
    };
    for (const auto& c : cases) {
        gem->LaunchSliding(c.stored);
        gem->Bounce();
        const tbVector3 v = gem->GetStoredVelocity();
        EXPECT_GE(v.y, c.minY);
        EXPECT_LE(v.y, c.maxY);
        EXPECT_GE(v.x, c.minX);
        EXPECT_LE(v.x, c.maxX);
    }
}

TEST_F(BounceGemPickupTest, AGemPaysItsValueAndBlinksAwayAtItsLifetime) {
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(-20.0f, 0.0f, 0.0f));
    Frames(20);
    hero->Enter(0);
    hero->SetConditionFlags(Player::kCondition_CanCollect);
    hero->SetMoney(0, false);
    BounceGemPickup* paid =
        BounceGemPickup::Spawn(&m_screen.Env(), tbVector3(10.0f, 2.0f, 0.0f), 1250, 0.0f, 0, tbVector3());
    ASSERT_NE(paid, nullptr);
    EXPECT_GE(paid->GetCollectDelay(), 0.9f);
    paid->OnTouchedBy(hero, true);
    EXPECT_EQ(hero->GetMoney(), 1250);

    BounceGemPickup* lost =
        BounceGemPickup::Spawn(&m_screen.Env(), tbVector3(10.0f, 2.0f, 0.0f), 5, 0.0f,
                               BounceGemPickup::kSpawn_Slide | BounceGemPickup::kSpawn_ShortLife, tbVector3());
    ASSERT_NE(lost, nullptr);
    tbActorWatch watch(lost);
    lost->SetLifetime(1.0f);
    Frames(30);
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_EQ(lost->GetState(), BounceGemPickup::kState_Bouncing);
    Frames(40);
    EXPECT_TRUE(watch.IsDeleted()) << "gone at its lifetime";
    EXPECT_EQ(hero->GetMoney(), 1250);
}

}  // namespace

}  // namespace BounceGemPickupTests
