// The rat king through real frames: the stack's size from "HEALTH" (held to one to five), its
// hover and dive times and speed cap by size, the knock that throws a rat per point of damage
// and carries the king 3.2 to 7.2 away, the single rat's plain dive, and the deaths (the body
// falls with its propeller; the devove king's rats are asked for and it leaves no body).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/DudadiRaz.h"
#include "enemies/FlyingRatPropellor.h"
#include "enemies/FlyingRatZova.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"

namespace FlyingRatZovaTests {

namespace {

class FlyingRatZovaTest : public ::testing::Test {
protected:
    FlyingRatZova* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at) {
        return m_kit.Spawn<FlyingRatZova>(keys, at, tbVector3(1.0f, 1.0f, 1.0f));
    }
    static f32 Speed(const FlyingRatZova* king) {
        const tbVector3& v = king->GetVelocity();
        return std::sqrt(v.x * v.x + v.y * v.y);
    }
    EnemyTestKit m_kit{false};
};

TEST_F(FlyingRatZovaTest, TheStackHoldsOneToFiveRats) {
    const struct {
        const char* health;
        int32 rats;
    } cases[] = {{nullptr, 5}, {"2", 2}, {"5", 5}, {"9", 5}, {"0", 1}, {"-3", 1}};
    for (const auto& c : cases) {
        EnemyTestKit::Properties keys;
        if (c.health) keys.push_back({"HEALTH", c.health});
        FlyingRatZova* king = Spawn(keys, tbVector3(0.0f, 6.0f, 0.0f));
        EXPECT_EQ(king->Rats(), c.rats) << (c.health ? c.health : "none");
        EXPECT_NEAR(king->GetPosition().y, 5.5f, 1e-4f) << "placed half a unit below its point";
        king->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

TEST_F(FlyingRatZovaTest, HoverAndDiveTimesAndTheSpeedCapBySize) {
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    for (int32 h = 2; h <= 5; ++h) {
        FlyingRatZova* king = Spawn({{"HEALTH", std::to_string(h)}}, tbVector3(0.0f, 6.0f, 0.0f));
        int32 hover = 0, dive = 0;
        f32 fastest = 0.0f;
        m_kit.Frames(1);
        EXPECT_TRUE(king->GetAnim()->IsPlaying(("idle" + std::to_string(h)).c_str())) << h;
        while (king->GetState() == FlyingRatZova::kRatZovaState_Hover && hover < 200) {
            m_kit.Frames(1);
            ++hover;
        }
        // Two dives and the hover between to see the speed held under the cap.
        for (int32 lap = 0; lap < 6; ++lap) {
            int32 frames = 0;
            const int32 state = king->GetState();
            while (king->GetState() == state && frames < 200) {
                m_kit.Frames(1);
                ++frames;
                fastest = std::max(fastest, Speed(king));
            }
            if (lap == 0) dive = frames;
        }
        EXPECT_NEAR((hover + 1) * kFrame, FlyingRatZova::HoverTime(h), 2.5f * kFrame) << h;
        EXPECT_NEAR(dive * kFrame, std::max(FlyingRatZova::DiveTime(h), kFrame), 2.5f * kFrame) << h;
        EXPECT_LE(fastest, FlyingRatZova::SpeedCap(h) + 0.5f) << h;
        king->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
    const struct {
        int32 h;
        f32 cap, spread, accel;
    } rows[] = {{5, 5.0f, 57.0f, 35.0f}, {4, 5.6f, 54.0f, 30.0f}, {3, 6.2f, 51.0f, 25.0f}, {2, 6.8f, 48.0f, 20.0f}};
    for (const auto& r : rows) {
        EXPECT_NEAR(FlyingRatZova::SpeedCap(r.h), r.cap, 1e-4f) << r.h;
        EXPECT_NEAR(FlyingRatZova::DiveSpread(r.h), r.spread, 1e-4f) << r.h;
        EXPECT_NEAR(FlyingRatZova::DiveAcceleration(r.h), r.accel, 1e-4f) << r.h;
    }
}

TEST_F(FlyingRatZovaTest, EachPointOfDamageThrowsARatAndTheKnockCarriesItAway) {
    m_kit.AddHero(tbVector3(-15.0f, -10.0f, 0.0f));
    const struct {
        f32 damage;
        f32 knockX;
        int32 left;
    } cases[] = {{1.0f, 1.0f, 4}, {2.0f, -1.0f, 3}};
    for (const auto& c : cases) {
        FlyingRatZova* king = Spawn({}, tbVector3(0.0f, 6.0f, 0.0f));
        m_kit.Frames(1);
        const int32 thrown = FlyingRatZova::GetThrownRats();
        const f32 startX = king->GetPosition().x;
        const std::vector<DebrisEffect*> earlier = tbRootChildren::OfClass<DebrisEffect>(m_kit.Env());
        king->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, king->GetPosition(), c.knockX, c.damage), 0);
        m_kit.Frames(1);
        ASSERT_EQ(king->GetState(), FlyingRatZova::kRatZovaState_Knocked) << c.damage;
        EXPECT_EQ(FlyingRatZova::GetThrownRats() - thrown, int32(c.damage));
        // Each thrown rat is a lit falling piece, tossed up and out with the knock, facing back.
        int32 pieces = 0;
        for (DebrisEffect* rat : tbRootChildren::OfClass<DebrisEffect>(m_kit.Env())) {
            if (rat->GetAnimIndex() != 62 || std::count(earlier.begin(), earlier.end(), rat) != 0) continue;
            ++pieces;
            EXPECT_FLOAT_EQ(rat->m_velocity.x, c.knockX) << "half the plain knock's speed of 2";
            EXPECT_LT(rat->GetTransform().GetScale().x * c.knockX, 0.0f);
            EXPECT_GT(rat->m_velocity.y, 1.0f);
            EXPECT_NE(rat->FindComponent<LightningFlashComponent>(), nullptr);
        }
        EXPECT_EQ(pieces, int32(c.damage));
        EXPECT_EQ(king->Rats(), c.left);
        EXPECT_TRUE(king->GetAnim()->IsPlaying(("idle" + std::to_string(c.left)).c_str()));
        int32 frames = 0;
        while (king->GetState() == FlyingRatZova::kRatZovaState_Knocked && frames < 120) {
            m_kit.Frames(1);
            ++frames;
        }
        EXPECT_EQ(king->GetState(), FlyingRatZova::kRatZovaState_Dive) << "the knock ends in a dive";
        const f32 d = (king->GetPosition().x - startX) * c.knockX;
        EXPECT_GE(d, 3.2f - 0.4f) << c.damage;
        EXPECT_LE(d, 7.2f + 0.4f) << c.damage;
        king->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(FlyingRatZovaTest, AKnockCutShortByAHoverLeavesNoSpeedBehind) {
    m_kit.AddHero(tbVector3(-15.0f, -10.0f, 0.0f));
    FlyingRatZova* king = Spawn({}, tbVector3(0.0f, 6.0f, 0.0f));
    m_kit.Frames(1);
    king->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, king->GetPosition(), 1.0f, 1.0f), 0);
    m_kit.Frames(1);
    ASSERT_EQ(king->GetState(), FlyingRatZova::kRatZovaState_Knocked);
    ASSERT_GT(std::fabs(king->GetVelocity().x), 2.0f);
    // Several rats are left, so the hover itself keeps whatever speed it is given.
    king->GetStateComponent().SetState(FlyingRatZova::kRatZovaState_Hover);
    m_kit.Frames(1);
    ASSERT_EQ(king->GetState(), FlyingRatZova::kRatZovaState_Hover);
    EXPECT_LT(std::fabs(king->GetVelocity().x), 1.0f) << "the knock's speed outlived it";
}

TEST_F(FlyingRatZovaTest, OneRatLeftDivesLikeAPlainRat) {
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    FlyingRatZova* king = Spawn({{"HEALTH", "1"}}, tbVector3(0.0f, 6.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_TRUE(king->GetAnim()->IsFrameSet("enemies/flyingRatWPal.anb"));
    EXPECT_TRUE(king->GetAnim()->IsPlaying("idle"));
    EXPECT_EQ(Speed(king), 0.0f) << "it stops dead on each hover";
    m_kit.RunFor(FlyingRatZova::HoverTime(1) + 2.0f * kFrame);
    ASSERT_EQ(king->GetState(), FlyingRatZova::kRatZovaState_Dive);
    EXPECT_NEAR(Speed(king), 5.0f, 1e-3f);
    m_kit.Frames(5);
    EXPECT_NEAR(Speed(king), 5.0f, 1e-3f) << "at a constant 5";
}

TEST_F(FlyingRatZovaTest, DeathsThrowTheRestAndLeaveABodyOrADevoveRat) {
    FlyingRatZova* king = Spawn({{"HEALTH", "2"}}, tbVector3(0.0f, 6.0f, 0.0f));
    tbActorWatch watch(king);
    m_kit.Frames(1);
    const int32 thrown = FlyingRatZova::GetThrownRats();
    king->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, king->GetPosition(), 1.0f, 2.0f), 0);
    m_kit.Frames(2);
    ASSERT_EQ(king->GetState(), EnemyEntity::kState_Death);
    EXPECT_EQ(FlyingRatZova::GetThrownRats() - thrown, 1) << "one rat fewer than the damage: the last is the body";
    EXPECT_EQ(tbRootChildren::CountOfClass<FlyingRatPropellor>(m_kit.Env()), 1);
    const f32 y = king->GetPosition().y;
    m_kit.Frames(30);
    EXPECT_LT(king->GetPosition().y, y) << "the body falls";
    m_kit.RunFor(3.0f);
    EXPECT_TRUE(watch.IsDeleted());

    FlyingRatZova* devove = Spawn({{"HEALTH", "3"}, {"DEVOVE", "1"}}, tbVector3(4.0f, 6.0f, 0.0f));
    EXPECT_TRUE(devove->IsDevove());
    tbActorWatch devoveWatch(devove);
    m_kit.Frames(1);
    const int32 rats = tbRootChildren::CountOfClass<DudadiRaz>(m_kit.Env());
    devove->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, devove->GetPosition(), 1.0f, 3.0f), 0);
    m_kit.Frames(2);
    EXPECT_EQ(tbRootChildren::CountOfClass<DudadiRaz>(m_kit.Env()) - rats, 3)
        << "two thrown and one in place of the body, each a live devove rat";
    int32 flying = 0;
    for (DudadiRaz* rat : tbRootChildren::OfClass<DudadiRaz>(m_kit.Env())) {
        if (rat->GetState() == DudadiRaz::kState_Knocked) ++flying;
    }
    EXPECT_EQ(flying, 3) << "thrown: they burst where they land";
    EXPECT_TRUE(devoveWatch.IsDeleted() || devoveWatch.IsLeaving());
}

}  // namespace

}  // namespace FlyingRatZovaTests
