// The sine knife: its wave by distance flown (wrapped, thrusters in the second half), knives 8π
// apart flying in one phase, the left-flying knife running the wave backward, its hit answers,
// and its death: the breaking fall, or gone at once after a vanishing blow.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "enemies/SineKnife.h"
#include "tbActorWatch.h"

namespace SineKnifeTests {

namespace {

constexpr f32 kWave = SineKnife::kWaveLength;

TEST(SineKnifeRulesTest, ThePhaseWrapsIntoOneWaveAndSetsHeightAndThrusters) {
    const struct {
        f32 phase, wrapped;
    } wraps[] = {{0.0f, 0.0f}, {kWave, 0.0f}, {kWave + 1.0f, 1.0f}, {-1.0f, kWave - 1.0f}, {-kWave * 3.0f, 0.0f}};
    for (const auto& w : wraps) EXPECT_NEAR(SineKnife::WrapPhase(w.phase), w.wrapped, 1e-4f) << w.phase;
    // Far out a float step of 8π is lost: the wrap still ends inside one wave.
    const f32 far = SineKnife::WrapPhase(1.0e9f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LT(far, kWave);

    const struct {
        f32 phase, height;
        bool thrusters;
    } wave[] = {{0.0f, 0.0f, false},
                {kWave * 0.25f, 4.0f, false},
                {kWave * 0.5f, 0.0f, false},
                {kWave * 0.5f + 0.01f, 0.0f, true},
                {kWave * 0.75f, -4.0f, true}};
    for (const auto& w : wave) {
        EXPECT_NEAR(SineKnife::HeightAt(w.phase), w.height, 0.02f) << w.phase;
        EXPECT_EQ(SineKnife::ThrustersOn(w.phase), w.thrusters) << w.phase;
    }
}

TEST(SineKnifeSceneTest, KnivesAWaveApartFlyInOnePhaseAndALeftKnifeRunsItBackward) {
    EnemyTestKit kit(false);
    const f32 homeY = 2.0f;
    SineKnife* a = kit.Spawn<SineKnife>({}, tbVector3(-kWave * 0.5f, homeY, 0.0f), tbVector3(1, 1, 1));
    SineKnife* b = kit.Spawn<SineKnife>({}, tbVector3(kWave * 0.5f, homeY, 0.0f), tbVector3(1, 1, 1));
    SineKnife* left = kit.Spawn<SineKnife>({}, tbVector3(2.0f, homeY, 0.0f), tbVector3(-1, 1, 1));
    kit.Frames(1);
    const f32 leftStart = left->GetPhase();
    f32 highest = -100.0f, lowest = 100.0f;
    for (int32 i = 0; i < 60; ++i) {
        kit.Frames(1);
        EXPECT_NEAR(a->GetPhase(), b->GetPhase(), 1e-3f) << i;
        EXPECT_NEAR(a->GetPosition().y, b->GetPosition().y, 1e-3f) << i;
        EXPECT_NEAR(a->GetPosition().y - homeY, SineKnife::HeightAt(a->GetPhase()), 1e-3f) << i;
        highest = std::max(highest, a->GetPosition().y);
        lowest = std::min(lowest, a->GetPosition().y);
    }
    EXPECT_NEAR(a->GetPosition().x, -kWave * 0.5f + 10.0f, 0.3f) << "it crosses at its steady speed";
    // From home x -4π the wave starts at its middle going down, and a second of flight reaches
    // its trough 4 below.
    EXPECT_NEAR(highest - homeY, 0.0f, 0.3f);
    EXPECT_LT(lowest - homeY, -3.9f);
    EXPECT_LT(SineKnife::WrapPhase(left->GetPhase() - leftStart + kWave * 0.5f), kWave * 0.5f)
        << "flying left, its phase falls";
    EXPECT_LT(left->GetPosition().x, 2.0f);
}

TEST(SineKnifeSceneTest, HitAnswersAndTheTwoDeaths) {
    {
        EnemyTestKit kit(false);
        SineKnife* knife = kit.Spawn<SineKnife>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
        kit.Frames(1);
        EXPECT_EQ(knife->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 65u);
        EXPECT_EQ(knife->GetHitFlags(EnemyTestKit::Blow(40, tbVector3())), 65u);
        EXPECT_EQ(knife->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 257u);
    }
    const struct {
        int32 type;
        bool vanishes;
    } deaths[] = {{1, false}, {10, true}};
    for (const auto& d : deaths) {
        SCOPED_TRACE(d.type);
        EnemyTestKit kit(false);
        SineKnife* knife = kit.Spawn<SineKnife>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
        tbActorWatch watch(knife);
        kit.Frames(2);
        // Struck from its left, knocked right: the broken knife turns to face its striker.
        knife->GetCombat().ReceiveHit(EnemyTestKit::Blow(d.type, tbVector3(-1, 0, 0), 1.0f), 0);
        kit.Frames(2);
        EXPECT_EQ(watch.IsLeaving(), d.vanishes);
        if (d.vanishes) continue;
        ASSERT_EQ(knife->GetState(), EnemyEntity::kState_Death);
        EXPECT_TRUE(knife->IsFacingLeft());
        const f32 y0 = knife->GetPosition().y;
        kit.RunFor(0.2f);
        const f32 y1 = knife->GetPosition().y;
        EXPECT_GT(y1, y0) << "thrown up as it breaks";
        kit.RunFor(0.6f);
        EXPECT_FALSE(watch.IsLeaving());
        EXPECT_LT(knife->GetPosition().y, y1) << "then it falls";
        kit.RunFor(4.5f);
        EXPECT_TRUE(watch.IsLeaving()) << "gone within five seconds of breaking";
    }
}

}  // namespace

}  // namespace SineKnifeTests
