// The rirozudo boss: the idle choice from its counters, health and the volley phase, the waits
// and anchor decisions by campaign, the move targets from a fixed camera, the drained arena's
// cycle, the coins and diamonds of his attacks, and real frames beside a test hero: the plain
// intro to the fight start with the hiding layer's slide, his reaction to hits, the water of the
// later campaigns' slams, his defeat with the broken anchor and its dust, the fall his essence
// lets through the water and the aftermath's wait for the heroes' celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StatePath.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "bosses/RirozudoRuzezeBrokenAnchor.h"
#include "bosses/RirozudoRuzezeChest.h"
#include "bosses/RirozudoRuzezeFloatProjectile.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "enemies/EnemyEssence.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/DevoveEssence.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "math/tbRandom.h"
#include "player/KnockbackComponent.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleDevoveHero.h"
#include "tbSampleRirozudoBoss.h"

namespace RirozudoRuzezeBossTests {

namespace {

using B = RirozudoRuzezeBoss;

B::IdleInput Input(int32 a, int32 b, int32 phase, f32 cooldown, f32 health, int32 previous, tbVector3 from,
                   f32 cameraDistance, bool variant) {
    B::IdleInput in;
    in.counterA = a;
    in.counterB = b;
    in.volleyPhase = phase;
    in.chestCooldown = cooldown;
    in.health = health;
    in.previousState = previous;
    in.fromTarget = from;
    in.cameraDistance = cameraDistance;
    in.variant = variant;
    return in;
}

TEST(RirozudoRuzezeBossRules, TheIdleChoice) {
    const tbVector3 level(3.0f, 0.0f, 0.0f), below(3.0f, 5.0f, 0.0f), farBelow(9.0f, 5.0f, 0.0f);
    const struct {
        B::IdleInput in;
        int32 state, a, b, phase;
    } cases[] = {
        {Input(0, 0, 0, 5.0f, 1.0f, 1, level, 10.0f, false), B::kRzk_GroundSlam, 2, 2, 0},
        {Input(0, 0, 0, 5.0f, 1.0f, 1, level, 10.0f, true), B::kRzk_GroundSlam, 1, 2, 0},
        {Input(0, 2, 0, 0.0f, 0.4f, 1, level, 10.0f, false), B::kRzk_Retreat, 0, 2, 0},
        {Input(0, 2, 0, 0.0f, 0.4f, B::kRzk_Retreat, level, 10.0f, false), B::kRzk_ChestToss, 2, 2, 0},
        {Input(0, 2, 0, 0.5f, 0.2f, 1, level, 10.0f, false), B::kRzk_AnchorForward, 1, 1, 1},  // cooling down
        {Input(0, 2, 0, 0.0f, 0.41f, 1, level, 10.0f, false), B::kRzk_AnchorForward, 1, 1, 1},
        {Input(0, 2, 0, 5.0f, 1.0f, 1, below, 10.0f, false), B::kRzk_AnchorUp, 1, 1, 0},
        {Input(0, 2, 0, 5.0f, 1.0f, 1, farBelow, 10.0f, false), B::kRzk_AnchorForward, 1, 1, 1},
        {Input(0, 1, 0, 5.0f, 1.0f, 1, level, 10.0f, true), B::kRzk_AnchorUp, 0, 0, 0},
        {Input(0, 2, 1, 5.0f, 1.0f, 1, level, 10.0f, false), B::kRzk_AnchorUp, 1, 1, 2},
        {Input(0, 2, 2, 5.0f, 1.0f, 1, level, 10.0f, false), B::kRzk_DiamondVolley, 1, 1, 3},
        {Input(0, 2, 5, 5.0f, 1.0f, 1, level, 7.9f, false), B::kRzk_Step, 0, 1, 5},  // near the centre
    };
    for (const auto& c : cases) {
        const B::IdleChoice out = B::ChooseIdle(c.in);
        EXPECT_EQ(out.state, c.state) << "B " << c.in.counterB << " phase " << c.in.volleyPhase;
        EXPECT_EQ(out.counterA, c.a) << c.state;
        EXPECT_EQ(out.counterB, c.b) << c.state;
        EXPECT_EQ(out.volleyPhase, c.phase) << c.state;
    }
}

TEST(RirozudoRuzezeBossRules, WaitsByCampaignAndVariant) {
    const struct {
        bool stepping, variant, longWait;
        uint32 campaign;
        f32 wait;
    } cases[] = {
        {true, false, false, 0, 0.2f},        {true, true, false, 2, 0.13333334f},
        {true, false, true, 1, 1.25f},        {true, false, true, 0, 1.5f},
        {true, true, true, 3, 0.2f},          {false, false, false, 0, 0.53333336f},
        {false, true, false, 2, 0.33333334f}, {false, false, true, 1, 1.5f},
        {false, false, true, 0, 2.0f},        {false, true, true, 2, 1.2f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(B::IdleWait(c.stepping, c.variant, c.longWait, c.campaign), c.wait)
            << c.stepping << c.variant << c.longWait << c.campaign;
    }
    const f32 forward[] = {1.33334f, 1.1f, 0.13333334f, 1.33334f};
    for (uint32 campaign = 0; campaign < 4; ++campaign) {
        EXPECT_FLOAT_EQ(B::ForwardAnchorWait(campaign), forward[campaign]) << campaign;
    }
}

TEST(RirozudoRuzezeBossRules, TheForwardAnchorsPullDecision) {
    const struct {
        bool air, hit;
        tbVector3 from;
        uint32 campaign;
        bool variant, coin, pull;
    } cases[] = {
        {false, false, {5.0f, 0.0f, 0.0f}, 0, false, true, false},  // close and level: reeled back
        {false, false, {5.0f, 4.0f, 0.0f}, 0, false, false, true},  // 4 above or below: pulls
        {false, true, {5.0f, 0.0f, 0.0f}, 0, false, true, true},    // hit: the toss decides
        {false, true, {5.0f, 0.0f, 0.0f}, 0, false, false, false},
        {false, false, {9.0f, 0.0f, 0.0f}, 0, false, false, false},  // far: the toss
        {false, false, {5.0f, 0.0f, 0.0f}, 1, false, true, true},    // another campaign: the toss
        {true, false, {5.0f, 0.0f, 0.0f}, 0, false, false, true},    // in the air: always
        {false, false, {5.0f, 0.0f, 0.0f}, 2, true, false, true},    // the variant: always
    };
    for (const auto& c : cases) {
        EXPECT_EQ(B::DecideForwardPull(c.air, c.hit, c.from, c.campaign, c.variant, c.coin), c.pull)
            << c.air << c.hit << c.from.x << " " << c.from.y << " " << c.campaign;
    }
}

TEST(RirozudoRuzezeBossRules, MoveTargetsFromAFixedCamera) {
    const struct { f32 target, x; } closeIn[] = {{30.0f, 17.1f}, {-30.0f, -17.1f}, {5.0f, 5.0f}, {17.1f, 17.1f}};
    for (const auto& c : closeIn) EXPECT_FLOAT_EQ(B::CloseInTargetX(c.target, 0.0f, 20.0f), c.x) << c.target;
    EXPECT_FLOAT_EQ(B::RetreatTargetX(true, 4.0f, 20.0f), 20.0f) << "facing left: the right side behind";
    EXPECT_FLOAT_EQ(B::RetreatTargetX(false, 4.0f, 20.0f), -12.0f);
}

TEST(RirozudoRuzezeBossRules, TheDrainedArenasCycle) {
    const struct {
        int32 state;
        bool interruptible;
    } rows[] = {{B::kRzk_CoinBarrage, true}, {B::kRzk_JumpSlam, false},
                {B::kRzk_Jump, true},        {B::kRzk_DiamondVolley, true},
                {B::kRzk_Jump, true},        {B::kRzk_JumpSlam, true},
                {B::kRzk_GroundSlam, false}, {-1, false}};
    for (int32 p = 0; p < 8; ++p) {
        EXPECT_EQ(B::kCycle[p].state, rows[p].state) << p;
        EXPECT_EQ(B::IsCycleStepInterruptible(p), rows[p].interruptible) << p;
    }
    EXPECT_EQ(B::kCycle[2].jumpMode, 5);
    EXPECT_EQ(B::kCycle[4].jumpMode, 5);
}

TEST(RirozudoRuzezeBossRules, CoinsAndDiamondsOfTheAttacks) {
    const struct {
        int32 k;
        f32 vx, vy;
    } barrage[] = {{3, 22.0f, 25.0f}, {2, 15.0f, 17.0f}, {1, 8.0f, 9.0f}};
    for (const auto& c : barrage) {
        EXPECT_EQ(B::BarrageVelocity(c.k).x, c.vx) << c.k;
        EXPECT_EQ(B::BarrageVelocity(c.k).y, c.vy) << c.k;
    }
    const struct {
        int32 i;
        f32 side, x, y, vx, vy;
    } coins[] = {{0, -1.0f, 0.8f - 3.2f, 0.4f, -15.0f, 26.0f},
                 {1, -1.0f, 0.8f - 1.6f, 0.8f, -8.0f, 36.0f},
                 {0, 1.0f, 0.8f + 3.2f, 0.4f, 15.0f, 26.0f},
                 {1, 1.0f, 0.8f + 1.6f, 0.8f, 8.0f, 36.0f}};
    for (const auto& c : coins) {
        const tbVector3 at = B::JumpSlamCoinOffset(c.i, c.side, 1.0f), v = B::JumpSlamCoinVelocity(c.i, c.side);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.i << " " << c.side;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.i << " " << c.side;
        EXPECT_FLOAT_EQ(v.x, c.vx) << c.i << " " << c.side;
        EXPECT_FLOAT_EQ(v.y, c.vy) << c.i << " " << c.side;
    }
    EXPECT_FLOAT_EQ(B::VolleyFloatTime(0, false, 0.0f), 0.05f);
    EXPECT_FLOAT_EQ(B::VolleyFloatTime(3, false, 0.2f), 0.85f);
    EXPECT_FLOAT_EQ(B::VolleyFloatTime(1, true, 0.1f), 1.16666667f) << "rising: i + 1/6, no random part";
    EXPECT_EQ(B::kRainDiamonds, 4) << "the rain's count is that event's index, a plain 4";
    const f32 rain[] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (int32 i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(B::RainFloatTime(i), rain[i]) << i;
}

class RirozudoRuzezeBossTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleRirozudoBoss::Write(".", &error)) << error;
        tbRandom::Seed(170);
    }
    void TearDown() override { g_saveSlot.Reset(false); }
    B* Spawn(uint32 campaign, f32 x = 6.0f) {
        g_saveSlot.uPlayerType = campaign;
        m_hero = m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
        m_boss = m_kit.Spawn<B>({{"boss", "1"}}, tbVector3(x, 0.0f, 0.0f));
        return m_boss;
    }
    bool RunUntilState(int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                StatePath::Note(m_path, m_boss->GetState());
            },
            [&] { return m_boss->GetState() == state; });
    }
    /// Beaten with his last point: on the frame his defeat begins.
    void Beat() {
        m_boss->GetCombat().SetHealth(1.0f);
        m_boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(2, m_boss->GetPosition() + tbVector3(-1.0f, 0.0f, 0.0f)), 0);
        ASSERT_TRUE(RunUntilState(B::kRzk_Death, 1.0f)) << PathText();
    }
    /// From the aftermath to the restart; the hero is held in the air until 8.9 s, so he can
    /// celebrate only just before the nine seconds are up. True when he ever celebrated.
    bool AftermathToRestart(bool* celebrated) {
        *celebrated = false;
        m_celebratedAt = -1.0f;
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(30.0f),
            [&] {
                if (m_boss->GetState() == B::kRzk_Aftermath && m_boss->GetStateComponent().GetTimeInState() < 8.9f) {
                    m_hero->SetPosition(tbVector3(-6.0f, 6.0f, 0.0f));
                    if (m_hero->GetBody()) {
                        m_hero->SetVelocityX(0.0f);
                        m_hero->SetVelocityY(0.0f);
                    }
                }
                m_kit.Frames(1);
                StatePath::Note(m_path, m_boss->GetState());
                if (!*celebrated && m_hero->IsDeadOrCelebrating()) {
                    m_celebratedAt = m_boss->GetState() == B::kRzk_Aftermath
                                         ? m_boss->GetStateComponent().GetTimeInState()
                                         : 1000.0f;
                    *celebrated = true;
                }
            },
            [&] { return m_boss->GetState() == B::kRzk_Restart; });
    }
    /// Beaten in `campaign`, held high until just before 1.5 s of his defeat and let fall: the
    /// fastest fall seen until he lands.
    f32 FastestDeathFall(uint32 campaign, bool essence) {
        std::string error;
        EXPECT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
        const bool hadMaker = EnemyEssence::HasMaker();
        EnemyEssence::InstallMaker(&DevoveEssence::MakeDormant);
        Spawn(campaign);
        m_kit.Frames(2);
        Beat();
        EXPECT_EQ(m_boss->GetEssence() != nullptr, essence);
        tbPhysicsCharacterBox2D* body = m_boss->GetCharacter();
        f32 fastest = 0.0f;
        const tbVector3 high(m_boss->GetPosition().x, 8.0f, 0.0f);
        for (int32 f = 0; body && f < 60 * 20 && m_boss->GetState() == B::kRzk_Death; ++f) {
            if (m_boss->GetStateComponent().GetTimeInState() < 1.4f) {
                m_boss->SetPosition(high);
                body->SetVelocity(tbVector3());
            }
            m_kit.Frames(1);
            if (m_boss->GetState() == B::kRzk_Death) fastest = std::min(fastest, body->GetVelocity().y);
        }
        EXPECT_NE(body, nullptr);
        EXPECT_EQ(m_boss->GetState(), B::kRzk_DeathLand) << "he lands";
        EnemyEssence::InstallMaker(hadMaker ? &DevoveEssence::MakeDormant : nullptr);
        return fastest;
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }
    tbGLTestContext m_gl{400, 240};
    EnemyTestKit m_kit;
    TestHero* m_hero = nullptr;
    B* m_boss = nullptr;
    std::vector<int32> m_path;
    /// The aftermath's time when the hero first celebrated (-1 never).
    f32 m_celebratedAt = -1.0f;
};

TEST_F(RirozudoRuzezeBossTest, ThePlainIntroRevealsTheArenaAndStartsTheFight) {
    Spawn(0);
    EXPECT_EQ(m_boss->GetCounterA(), 2);
    EXPECT_EQ(m_boss->GetCounterB(), 2);
    ASSERT_TRUE(RunUntilState(B::kRzk_IntroReveal, 8.0f)) << PathText();
    m_kit.Frames(1);
    for (int32 f = 0; f < 60 && m_boss->GetSlideOffset().y > B::kSlideStop; ++f) m_kit.Frames(1);
    EXPECT_NEAR(m_boss->GetStateComponent().GetTimeInState(), 0.32f, 0.04f) << "20 a second down to -6.4";
    EXPECT_EQ(m_boss->GetSlideOffset().y, B::kSlideStop) << "stopped exactly there";
    // The fight start passes within its frame into the forward anchor.
    ASSERT_TRUE(RunUntilState(B::kRzk_AnchorForward, 3.0f)) << PathText();
    const std::vector<int32> intro = {B::kRzk_IntroWait, B::kRzk_IntroTalk, B::kRzk_IntroReveal, B::kRzk_AnchorForward};
    EXPECT_EQ(std::vector<int32>(m_path.begin(), m_path.begin() + 4), intro) << PathText();
    EXPECT_EQ(m_boss->GetStateComponent().GetPreviousState(), B::kRzk_FightStart);
    EXPECT_EQ(m_boss->GetSlideOffset().y, B::kSlideStop);
    EXPECT_EQ(m_boss->GetSpawnPoint()->GetKeptValue(0), 1.0f) << "the next attempt skips the intro";
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_word, BossRetry::kFightCheckpointWord);
}

TEST_F(RirozudoRuzezeBossTest, HitsKnockHimBackButNotPastTheArenaSidesNorByType4) {
    Spawn(0);
    m_kit.Frames(2);
    const struct {
        int32 type;
        f32 x, knockX, speed;
    } cases[] = {{2, 0.0f, 1.0f, 15.0f},   {2, 0.0f, -1.0f, -15.0f}, {4, 0.0f, 1.0f, 0.0f},
                 {2, -16.0f, -1.0f, 0.0f}, {2, -16.0f, 1.0f, 15.0f}, {2, 16.5f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        m_boss->GetKnockback()->Start(0.0f, 0.0f, 0.0f);
        m_boss->SetPosition(tbVector3(c.x, m_boss->GetPosition().y, 0.0f));
        m_boss->OnDamaged(EnemyTestKit::Blow(c.type, tbVector3(c.x - 1.0f, 0.0f, 0.0f), c.knockX, 0.0f));
        EXPECT_EQ(m_boss->GetKnockback()->GetSpeed(), c.speed) << c.type << " at " << c.x << " toward " << c.knockX;
    }
}

TEST_F(RirozudoRuzezeBossTest, TheVariantsFirstSlamDrainsTheArenaTheNextFloodsIt) {
    Spawn(2);
    EXPECT_TRUE(m_boss->IsVariant());
    EXPECT_EQ(m_boss->GetWaterMode(), 0);
    m_boss->RequestState(B::kRzk_GroundSlam);
    ASSERT_TRUE(RunUntilState(B::kRzk_Idle, 4.0f)) << PathText();
    EXPECT_EQ(m_boss->GetWaterMode(), 1) << "drained";
    m_boss->RequestState(B::kRzk_GroundSlam);
    m_kit.Frames(2);
    ASSERT_TRUE(RunUntilState(B::kRzk_Idle, 4.0f)) << PathText();
    EXPECT_EQ(m_boss->GetWaterMode(), 0) << "flooded again";
}

TEST_F(RirozudoRuzezeBossTest, BeatenHeThrowsHisBrokenAnchorWhichHoversAndDrops) {
    Spawn(0);
    m_kit.Frames(2);
    m_boss->GetCombat().SetHealth(1.0f);
    const size_t piecesBefore = tbRootChildren::OfClass<DebrisEffect>(m_kit.Env()).size();
    m_boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(2, m_boss->GetPosition() + tbVector3(-1.0f, 0.0f, 0.0f)), 0);
    ASSERT_TRUE(RunUntilState(B::kRzk_Death, 1.0f)) << PathText();
    EXPECT_TRUE(m_kit.Env().IsDeathHandlingSuppressed()) << "beaten, a hero's death ends nothing";
    // The broken chain's links fly off: at least ten of them, however short it was.
    EXPECT_GE(tbRootChildren::OfClass<DebrisEffect>(m_kit.Env()).size(), piecesBefore + 10);
    m_kit.Frames(1);
    std::vector<RirozudoRuzezeBrokenAnchor*> broken = tbRootChildren::OfClass<RirozudoRuzezeBrokenAnchor>(m_kit.Env());
    ASSERT_EQ(broken.size(), 1u);
    RirozudoRuzezeBrokenAnchor* anchor = broken[0];
    // It flies above this small room's view; the case follows it there.
    anchor->SetCullMode(tbActor::kCull_Never);
    bool hovered = false;
    // The defeat slows the screen's time: frames are counted generously.
    for (int32 f = 0; f < 60 * 30 && anchor->GetState() != RirozudoRuzezeBrokenAnchor::kState_Resting; ++f) {
        m_kit.Frames(1);
        hovered = hovered || anchor->GetState() == RirozudoRuzezeBrokenAnchor::kState_Hovering;
    }
    EXPECT_TRUE(hovered);
    EXPECT_EQ(anchor->GetState(), RirozudoRuzezeBrokenAnchor::kState_Resting) << "it drops and rests";
    tbParticleEffectComponent* dust = anchor->GetDust();
    ASSERT_NE(dust, nullptr) << "dust rises where it lands";
    EXPECT_EQ(dust->GetOwner(), anchor);
    EXPECT_TRUE(dust->IsEmitting());
    EXPECT_EQ(dust->GetEffectOffset().y, -1.6f);
    EXPECT_EQ(dust->GetEffectOffset().z, 4.0f);
    ASSERT_TRUE(RunUntilState(B::kRzk_Aftermath, 20.0f)) << PathText();
    EXPECT_EQ(m_boss->GetStateComponent().GetPreviousState(), B::kRzk_DeathLand) << "he landed first";
}

TEST_F(RirozudoRuzezeBossTest, TheAftermathWaitsForAHeroWhoLandsLateToFinishCelebrating) {
    Spawn(0);
    m_kit.Frames(2);
    Beat();
    ASSERT_TRUE(RunUntilState(B::kRzk_Aftermath, 20.0f)) << PathText();
    bool celebrated = false;
    ASSERT_TRUE(AftermathToRestart(&celebrated)) << PathText();
    EXPECT_TRUE(celebrated) << "asked every frame, he celebrates once he lands";
    EXPECT_GE(m_celebratedAt, 8.9f) << "held in the air, he lands only once let go";
    EXPECT_TRUE(m_hero->IsDeathOrCelebrationDone(0.0f)) << "the restart waits for the end of his celebration";
}

TEST_F(RirozudoRuzezeBossTest, WithoutHisCelebrationTheAftermathEndsAfterNineSeconds) {
    Spawn(0);
    m_kit.Frames(2);
    m_boss->SetCelebratesDefeat(false);
    Beat();
    ASSERT_TRUE(RunUntilState(B::kRzk_Aftermath, 20.0f)) << PathText();
    bool celebrated = false;
    ASSERT_TRUE(AftermathToRestart(&celebrated)) << PathText();
    EXPECT_FALSE(celebrated) << "no one is asked to celebrate";
    EXPECT_NEAR(m_boss->GetStateComponent().GetTimeInState(), 0.0f, 0.001f);
}

TEST_F(RirozudoRuzezeBossTest, OnceHisEssenceIsOutTheWaterStopsSlowingHisFall) {
    EXPECT_LT(FastestDeathFall(B::kCampaign_Alchemist, true), -20.0f) << "falling freely";
    // Landed, he sets his essence off; once it has gone to the hero his defeat goes on.
    EXPECT_TRUE(RunUntilState(B::kRzk_Aftermath, 30.0f)) << PathText();
}

TEST_F(RirozudoRuzezeBossTest, WithoutAnEssenceTheWaterSlowsHisFallToTheEnd) {
    EXPECT_GT(FastestDeathFall(B::kCampaign_Hero, false), -12.0f)
        << "held near 10 by the water (one frame's gravity past it at most)";
}

TEST_F(RirozudoRuzezeBossTest, TheKingsIntroHangsGrabsAndThrowsBeforeTheTalk) {
    Spawn(B::kCampaign_King);
    ASSERT_TRUE(RunUntilState(B::kRzk_IntroThrow, 12.0f)) << PathText();
    ASSERT_NE(m_boss->GetAnim(), nullptr);
    EXPECT_FLOAT_EQ(m_hero->GetSpriteOffset().z, m_boss->GetAnim()->GetOffset().z - 1.0f) << "held in front of him";
    ASSERT_TRUE(RunUntilState(B::kRzk_IntroReveal, 12.0f)) << PathText();
    // The wait gives way to the hang on the first frame: the knight is on screen at once.
    const std::vector<int32> intro = {B::kRzk_IntroHang, B::kRzk_IntroGrab, B::kRzk_IntroThrow, B::kRzk_IntroTalk,
                                      B::kRzk_IntroReveal};
    EXPECT_EQ(m_path, intro) << PathText();
    EXPECT_FALSE(m_boss->HasEXLook()) << "the diving look ends with the throw";
}

TEST_F(RirozudoRuzezeBossTest, TheScriptedFormActsOnlyOnRequests) {
    g_saveSlot.uPlayerType = B::kCampaign_King;
    m_hero = m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    m_boss = m_kit.Spawn<B>({{"SCRIPTED", ""}}, tbVector3(6.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_boss->IsScripted());
    EXPECT_EQ(m_boss->GetWaterMover(), nullptr) << "no water in the scripted form";
    m_kit.RunFor(1.0f);
    EXPECT_EQ(m_boss->GetState(), B::kRzk_ScriptHidden) << "hidden until the scene asks";
    m_boss->RequestState(B::kRzk_ScriptDrop);
    ASSERT_TRUE(RunUntilState(B::kRzk_ScriptIdle, 6.0f)) << PathText();
    m_boss->RequestState(B::kRzk_ScriptThrow);
    m_kit.Frames(2);
    ASSERT_TRUE(RunUntilState(B::kRzk_ScriptIdle, 4.0f)) << PathText();
    const std::vector<int32> path = {B::kRzk_ScriptDrop, B::kRzk_ScriptIdle, B::kRzk_ScriptThrow, B::kRzk_ScriptIdle};
    EXPECT_EQ(m_path, path) << PathText();
    EXPECT_EQ(m_boss->GetRequestCount(), 2);
    EXPECT_EQ(tbRootChildren::CountOfClass<Projectile>(m_kit.Env()), 2) << "the throw is played twice, one anchor each";
}

TEST_F(RirozudoRuzezeBossTest, TheChestTossCatchesAHeroAndTheAnchorGoesForIt) {
    Spawn(0);
    m_kit.Frames(2);
    m_boss->RequestState(B::kRzk_ChestToss);
    ASSERT_TRUE(RunUntilState(B::kRzk_ChestWait, 2.0f)) << PathText();
    RirozudoRuzezeChest* chest = m_boss->GetChest();
    ASSERT_NE(chest, nullptr) << "tossed from the chest point";
    EXPECT_FLOAT_EQ(m_boss->GetChestCooldown(), B::kChestCooldown);
    ASSERT_TRUE(RunUntilState(B::kRzk_DiamondRain, 2.0f)) << PathText();
    ASSERT_TRUE(RunUntilState(B::kRzk_ChestWait, 2.0f)) << PathText();
    EXPECT_EQ(tbRootChildren::CountOfClass<RirozudoRuzezeFloatProjectile>(m_kit.Env()), B::kRainDiamonds);
    for (int32 f = 0; f < 60 * 3 && chest->GetState() != RirozudoRuzezeChest::kState_Vortex; ++f) m_kit.Frames(1);
    ASSERT_EQ(chest->GetState(), RirozudoRuzezeChest::kState_Vortex);
    chest->OnAttackLanded(&m_hero->GetCombat(), 1);
    m_kit.RunFor(1.9f);
    EXPECT_EQ(m_boss->GetState(), B::kRzk_ChestWait) << "not before the hero is held 2 s";
    ASSERT_TRUE(RunUntilState(B::kRzk_AnchorForward, 0.5f)) << PathText();
    EXPECT_EQ(m_boss->IsFacingLeft(), chest->GetPosition().x < m_boss->GetPosition().x) << "he faces the chest";
}

}  // namespace

}  // namespace RirozudoRuzezeBossTests
