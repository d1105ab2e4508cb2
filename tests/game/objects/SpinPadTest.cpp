// The spin pad: its bounce speeds, its bounce on landings from above only, the gap between its
// bounce sounds, its flinch when struck and the pad that rides a path on its propeller.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SampleObjectScreenTest.h"
#include "framework/gkEnv.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "SampleBundleCache.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/SessionManager.h"
#include "objects/SpinPad.h"
#include "player/EntitySplineComponent.h"
#include "tbGLTestContext.h"
#include "tbSamplePrizeObjects.h"

namespace SpinPadTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::kFrame;

class SpinPadTest : public SampleObjectScreenTest {
protected:
    SpinPadTest() : SampleObjectScreenTest(&tbSamplePrizeObjects::WriteBundles) {}
    void SetUp() override {
        SampleObjectScreenTest::SetUp();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    SpinPad* Make(const ObjectTestScreen::Properties& keys = {}, const tbVector3& at = tbVector3()) {
        auto* pad = m_screen->Spawn<SpinPad>(keys, at);
        m_screen->Frame(kFrame);
        return pad;
    }
};

TEST_F(SpinPadTest, BounceSpeedComesFromBounceHeight) {
    const struct {
        const char* height;
        f32 speed;
    } cases[] = {{nullptr, 42.0f}, {"2", 22.5f}, {"0", 42.0f}, {"-1", 42.0f}, {"4", 35.5f}};
    for (const auto& c : cases) {
        ObjectTestScreen::Properties keys;
        if (c.height) keys.push_back({"bounceHeight", c.height});
        SpinPad* pad = Make(keys);
        EXPECT_NEAR(pad->GetBounceSpeed(), c.speed, 1e-4f) << (c.height ? c.height : "none");
        EXPECT_NEAR(pad->GetJoltSpeed(), c.speed, 1e-4f);
        EXPECT_NEAR(pad->GetJoltTime(), SpinPad::kBounceTime, 1e-6f);
        pad->Destroy();
    }
}

TEST_F(SpinPadTest, LandingsCloserThanATwelfthOfASecondPlayOneSound) {
    SpinPad* pad = Make();
    const struct {
        f32 wait;
        int32 sounds;
    } steps[] = {{0.0f, 1}, {SpinPad::kSoundGap * 0.5f, 1}, {SpinPad::kSoundGap * 2.0f, 2}, {0.0f, 2}};
    for (const auto& s : steps) {
        StruckObjectKit::RunFor(*m_screen, s.wait);
        pad->Land();
        m_screen->Frame(kFrame);
        EXPECT_EQ(pad->GetState(), SpinPad::kState_Bounce);
        EXPECT_EQ(ObjectSoundLog::Count(SpinPad::kSound_Bounce), s.sounds) << s.wait;
    }
    // A strike makes the pad sink again without a sound.
    pad->OnDamaged(Attack(5));
    m_screen->Frame(kFrame);
    EXPECT_EQ(pad->GetState(), SpinPad::kState_Struck);
    EXPECT_EQ(ObjectSoundLog::Count(SpinPad::kSound_Bounce), 2);
}

TEST_F(SpinPadTest, AStrikeMakesItFlinchAndItCannotBeBroken) {
    SpinPad* pad = Make();
    for (int32 i = 0; i < 3; ++i) {
        AttackData hit = Attack(5);
        pad->GetCombat().ApplyHit(pad->GetHitFlags(hit), hit);
        m_screen->Frame(kFrame);
        EXPECT_EQ(pad->GetState(), SpinPad::kState_Struck) << i;
        EXPECT_FALSE(pad->IsDestroyPending());
    }
    StruckObjectKit::RunFor(*m_screen, 0.5f);
    EXPECT_EQ(pad->GetState(), SpinPad::kState_Idle) << "back to rest when the flinch ends";
}

TEST_F(SpinPadTest, APathPadRidesItsPathOnAPropeller) {
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"route", {{0, 0, 0}, {10, 0, 0}}}}, {}));
    SpinPad* pad = Make({{"PATH", "route"}});
    ASSERT_TRUE(pad->HasPath());
    ASSERT_NE(pad->GetPropeller(), nullptr);
    EXPECT_TRUE(pad->GetPropeller()->IsPlaying("propellerSpin"));
    ASSERT_NE(pad->GetPathMover(), nullptr);
    const f32 x = pad->GetPosition().x;
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    EXPECT_GT(pad->GetPosition().x, x + 0.5f) << "it moves along the path";
    SpinPad* plain = Make({}, tbVector3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(plain->GetPropeller(), nullptr);
}

}  // namespace

}  // namespace SpinPadTests
