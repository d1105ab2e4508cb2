// The hampuf through real frames: the keyless meanie's whole life (hidden and harmless until the
// hero stands in its trigger range, the swoop from beside the view to home in 0.6 s, the blow
// of 1.5 s with the wind over its blow area, the retreat and its removal), the trigger's edges,
// RESPAWN, AIRSHIP, the tracking meanie's blow and cooldown, and the hit answers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/Hampuf.h"
#include "framework/AirshipHubState.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "tbActorWatch.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace HampufTests {

namespace {

class HampufTest : public ::testing::Test {
protected:
    Hampuf* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at, f32 facing = 1.0f) {
        return m_kit.Spawn<Hampuf>(keys, at, tbVector3(facing, 1.0f, 1.0f), false);
    }
    EnemyTestKit m_kit{true};
};

TEST_F(HampufTest, AKeylessMeanieLivesByTheFrame) {
    TestHero* hero = m_kit.AddHero(tbVector3(-15.0f, 0.0f, 0.0f));
    // Placed facing right at x 10: it blows left and its trigger x is 10 - 10 = 0.
    Hampuf* meanie = Spawn({{"DISTANCE", "4"}}, tbVector3(10.0f, 0.0f, 0.0f));
    tbActorWatch watch(meanie);
    EXPECT_FLOAT_EQ(meanie->GetTriggerX(), 0.0f);
    EXPECT_EQ(meanie->Blower().m_blowDir, WindBlower::kBlowDir_Left);
    m_kit.Frames(30);
    EXPECT_EQ(meanie->GetState(), Hampuf::kMeanieState_Lurk);
    EXPECT_FALSE(meanie->GetAnim()->IsVisible());
    EXPECT_EQ(meanie->GetCombat().GetAttackMask(), 0u) << "harmless while it lurks";
    EXPECT_EQ(meanie->GetPosition().y, 2.0f) << "home is 2 above its spawn point";

    hero->SetPosition(tbVector3(5.0f, hero->GetPosition().y, 0.0f));
    int32 frames = 0;
    while (meanie->GetState() != Hampuf::kMeanieState_SwoopIn && frames < 10) {
        m_kit.Frames(1);
        ++frames;
    }
    ASSERT_EQ(meanie->GetState(), Hampuf::kMeanieState_SwoopIn);
    tbShape view;
    m_kit.Screen().Camera().GetViewBounds(view);
    const f32 camX = m_kit.Screen().Camera().GetPosition().x;
    EXPECT_NEAR(meanie->GetSwoopStart().x, camX + view.GetSize().x * 0.5f + 2.0f, 1e-3f);
    EXPECT_NEAR(meanie->GetSwoopStart().y, 17.0f, 1e-3f);
    EXPECT_TRUE(meanie->GetAnim()->IsVisible());

    // Home in 0.6 s, then the blow: the wind covers the blow area.
    int32 swoop = 0;
    while (meanie->GetState() == Hampuf::kMeanieState_SwoopIn && swoop < 60) {
        m_kit.Frames(1);
        ++swoop;
    }
    EXPECT_NEAR(swoop * kFrame, 0.6f, 2.5f * kFrame);
    ASSERT_EQ(meanie->GetState(), Hampuf::kMeanieState_Blow);
    EXPECT_NEAR(meanie->GetPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(meanie->GetPosition().y, 2.0f, 1e-3f);
    m_kit.Frames(2);
    const WindSource& wind = meanie->Blower().Wind();
    EXPECT_TRUE(wind.IsActive());
    EXPECT_EQ(wind.m_direction.x, -1.0f);
    const tbShape area = meanie->Blower().GetBlowArea(meanie->GetPosition());
    EXPECT_EQ(wind.GetArea().GetMin().x, area.GetMin().x);
    EXPECT_EQ(wind.GetArea().GetMax().y, area.GetMax().y);
    EXPECT_NEAR(area.GetMin().x, 10.0f - 1.2f - 6.4f, 1e-3f) << "turned size: h + D to the left";

    int32 blow = 2;
    while (meanie->GetState() == Hampuf::kMeanieState_Blow && blow < 200) {
        m_kit.Frames(1);
        ++blow;
    }
    EXPECT_NEAR(blow * kFrame, 1.5f, 2.5f * kFrame);
    ASSERT_EQ(meanie->GetState(), Hampuf::kMeanieState_Retreat);
    EXPECT_FALSE(wind.IsActive());
    EXPECT_NEAR(meanie->GetSwoopStart().x, 26.0f, 1e-3f) << "it retreats 16 to the right";
    m_kit.RunFor(0.75f);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted()) << "without RESPAWN it is removed when gone";
}

TEST_F(HampufTest, TheTriggerEdgesAndRespawn) {
    // One hero at x 0; each meanie faces right with its trigger x 10 to its left.
    TestHero* hero = m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    const struct {
        f32 meanieX;
        bool triggers;
    } cases[] = {{10.0f, false}, {9.9f, true}, {0.0f, true}, {-0.5f, false}};
    std::vector<Hampuf*> meanies;
    for (const auto& c : cases) meanies.push_back(Spawn({{"IDLE", "5"}}, tbVector3(c.meanieX, 0.0f, 0.0f)));
    m_kit.Frames(3);
    for (size_t i = 0; i < meanies.size(); ++i) {
        EXPECT_EQ(meanies[i]->GetState() != Hampuf::kMeanieState_Lurk, cases[i].triggers) << cases[i].meanieX;
        meanies[i]->SetFlag(tbActor::kFlag_DestroyPending);
    }
    m_kit.Frames(1);
    hero->SetPosition(tbVector3(5.0f, hero->GetPosition().y, 0.0f));
    Hampuf* again = Spawn({{"RESPAWN", "1"}, {"IDLE", "0.2"}}, tbVector3(10.0f, 0.0f, 0.0f));
    tbActorWatch watch(again);
    m_kit.RunFor(0.6f + 0.2f + 0.7f + 0.1f);
    hero->SetPosition(tbVector3(-15.0f, hero->GetPosition().y, 0.0f));
    m_kit.RunFor(0.6f);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(again->GetState(), Hampuf::kMeanieState_Lurk) << "RESPAWN lurks again 0.4 s after it is gone";
    EXPECT_NEAR(again->GetPosition().y, 2.0f, 1e-3f);
}

TEST_F(HampufTest, AnAirshipMeanieLeavesWhileTheFlagIsClear) {
    for (uint8 flag : {uint8(0), uint8(1)}) {
        g_airshipHubFlag = flag;
        Hampuf* meanie = Spawn({{"AIRSHIP", "1"}}, tbVector3(0.0f, 4.0f, 0.0f));
        tbActorWatch watch(meanie);
        m_kit.Frames(1);
        EXPECT_EQ(watch.IsDeleted() || watch.IsLeaving(), flag == 0) << int(flag);
    }
    g_airshipHubFlag = 0;
}

TEST_F(HampufTest, ATrackingMeanieWaitsMovesAndBlowsAfterItsCooldown) {
    m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    Hampuf* meanie = Spawn({{"BEHAVIOR", "TRACK"}, {"IDLE", "0.3"}, {"COOLDOWN", "1"}}, tbVector3(12.0f, 2.0f, 0.0f));
    EXPECT_EQ(meanie->GetBehavior(), Hampuf::kBehavior_Track);
    EXPECT_EQ(meanie->Blower().m_triggerDir, WindBlower::kBlowDir_XDir);
    const tbVector3 start = meanie->GetPosition();
    m_kit.RunFor(0.45f);
    EXPECT_EQ(meanie->GetPosition().x, start.x) << "it stands still for its first 0.5 s";
    // It springs toward the hero plus its offset, blows once he is in an area, then waits.
    int32 blows = 0, frames = 0;
    int32 last = meanie->GetState();
    f32 hoverSinceBlow = -1.0f, shortest = 100.0f;
    while (frames++ < 600) {
        m_kit.Frames(1);
        const int32 state = meanie->GetState();
        if (state == Hampuf::kMeanieState_Hover && hoverSinceBlow >= 0.0f) hoverSinceBlow += kFrame;
        if (state == Hampuf::kMeanieState_Blow && last != state) {
            ++blows;
            if (hoverSinceBlow >= 0.0f && hoverSinceBlow < shortest) shortest = hoverSinceBlow;
            EXPECT_TRUE(meanie->Blower().Wind().IsActive());
        }
        if (state == Hampuf::kMeanieState_Hover && last == Hampuf::kMeanieState_Blow) hoverSinceBlow = 0.0f;
        last = state;
    }
    EXPECT_GE(blows, 2);
    EXPECT_GT(shortest, 1.0f - kFrame) << "after a blow the next waits for the cooldown";
}

TEST_F(HampufTest, HitAnswers) {
    Hampuf* meanie = Spawn({{"BEHAVIOR", "STRAIGHT"}}, tbVector3(0.0f, 4.0f, 0.0f));
    m_kit.Frames(1);
    const tbVector3 at = meanie->GetPosition();
    EXPECT_EQ(meanie->GetHitFlags(EnemyTestKit::Blow(4, at)), 65u);
    EXPECT_EQ(meanie->GetHitFlags(EnemyTestKit::Blow(40, at)), 65u);
    EXPECT_EQ(meanie->GetHitFlags(EnemyTestKit::Blow(1, at)), 1u);
    EXPECT_FLOAT_EQ(meanie->GetCombat().GetAttackData().GetDamage(), 2.0f);
    meanie->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, at, 1.0f, 2.0f), 0);
    m_kit.Frames(2);
    EXPECT_EQ(meanie->GetState(), EnemyEntity::kState_Death);
    EXPECT_FALSE(meanie->Blower().Wind().IsActive());
}

}  // namespace

}  // namespace HampufTests
