// The giant king's body and rules: where his construction starts him, which blows land on
// which defence box in each phase, how much they hurt, the recoil side, the two defeats, and
// the frame his eyes show for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaZovaProj.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleGigaZova.h"

namespace GigaZovaBossTests {

namespace {

using GZ = GigaZovaBoss;

class GigaZovaBossTest : public ::testing::Test {
protected:
    explicit GigaZovaBossTest(int32 mode = 0) : m_kit(true, mode) {}
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleGigaZova::Write(".", &error)) << error;
    }
    GZ* Make(f32 keptValue = 0.0f) {
        tbSpawnPoint* point = m_kit.Screen().MakePoint({});
        if (point && keptValue != 0.0f) point->SetKeptValue(0, keptValue);
        auto* boss = new GZ(m_kit.ScreenEnv(), point, tbVector3(0.0f, 4.0f, 0.0f));
        m_kit.AddToScreen(boss);
        // A hero standing keeps him from laughing; he stands below and right of the king.
        if (m_addHero && !m_hero) m_hero = m_kit.AddHero(boss->GetPosition() + tbVector3(10.0f, -6.0f, 0.0f));
        return boss;
    }
    void Enter(GZ* boss, int32 state) {
        boss->GetStateComponent().SetState(state, true);
        m_kit.Frames(1);
        ASSERT_EQ(boss->GetState(), state);
    }
    /// The fight start hands over to the first idle at once.
    void StartFight(GZ* boss) {
        boss->GetStateComponent().SetState(GZ::kState_FightStart, true);
        m_kit.Frames(1);
        ASSERT_EQ(boss->GetState(), GZ::kState_Idle);
        ASSERT_EQ(boss->GetStateComponent().GetPreviousState(), GZ::kState_FightStart);
    }
    static AttackData Blow(int32 type, f32 knockX, f32 knockY = 0.5f, f32 damage = 1.0f, uint64 flags = 0) {
        AttackData attack = EnemyTestKit::Blow(type, tbVector3(), knockX, damage, flags);
        attack.SetKnockbackDirY(knockY);
        return attack;
    }
    tbGLTestContext m_gl{400, 240};
    EnemyTestKit m_kit;
    bool m_addHero = true;
    TestHero* m_hero = nullptr;
};

class GigaZovaBossChallengeTest : public GigaZovaBossTest {
protected:
    GigaZovaBossChallengeTest() : GigaZovaBossTest(gkEnv::kMode_Challenge) {}
};

TEST_F(GigaZovaBossTest, BuildsItsPartsAndStartsTheIntroUnlessTheFightBegunBefore) {
    GZ* boss = Make();
    EXPECT_EQ(boss->GetTypeKey(), GZ::kTypeKey);
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), GZ::kState_IntroRise);
    EXPECT_EQ(boss->GetEnemyFlags(), GZ::kEnemyFlags);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), GZ::kHealth);
    EXPECT_EQ(boss->GetCombat().GetDefenseShapeCount(), 3);
    EXPECT_EQ(boss->GetNextHandStep(), 45);
    EXPECT_FLOAT_EQ(boss->GetEyeAttackCountdown(), 0.75f);
    // Everything starts hidden; the lasers do not follow him.
    for (tbAnimComponent* part : {boss->GetAnim(), boss->GetEye(true), boss->GetEye(false), boss->GetMouth(),
                                  boss->GetBody(), boss->GetRing(), boss->GetLaser(true), boss->GetLaser(false)}) {
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->IsVisible());
    }
    EXPECT_EQ(boss->GetLaser(true)->GetFollowTarget(), nullptr);
    EXPECT_TRUE(boss->GetBody()->HasNode("arm_left"));
    // The eye points come from the head's nodes, the emission points from the eyes'.
    const tbVector3 eye = boss->GetEyePoint(true, false) - boss->GetPosition();
    EXPECT_NEAR(eye.x, tbSampleGigaZova::kEyeLeftX * 0.1f, 1e-4f);
    EXPECT_NEAR(eye.y, tbSampleGigaZova::kEyeY * 0.1f, 1e-4f);
    EXPECT_NEAR((boss->GetEyePoint(false, true) - boss->GetPosition()).y, tbSampleGigaZova::kEmissionY * 0.1f, 1e-4f);

    GZ* again = Make(3.0f);
    EXPECT_EQ(again->GetStateComponent().GetPendingState(), GZ::kState_IntroSkipped);
    GZ* early = Make(2.0f);
    EXPECT_EQ(early->GetStateComponent().GetPendingState(), GZ::kState_IntroRise);
}

TEST_F(GigaZovaBossChallengeTest, AChallengeSkipsTheIntro) {
    EXPECT_EQ(Make()->GetStateComponent().GetPendingState(), GZ::kState_IntroSkipped);
}

TEST_F(GigaZovaBossTest, HitRulesByBoxTypeKnockbackAndPhase) {
    GZ* boss = Make();
    m_kit.Frames(1);
    tbActor* ignored = new tbActor(m_kit.ScreenEnv(), nullptr);
    ignored->SetTypeKey(356);
    m_kit.AddToScreen(ignored);
    enum Phase { kWhole, kBroken, kHeadBreak, kDizadi };
    const struct {
        Phase phase;
        int32 box, type;
        f32 knockX, knockY, damage;
        uint32 flags;
        bool ignoredAttacker;
        uint32 expected;
    } cases[] = {
        {kWhole, 0, 1, 1.0f, 0.5f, 150.0f, 0, false, 0x201},   // 1: lethal, whatever the phase
        {kBroken, 1, 1, 1.0f, 0.5f, 150.0f, 0, false, 0x201},  // 1
        {kWhole, 2, 34, 0.5f, 1.0f, 1.0f, 0, false, 0},        // 2: an upward poke on whole eyes
        {kWhole, 2, 34, 0.5f, 0.0f, 1.0f, 0, false, 0x42},     // 2 misses; 5
        {kBroken, 2, 34, 0.5f, 1.0f, 1.0f, 0, false, 0x42},    // 2 holds for whole eyes only; 5
        {kWhole, 0, 1, 1.0f, 0.5f, 1.0f, 0, true, 0},          // 3: an ignored attacker
        {kBroken, 0, 33, 1.0f, 0.5f, 1.0f, 0, false, 6},       // 4
        {kWhole, 2, 35, 1.0f, 0.5f, 1.0f, 0, false, 0x42},     // 5
        {kWhole, 2, 4, 1.0f, 0.5f, 1.0f, 0, false, 0},         // 5
        {kHeadBreak, 1, 4, 1.0f, 0.5f, 1.0f, 0, false, 0x45},  // 6
        {kHeadBreak, 1, 1, 1.0f, 0.5f, 1.0f, 0, false, 6},     // 6
        {kHeadBreak, 0, 4, 1.0f, 0.5f, 1.0f, 0, false, 0x45},  // 6
        {kHeadBreak, 0, 35, 1.0f, 0.5f, 1.0f, 0, false, 6},    // 6
        {kHeadBreak, 0, 1, 1.0f, 0.5f, 1.0f, 0, false, 0},     // 6
        {kWhole, 0, 1, 1.0f, 0.5f, 1.0f, 0x1000, false, 6},    // 7: guard break
        {kDizadi, 0, 1, -1.0f, 0.5f, 1.0f, 0, false, 0},       // 7: dizzy
        {kWhole, 0, 4, -1.0f, 0.5f, 1.0f, 0, false, 0},        // 7
        {kWhole, 1, 40, 1.0f, 0.5f, 1.0f, 0, false, 6},        // 7
        {kWhole, 0, 2, -1.0f, 0.5f, 1.0f, 0, false, 6},        // 7: box 0 from the wrong side
        {kWhole, 0, 1, -1.0f, 0.5f, 1.0f, 0, false, 0},        // 7
        {kWhole, 1, 1, 1.0f, 0.5f, 1.0f, 0, false, 0},         // 7: box 1 from the wrong side
        {kBroken, 1, 4, 1.0f, 0.5f, 1.0f, 0, false, 0x45},     // 8
        {kBroken, 2, 1, 1.0f, 0.5f, 1.0f, 0, false, 6},        // 8
        {kBroken, 0, 34, 1.0f, 0.5f, 1.0f, 0, false, 6},       // 8
        {kBroken, 0, 1, 1.0f, 0.5f, 1.0f, 0, false, 0},        // 8
    };
    for (const auto& c : cases) {
        boss->SetEyesBroken(c.phase == kBroken);
        boss->SetDizadiTime(c.phase == kDizadi ? 1.0f : 0.0f);
        boss->GetStateComponent().SetState(c.phase == kHeadBreak ? GZ::kState_HeadBreak : GZ::kState_Idle, true);
        m_kit.Frames(1);
        boss->SetDizadiTime(c.phase == kDizadi ? 1.0f : 0.0f);
        AttackData attack = Blow(c.type, c.knockX, c.knockY, c.damage, c.flags);
        if (c.ignoredAttacker) attack.SetAttacker(ignored);
        EXPECT_EQ(boss->HitFlagsFor(attack, c.box), c.expected)
            << "phase " << c.phase << " box " << c.box << " type " << c.type << " knock " << c.knockX;
    }
    // The ordinary blows that land go through the enemy rules and apply damage.
    boss->SetEyesBroken(false);
    boss->GetStateComponent().SetState(GZ::kState_Idle, true);
    m_kit.Frames(1);
    EXPECT_NE(boss->HitFlagsFor(Blow(1, 1.0f), 0) & 0x1, 0u);
    EXPECT_NE(boss->HitFlagsFor(Blow(1, -1.0f), 1) & 0x1, 0u);
    boss->SetEyesBroken(true);
    EXPECT_NE(boss->HitFlagsFor(Blow(4, 1.0f), 0) & 0x1, 0u);
    boss->GetCombat().SetDead(true);
    EXPECT_EQ(boss->HitFlagsFor(Blow(4, 1.0f), 1), 0u);
    boss->SetEyesBroken(false);
    EXPECT_EQ(boss->HitFlagsFor(Blow(1, 1.0f), 0), 6u);
}

TEST_F(GigaZovaBossTest, DamageIsClampedByPhase) {
    GZ* boss = Make();
    Enter(boss, GZ::kState_Idle);
    const struct {
        bool broken, headBreak;
        f32 damage, expected;
    } cases[] = {{false, false, 0.5f, 0.5f},   {false, false, 5.0f, 1.0f}, {false, false, 12.0f, 12.0f},
                 {false, false, 10.0f, 10.0f}, {true, false, 0.5f, 2.0f},  {true, false, 5.0f, 5.0f},
                 {true, true, 5.0f, 0.0f}};
    for (const auto& c : cases) {
        boss->SetEyesBroken(c.broken);
        Enter(boss, c.headBreak ? GZ::kState_HeadBreak : GZ::kState_Idle);
        AttackData attack = Blow(1, 1.0f, 0.5f, c.damage);
        boss->PrepareHit(attack);
        EXPECT_FLOAT_EQ(attack.GetDamage(), c.expected) << c.broken << " " << c.headBreak << " " << c.damage;
    }
}

TEST_F(GigaZovaBossTest, EnoughDamageStartsARecoilAwayFromTheBlow) {
    GZ* boss = Make();
    Enter(boss, GZ::kState_Idle);
    const f32 centreX = boss->GetArenaCentre().x;
    tbActor* attacker = new tbActor(m_kit.ScreenEnv(), nullptr);
    m_kit.AddToScreen(attacker);
    const struct {
        f32 bossX, knockX, attackerX;
        bool withAttacker;
        f32 side;
    } sides[] = {
        {0.0f, 1.0f, 0.0f, false, 1.0f},    {0.0f, -1.0f, 0.0f, false, -1.0f},
        {0.0f, 0.0f, 0.0f, false, 1.0f},    {0.0f, 0.0f, 4.0f, true, -1.0f},   // no push: away from the attacker
        {0.0f, 0.0f, -4.0f, true, 1.0f},    {10.0f, 1.0f, 0.0f, false, 0.0f},  // at the arena's edge
        {-10.0f, -1.0f, 0.0f, false, 0.0f}, {10.0f, -1.0f, 0.0f, false, -1.0f},
    };
    for (const auto& c : sides) {
        boss->SetPosition(tbVector3(centreX + c.bossX, boss->GetPosition().y, 0.0f));
        attacker->SetPosition(tbVector3(centreX + c.attackerX, 0.0f, 0.0f));
        AttackData attack = Blow(1, c.knockX);
        if (c.withAttacker) attack.SetAttacker(attacker);
        EXPECT_FLOAT_EQ(boss->RecoilSideFor(attack), c.side) << c.bossX << " " << c.knockX << " " << c.attackerX;
    }
    boss->SetPosition(tbVector3(centreX, boss->GetPosition().y, 0.0f));

    // Three units of damage in all start the recoil; fewer do not.
    boss->OnDamaged(Blow(1, -1.0f, 0.5f, 2.0f));
    EXPECT_EQ(boss->GetHitsInState(), 1);
    EXPECT_FALSE(boss->GetStateComponent().IsStatePending());
    boss->OnDamaged(Blow(1, -1.0f, 0.5f, 1.0f));
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), GZ::kState_Recoil);
    EXPECT_FLOAT_EQ(boss->GetRecoil().x, -1.0f);
    EXPECT_GT(boss->GetEyeHitTime(), 0.0f);

    // The dizzy flag and a poke's longer eye hit.
    Enter(boss, GZ::kState_HandStepHold);
    boss->OnDamaged(Blow(34, 1.0f, 0.0f, 1.0f, uint64(0x2000000)));
    EXPECT_FLOAT_EQ(boss->GetDizadiTime(), 1.0f);
    EXPECT_FLOAT_EQ(boss->GetEyeHitTime(), 52.0f / 60.0f);
}

TEST_F(GigaZovaBossTest, TheFirstKillBreaksTheHeadAndTheSecondEndsTheFight) {
    GZ* boss = Make();
    Enter(boss, GZ::kState_Idle);
    boss->OnKilled(Blow(1, 1.0f));
    EXPECT_TRUE(boss->GetCombat().IsDead());
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), GZ::kState_FirstDefeat);
    boss->GetCombat().SetDead(false);
    boss->SetEyesBroken(true);
    boss->OnKilled(Blow(1, 1.0f));
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), GZ::kState_FinalDefeat);
}

TEST(GigaZovaBossRules, EyeFramesByLookDirection) {
    const struct {
        f32 x, y;
        int32 frame;
    } cases[] = {{1.0f, 0.0f, 7},  {-1.0f, 0.0f, 3}, {0.7f, 0.7f, 8},   {-0.7f, 0.7f, 2},
                 {0.0f, 1.0f, 1},  {0.7f, -0.7f, 6}, {-0.7f, -0.7f, 4}, {0.0f, -1.0f, 5},
                 {0.5f, 0.86f, 1}, {0.9f, 0.43f, 7}, {0.6f, -0.8f, 5},  {0.61f, -0.79f, 6}};
    for (const auto& c : cases) EXPECT_EQ(GZ::EyeFrameFor(tbVector3(c.x, c.y, 0.0f)), c.frame) << c.x << ", " << c.y;
}

TEST_F(GigaZovaBossTest, TheEyesFollowAFarTargetAndALaserHidesWhenItsSequenceEnds) {
    m_addHero = false;
    GZ* boss = Make();
    m_kit.AddHero(boss->GetPosition() + tbVector3(12.0f, 2.88f, 0.0f));
    Enter(boss, GZ::kState_Idle);
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetEyeFrame(true), 7);
    EXPECT_EQ(boss->GetEyeFrame(false), 7);
    // The sideways laser mode looks out of both eyes.
    boss->SetEyeAttackMode(2);
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetEyeFrame(true), 7);
    EXPECT_EQ(boss->GetEyeFrame(false), 3);
    boss->SetEyeAttackMode(0);

    boss->ReadyLaser(true, 1);
    EXPECT_TRUE(boss->GetLaser(true)->IsVisible());
    m_kit.Frames(1);
    const tbVector3 at = boss->GetLaser(true)->GetPosition();
    EXPECT_FLOAT_EQ(at.z, 0.9f);
    EXPECT_NEAR(at.x, boss->GetEyePoint(true, true).x, 1e-4f);
    bool hidden = false;
    for (int32 f = 0; f < 30 && !hidden; ++f) {
        m_kit.Frames(1);
        hidden = !boss->GetLaser(true)->IsVisible();
    }
    EXPECT_TRUE(hidden);
}

}  // namespace

}  // namespace GigaZovaBossTests

namespace GigaZovaBossTests {

namespace {

TEST(GigaZovaBossVolley, ShotTimesNormalAndEnraged) {
    const struct {
        int32 n;
        bool enraged;
        f32 t;
    } cases[] = {{0, false, 16.0f / 60.0f},        {1, false, 1.4f + 16.0f / 60.0f}, {2, false, 2.8f + 16.0f / 60.0f},
                 {3, false, 2.8f + 16.0f / 60.0f}, {0, true, 16.0f / 60.0f},         {1, true, 1.8f + 16.0f / 60.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GZ::VolleyShotTime(c.n, c.enraged), c.t) << c.n << " " << c.enraged;
    EXPECT_EQ(GZ::VolleyShots(false), 3);
    EXPECT_EQ(GZ::VolleyShots(true), 2);
    EXPECT_TRUE(GZ::EyeClockRunsIn(GZ::kState_Idle, false));
    EXPECT_FALSE(GZ::EyeClockRunsIn(GZ::kState_Idle, true));
    EXPECT_TRUE(GZ::EyeClockRunsIn(44, true));
    EXPECT_FALSE(GZ::EyeClockRunsIn(GZ::kState_Recoil, false));
}

TEST_F(GigaZovaBossTest, TheFirstEyeAttackIsAVolleyOfThreeFromTheEyeFacingTheTarget) {
    GZ* boss = Make();
    StartFight(boss);
    const f32 start = boss->GetStateComponent().GetTimeInState();
    std::vector<f32> shotTimes;
    std::vector<GigaZovaProj*> shots;
    for (int32 f = 0; f < 300 && shotTimes.size() < 4; ++f) {
        m_kit.Frames(1);
        std::vector<GigaZovaProj*> now = tbRootChildren::OfClass<GigaZovaProj>(m_kit.Env());
        for (GigaZovaProj* p : now) {
            if (std::find(shots.begin(), shots.end(), p) == shots.end()) {
                shots.push_back(p);
                shotTimes.push_back(boss->GetEyeAttackClock());
                EXPECT_EQ(p->GetShot(), int32(shotTimes.size()) - 1);
                EXPECT_GT(p->GetDirection().x, 0.0f);
                EXPECT_LT(p->GetDirection().y, 0.0f);
            }
        }
    }
    (void)start;
    EXPECT_EQ(boss->GetEyeAttackMode(), 1);
    EXPECT_EQ(boss->GetEyeVolleys(), 1);
    EXPECT_TRUE(boss->IsAimingLeftEye());
    ASSERT_EQ(shotTimes.size(), 3u);
    for (int32 n = 0; n < 3; ++n) EXPECT_NEAR(shotTimes[n], GZ::VolleyShotTime(n, false), 1.5f / 60.0f) << n;
    EXPECT_EQ(boss->GetShotsFired(), 3);
}

}  // namespace

}  // namespace GigaZovaBossTests

namespace GigaZovaBossTests {

namespace {

TEST_F(GigaZovaBossTest, ARecoilCancelsTheVolleyRisesAwayAndReturnsToIdle) {
    GZ* boss = Make();
    StartFight(boss);
    for (int32 f = 0; f < 200 && boss->GetShotsFired() < 1; ++f) m_kit.Frames(1);
    ASSERT_EQ(boss->GetShotsFired(), 1);
    const tbVector3 from = boss->GetPosition();
    boss->OnDamaged(Blow(1, -1.0f, 0.5f, 3.0f));
    m_kit.Frames(1);
    ASSERT_EQ(boss->GetState(), GZ::kState_Recoil);
    EXPECT_TRUE(boss->GetMouth()->IsVisible());
    EXPECT_FLOAT_EQ(boss->GetDamageTaken(), 0.0f);
    EXPECT_NEAR(boss->GetMoveTo().x, from.x - 3.6f, 1e-4f);
    EXPECT_NEAR(boss->GetMoveTo().y, from.y + 1.28f, 1e-4f);
    f32 highest = from.y;
    for (int32 f = 0; f < 60 && boss->GetState() == GZ::kState_Recoil; ++f) {
        m_kit.Frames(1);
        highest = std::fmax(highest, boss->GetPosition().y);
        if (boss->GetState() == GZ::kState_Recoil) {
            EXPECT_FLOAT_EQ(boss->GetEyeAttackCountdown(), 2.0f);
        }
    }
    EXPECT_EQ(boss->GetState(), GZ::kState_Idle);
    EXPECT_NEAR(highest, from.y + 1.28f, 0.05f);
    EXPECT_NEAR(boss->GetPosition().x, from.x - 3.6f, 1e-4f);
    EXPECT_EQ(boss->GetLandings(), 1);
    EXPECT_FALSE(boss->GetMouth()->IsVisible());
    // No further shot of the cancelled volley leaves.
    const int32 shots = tbRootChildren::CountOfClass<GigaZovaProj>(m_kit.Env());
    m_kit.Frames(30);
    EXPECT_EQ(tbRootChildren::CountOfClass<GigaZovaProj>(m_kit.Env()), shots);
}

TEST_F(GigaZovaBossTest, ARecoilAtTheArenaEdgeRisesStraightUp) {
    GZ* boss = Make();
    Enter(boss, GZ::kState_Idle);
    boss->SetPosition(tbVector3(boss->GetArenaCentre().x + 10.0f, boss->GetPosition().y, 0.0f));
    const tbVector3 from = boss->GetPosition();
    boss->OnDamaged(Blow(1, 1.0f, 0.5f, 3.0f));
    m_kit.Frames(1);
    ASSERT_EQ(boss->GetState(), GZ::kState_Recoil);
    EXPECT_FLOAT_EQ(boss->GetRecoil().x, 0.0f);
    EXPECT_NEAR(boss->GetMoveTo().x, from.x, 1e-4f);
    EXPECT_NEAR(boss->GetMoveTo().y, from.y + 1.28f, 1e-4f);
}

}  // namespace

}  // namespace GigaZovaBossTests

namespace GigaZovaBossTests {

namespace {

TEST_F(GigaZovaBossTest, WithNoHeroStandingHeLaughsOnceAndIdlesAgain) {
    m_addHero = false;
    GZ* boss = Make();
    boss->GetStateComponent().SetState(GZ::kState_Idle, true);
    for (int32 f = 0; f < 3 && boss->GetState() != GZ::kState_Laugh; ++f) m_kit.Frames(1);
    ASSERT_EQ(boss->GetState(), GZ::kState_Laugh);
    EXPECT_EQ(boss->GetStateComponent().GetPreviousState(), GZ::kState_Idle);
    m_kit.Frames(10);
    EXPECT_TRUE(boss->GetMouth()->IsVisible());
    EXPECT_TRUE(boss->GetMouth()->IsPlaying("mouthLaugh"));
    for (int32 f = 0; f < 200 && boss->GetState() == GZ::kState_Laugh; ++f) m_kit.Frames(1);
    EXPECT_EQ(boss->GetState(), GZ::kState_Idle);
    EXPECT_FALSE(boss->GetMouth()->IsVisible());
    m_kit.Frames(30);
    EXPECT_EQ(boss->GetState(), GZ::kState_Idle);
}

TEST_F(GigaZovaBossTest, TheBreakableBlocksAboveTheArenaMiddleGoAfterAQuarterSecond) {
    GZ* boss = Make();
    const f32 middle = boss->GetArenaCentre().y;
    tbActor* above = new tbActor(m_kit.ScreenEnv(), nullptr);
    tbActor* below = new tbActor(m_kit.ScreenEnv(), nullptr);
    for (tbActor* block : {above, below}) {
        block->SetTypeKey(GZ::kBlockType);
        block->SetCullMode(tbActor::kCull_Never);
        m_kit.AddToScreen(block);
    }
    above->SetPosition(tbVector3(0.0f, middle + 2.0f, 0.0f));
    below->SetPosition(tbVector3(0.0f, middle - 2.0f, 0.0f));
    tbActorWatch aboveWatch(above), belowWatch(below);
    m_kit.Frames(12);
    EXPECT_FALSE(aboveWatch.IsLeaving());
    m_kit.Frames(6);
    EXPECT_TRUE(aboveWatch.IsLeaving());
    EXPECT_FALSE(belowWatch.IsLeaving());
}

}  // namespace

}  // namespace GigaZovaBossTests

namespace GigaZovaBossTests {

namespace {

TEST(GigaZovaBossTravel, TweensByNextStatePreviousStateAndDistance) {
    const struct {
        int32 next, previous;
        f32 dx;
        uint32 curveX;
        f32 secondsX;
        uint32 curveY;
        f32 secondsY;
    } cases[] = {
        {53, 1, 7.0f, 40, 32.0f / 60.0f, 34, 0.8f},
        {44, 1, -6.4f, 40, 32.0f / 60.0f, 34, 0.8f},
        {44, 1, 6.3f, 17, 28.0f / 60.0f, 33, 28.0f / 60.0f},
        {45, 45, 2.0f, 17, 40.0f / 60.0f, 17, 40.0f / 60.0f},
        {45, 1, 12.0f, 17, 28.0f / 60.0f, 33, 28.0f / 60.0f},
        {52, 1, 12.0f, 17, 0.9f, 17, 0.9f},
        {54, 1, 1.0f, 17, 0.9f, 17, 0.9f},
        {46, 1, 6.0f, 17, 38.0f / 60.0f, 33, 38.0f / 60.0f},
        {48, 1, -9.0f, 40, 80.0f / 60.0f, 34, 80.0f / 60.0f},
    };
    for (const auto& c : cases) {
        const GZ::TravelTweens t = GZ::PlanTravel(c.next, c.previous, c.dx);
        EXPECT_EQ(t.curveX, c.curveX) << c.next << " " << c.previous << " " << c.dx;
        EXPECT_FLOAT_EQ(t.secondsX, c.secondsX) << c.next << " " << c.previous << " " << c.dx;
        EXPECT_EQ(t.curveY, c.curveY) << c.next << " " << c.previous << " " << c.dx;
        EXPECT_FLOAT_EQ(t.secondsY, c.secondsY) << c.next << " " << c.previous << " " << c.dx;
    }
}

TEST(GigaZovaBossTravel, TheAttackChoiceAndTheBubblesWhenFewBlocksRemain) {
    EXPECT_EQ(GZ::ChooseAttack(45, 0, 1, 40), 45);
    EXPECT_EQ(GZ::ChooseAttack(45, 0, 1, 0), 45);
    EXPECT_EQ(GZ::ChooseAttack(45, 2, 0, 40), 52);
    EXPECT_EQ(GZ::ChooseAttack(45, 2, 1, 11), 53);
    EXPECT_EQ(GZ::ChooseAttack(45, 2, 2, 40), 54);
    for (int32 index = 0; index < 3; ++index) EXPECT_EQ(GZ::ChooseAttack(44, 1, index, 10), 54) << index;
}

TEST_F(GigaZovaBossTest, FromIdleHeTravelsToTheHandStepsPlaceFacingTheHero) {
    GZ* boss = Make();
    Enter(boss, GZ::kState_Recoil);
    boss->GetStateComponent().SetState(GZ::kState_Idle, true);
    m_kit.Frames(1);
    // After a recoil the choice waits a fifth of a second.
    for (int32 f = 0; f < 30 && boss->GetState() == GZ::kState_Idle; ++f) m_kit.Frames(1);
    ASSERT_EQ(boss->GetState(), GZ::kState_Travel);
    EXPECT_EQ(boss->GetNextState(), GZ::kState_HandStepCatch);
    // The hero stands right of him: he goes to the left side, above the arena's middle.
    const tbVector3 centre = boss->GetArenaCentre();
    EXPECT_NEAR(boss->GetMoveTo().x, centre.x - 10.4f, 1e-4f);
    EXPECT_NEAR(boss->GetMoveTo().y, centre.y + 1.6f, 1e-4f);
    EXPECT_FLOAT_EQ(boss->GetEyeAttackCountdown(), 0.8f);
    for (int32 f = 0; f < 60 && boss->GetState() == GZ::kState_Travel; ++f) m_kit.Frames(1);
    EXPECT_EQ(boss->GetState(), GZ::kState_HandStepCatch);
    EXPECT_NEAR(boss->GetPosition().x, centre.x - 10.4f, 1e-4f);
    EXPECT_NEAR(boss->GetPosition().y, centre.y + 1.6f, 1e-4f);
}

}  // namespace

}  // namespace GigaZovaBossTests

namespace GigaZovaBossTests {

namespace {

TEST_F(GigaZovaBossTest, APokeShakesTheHeadAndHoldsTheEyeAttackUntilTheShakeEnds) {
    GZ* boss = Make();
    StartFight(boss);
    const tbVector3 rest = boss->GetAnim()->GetOffset();
    boss->OnDamaged(Blow(34, 1.0f, 0.0f, 1.0f));
    EXPECT_GT(boss->GetHeadShake().GetTimeLeft(), 0.0f);
    const f32 countdown = boss->GetEyeAttackCountdown();
    bool moved = false;
    for (int32 f = 0; f < 60 && boss->GetHeadShake().GetTimeLeft() > 0.0f; ++f) {
        m_kit.Frames(1);
        const tbVector3 at = boss->GetAnim()->GetOffset();
        moved = moved || at.x != rest.x || at.y != rest.y;
        EXPECT_FLOAT_EQ(at.z, rest.z);
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(boss->GetHeadShake().GetTimeLeft(), 0.0f);
    EXPECT_FLOAT_EQ(boss->GetEyeAttackCountdown(), countdown);
    const tbVector3 back = boss->GetAnim()->GetOffset();
    EXPECT_FLOAT_EQ(back.x, rest.x);
    EXPECT_FLOAT_EQ(back.y, rest.y);
}

}  // namespace

}  // namespace GigaZovaBossTests
