// The flying rat through real frames: the bob and the dive toward the hero, the hit answers,
// the scissors rat's juggle gems by hit count and the global cap, the endless spawner told on
// death (and not called once it went first), the confetti horn's toss, and the propeller's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "enemies/FlyingRat.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "enemies/FlyingRatPropellor.h"
#include "framework/gkEnv.h"
#include "minigames/EndlessSpawner.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/CameraBoundComponent.h"
#include "pickups/RirozudoPickup.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"

namespace FlyingRatTests {

namespace {

class FlyingRatBoundCount : public CameraBoundComponent::Counter {
public:
    void AddBoundObject() override { ++count; }
    void RemoveBoundObject() override { --count; }
    int32 GetBoundCount() const override { return count; }
    int32 count = 0;
};

class FlyingRatTest : public ::testing::Test {
protected:
    FlyingRat* Spawn(const tbVector3& at, bool scissors = false) {
        return m_kit.Spawn<FlyingRat>({}, at, scissors ? 1 : 0);
    }
    EnemyTestKit m_kit{true};
};

TEST_F(FlyingRatTest, ItBobsThenDivesAtTheHeroAndBobsAgainFromWhereTheDiveEnded) {
    // The dive's direction is drawn at random round the line to the hero: a fixed stream.
    tbRandom::Seed(7);
    m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    FlyingRat* rat = Spawn(tbVector3(4.0f, 8.0f, 0.0f));
    m_kit.Frames(1);
    const f32 base = rat->GetBaseY();
    f32 highest = -100.0f, lowest = 100.0f;
    int32 frames = 1;
    while (rat->GetState() == FlyingRat::kRatState_Hover && frames < 200) {
        highest = std::max(highest, rat->GetPosition().y);
        lowest = std::min(lowest, rat->GetPosition().y);
        m_kit.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(highest - base, 0.25f, 0.01f);
    EXPECT_NEAR(base - lowest, 0.25f, 0.01f);
    EXPECT_NEAR(frames * kFrame, FlyingRat::kBobPeriod, 2.5f * kFrame);
    ASSERT_EQ(rat->GetState(), FlyingRat::kRatState_Dive);
    const tbVector3 v = rat->GetPhysicsCharacter()->GetLinearVelocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 5.0f, 1e-3f);
    // Within 45 degrees of the line to the hero (who is left and below).
    const f32 angle = std::atan2(v.y, v.x) * 180.0f / kPi;
    const f32 line = std::atan2(-8.0f, -12.0f) * 180.0f / kPi;
    f32 off = std::fabs(angle - line);
    if (off > 180.0f) off = 360.0f - off;
    EXPECT_LE(off, 45.5f);
    EXPECT_TRUE(rat->IsFacingLeft());
    const tbVector3 start = rat->GetPosition();
    int32 dive = 0;
    while (rat->GetState() == FlyingRat::kRatState_Dive && dive < 100) {
        m_kit.Frames(1);
        ++dive;
    }
    EXPECT_NEAR(dive * kFrame, FlyingRat::kDiveTime, 2.5f * kFrame);
    EXPECT_EQ(rat->GetState(), FlyingRat::kRatState_Hover);
    const f32 diveEnd = start.y + v.y * dive * kFrame;
    EXPECT_NEAR(rat->GetBaseY(), diveEnd, 0.1f) << "the next bob swings about where the dive ended";
    EXPECT_NE(rat->GetBaseY(), base);
}

TEST_F(FlyingRatTest, AChasingOrSweepingRatIsCountedInTheSectionOnlyUntilItStops) {
    FlyingRatBoundCount section;
    CameraBoundComponent::SetCounter(&section);
    for (int32 moving : {FlyingRat::kRatState_Chase, FlyingRat::kRatState_Sweep}) {
        FlyingRat* rat = Spawn(tbVector3(0.0f, 6.0f, 0.0f), moving == FlyingRat::kRatState_Sweep);
        rat->AddComponent(new CameraBoundComponent(&m_kit.Env(), rat, nullptr), true);
        m_kit.Frames(1);
        rat->GetStateComponent().SetState(moving);
        m_kit.Frames(1);
        ASSERT_EQ(rat->GetState(), moving);
        EXPECT_EQ(section.count, 1) << moving;
        rat->GetStateComponent().SetState(FlyingRat::kRatState_Hover);
        m_kit.Frames(1);
        EXPECT_EQ(section.count, 0) << moving << ": the hover keeps it counted";
        rat->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
    CameraBoundComponent::SetCounter(nullptr);
}

TEST_F(FlyingRatTest, HitAnswers) {
    FlyingRat* rat = Spawn(tbVector3(0.0f, 6.0f, 0.0f));
    FlyingRat* scissors = Spawn(tbVector3(6.0f, 6.0f, 0.0f), true);
    m_kit.Frames(1);
    const tbVector3 at = rat->GetPosition();
    AttackDef def = EnemyTestKit::Blow(1, at).GetDef();
    def.m_subKind = 5;
    AttackData sub5(def);
    sub5.SetOrigin(at);
    EXPECT_EQ(rat->GetHitFlags(EnemyTestKit::Blow(4, at)), 65u);
    EXPECT_EQ(rat->GetHitFlags(EnemyTestKit::Blow(40, at)), 65u);
    EXPECT_EQ(rat->GetHitFlags(EnemyTestKit::Blow(1, at)), 1u);
    EXPECT_EQ(rat->GetHitFlags(sub5), rat->EnemyEntity::GetHitFlags(sub5));
    scissors->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, at), 0);
    m_kit.Frames(1);
    ASSERT_EQ(scissors->GetState(), EnemyEntity::kState_Death);
    EXPECT_EQ(scissors->GetHitFlags(EnemyTestKit::Blow(4, at)), 1u) << "a falling scissors rat can be struck";
}

TEST_F(FlyingRatTest, JuggleGemsByHitCount) {
    const struct {
        int32 before;
        int32 gems;
        int32 first;
    } rows[] = {{0, 1, 5}, {1, 1, 10}, {2, 2, 10}, {3, 3, 10}, {4, 3, 20}, {29, 3, 20}, {30, 0, 0}, {45, 0, 0}};
    for (const auto& r : rows) {
        const uint8* gems = FlyingRat::JuggleGems(r.before);
        int32 n = 0;
        while (n < 4 && gems[n] != 0) ++n;
        EXPECT_EQ(n, r.gems) << r.before;
        EXPECT_EQ(int32(gems[0]), r.first) << r.before;
    }
    // Through real hits: a killed scissors rat and four more strikes on its way down.
    g_ratJuggleCount = 0;
    FlyingRat* rat = Spawn(tbVector3(0.0f, 8.0f, 0.0f), true);
    m_kit.Frames(1);
    const int32 expected[] = {1, 1, 2, 3, 3};
    for (int32 hit = 0; hit < 5; ++hit) {
        const int32 before = tbRootChildren::CountLiveOfClass<RirozudoPickup>(m_kit.Env());
        rat->OnKilled(EnemyTestKit::Blow(1, rat->GetPosition()));
        m_kit.Frames(1);
        EXPECT_EQ(tbRootChildren::CountLiveOfClass<RirozudoPickup>(m_kit.Env()) - before, expected[hit]) << hit;
        EXPECT_EQ(rat->GetJuggleHits(), hit + 1);
    }
    EXPECT_EQ(g_ratJuggleCount, 5);
    // Past 200 over all rats nothing drops, but the hits still count.
    g_ratJuggleCount = 201;
    FlyingRat* late = Spawn(tbVector3(-6.0f, 8.0f, 0.0f), true);
    m_kit.Frames(1);
    const int32 before = tbRootChildren::CountLiveOfClass<RirozudoPickup>(m_kit.Env());
    late->OnKilled(EnemyTestKit::Blow(1, late->GetPosition()));
    m_kit.Frames(1);
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<RirozudoPickup>(m_kit.Env()), before);
    EXPECT_EQ(g_ratJuggleCount, 202);
    g_ratJuggleCount = 0;
}

TEST_F(FlyingRatTest, TheSpawnerIsToldOnceAndNeverAfterItWent) {
    auto* spawner = new EndlessSpawner(&m_kit.Env(), nullptr);
    m_kit.AddToScreen(spawner);
    FlyingRat* rat = Spawn(tbVector3(0.0f, 6.0f, 0.0f));
    spawner->AddSpawn(rat);
    rat->SetSpawner(spawner);
    EXPECT_EQ(spawner->GetLiveCount(), 1);
    rat->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, rat->GetPosition()), 0);
    EXPECT_EQ(spawner->GetLiveCount(), 0);
    EXPECT_EQ(rat->GetSpawner(), nullptr);
    tbActorWatch watch(rat);
    m_kit.RunFor(3.2f);
    EXPECT_TRUE(watch.IsDeleted()) << "an ordinary rat's body goes after 3 s";

    // A spawner that goes first is forgotten: the rat's death and removal call nothing.
    auto* gone = new EndlessSpawner(&m_kit.Env(), nullptr);
    m_kit.AddToScreen(gone);
    FlyingRat* orphan = Spawn(tbVector3(2.0f, 6.0f, 0.0f));
    orphan->SetSpawner(gone);
    gone->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(2);
    EXPECT_EQ(orphan->GetSpawner(), nullptr);
    orphan->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, orphan->GetPosition()), 0);
    m_kit.RunFor(3.2f);
}

TEST_F(FlyingRatTest, AKillThrowsTheBodyAndReleasesAPropeller) {
    FlyingRat* rat = Spawn(tbVector3(0.0f, 6.0f, 0.0f));
    m_kit.Frames(1);
    rat->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, rat->GetPosition() + tbVector3(1, 0, 0), -1.0f), 0);
    m_kit.Frames(1);
    ASSERT_EQ(rat->GetState(), EnemyEntity::kState_Death);
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<FlyingRatPropellor>(m_kit.Env()), 1);
    EXPECT_TRUE(rat->GetAnim()->IsVisible());
    EXPECT_LT(rat->GetPhysicsCharacter()->GetLinearVelocity().x, 0.0f) << "thrown the way the blow knocks";
}

TEST_F(FlyingRatTest, TheConfettiTossTumblesThenDives) {
    FlyingRat* rat = Spawn(tbVector3(0.0f, 2.0f, 0.0f));
    rat->Launch(true);
    m_kit.Frames(2);
    EXPECT_EQ(rat->GetState(), FlyingRat::kRatState_Tossed);
    const tbVector3 v = rat->GetPhysicsCharacter()->GetLinearVelocity();
    EXPECT_GT(v.y, 10.0f);
    m_kit.RunFor(0.42f);
    EXPECT_EQ(rat->GetState(), FlyingRat::kRatState_Dive);
}

TEST(FlyingRatPropellorTest, ItSinksThenRisesEverFasterAndGoesAfterFiveSeconds) {
    EnemyTestKit kit(false);
    auto* propeller = new FlyingRatPropellor(&kit.Env(), nullptr, tbVector3(0.0f, 0.0f, 0.0f), true);
    // Kept past the view, so that its own clock ends it.
    propeller->SetCullMode(0);
    kit.AddToScreen(propeller);
    tbActorWatch watch(propeller);
    f32 lowest = 0.0f;
    int32 frames = 0;
    while (!watch.IsDeleted() && frames < 400) {
        kit.Frames(1);
        ++frames;
        if (!watch.IsDeleted()) lowest = std::min(lowest, propeller->GetPosition().y);
        if (frames == 60) {
            EXPECT_NEAR(propeller->GetPosition().x, -4.5f, 0.05f) << "the flag sends it left at 4.5";
            EXPECT_NEAR(propeller->GetVelocity().y, -5.0f + 70.0f, 0.5f);
            EXPECT_GE(propeller->GetDepth(), FlyingRatPropellor::kNearestDepth);
        }
    }
    EXPECT_LT(lowest, 0.0f) << "it sinks first";
    EXPECT_NEAR(frames * EnemyTestKit::kFrame, 5.0f, 3.0f * EnemyTestKit::kFrame);
}

}  // namespace

}  // namespace FlyingRatTests
