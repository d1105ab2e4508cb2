// The potion pillar: who it catches and when, a rider that goes while carried, a sinking move,
// and the slide-back of a held pillar.
#include <gtest/gtest.h>

#include <memory>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "TestHero.h"
#include "anim/tbTween.h"
#include "framework/SessionManager.h"
#include "objects/PotionPillar.h"
#include "physics/tbPhysicsUtils.h"
#include "tbGLTestContext.h"

namespace PotionPillarTests {

namespace {

constexpr f32 kPillarFrame = 1.0f / 60.0f;

class PotionPillarTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override { m_screen.reset(); }
    PotionPillar* Make(f32 y) {
        auto* pillar = new PotionPillar(&m_screen->Env());
        pillar->SetPosition(tbVector3(0.0f, y, 0.0f));
        m_screen->AddToScreen(pillar);
        return pillar;
    }
    tbActor* Rider(f32 y) {
        auto* rider = new tbActor(&m_screen->Env(), nullptr);
        rider->SetCullMode(tbActor::kCull_Never);
        rider->SetPosition(tbVector3(0.5f, y, 0.0f));
        m_screen->AddToScreen(rider);
        return rider;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(PotionPillarTest, TheFirstRiderUnderTheTopCatchesEveryRiderInOrder) {
    PotionPillar* pillar = Make(0.0f);
    tbActor* high = Rider(10.0f);   // the NPC slot, looked at before the others
    tbActor* low = Rider(1.0f);     // the fourth slot, under the top
    tbActor* after = Rider(20.0f);  // the fifth slot, looked at last
    pillar->SetNpcRider(high, nullptr);
    pillar->SetFourthRider(low, nullptr);
    pillar->SetFifthRider(after, nullptr);
    pillar->StartRise(kTweenCurve_Linear, 1.0f, 4.0f);
    m_screen->Frame(kPillarFrame);
    ASSERT_TRUE(pillar->IsCarrying());
    const f32 top = pillar->GetPosition().y;
    EXPECT_FLOAT_EQ(low->GetPosition().y, top + PotionPillar::kNpcRiderHeight);
    EXPECT_FLOAT_EQ(after->GetPosition().y, top + PotionPillar::kFifthRiderHeight) << "listed after: the same frame";
    EXPECT_FLOAT_EQ(high->GetPosition().y, 10.0f) << "listed before: carried from the next frame";
    m_screen->Frame(kPillarFrame);
    EXPECT_FLOAT_EQ(high->GetPosition().y, pillar->GetPosition().y + PotionPillar::kNpcRiderHeight);

    // A rider that goes while carried is let go; the others ride on.
    low->Destroy();
    for (int32 i = 0; i < 70; ++i) m_screen->Frame(kPillarFrame);
    EXPECT_TRUE(pillar->HasArrived());
    EXPECT_NEAR(pillar->GetPosition().y, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(after->GetPosition().y, 4.0f + PotionPillar::kFifthRiderHeight);
}

TEST_F(PotionPillarTest, ACarriedHeroRidesTheTopWithoutDriftingOff) {
    // The carry stops the velocity the hero's character body moves by.
    PotionPillar* pillar = Make(0.0f);
    TestHero::WriteBundles();
    auto* hero = new TestHero(&m_screen->Env(), nullptr, tbVector3(0.5f, 1.0f, 0.0f), 0);
    m_screen->AddToScreen(hero);
    m_screen->Frame(kPillarFrame);
    tbPhysicsUtils::SetBodyVelocity(hero->GetBody(), tbVector3(6.0f, 0.0f, 0.0f));
    pillar->SetHeroRider(hero);
    pillar->StartRise(kTweenCurve_Linear, 1.0f, 4.0f);
    m_screen->Frame(kPillarFrame);
    const f32 x = hero->GetPosition().x;
    for (int32 i = 0; i < 20; ++i) m_screen->Frame(kPillarFrame);
    EXPECT_NEAR(hero->GetPosition().y, pillar->GetPosition().y + PotionPillar::kHeroRiderHeight, 1e-3f) << "carried";
    EXPECT_NEAR(hero->GetPosition().x, x, 1e-3f) << "and still on the top";
}

TEST_F(PotionPillarTest, ASinkingPillarCatchesNoOneAboveItsTop) {
    PotionPillar* pillar = Make(0.0f);
    tbActor* rider = Rider(2.0f);
    pillar->SetFourthRider(rider, nullptr);
    pillar->StartRise(kTweenCurve_Linear, 0.5f, -3.0f);
    for (int32 i = 0; i < 40; ++i) m_screen->Frame(kPillarFrame);
    EXPECT_NEAR(pillar->GetPosition().y, -3.0f, 1e-4f);
    EXPECT_FALSE(pillar->IsCarrying());
    EXPECT_FLOAT_EQ(rider->GetPosition().y, 2.0f);
}

TEST_F(PotionPillarTest, AHeldPillarSlidesBackAlongItsCurve) {
    PotionPillar* pillar = Make(0.0f);
    pillar->StartRise(kTweenCurve_Linear, 1.0f, 10.0f);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kPillarFrame);
    const f32 held = pillar->GetRiseValue();
    ASSERT_NEAR(held, 0.5f, 0.03f);
    pillar->SetFrozen(true);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kPillarFrame);
    EXPECT_FLOAT_EQ(pillar->GetRiseValue(), held) << "frozen alone, it holds";
    pillar->SetSlideBack(true);
    for (int32 i = 0; i < 60; ++i) m_screen->Frame(kPillarFrame);
    EXPECT_NEAR(pillar->GetRiseValue(), held - 0.1f, 0.01f) << "a tenth of its range a second";
    for (int32 i = 0; i < 600; ++i) m_screen->Frame(kPillarFrame);
    EXPECT_EQ(pillar->GetRiseValue(), 0.0f);
    EXPECT_NEAR(pillar->GetPosition().y, 0.0f, 1e-4f);
}

}  // namespace

}  // namespace PotionPillarTests
