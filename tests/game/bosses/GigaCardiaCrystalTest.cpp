// The giant card sorceress's crystals: their placed flights, holds and bursts, strikes in
// orbit and in flight, and the cancels of her hops and of her absence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GigaCardiaTestKit.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaCrystal.h"
#include "bosses/GigaCardiaProj.h"
#include "combat/AttackData.h"

namespace GigaCardiaCrystalTests {

namespace {

using G = GigaCardiaBoss;
using C = GigaCardiaCrystal;
using GigaCardiaCrystalTest = GigaCardiaRoomTest;

TEST_F(GigaCardiaCrystalTest, ThreeRingCrystalsPlacedASecondApartArriveHoldAndBurstTogether) {
    G* boss = Fighting();
    // Phase 1's even script: three kind-2 crystals, then placements in modes 3, 2 and 1.
    boss->SetPhase(1);
    boss->SetCycle(0);
    boss->RestartScript();
    ASSERT_TRUE(RunUntil([&] { return boss->GetCrystalCount() == 3; }, 0.5f));
    std::vector<C*> crystals = {boss->GetCrystal(0), boss->GetCrystal(1), boss->GetCrystal(2)};
    ASSERT_TRUE(RunUntil([&] { return crystals[0]->GetPlacementDelay() > 0.0f; }, 4.5f));
    EXPECT_EQ(crystals[0]->GetMode(), 3);
    int32 frame = 0;
    int32 arrived[3] = {-1, -1, -1}, burst[3] = {-1, -1, -1};
    ASSERT_TRUE(RunUntil(
        [&] {
            ++frame;
            for (int32 i = 0; i < 3; ++i) {
                if (arrived[i] < 0 && crystals[i]->GetState() == C::kState_Hold) arrived[i] = frame;
                if (burst[i] < 0 && crystals[i]->GetState() == C::kState_Burst) burst[i] = frame;
            }
            return burst[0] >= 0 && burst[1] >= 0 && burst[2] >= 0;
        },
        6.5f));
    EXPECT_EQ(crystals[1]->GetMode(), 2);
    EXPECT_EQ(crystals[2]->GetMode(), 1);
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_NEAR(arrived[i], 3.7f * 60.0f, 3.0f) << "crystal " << i;
        EXPECT_NEAR(burst[i] - arrived[i], 2.0f * 60.0f, 2.0f) << "crystal " << i;
        EXPECT_NEAR(crystals[i]->GetPosition().y, crystals[i]->GetPlacementTarget().y, 0.1f);
    }
    m_kit.Frames(1);
    EXPECT_EQ(Live<GigaCardiaProj>(), 15) << "five ring orbs each";
    for (GigaCardiaProj* orb : LiveOf<GigaCardiaProj>()) EXPECT_EQ(orb->GetKind(), GigaCardiaProj::kKind_Ring);
}

TEST_F(GigaCardiaCrystalTest, AStrikeStallsTheOrbitOrSlowsAFlightAndPutsOffTheFlames) {
    G* boss = Fighting();
    boss->SpawnCrystal(3);
    boss->SpawnCrystal(3);
    boss->SpawnCrystal(0);
    m_kit.Frames(2);
    C* flying = boss->GetCrystal(0);
    C* other = boss->GetCrystal(1);
    C* orbiting = boss->GetCrystal(2);
    orbiting->OnKilled(EnemyTestKit::Blow(34, orbiting->GetPosition()));
    m_kit.Frames(1);
    EXPECT_EQ(orbiting->GetState(), C::kState_Struck);
    EXPECT_NEAR(boss->GetOrbitPause(), 0.6f, 0.02f) << "a strong strike stalls the orbit 0.6 s";
    const f32 clock = boss->GetOrbitClock();
    m_kit.Frames(10);
    EXPECT_FLOAT_EQ(boss->GetOrbitClock(), clock);
    ASSERT_TRUE(RunUntil([&] { return orbiting->GetState() == C::kState_Orbit; }, 0.7f));
    // Only blows of types 34, 4 and 40 strike.
    other->OnKilled(EnemyTestKit::Blow(1, other->GetPosition()));
    m_kit.Frames(1);
    EXPECT_EQ(other->GetState(), C::kState_Orbit);

    // A flame crystal in flight slows for 0.2 s and holds the other flame crystal back.
    boss->PlaceCrystal(0);
    ASSERT_TRUE(RunUntil([&] { return flying->GetState() == C::kState_Placing; }, 0.6f));
    m_kit.Frames(5);
    const tbVector3 before = flying->GetPosition();
    flying->OnKilled(EnemyTestKit::Blow(4, flying->GetPosition()));
    EXPECT_FLOAT_EQ(flying->GetSlowTimer(), 0.2f);
    EXPECT_EQ(flying->GetState(), C::kState_Placing) << "a strike does not stop it";
    m_kit.Frames(12);
    EXPECT_NEAR(other->GetFlameDelay(), 0.75f * 0.2f, 0.02f);
    EXPECT_LT(flying->GetSlowTimer(), 1e-4f);
    EXPECT_GT((flying->GetPosition() - before).Length(), 0.0f);
}

TEST_F(GigaCardiaCrystalTest, TheHitFlagsOfACrystal) {
    G* boss = Fighting();
    boss->SpawnCrystal(1);
    m_kit.Frames(1);
    C* crystal = boss->GetCrystal(0);
    AttackData splash = EnemyTestKit::Blow(34, crystal->GetPosition(), 0.5f);
    EXPECT_EQ(crystal->GetHitFlags(splash), 0x800002u);
    AttackData lethal = EnemyTestKit::Blow(4, crystal->GetPosition(), 1.0f, 5.0f);
    EXPECT_EQ(crystal->GetHitFlags(lethal), 65u);
    AttackData light = EnemyTestKit::Blow(4, crystal->GetPosition(), 1.0f, 0.0f);
    crystal->SetPosition(boss->GetPosition());
    EXPECT_EQ(crystal->GetHitFlags(light), 0u) << "inside her body it cannot be struck";
    crystal->SetPosition(boss->GetPosition() + tbVector3(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(crystal->GetHitFlags(light), 69u);
}

TEST_F(GigaCardiaCrystalTest, AHopBurstsFlameCrystalsWithoutFlamesAndCancelsThePool) {
    G* boss = Fighting();
    boss->SpawnCrystal(3);
    boss->SpawnCrystal(0);
    m_kit.Frames(1);
    C* flame = boss->GetCrystal(0);
    C* pooled = boss->GetCrystal(1);
    boss->PlaceCrystal(0);
    ASSERT_TRUE(RunUntil([&] { return flame->GetState() == C::kState_Placing; }, 0.6f));
    ASSERT_EQ(boss->GetCrystalCount(), 1);
    boss->GetStateComponent().SetState(G::kState_HopStart);
    m_kit.Frames(2);
    EXPECT_TRUE(flame->IsCancelled());
    EXPECT_TRUE(pooled->IsCancelled());
    EXPECT_EQ(flame->GetState(), C::kState_Burst);
    EXPECT_EQ(pooled->GetState(), C::kState_Burst);
    EXPECT_EQ(boss->GetCrystalCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return Live<C>() == 0; }, 1.0f));
    EXPECT_EQ(Live<GigaCardiaProj>(), 0) << "cancelled crystals release nothing";
}

TEST_F(GigaCardiaCrystalTest, WithoutHerACrystalBurstsEmpty) {
    G* boss = Fighting();
    boss->SpawnCrystal(0);
    m_kit.Frames(1);
    // One made while she glides back from a hop skips its entrance.
    boss->GetStateComponent().SetState(G::kState_HopReturn);
    m_kit.Frames(1);
    boss->SpawnCrystal(2);
    EXPECT_GE(boss->GetCrystal(1)->GetEnterTimer(), 1.0f);
    EXPECT_LT(boss->GetCrystal(0)->GetEnterTimer(), 1.0f);
    C* crystal = boss->GetCrystal(0);
    delete boss;
    m_kit.Frames(1);
    EXPECT_EQ(crystal->GetState(), C::kState_Burst);
    ASSERT_TRUE(RunUntil([&] { return Live<C>() == 0; }, 1.0f));
    EXPECT_EQ(Live<GigaCardiaProj>(), 0);
}

}  // namespace

}  // namespace GigaCardiaCrystalTests
