// The chest merchant's leap and landing, the potion pillar's rise and sink, and a talking
// chest's merchant springing out with the chest's offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "objects/ChestMerchant.h"
#include "objects/PotionPillar.h"
#include "tbGLTestContext.h"

namespace ChestMerchantTests {

namespace {

class ChestMerchantTest : public ::testing::Test {
protected:
    void SetUp() override { g_saveSlot = SaveData(); }
    void TearDown() override { g_saveSlot = SaveData(); }

    tbGLTestContext m_gl;
    ObjectTestScreen m_screen;
};

TEST_F(ChestMerchantTest, TheHighJumpRisesHigherFallsFasterAndLandsHigher) {
    const struct {
        bool high;
        f32 speed, landing;
    } cases[] = {{false, ChestMerchant::kJumpSpeed, 0.0f}, {true, ChestMerchant::kHighJumpSpeed, 1.6f}};
    for (const auto& c : cases) {
        auto* merchant = new ChestMerchant(&m_screen.Env(), nullptr, tbVector3(), false, c.high);
        m_screen.AddToScreen(merchant);
        EXPECT_FLOAT_EQ(merchant->GetVerticalSpeed(), c.speed);
        EXPECT_FLOAT_EQ(merchant->GetLandingPoint().y, c.landing);
        f32 top = 0.0f;
        int32 frames = 0;
        bool quarterTurns = true;
        while (frames < 600 && merchant->GetState() != ChestMerchant::kState_Idle) {
            m_screen.Frame();
            ++frames;
            top = std::max(top, merchant->GetPosition().y);
            if (tbAnimComponent* anim = merchant->GetAnim()) {
                const f32 turns = anim->GetAngle() / ChestMerchant::kQuarterTurn;
                quarterTurns = quarterTurns && std::fabs(turns - std::round(turns)) < 1e-3f;
            }
        }
        ASSERT_EQ(merchant->GetState(), ChestMerchant::kState_Idle) << c.high;
        const f32 gravity = c.high ? ChestMerchant::kHighGravity : ChestMerchant::kGravity;
        EXPECT_NEAR(top, c.speed * c.speed / (2.0f * gravity), 0.5f) << c.high;
        EXPECT_FLOAT_EQ(merchant->GetPosition().y, c.landing - ChestMerchant::kLandingDrop);
        EXPECT_TRUE(quarterTurns);
        if (tbAnimComponent* anim = merchant->GetAnim()) {
            EXPECT_EQ(anim->GetAngle(), 0.0f) << "landing stands him up";
        }
        merchant->Bow();
        m_screen.Frame();
        EXPECT_EQ(merchant->GetState(), ChestMerchant::kState_Bow);
        merchant->Destroy();
        m_screen.Frame();
    }
}

TEST_F(ChestMerchantTest, ASkippedIntroStandsAtOnce) {
    auto* merchant = new ChestMerchant(&m_screen.Env(), nullptr, tbVector3(3.0f, 2.0f, 0.0f), true, false);
    m_screen.AddToScreen(merchant);
    m_screen.Frame();
    EXPECT_EQ(merchant->GetState(), ChestMerchant::kState_Idle);
    EXPECT_FLOAT_EQ(merchant->GetPosition().y, 2.0f);
    EXPECT_EQ(merchant->GetBubbles(), nullptr) << "no water here";
}

TEST_F(ChestMerchantTest, APillarRisesToItsHeightAndAHeldOneSinksBack) {
    auto* pillar = new PotionPillar(&m_screen.Env());
    pillar->SetPosition(tbVector3(0.0f, -10.0f, 0.0f));
    m_screen.AddToScreen(pillar);
    pillar->StartRise(40, 1.0f, 8.0f);
    for (int32 i = 0; i < 70; ++i) m_screen.Frame();
    EXPECT_TRUE(pillar->HasArrived());
    EXPECT_NEAR(pillar->GetPosition().y, -2.0f, 1e-3f);
    EXPECT_NEAR(pillar->GetRiseValue(), 1.0f, 1e-6f);

    // Held half way up with its slide-back on, it loses a tenth of its rise per second.
    pillar->SetPosition(tbVector3(0.0f, -10.0f, 0.0f));
    pillar->StartRise(40, 1.0f, 8.0f);
    for (int32 i = 0; i < 30; ++i) m_screen.Frame();
    const f32 held = pillar->GetRiseValue();
    EXPECT_NEAR(held, 0.5f, 0.02f);
    pillar->SetFrozen(true);
    pillar->SetSlideBack(true);
    for (int32 i = 0; i < 60; ++i) m_screen.Frame();
    EXPECT_NEAR(pillar->GetRiseValue(), held - 0.1f, 0.01f);
    EXPECT_FALSE(pillar->HasArrived());
    // Frozen without the slide-back it stands still.
    pillar->SetSlideBack(false);
    const f32 y = pillar->GetPosition().y;
    for (int32 i = 0; i < 30; ++i) m_screen.Frame();
    EXPECT_FLOAT_EQ(pillar->GetPosition().y, y);
}

}  // namespace

}  // namespace ChestMerchantTests
