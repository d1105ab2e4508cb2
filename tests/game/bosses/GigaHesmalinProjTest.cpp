// The giant hesmalin's fireballs: their damages and hit answers, the symmetric step, the
// weaving pairs and their crossings, the orbiting shots' launch and the end off screen.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "bosses/GigaHesmalinBoss.h"
#include "bosses/GigaHesmalinProj.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbSampleHesmalin.h"
#include "world/tbEnv.h"

namespace GigaHesmalinProjTests {

using Fire = GigaHesmalinProj;

class GigaHesmalinProjTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        tbRandom::Seed(7);
        m_kit.reset(new EnemyTestKit(false));
        std::string error;
        EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
        m_owner = m_kit->Shoot<tbActor>(nullptr);
        m_owner->SetPosition(tbVector3(0.0f, 6.0f, 0.0f));
    }
    void TearDown() override { m_kit.reset(); }
    Fire* Shot(const tbVector3& at, const tbVector3& velocity, bool hand, int32 kind,
               const tbVector3& acceleration = tbVector3()) {
        Fire::Def def;
        def.velocity = velocity;
        def.owner = m_owner;
        def.hand = hand;
        def.kind = kind;
        def.acceleration = acceleration;
        return m_kit->Shoot<Fire>(at, def);
    }

    std::unique_ptr<EnemyTestKit> m_kit;
    tbActor* m_owner = nullptr;
};

TEST_F(GigaHesmalinProjTest, DamagesAndHitAnswers) {
    const struct {
        bool hand, aimed;
        f32 damage;
    } cases[] = {{false, false, 3.0f}, {true, false, 2.0f}, {false, true, 10000.0f}, {true, true, 10000.0f}};
    for (const auto& c : cases) {
        Fire* shot = Shot(tbVector3(), tbVector3(), c.hand, Fire::kKind_Straight);
        shot->SetAimed(c.aimed);
        m_kit->Frames(1);
        EXPECT_EQ(shot->GetCombat().GetAttackData().GetDamage(), c.damage) << c.hand << c.aimed;
        EXPECT_EQ(shot->GetCombat().GetAttackData().GetType(), 2);
        EXPECT_EQ(shot->GetHitFlags(EnemyTestKit::Blow(2, tbVector3())), 1u);
        // Type 4 never hits a fireball.
        EXPECT_EQ(shot->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0u);
        shot->OnAttackLanded(nullptr, 0);
        m_kit->Frames(1);
        ASSERT_EQ(shot->GetState(), Fire::kState_Explode);
        // An exploding fireball cannot be hit again.
        EXPECT_EQ(shot->GetHitFlags(EnemyTestKit::Blow(2, tbVector3())), 0u);
    }
}

TEST_F(GigaHesmalinProjTest, ABatBurstsItOnlyAfterATenthAndTheCompanionAlways) {
    Fire* early = Shot(tbVector3(), tbVector3(), false, Fire::kKind_Straight);
    m_kit->Frames(1);
    early->OnKilled(EnemyTestKit::Blow(5, tbVector3()));
    m_kit->Frames(1);
    EXPECT_EQ(early->GetState(), Fire::kState_Fly);
    m_kit->Frames(6);
    early->OnDamaged(EnemyTestKit::Blow(5, tbVector3()));
    m_kit->Frames(1);
    EXPECT_EQ(early->GetState(), Fire::kState_Explode);

    Fire* shot = Shot(tbVector3(), tbVector3(), true, Fire::kKind_Straight);
    tbActor* companion = m_kit->Shoot<tbActor>(nullptr);
    companion->SetTypeKey(172);
    AttackData blow = EnemyTestKit::Blow(2, tbVector3());
    blow.SetAttacker(companion);
    shot->OnKilled(blow);
    m_kit->Frames(1);
    EXPECT_EQ(shot->GetState(), Fire::kState_Explode);
    // The burst plays out and the shot goes.
    tbActorRef watch;
    watch.Set(shot);
    m_kit->Frames(30);
    EXPECT_EQ(watch.Get(), nullptr);
}

TEST_F(GigaHesmalinProjTest, AStraightShotStepsSymmetricallyAndEndsBeyondTheMargin) {
    const tbVector3 a(0.0f, -6.0f, 0.0f), v(3.0f, 1.0f, 0.0f);
    Fire* shot = Shot(tbVector3(), v, false, Fire::kKind_Straight, a);
    tbActorRef watch;
    watch.Set(shot);
    m_kit->Frames(30);
    // Each step: v += a dt / 2; p += v dt; v += a dt / 2, so p = v0 t + a t^2 / 2 exactly
    // (it flies from its first frame on).
    const f32 t = 30.0f * EnemyTestKit::kFrame;
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_NEAR(shot->GetPosition().x, v.x * t, 1e-3f);
    EXPECT_NEAR(shot->GetPosition().y, v.y * t + 0.5f * a.y * t * t, 1e-3f);
    EXPECT_NEAR(shot->GetVelocity().y, v.y + a.y * t, 1e-3f);
    // Far off to the right: gone once more than 3.0 past the view.
    Fire* far = Shot(tbVector3(EnemyTestKit::kRoomHalfX + 2.5f, 0.0f, 0.0f), tbVector3(), false, 0);
    Fire* gone = Shot(tbVector3(EnemyTestKit::kRoomHalfX + 60.0f, 0.0f, 0.0f), tbVector3(), false, 0);
    tbActorRef farWatch, goneWatch;
    farWatch.Set(far);
    goneWatch.Set(gone);
    m_kit->Frames(3);
    EXPECT_EQ(goneWatch.Get(), nullptr);
    EXPECT_NE(farWatch.Get(), nullptr);
}

TEST_F(GigaHesmalinProjTest, AWeavingPairMirrorsAndCrossesUntilOneBursts) {
    Fire* left = Shot(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-5.0f, -4.6f, 0.0f), false, Fire::kKind_Weave);
    Fire* right = Shot(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(5.0f, -4.6f, 0.0f), false, Fire::kKind_Weave);
    left->SetPartner(right);
    right->SetPartner(left);
    const uint32 before = AnimEffect::GetCreatedCount();
    m_kit->Frames(80);
    // Mirror images on the way down, and a crossing made by the leftward shot.
    EXPECT_NEAR(left->GetPosition().x, -right->GetPosition().x, 1e-3f);
    EXPECT_NEAR(left->GetPosition().y, right->GetPosition().y, 1e-3f);
    EXPECT_LT(left->GetPosition().y, 4.0f);
    EXPECT_EQ(AnimEffect::GetCreatedCount() - before, 1u);
    EXPECT_EQ(AnimEffect::GetLastType(), 10);
    // Its partner bursts: no more crossings.
    right->OnAttackLanded(nullptr, 0);
    m_kit->Frames(1);
    EXPECT_EQ(left->GetPartner(), nullptr);
    const uint32 after = AnimEffect::GetCreatedCount();
    m_kit->Frames(120);
    EXPECT_EQ(AnimEffect::GetCreatedCount(), after);
    // The weave's offset: 10 on the side it flies to, 16 on the other.
    EXPECT_NEAR(Fire::WeaveOffset(0.5f, 5.0f), std::sin(1.375f) * 10.0f, 1e-4f);
    EXPECT_NEAR(Fire::WeaveOffset(0.5f, -5.0f), -std::sin(1.375f) * 10.0f, 1e-4f);
    EXPECT_NEAR(Fire::WeaveOffset(1.5f, 5.0f), std::sin(4.125f) * 16.0f, 1e-4f);
    EXPECT_NEAR(Fire::WeaveOffset(0.5f, 0.0f), std::sin(1.375f) * 16.0f, 1e-4f);
}

TEST_F(GigaHesmalinProjTest, OrbitingShotsCircleTheOwnerThenFlyAtThePlayer) {
    TestHero* hero = m_kit->AddHero(tbVector3(-10.0f, -6.0f, 0.0f));
    ASSERT_EQ(GigaHesmalinBoss::s_instance, nullptr);
    Fire* orbit = Shot(m_owner->GetPosition() + tbVector3(1.0f, 0.0f, 0.0f), tbVector3(), false, Fire::kKind_Orbit);
    Fire* spiral =
        Shot(m_owner->GetPosition() + tbVector3(-1.0f, 0.0f, 0.0f), tbVector3(), true, Fire::kKind_OrbitSpiral);
    orbit->SetDelay(0.5f);
    spiral->SetDelay(0.5f);
    EXPECT_NEAR(orbit->GetBase().x, 1.0f, 1e-4f);
    // It follows its owner while it orbits.
    m_kit->Frames(12);
    m_owner->SetPosition(m_owner->GetPosition() + tbVector3(2.0f, 0.0f, 0.0f));
    m_kit->Frames(1);
    const tbVector3 d = orbit->GetPosition() - (m_owner->GetPosition() + orbit->GetBase());
    EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y), 2.25f + 0.6f);
    EXPECT_EQ(orbit->GetVelocity().x, 0.0f);
    m_kit->Frames(25);
    // Launched at the screen's player (no giant hesmalin stands) at 20 a second.
    ASSERT_EQ(orbit->GetKind(), Fire::kKind_Straight);
    const tbVector3 v = orbit->GetVelocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 20.0f, 1e-3f);
    EXPECT_LT(v.x, 0.0f);
    EXPECT_LT(v.y, 0.0f);
    EXPECT_EQ(spiral->GetKind(), Fire::kKind_OrbitSpiral);
    EXPECT_NEAR(std::sqrt(spiral->GetVelocity().x * spiral->GetVelocity().x +
                          spiral->GetVelocity().y * spiral->GetVelocity().y),
                20.0f, 1e-3f);
    // The spiral's centre travels with its launch velocity.
    const tbVector3 base = spiral->GetBase();
    m_kit->Frames(6);
    EXPECT_NEAR(spiral->GetBase().x - base.x, spiral->GetVelocity().x * 6.0f * EnemyTestKit::kFrame, 1e-2f);
    (void)hero;
}

}  // namespace GigaHesmalinProjTests
