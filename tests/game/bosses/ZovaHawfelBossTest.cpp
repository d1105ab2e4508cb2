// The bird king's fight rules: the wall stages and phases his health passes, the heal of a new
// wall stage, his attack cycle per phase, and the crusher blocks he passes through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "FrameRun.h"
#include "bosses/ZovaHawfelBlock.h"
#include "bosses/ZovaHawfelBomb.h"
#include "bosses/ZovaHawfelBoss.h"
#include "bosses/ZovaHawfelLaser.h"
#include "objects/AngleBouncer.h"
#include "combat/CombatCore.h"
#include "framework/DialogueManager.h"
#include "scene/tbSpawnPoint.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbEnv.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleBirdKing.h"
#include "tbSampleVevavuzuZova.h"

namespace ZovaHawfelBossTests {

using Boss = ZovaHawfelBoss;

class ZovaHawfelBossTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kit.reset(new EnemyTestKit());
        std::string error;
        ASSERT_TRUE(tbSampleBirdKing::WriteBundles(".", &error)) << error;
        m_boss = m_kit->Spawn<Boss>({}, tbVector3(0.0f, 4.0f, 0.0f));
        // These cases look at his fight: he starts it at once, without the throne intro.
        m_boss->GetStateComponent().SetState(Boss::kState_Idle, true);
        m_kit->Frames(1);
    }
    void TearDown() override { m_kit.reset(); }

    /// A hit that leaves him `to` of his maximum health.
    void HitDown(f32 to) {
        CombatCore& core = m_boss->GetCombat();
        core.SetHealth(core.GetMaxHealth() * to);
        m_boss->OnDamaged(EnemyTestKit::Blow(2, m_boss->GetPosition()));
    }
    /// The state he has asked for.
    int32 Pending() { return m_boss->GetStateComponent().GetPendingState(); }

    tbGLTestContext m_gl;
    std::unique_ptr<EnemyTestKit> m_kit;
    Boss* m_boss = nullptr;
};

TEST_F(ZovaHawfelBossTest, HealthStepsSetTheWallStageAndOneHealFollows) {
    struct Case {
        f32 to;
        int32 stage, phase;
        f32 shift;
    };
    const Case cases[] = {
        {0.95f, 0, 0, 0.0f},  // above every threshold
        {0.7f, 0, 1, 0.0f},   // phase 1, no wall yet
        {0.45f, 1, 2, 3.2f},  // past 0.75 and 0.5 at once
        {0.25f, 2, 2, 6.4f},  // past 0.5 and 0.3 in one hit: one pending step to stage 2
        {0.05f, 3, 2, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        TearDown();
        SetUp();
        HitDown(c.to);
        EXPECT_EQ(m_boss->GetWallStage(), c.stage);
        EXPECT_EQ(m_boss->GetPhase(), c.phase);
        EXPECT_EQ(m_boss->IsWallStagePending(), c.stage > 0);
        // Below 0.9 the first time the teleport wins over a wall stage's block move.
        if (c.to <= 0.9f) {
            EXPECT_EQ(Pending(), Boss::kState_TeleportOut);
        }
        const f32 before = m_boss->GetCombat().GetHealth();
        m_boss->GetStateComponent().SetState(Boss::kState_BlockMoveIdle, true);
        m_kit->Frames(1);
        EXPECT_FLOAT_EQ(m_boss->GetWallTarget(), c.shift);
        EXPECT_FALSE(m_boss->IsWallStagePending());
        if (c.stage > 0) {
            // The walls close over the tween's 1.5 s: the door's wall right, the other left.
            m_kit->Frames(FrameRun::FramesIn(1.6f));
            EXPECT_NEAR(m_boss->GetLayerOffset(0).x, c.shift, 1e-4f);
            EXPECT_NEAR(m_boss->GetLayerOffset(1).x, -c.shift, 1e-4f);
            m_boss->GetStateComponent().SetState(Boss::kState_Idle, true);
            m_kit->Frames(1);
        }
        EXPECT_NEAR(m_boss->GetCombat().GetHealth() - before, c.stage > 0 ? Boss::kStageHeal : 0.0f, 1e-4f);
        // Entering the block-move idle again without a new stage heals no more.
        const f32 healed = m_boss->GetCombat().GetHealth();
        m_boss->GetStateComponent().SetState(Boss::kState_Idle, true);
        m_kit->Frames(1);
        m_boss->GetStateComponent().SetState(Boss::kState_BlockMoveIdle, true);
        m_kit->Frames(1);
        EXPECT_FLOAT_EQ(m_boss->GetCombat().GetHealth(), healed);
    }
}

TEST_F(ZovaHawfelBossTest, ALaterHitAboveTheNextThresholdChangesNothing) {
    HitDown(0.85f);
    EXPECT_TRUE(m_boss->IsBelowNinety());
    EXPECT_EQ(Pending(), Boss::kState_TeleportOut);
    m_boss->GetStateComponent().SetState(Boss::kState_Idle, true);
    m_kit->Frames(1);
    HitDown(0.8f);
    EXPECT_FALSE(m_boss->GetStateComponent().IsStatePending() && Pending() == Boss::kState_TeleportOut);
    EXPECT_EQ(m_boss->GetWallStage(), 0);
    EXPECT_EQ(m_boss->GetPhase(), 0);
}

TEST_F(ZovaHawfelBossTest, TheAttackCycleFollowsThePhaseAndTheNinetyMark) {
    const int32 L = Boss::kAttack_Laser, B = Boss::kAttack_Bombs, T = Boss::kAttack_Teleport,
                M = Boss::kAttack_BlockMove, D = Boss::kAttack_Dash;
    struct Case {
        const char* name;
        f32 health;
        std::vector<int32> attacks;
    };
    const Case cases[] = {
        {"phase 0", 1.0f, {L, L, B, L, L, B}},
        {"phase 0 below ninety", 0.85f, {L, L, B, T, L, L, B, T}},
        // The phase opens with a block move and a dash, then its cycle starts from 0.
        {"phase 1", 0.7f, {M, D, B, B, B, T, L, M, D, B}},
        {"phase 2", 0.45f, {L, B, L, B, T, M, L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.health < 1.0f) HitDown(c.health);
        for (size_t i = 0; i < c.attacks.size(); ++i) {
            SCOPED_TRACE(i);
            m_boss->ChooseNextAttack();
            EXPECT_EQ(m_boss->GetAttackKind(), c.attacks[i]);
            if (c.attacks[i] == D) {
                const bool opening = i == 1 && c.health < 0.75f && c.health >= 0.5f;
                EXPECT_GE(m_boss->GetDashTime(), opening ? 5.0f : 3.0f);
                EXPECT_LE(m_boss->GetDashTime(), opening ? 6.0f : 4.0f);
            }
        }
    }
}

TEST_F(ZovaHawfelBossTest, APhaseZeroLaserAfterTheFifthChoiceWaitsLess) {
    for (int32 i = 0; i < 6; ++i) m_boss->ChooseNextAttack();
    EXPECT_FLOAT_EQ(m_boss->GetIdleTime(), 1.0f);  // the sixth choice is bombs
    m_boss->ChooseNextAttack();                    // the seventh, counter 6 > 4: a laser
    EXPECT_EQ(m_boss->GetAttackKind(), Boss::kAttack_Laser);
    EXPECT_FLOAT_EQ(m_boss->GetIdleTime(), 1.0f);
    TearDown();
    SetUp();
    m_boss->ChooseNextAttack();
    EXPECT_FLOAT_EQ(m_boss->GetIdleTime(), 2.0f);
}

TEST_F(ZovaHawfelBossTest, HeIsTheOneBirdKingWhileHeExists) {
    EXPECT_EQ(Boss::s_instance, m_boss);
    EXPECT_FLOAT_EQ(m_boss->GetCombat().GetMaxHealth(), Boss::kHealth);
    TearDown();
    EXPECT_EQ(Boss::s_instance, nullptr);
    SetUp();
}

/// The actors of one entity type on the kit's screen.
std::set<tbActor*> ZovaHawfelBossActors(EnemyTestKit& kit, int32 type) {
    std::set<tbActor*> found;
    kit.ScreenEnv()->GetRootActor()->GetChildren().ForEach<tbActor>([&](tbActor* a) {
        if (a->GetTypeKey() == type) found.insert(a);
    });
    return found;
}
int32 ZovaHawfelBossCount(EnemyTestKit& kit, int32 type) { return int32(ZovaHawfelBossActors(kit, type).size()); }

TEST_F(ZovaHawfelBossTest, FromIdleHeFiresTwoLasersThenDropsABombAndRaisesTwoBlocksInABlockMove) {
    m_kit->AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    m_boss->GetStateComponent().SetState(Boss::kState_Idle, true);
    // The phase-0 cycle: laser, laser, bombs; each leaves its shot on the screen.
    struct Step {
        int32 state, type;
    };
    const Step steps[] = {{Boss::kState_LaserShotHold, ZovaHawfelLaser::kTypeKey},
                          {Boss::kState_LaserShotHold, ZovaHawfelLaser::kTypeKey},
                          {Boss::kState_BombDropEnd, ZovaHawfelBomb::kTypeKey}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        const std::set<tbActor*> before = ZovaHawfelBossActors(*m_kit, s.type);
        ASSERT_TRUE(FrameRun::LookThenStep(
            FrameRun::FramesIn(5.0f), [&] { m_kit->Frames(1); }, [&] { return m_boss->GetState() == s.state; }));
        m_kit->Frames(1);
        // A shot fired on entering the state: a bomb not there before, or a beam just grown.
        bool fresh = false;
        for (tbActor* a : ZovaHawfelBossActors(*m_kit, s.type)) {
            auto* beam = dynamic_cast<ZovaHawfelLaser*>(a);
            fresh = fresh || (beam ? beam->GetLength() < 1.0f : before.count(a) == 0);
        }
        EXPECT_TRUE(fresh);
        ASSERT_TRUE(FrameRun::LookThenStep(
            FrameRun::FramesIn(5.0f), [&] { m_kit->Frames(1); },
            [&] { return m_boss->GetState() == Boss::kState_Idle; }));
    }
    // A block move raises the two blocks, starts them once both are up, and returns to idle.
    m_boss->GetStateComponent().SetState(Boss::kState_BlockMoveIntro, true);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(5.0f), [&] { m_kit->Frames(1); },
        [&] { return m_boss->GetBlock(0) && m_boss->GetBlock(0)->GetState() == ZovaHawfelBlock::kState_Run; }));
    ASSERT_NE(m_boss->GetBlock(1), nullptr);
    EXPECT_EQ(ZovaHawfelBossCount(*m_kit, ZovaHawfelBlock::kTypeKey), 2);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(5.0f), [&] { m_kit->Frames(1); }, [&] { return m_boss->GetState() == Boss::kState_Idle; }));
    EXPECT_EQ(ZovaHawfelBossCount(*m_kit, ZovaHawfelBlock::kTypeKey), 2);
}

TEST_F(ZovaHawfelBossTest, ATeleportLeavesABouncerOnlyWhileFewerThanThreeStandAndLandsAcrossTheView) {
    for (const uint32 standing : {0u, 2u, 3u}) {
        SCOPED_TRACE(standing);
        TearDown();
        SetUp();
        m_kit->AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
        for (uint32 i = 0; i < standing; ++i) {
            auto* bouncer = new AngleBouncer(m_kit->ScreenEnv(), nullptr, tbVector3(-12.0f + 3.0f * f32(i), 8.0f, 0.0f),
                                             tbVector3(1.0f, 1.0f, 1.0f), true);
            bouncer->SetCullMode(tbActor::kCull_Never);
            m_kit->AddToScreen(bouncer);
        }
        m_kit->Frames(1);
        ASSERT_EQ(m_kit->ScreenEnv()->CountActorsByType(AngleBouncer::kTypeKey), standing);
        const f32 x0 = m_boss->GetPosition().x;
        m_boss->GetStateComponent().SetState(Boss::kState_TeleportOut, true);
        ASSERT_TRUE(FrameRun::LookThenStep(
            FrameRun::FramesIn(3.0f), [&] { m_kit->Frames(1); },
            [&] { return m_boss->GetState() == Boss::kState_TeleportIn; }));
        EXPECT_EQ(m_kit->ScreenEnv()->CountActorsByType(AngleBouncer::kTypeKey),
                  std::min(standing + 1u, Boss::kMaxBouncers));
        // He lands at least 9.6 from where he left, 12.8 from the camera's centre.
        EXPECT_GE(std::fabs(m_boss->GetPosition().x - x0), 9.6f);
    }
}

TEST_F(ZovaHawfelBossTest, AHeroWhoNeverLandsOnTheBirdIsSeatedOnItAfterTheWait) {
    // Right of the bird behind a wall, walked left and jumping, he never reaches it.
    m_kit->AddSolid(3.0f, 4.0f, 0.0f, 14.0f);
    TestHero* hero = m_kit->AddHero(tbVector3(8.0f, 0.0f, 0.0f));
    m_boss->GetStateComponent().SetState(Boss::kState_WaitForRider, true);
    m_kit->Frames(1);
    ASSERT_FALSE(FrameRun::LookThenStep(
        FrameRun::FramesIn(Boss::kRiderWait - 0.2f), [&] { m_kit->Frames(1); },
        [&] { return m_boss->GetState() != Boss::kState_WaitForRider; }))
        << m_boss->GetState() << " " << hero->GetPosition().x;
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(0.5f), [&] { m_kit->Frames(1); },
        [&] { return m_boss->GetState() == Boss::kState_FlyAway; }));
    EXPECT_TRUE(m_boss->IsRiderLanded());
    m_kit->Frames(2);
    EXPECT_EQ(hero->GetPlayerState(), Boss::kRiderPlayerState);
    EXPECT_NEAR(hero->GetPosition().y, m_boss->GetPosition().y + 1.6f, 0.2f);
}

TEST_F(ZovaHawfelBossTest, ALaterAttemptSkipsTheTalkOnceTheOnlookersHaveCome) {
    TearDown();
    m_kit.reset(new EnemyTestKit());
    std::string error;
    ASSERT_TRUE(tbSampleBirdKing::WriteBundles(".", &error)) << error;
    // The first onlooker's bundle only: the second one, missing, stays away.
    ASSERT_TRUE(tbSampleVevavuzuZova::WriteBundles(".", &error)) << error;
    tbLogCapture log;
    // The fight was reached once from this spawn point.
    tbSpawnPoint* point = m_kit->Screen().MakePoint({{"NAME", "zovaHawfelBoss"}});
    point->SetKeptValue(0, 1.0f);
    m_boss = new Boss(m_kit->ScreenEnv(), point, tbVector3(0.0f, 4.0f, 0.0f));
    m_kit->AddToScreen(m_boss);
    EXPECT_TRUE(m_boss->SkipsIntro());
    std::vector<int32> path;
    f32 talkAt = -1.0f;
    for (int32 i = 0; i < FrameRun::FramesIn(8.0f) && m_boss->GetState() != Boss::kState_Idle; ++i) {
        const int32 before = m_boss->GetState();
        const f32 t = m_boss->GetStateComponent().GetTimeInState();
        m_kit->Frames(1);
        EXPECT_FALSE(DialogueManager::GetInstance().IsRunning());
        if (path.empty() || path.back() != m_boss->GetState()) path.push_back(m_boss->GetState());
        if (before == Boss::kState_IntroTalk && m_boss->GetState() != before) talkAt = t;
    }
    // The fight's start hands over to the idle in the update it comes.
    const std::vector<int32> expected = {Boss::kState_IntroTalk, Boss::kState_CloakThrow, Boss::kState_Idle};
    EXPECT_EQ(path, expected);
    EXPECT_GE(talkAt, 1.0f) << "the onlookers walk in first";
    EXPECT_NE(m_boss->GetAudience(0), nullptr);
    EXPECT_EQ(m_boss->GetAudience(1), nullptr);
    EXPECT_TRUE(log.Contains("stays away")) << log.Text();
}

}  // namespace ZovaHawfelBossTests
