// The ghost: its hit answers by state, flags and campaign, the fade and push after a blow, the
// waits by range, the deaths (with and without money) and the states the big ghost drives.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "enemies/GhostEncroacher.h"
#include "framework/gkEnv.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "world/tbEnv.h"

namespace GhostEncroacherTests {

namespace {

constexpr uint64 kGhostly = 0x8000, kLethal = 0x200;

class GhostEncroacherTest : public ::testing::Test {
protected:
    void TearDown() override { g_saveSlot.uPlayerType = 0; }

    GhostEncroacher* Ghost(const EnemyTestKit::Properties& keys, const tbVector3& at) {
        return m_kit.Spawn<GhostEncroacher>(keys, at, 0);
    }
    static AttackData FromPlayer(int32 type, const tbVector3& origin, uint64 flags = 0) {
        AttackData blow = EnemyTestKit::Blow(type, origin, 1.0f, 1.0f, flags);
        blow.SetPlayerIndex(0);
        return blow;
    }
    int32 Money() { return int32(m_kit.Env().CountActorsByType(RirozudoPickup::kTypeKey)); }

    EnemyTestKit m_kit{false};
};

TEST_F(GhostEncroacherTest, HitAnswersByStateFlagsAndCampaign) {
    const struct {
        int32 state;
        bool flyIn;
        uint64 flags;
        uint32 hero;
        uint32 answer;
    } cases[] = {
        {GhostEncroacher::kGhostState_Drift, false, 0, 0, GhostEncroacher::kAnswer_Fade},
        {GhostEncroacher::kGhostState_Drift, false, kGhostly, 0, 1},
        {GhostEncroacher::kGhostState_Drift, false, kLethal, 0, 1},
        {GhostEncroacher::kGhostState_Drift, true, kLethal, 0, 0},
        {GhostEncroacher::kGhostState_PhaseOut, false, 0, 0, 0},
        {GhostEncroacher::kGhostState_PhaseOut, false, kGhostly, 0, 0},
        {GhostEncroacher::kGhostState_PhaseOut, false, kGhostly, 3, 1},
        {GhostEncroacher::kGhostState_PhaseIn, false, kLethal, 0, 1},
    };
    f32 x = -15.0f;
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        GhostEncroacher* ghost = Ghost({{"stationary", ""}}, tbVector3(x, 2.0f, 0.0f));
        x += 4.0f;
        ghost->SetFlyIn(c.flyIn);
        ghost->GetStateComponent().SetState(c.state);
        m_kit.Frames(1);
        ASSERT_EQ(ghost->GetState(), c.state);
        EXPECT_EQ(ghost->GetHitFlags(FromPlayer(1, ghost->GetPosition(), c.flags)), c.answer)
            << c.state << " " << c.flags;
    }
    g_saveSlot.uPlayerType = 3;
    GhostEncroacher* late = Ghost({{"stationary", ""}}, tbVector3(x, 2.0f, 0.0f));
    late->GetStateComponent().SetState(GhostEncroacher::kGhostState_PhaseOut);
    m_kit.Frames(6);
    EXPECT_EQ(late->GetHitFlags(FromPlayer(1, late->GetPosition(), kGhostly)), 0u) << "the king's window is 1/12 s";
}

TEST_F(GhostEncroacherTest, ABlowFadesItPushesItFlatAndItComesBack) {
    tbRandom::Seed(3);
    GhostEncroacher* ghost = Ghost({{"stationary", ""}}, tbVector3(0.0f, 0.0f, 0.0f));
    m_kit.Frames(2);
    const tbVector3 start = ghost->GetPosition();
    EXPECT_NEAR(start.y, 2.2f, 1e-4f) << "raised 2.2";
    const tbVector3 origin = start + tbVector3(-1.0f, -0.5f, 4.0f);
    EXPECT_EQ(ghost->GetCombat().ReceiveHit(FromPlayer(1, origin), 0) & 1u, 0u);
    m_kit.Frames(1);
    ASSERT_EQ(ghost->GetState(), GhostEncroacher::kGhostState_PhaseOut);
    const f32 factor = ghost->GetKnock().x / 1.0f;
    EXPECT_TRUE(factor == 3.0f || factor == 4.0f) << factor;
    EXPECT_FLOAT_EQ(ghost->GetKnock().y, 0.5f * factor);
    EXPECT_EQ(ghost->GetKnock().z, 0.0f);
    m_kit.RunFor(0.5f);
    const tbVector3 pushed = ghost->GetPosition();
    EXPECT_GT(pushed.x - start.x, 0.25f * factor * 0.4f) << "pushed away from the attacker";
    EXPECT_NEAR(pushed.z, start.z, 1e-5f) << "never in depth";
    EXPECT_EQ(ghost->GetVelocity().x, 0.0f) << "the push lasts 0.25 s";
    m_kit.RunFor(1.8f);
    EXPECT_EQ(ghost->GetState(), GhostEncroacher::kGhostState_PhaseOut) << "faded for 2.33 s";
    m_kit.RunFor(0.6f);
    EXPECT_EQ(ghost->GetState(), GhostEncroacher::kGhostState_Drift);
    EXPECT_TRUE(ghost->GetAnim()->IsVisible());
}

TEST_F(GhostEncroacherTest, WaitsForRangeOrForTheExitAndAStationaryOneForAppear) {
    m_kit.AddSolid(-30.0f, 30.0f, -2.0f, 0.0f);
    TestHero* hero = m_kit.AddHero(tbVector3(-18.0f, 0.0f, 0.0f));
    GhostEncroacher* exit = Ghost({{"tileRange", "5"}, {"onExitRange", "TRUE"}}, tbVector3(0.0f, -2.2f, 0.0f));
    GhostEncroacher* still = Ghost({{"tileRange", "5"}, {"stationary", ""}}, tbVector3(1.0f, -2.2f, 0.0f));
    EXPECT_FLOAT_EQ(exit->GetTileRange(), 8.0f);
    m_kit.Frames(2);
    EXPECT_EQ(exit->GetState(), GhostEncroacher::kGhostState_Wait);
    hero->SetPosition(tbVector3(-4.0f, 0.0f, 0.0f));
    m_kit.Frames(3);
    EXPECT_EQ(exit->GetState(), GhostEncroacher::kGhostState_WaitExit);
    EXPECT_FALSE(exit->GetAnim()->IsVisible()) << "still unseen while the hero is near";
    EXPECT_EQ(still->GetState(), GhostEncroacher::kGhostState_Wait) << "a stationary ghost never comes by itself";
    hero->SetPosition(tbVector3(-12.0f, 0.0f, 0.0f));
    m_kit.Frames(3);
    EXPECT_EQ(exit->GetState(), GhostEncroacher::kGhostState_PhaseIn);
    still->Appear();
    m_kit.Frames(1);
    EXPECT_EQ(still->GetState(), GhostEncroacher::kGhostState_PhaseIn);
    exit->Appear();
    m_kit.Frames(1);
    EXPECT_NE(exit->GetState(), GhostEncroacher::kGhostState_Wait) << "Appear leaves other states alone";
}

TEST_F(GhostEncroacherTest, DeathShiversThenPaysTwoHundredOnceInTheKingsCampaign) {
    const struct {
        uint32 hero;
        int32 type;
        bool pointFlag;
        bool paid;
    } cases[] = {{0, 1, true, true}, {0, 42, true, false}, {3, 1, true, true}, {3, 1, false, false}};
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        GhostEncroacher* ghost = Ghost({{"stationary", ""}}, tbVector3(0.0f, 0.0f, 0.0f));
        tbSpawnPoint* point = ghost->GetSpawnPoint();
        point->SetFlag(c.pointFlag);
        tbActorWatch watch(ghost);
        m_kit.Frames(1);
        const int32 money = Money();
        ghost->GetCombat().ReceiveHit(FromPlayer(c.type, ghost->GetPosition(), kGhostly), 0);
        m_kit.Frames(1);
        ASSERT_EQ(ghost->GetState(), EnemyEntity::kState_Death);
        if (c.type == 1) {
            m_kit.RunFor(0.5f);
            EXPECT_FALSE(watch.IsLeaving() || watch.IsDeleted()) << "it shivers for 0.6 s";
        }
        m_kit.RunFor(0.3f);
        EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
        EXPECT_EQ(Money() > money, c.paid) << c.hero << " " << c.type << " " << c.pointFlag;
        if (c.hero == 3 && c.type == 1) {
            EXPECT_FALSE(point->GetFlag()) << "the king's drop spends the flag";
        }
        m_kit.RunFor(1.0f);
    }
}

TEST_F(GhostEncroacherTest, KindOneIsKeptAndActsAsThePlainGhost) {
    tbLogCapture log;
    auto* ghost = new GhostEncroacher(m_kit.ScreenEnv(), nullptr, tbVector3(), 1);
    m_kit.AddToScreen(ghost);
    EXPECT_EQ(ghost->GetKind(), 1);
    EXPECT_TRUE(log.Contains("kind 1"));
    m_kit.Frames(1);
    EXPECT_EQ(ghost->GetState(), GhostEncroacher::kGhostState_PhaseIn) << "without a point it fades in";
}

TEST_F(GhostEncroacherTest, TheBigGhostGathersCirclesSwarmsAndDismisses) {
    const tbVector3 home(0.0f, 4.0f, 0.0f);
    auto* gather = new GhostEncroacher(m_kit.ScreenEnv(), nullptr, tbVector3(), 0);
    m_kit.AddToScreen(gather);
    gather->SetHomePoint(home);
    gather->SetStartDelay(0.5f);
    gather->SetFlight(tbVector3(-10.0f, 4.0f, 0.0f), home + tbVector3(1.5f, 0.0f, 0.0f));
    gather->GetStateComponent().SetState(GhostEncroacher::kGhostState_Gather);
    auto* swarm = new GhostEncroacher(m_kit.ScreenEnv(), nullptr, tbVector3(), 0);
    m_kit.AddToScreen(swarm);
    swarm->SetHomePoint(home);
    swarm->GetStateComponent().SetState(GhostEncroacher::kGhostState_Swarm);
    tbActorWatch swarmWatch(swarm);
    m_kit.RunFor(0.45f);
    EXPECT_EQ(gather->GetState(), GhostEncroacher::kGhostState_Gather);
    m_kit.RunFor(0.2f);
    EXPECT_EQ(gather->GetState(), GhostEncroacher::kGhostState_FlyIn);
    m_kit.RunFor(1.0f);
    EXPECT_EQ(gather->GetState(), GhostEncroacher::kGhostState_Circle);
    EXPECT_NEAR((gather->GetPosition() - home).Length(), 1.5f, 0.1f) << "it circles where it arrived";
    EXPECT_EQ(swarm->GetMotionMode(), GhostEncroacher::kMotion_Circle);
    f32 widest = 0.0f, narrowest = 100.0f;
    for (int32 i = 0; i < 8 * 60; ++i) {
        m_kit.Frames(1);
        widest = std::fmax(widest, swarm->GetOrbitRadius());
        narrowest = std::fmin(narrowest, swarm->GetOrbitRadius());
    }
    EXPECT_NEAR(widest, 15.5f, 1e-3f);
    EXPECT_NEAR(narrowest, 4.5f, 1e-3f);
    swarm->GetStateComponent().SetState(GhostEncroacher::kGhostState_Dismiss);
    m_kit.RunFor(0.9f);
    EXPECT_FALSE(swarmWatch.IsLeaving() || swarmWatch.IsDeleted());
    m_kit.RunFor(0.2f);
    EXPECT_TRUE(swarmWatch.IsLeaving() || swarmWatch.IsDeleted());
}

}  // namespace

}  // namespace GhostEncroacherTests
