// The knight statue and its helmet: where the helmet sits, which attacks reach it on and off
// the statue, its knock and two-landing bounce (inside a camera-bounded room too), the sturdy
// helmet's shatter and the treasure of a destroyed helmet.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "SampleObjectScreenTest.h"
#include "framework/gkEnv.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "SampleBundleCache.h"
#include "StruckObjectKit.h"
#include "tbActorWatch.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/SessionManager.h"
#include "math/tbShape.h"
#include "objects/StatueIronRuzeze.h"
#include "objects/StatueIronRuzezeHelmet.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSamplePrizeObjects.h"
#include "world/tbGameCamera.h"

namespace StatueIronRuzezeTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::kFrame;
using Helmet = StatueIronRuzezeHelmet;

class StatueIronRuzezeTest : public SampleObjectScreenTest {
protected:
    StatueIronRuzezeTest() : SampleObjectScreenTest(&tbSamplePrizeObjects::WriteBundles) {}
    void SetUp() override {
        SampleObjectScreenTest::SetUp();
        m_screen->MoveCamera(0.0f, 0.0f);
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, 0.0f);
    }
    StatueIronRuzeze* Make(const ObjectTestScreen::Properties& keys = {}, f32 x = 0.0f, f32 scaleX = 1.0f) {
        auto* statue = m_screen->Spawn<StatueIronRuzeze>(keys, tbVector3(x, 0.0f, 0.0f), tbVector3(scaleX, 1, 1));
        m_screen->Frame(kFrame);
        return statue;
    }
    Helmet* HelmetOf(StatueIronRuzeze* statue) { return static_cast<Helmet*>(statue->GetHelmet()); }
    void Strike(Helmet* helmet, int32 type, f32 knockX = 1.0f) {
        AttackSpec spec;
        spec.type = type;
        spec.knockback = tbVector3(knockX, 1.0f, 0.0f);
        spec.origin = helmet->GetPosition() - tbVector3(knockX, 0.0f, 0.0f);
        helmet->GetCombat().ReceiveHit(Attack(spec), 0);
    }
};

TEST_F(StatueIronRuzezeTest, TheHelmetSitsAtItsPointAndAnswersTheStatuesType) {
    StatueIronRuzeze* statue = Make();
    Helmet* helmet = HelmetOf(statue);
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->GetTypeKey(), StatueIronRuzeze::kTypeKey);
    EXPECT_NEAR(helmet->GetPosition().y, tbSamplePrizeObjects::kHelmetPointY, 0.05f);
    EXPECT_EQ(helmet->GetState(), Helmet::kState_OnStatue);
    // Facing left, the statue stands 4.8 to the right of its point.
    StatueIronRuzeze* left = Make({}, 10.0f, -1.0f);
    EXPECT_NEAR(left->GetPosition().x, 10.0f + StatueIronRuzeze::kLeftShift, 1e-4f);
    EXPECT_TRUE(HelmetOf(left)->IsFacingLeft());
    // The sturdy helmet alone, a little higher.
    StatueIronRuzeze* dizadi = Make({{"dizadiK", "1"}}, -10.0f);
    EXPECT_FALSE(dizadi->GetAnim()->IsVisible());
    EXPECT_EQ(HelmetOf(dizadi)->GetVovadeHits(), Helmet::kVovadeHits);
    EXPECT_NEAR(HelmetOf(dizadi)->GetPosition().y, tbSamplePrizeObjects::kHelmetPointY + 0.2f, 0.05f);
}

TEST_F(StatueIronRuzezeTest, HitRulesOnAndOffTheStatue) {
    Helmet* helmet = HelmetOf(Make());
    const struct {
        int32 type;
        uint32 onStatue, resting;
    } cases[] = {{27, 0x40001, 0x40001},
                 {5, 289, 289},
                 {26, 289, 289},
                 {34, 289, 289},
                 {19, 1, 1},
                 {20, 1, 1},
                 {7, 1, 1},
                 {4, 0, 65},
                 {40, 0, 65},
                 {28, 0, 65},
                 {3, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(helmet->GetHitFlags(Attack(c.type)), c.onStatue) << c.type;
    Strike(helmet, 5);
    StruckObjectKit::RunFor(*m_screen, 3.0f);
    ASSERT_EQ(helmet->GetState(), Helmet::kState_Resting);
    for (const auto& c : cases) EXPECT_EQ(helmet->GetHitFlags(Attack(c.type)), c.resting) << c.type;
    // A breaking tile's chain strike does not reach it.
    tbActor tile(&m_screen->Env(), nullptr);
    tile.SetTypeKey(162);
    AttackSpec chain;
    chain.type = 5;
    chain.attacker = &tile;
    EXPECT_EQ(helmet->GetHitFlags(Attack(chain)), 0u);
}

TEST_F(StatueIronRuzezeTest, AKnockSpinsItOffAndItRestsOnItsSecondLanding) {
    Helmet* helmet = HelmetOf(Make());
    Strike(helmet, 5, -1.0f);
    m_screen->Frame(kFrame);
    ASSERT_EQ(helmet->GetState(), Helmet::kState_Flying);
    EXPECT_TRUE(helmet->GetAnim()->IsPlaying("headSpinBack")) << "knocked to the left";
    EXPECT_LT(helmet->GetBody()->GetVelocity().x, 0.0f);
    EXPECT_EQ(ObjectSoundLog::Count(Helmet::kSound_Knock), 1);
    f32 fallSpeed = 0.0f, bounceSpeed = 0.0f;
    for (int32 i = 0; i < 300 && helmet->GetState() == Helmet::kState_Flying; ++i) {
        const f32 vy = helmet->GetBody()->GetVelocity().y;
        m_screen->Frame(kFrame);
        if (helmet->GetBounces() == 1 && bounceSpeed == 0.0f) {
            fallSpeed = vy;
            bounceSpeed = helmet->GetBody()->GetVelocity().y;
        }
    }
    EXPECT_EQ(helmet->GetState(), Helmet::kState_Resting);
    EXPECT_EQ(helmet->GetBounces(), 2);
    ASSERT_LT(fallSpeed, 0.0f);
    EXPECT_NEAR(bounceSpeed, -fallSpeed / 3.0f, std::fabs(fallSpeed) * 0.15f) << "a third of the fall, upward";
    EXPECT_EQ(ObjectSoundLog::Count(Helmet::kSound_Rest), 1);
}

TEST_F(StatueIronRuzezeTest, InACameraBoundedRoomItBouncesBackFromTheEdge) {
    Helmet* helmet = HelmetOf(Make());
    const f32 edge = helmet->GetPosition().x + 2.0f;
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(edge - 20.0f, 0.0f, 0.0f), 20.0f, 20.0f, 1.0f));
    m_screen->Camera().SetUseBoundsOverride(true);
    Strike(helmet, 5, 1.0f);
    m_screen->Frame(kFrame);
    f32 furthest = -1e9f;
    bool turned = false;
    for (int32 i = 0; i < 300 && helmet->GetState() == Helmet::kState_Flying; ++i) {
        m_screen->Frame(kFrame);
        furthest = std::max(furthest, helmet->GetPosition().x + helmet->GetBody()->GetHalfExtents().x);
        turned = turned || helmet->GetBody()->GetVelocity().x < 0.0f;
    }
    EXPECT_TRUE(turned);
    EXPECT_LE(furthest, edge + 0.05f) << "its leading edge stays in the room";
}

TEST_F(StatueIronRuzezeTest, TheSturdyHelmetShattersOnTheFirstLandingAfterItsFourthKnock) {
    StatueIronRuzeze* statue = Make({{"dizadiK", "1"}});
    Helmet* helmet = HelmetOf(statue);
    const tbActorWatch watch(helmet);
    tbSpawnPoint* point = statue->GetSpawnPoint();
    int32 bounces = -1;
    for (int32 knock = 1; knock <= Helmet::kVovadeHits; ++knock) {
        // The first knock takes it off the statue; a stab reaches it only once it is off.
        Strike(helmet, knock == 1 ? 5 : 4, knock % 2 ? 1.0f : -1.0f);
        EXPECT_FALSE(helmet->GetCombat().IsDead()) << "it takes no damage";
        for (int32 i = 0; i < 300 && !watch.IsLeaving() && (i < 2 || helmet->GetState() == Helmet::kState_Flying);
             ++i) {
            bounces = helmet->GetBounces();
            m_screen->Frame(kFrame);
        }
        EXPECT_EQ(watch.IsLeaving(), knock == Helmet::kVovadeHits) << knock;
        if (watch.IsLeaving()) break;
    }
    EXPECT_EQ(bounces, 0) << "it shattered on the first landing";
    EXPECT_EQ(ObjectSoundLog::Count(Helmet::kSound_Shatter), 1);
    EXPECT_TRUE(point->IsRemoved());
}

TEST_F(StatueIronRuzezeTest, ADestroyedHelmetDropsTheTreasureOnce) {
    StatueIronRuzeze* statue = Make();
    Helmet* helmet = HelmetOf(statue);
    const tbActorWatch watch(helmet);
    tbSpawnPoint* point = statue->GetSpawnPoint();
    Strike(helmet, 5);
    StruckObjectKit::RunFor(*m_screen, 3.0f);
    ASSERT_EQ(helmet->GetState(), Helmet::kState_Resting);
    Strike(helmet, 4);
    m_screen->Frame(kFrame);
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_GT(m_screen->Env().CountActorsByType(RirozudoPickup::kTypeKey), 0u);
    EXPECT_FALSE(point->GetFlag()) << "the treasure is taken";
    // Built again from its point, the statue has no helmet any more.
    auto* again = new StatueIronRuzeze(&m_screen->Env(), point, tbVector3(20.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    m_screen->AddToScreen(again);
    EXPECT_EQ(again->GetHelmet(), nullptr);
}

}  // namespace

}  // namespace StatueIronRuzezeTests
