// The walking skeleton: its keys, palettes and first states; the sword's reach and the cooldowns
// between swings; the head it leaves (and the six-head limit); the head-losing kind walking on
// headless; the jump-in hidden until a player comes near; a boss's orders, which a corpse ignores.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "enemies/SkeletonEnemy.h"
#include "enemies/SkeletonHead.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace SkeletonEnemyTests {

namespace {

class SkeletonEnemyTest : public ::testing::Test {
protected:
    SkeletonEnemy* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at, f32 facing = 1.0f,
                         bool summoned = false) {
        return m_kit.Spawn<SkeletonEnemy>(keys, at, tbVector3(facing, 1, 1), summoned);
    }
    int32 Heads() { return int32(m_kit.Env().CountActorsByType(SkeletonHead::kTypeKey)); }
    EnemyTestKit m_kit;
};

}  // namespace

TEST(SkeletonEnemyKeysTest, KeysChooseTypePaletteHealthAndFirstState) {
    const struct {
        EnemyTestKit::Properties keys;
        int32 type, palette, state;
        f32 health;
        bool headless;
        uint32 flags;
    } cases[] = {
        {{}, SkeletonEnemy::kType_Normal, 48, SkeletonEnemy::kSkeletonState_Watch, 2.0f, false, 0x100103},
        {{{"TYPE", "HEAVY"}},
         SkeletonEnemy::kType_Heavy,
         48,
         SkeletonEnemy::kSkeletonState_Watch,
         2.0f,
         false,
         0x100103},
        {{{"TYPE", "HEAD"}}, SkeletonEnemy::kType_Head, 49, SkeletonEnemy::kSkeletonState_Watch, 2.0f, false, 0x100102},
        {{{"TYPE", "HEADLESS"}},
         SkeletonEnemy::kType_Head,
         49,
         SkeletonEnemy::kSkeletonState_HeadlessWalk,
         2.0f,
         true,
         0x100102},
        {{{"TYPE", "RISE"}},
         SkeletonEnemy::kType_Rise,
         478,
         SkeletonEnemy::kSkeletonState_Watch,
         2.0f,
         false,
         0x100103},
        {{{"NOENGAGE", "1"}},
         SkeletonEnemy::kType_Normal,
         50,
         SkeletonEnemy::kSkeletonState_Watch,
         1.0f,
         false,
         0x100103},
        {{{"JUMP_IN", "1"}},
         SkeletonEnemy::kType_Normal,
         48,
         SkeletonEnemy::kSkeletonState_Hidden,
         2.0f,
         false,
         0x100183},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        auto* s = kit.Spawn<SkeletonEnemy>(c.keys, tbVector3(0, 0, 0), tbVector3(1, 1, 1), false);
        kit.Frames(1);
        const char* name = c.keys.empty() ? "plain" : c.keys[0].second.c_str();
        EXPECT_EQ(s->GetType(), c.type) << name;
        EXPECT_EQ(s->GetPaletteIndex(), c.palette) << name;
        EXPECT_EQ(s->GetState(), c.state) << name;
        EXPECT_EQ(s->GetCombat().GetMaxHealth(), c.health) << name;
        EXPECT_EQ(s->IsHeadless(), c.headless) << name;
        EXPECT_EQ(s->GetEnemyFlags(), c.flags) << name;
    }
    EnemyTestKit kit;
    auto* summoned =
        kit.Spawn<SkeletonEnemy>(EnemyTestKit::Properties{}, tbVector3(0, 0, 0), tbVector3(-1, 1, 1), true);
    EXPECT_EQ(summoned->GetType(), SkeletonEnemy::kType_Summoned);
    EXPECT_EQ(summoned->GetPaletteIndex(), 50);
    EXPECT_EQ(summoned->GetCombat().GetMaxHealth(), 1.0f);
    EXPECT_TRUE(summoned->IsFacingLeft());
    auto* rise = kit.Spawn<SkeletonEnemy>({{"TYPE", "RISE"}, {"tileRangeY", "2"}, {"distanceRange", "9"}},
                                          tbVector3(5, 0, 0), tbVector3(1, 1, 1), false);
    EXPECT_FLOAT_EQ(rise->GetRangeX(), 6.4f);
    EXPECT_FLOAT_EQ(rise->GetRangeY(), 3.2f);
    EXPECT_FLOAT_EQ(rise->GetDistanceRange(), 9.0f);
}

TEST(SkeletonEnemyReachTest, TheSwordSwingsOnlyWithinItsReach) {
    // (dx, dy) is the skeleton's position minus the target's.
    const struct {
        f32 dx, dy;
        bool rise, swings;
    } cases[] = {
        {0.5f, 0.0f, false, false}, {0.7f, 0.0f, false, true},   {3.8f, 0.0f, false, true},  {4.1f, 0.0f, false, false},
        {5.4f, 0.0f, true, true},   {5.9f, 0.0f, true, false},   {2.0f, 4.9f, false, true},  {2.0f, 5.3f, false, false},
        {2.0f, -2.9f, false, true}, {2.0f, -3.3f, false, false}, {-2.0f, 0.0f, false, true},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit(false);
        kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
        auto* s = kit.Spawn<SkeletonEnemy>(
            c.rise ? EnemyTestKit::Properties{{"TYPE", "RISE"}} : EnemyTestKit::Properties{{"NOENGAGE", "1"}},
            tbVector3(c.dx, c.dy, 0.0f), tbVector3(1, 1, 1), false);
        s->SetAttackCooldown(0.0f);
        // The target's position is the hero's own point: place the skeleton by it.
        const tbVector3 from = s->GetVectorFromTarget();
        s->SetPosition(s->GetPosition() + tbVector3(c.dx - from.x, c.dy - from.y, 0.0f));
        EXPECT_EQ(s->CanSwing(), c.swings) << c.dx << ", " << c.dy << (c.rise ? " rising kind" : "");
        s->SetAttackCooldown(0.1f);
        EXPECT_FALSE(s->CanSwing()) << "never while the cooldown runs";
    }
}

TEST_F(SkeletonEnemyTest, CooldownsAreDrawnFromTheSeededStream) {
    for (const bool rise : {false, true}) {
        tbRandom::Seed(7);
        auto* s =
            Spawn(rise ? EnemyTestKit::Properties{{"TYPE", "RISE"}} : EnemyTestKit::Properties{}, tbVector3(0, 0, 0));
        tbRandom::Seed(7);
        const f32 r = tbRandom::UnitF();
        tbRandom::Seed(7);
        s->DrawCooldown();
        EXPECT_FLOAT_EQ(s->GetAttackCooldown(), rise ? 0.3f + r * 0.2f : 1.0f / 3.0f + r / 3.0f);
        f32 lo = 10.0f, hi = 0.0f;
        for (int32 i = 0; i < 200; ++i) {
            s->DrawCooldown();
            lo = std::fmin(lo, s->GetAttackCooldown());
            hi = std::fmax(hi, s->GetAttackCooldown());
        }
        EXPECT_GE(lo, rise ? 0.3f : 1.0f / 3.0f);
        EXPECT_LE(hi, rise ? 0.5f : 2.0f / 3.0f);
    }
}

TEST_F(SkeletonEnemyTest, InAFightItEngagesSwingsAndPausesForExactlyItsPause) {
    m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    SkeletonEnemy* s = Spawn({}, tbVector3(6.0f, 0.0f, 0.0f), -1.0f);
    int32 swings = 0, pauses = 0, state = s->GetState();
    f32 pauseStart = -1.0f;
    for (int32 frame = 1; frame <= 60 * 20; ++frame) {
        m_kit.Frames(1);
        const int32 now = s->GetState();
        if (now == state) continue;
        if (state == SkeletonEnemy::kSkeletonState_Pause && pauseStart >= 0.0f) {
            EXPECT_NEAR(frame * kFrame - pauseStart, 1.0f, 2.5f * kFrame) << "the pause is always 1 s";
        }
        state = now;
        if (now == SkeletonEnemy::kSkeletonState_Swing) ++swings;
        if (now == SkeletonEnemy::kSkeletonState_Pause) {
            ++pauses;
            pauseStart = frame * kFrame;
        }
    }
    EXPECT_GT(swings, 2) << "the hero stands in reach now and then";
    EXPECT_GT(pauses, 0);
}

TEST(SkeletonEnemyHeadLimitTest, ADyingSkeletonLeavesItsHeadUnlessSixLieAbout) {
    for (const int32 before : {0, 5, 6}) {
        EnemyTestKit kit;
        for (int32 i = 0; i < before; ++i) {
            SkeletonHead::Def def;
            def.palette = 48;
            kit.Spawn<SkeletonHead>({}, tbVector3(-15.0f + 2.0f * i, 0.5f, 0), def);
        }
        auto* s = kit.Spawn<SkeletonEnemy>({{"TYPE", "HEAVY"}}, tbVector3(8, 0, 0), tbVector3(1, 1, 1), false);
        kit.Frames(2);
        s->OnKilled(EnemyTestKit::Blow(34, tbVector3(6, 0, 0), 1.0f, 5.0f));
        kit.Frames(2);
        EXPECT_EQ(int32(kit.Env().CountActorsByType(SkeletonHead::kTypeKey)), before == 6 ? 6 : before + 1) << before;
        if (before == 0) {
            tbActor* found[1] = {};
            ASSERT_EQ(kit.Env().FindActorsByType(1, found, SkeletonHead::kTypeKey), 1u);
            auto* head = static_cast<SkeletonHead*>(found[0]);
            EXPECT_EQ(head->GetHeadType(), SkeletonHead::kHead_Heavy);
            EXPECT_TRUE(head->IsFlipped()) << "a type 34 kill throws the head the other way";
        }
    }
}

TEST_F(SkeletonEnemyTest, AHeadSkeletonLosesItsHeadAtTheFirstBlowAndWalksOnHeadless) {
    m_kit.AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    SkeletonEnemy* s = Spawn({{"TYPE", "HEAD"}}, tbVector3(4.0f, 0.0f, 0.0f), -1.0f);
    m_kit.Frames(2);
    s->GetCombat().SetHealth(5.0f);
    s->OnDamaged(EnemyTestKit::Blow(1, tbVector3(2.0f, 0.5f, 0.0f), 1.0f));
    m_kit.Frames(1);
    EXPECT_EQ(s->GetState(), SkeletonEnemy::kSkeletonState_HeadOff);
    EXPECT_GT(s->GetVelocity().x, 0.0f) << "knocked away from the blow";
    EXPECT_TRUE(s->IsHeadless());
    EXPECT_EQ(Heads(), 1);
    bool walked = false;
    for (int32 i = 0; i < 120 && !walked; ++i) {
        m_kit.Frames(1);
        walked = s->GetState() == SkeletonEnemy::kSkeletonState_HeadlessWalk;
    }
    EXPECT_TRUE(walked);
    s->OnKilled(EnemyTestKit::Blow(1, tbVector3(2.0f, 0.5f, 0.0f)));
    m_kit.Frames(2);
    EXPECT_EQ(Heads(), 1) << "a headless skeleton drops no second head";
}

TEST_F(SkeletonEnemyTest, TheJumpInWaitsForThePlayerToLeaveThenRisesUnhittable) {
    SkeletonEnemy* s = Spawn({{"JUMP_IN", "1"}, {"onExitRange", "TRUE"}, {"tileRange", "3"}}, tbVector3(0, 0, 0));
    TestHero* hero = m_kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    m_kit.Frames(3);
    EXPECT_EQ(s->GetState(), SkeletonEnemy::kSkeletonState_WaitExit);
    EXPECT_EQ(s->GetCombat().GetDefenseMask(), 0u);
    hero->SetPosition(tbVector3(12.0f, 0.0f, 0.0f));
    m_kit.Frames(3);
    EXPECT_EQ(s->GetState(), SkeletonEnemy::kSkeletonState_JumpIn);
    bool hittableRising = false, landed = false;
    for (int32 i = 0; i < 240 && !landed; ++i) {
        m_kit.Frames(1);
        if (s->GetState() == SkeletonEnemy::kSkeletonState_JumpIn && s->GetVelocity().y > 18.5f &&
            s->GetCombat().GetDefenseMask() != 0) {
            hittableRising = true;
        }
        landed = s->GetState() == SkeletonEnemy::kSkeletonState_Walk;
    }
    EXPECT_FALSE(hittableRising);
    EXPECT_TRUE(landed);
    EXPECT_EQ(s->GetCombat().GetDefenseMask(), 2u);
    EXPECT_EQ(s->GetEnemyFlags() & EnemyEntity::kEnemyFlag_HazardProof, 0u);
}

TEST_F(SkeletonEnemyTest, BossOrdersActOnSummonedSkeletonsAndNotOnCorpses) {
    m_kit.AddHero(tbVector3(-15.0f, 0.0f, 0.0f));
    SkeletonEnemy* a = Spawn({}, tbVector3(0, 0, 0), 1.0f, true);
    SkeletonEnemy* b = Spawn({}, tbVector3(6, 0, 0), 1.0f, true);
    SkeletonEnemy* c = Spawn({}, tbVector3(10, 0, 0), 1.0f, true);
    m_kit.Frames(2);
    EXPECT_EQ(a->GetState(), SkeletonEnemy::kSkeletonState_Rise);
    tbActorWatch watchA(a);
    a->OrderCrumble(0.25f);
    b->OrderFreeze();
    c->OnKilled(EnemyTestKit::Blow(1, tbVector3(9, 0, 0)));
    m_kit.Frames(1);
    c->OrderCrumble(0.25f);
    c->OrderLeave();
    m_kit.Frames(1);
    EXPECT_EQ(a->GetState(), SkeletonEnemy::kSkeletonState_Crumble);
    EXPECT_EQ(b->GetState(), SkeletonEnemy::kSkeletonState_Frozen);
    EXPECT_EQ(b->GetCombat().GetDefenseMask(), 0u);
    EXPECT_EQ(c->GetState(), EnemyEntity::kState_Death) << "a corpse takes no order";
    m_kit.Frames(20);
    EXPECT_TRUE(watchA.IsLeaving() || watchA.IsDeleted()) << "it bursts after its crumble time";
    b->OrderLeave();
    m_kit.Frames(2);
    EXPECT_EQ(b->GetState(), SkeletonEnemy::kSkeletonState_Leave);
}

TEST(SkeletonEnemyFallTest, TheFallIsCappedAndEndsInDeathBelowTheRoom) {
    EnemyTestKit kit(false);
    auto* s = kit.Spawn<SkeletonEnemy>({}, tbVector3(0.0f, 10.0f, 0.0f), tbVector3(1, 1, 1), false);
    f32 fastest = 0.0f;
    bool died = false;
    for (int32 i = 0; i < 120 && !died; ++i) {
        kit.Frames(1);
        if (s->GetState() == SkeletonEnemy::kSkeletonState_Fall) fastest = std::fmin(fastest, s->GetVelocity().y);
        died = s->GetState() == EnemyEntity::kState_Death;
    }
    EXPECT_TRUE(died) << "below the camera's bounds";
    EXPECT_NEAR(fastest, EnemyEntity::kAirborneRules.fallCap, 0.01f);
}

}  // namespace SkeletonEnemyTests
