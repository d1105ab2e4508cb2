// The buried camp fire: the states its scene asks for, the day mound that may be dug only once
// it has lain 70 updates, five slashes paying four portions and the final top-up with the
// achievement, and a breaker paying the rest at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DigTestKit.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/FireBury.h"
#include "pickups/RirozudoPickup.h"
#include "system/tbAchievements.h"
#include "tbGLTestContext.h"

namespace FireBuryTests {

namespace {

using DigTestKit::Hit;
using DigTestKit::kSlashProtection;
using StruckObjectKit::RunFor;

std::vector<int32> s_unlocked;
void RecordUnlock(int32 index, const tbAchievements::Record*, float) { s_unlocked.push_back(index); }

class FireBuryTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.Reset(false);
        tbRandom::Seed(7);
        DigTestKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, -1.0f);
        s_unlocked.clear();
    }
    void TearDown() override { m_screen.reset(); }

    FireBury* MakeDayMound() {
        auto* pit = new FireBury(&m_screen->Env(), nullptr, tbVector3(5.5f, -1.61f, 0.0f));
        m_screen->AddToScreen(pit);
        m_screen->Frame();
        pit->RequestState(FireBury::kState_Day);
        return pit;
    }
    int32 GemTotal() { return DigTestKit::GemTotal(m_screen->Env()); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(FireBuryTest, ItBurnsHidesAndLiesAsTheSceneAsks) {
    auto* pit = new FireBury(&m_screen->Env(), nullptr, tbVector3(5.5f, -1.61f, 0.0f));
    m_screen->AddToScreen(pit);
    m_screen->Frame();
    EXPECT_NEAR(pit->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(pit->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(pit->GetAnim()->IsPlaying("fire"));
    EXPECT_EQ(pit->GetHitFlags(Hit(3)), 0u) << "no digging at night";
    pit->RequestState(FireBury::kState_Hidden);
    m_screen->Frame();
    EXPECT_FALSE(pit->GetAnim()->IsVisible());
    pit->RequestState(FireBury::kState_Day);
    m_screen->Frame();
    EXPECT_TRUE(pit->GetAnim()->IsVisible());
    EXPECT_TRUE(pit->GetAnim()->IsPlaying("fireDay"));
}

TEST_F(FireBuryTest, TheDayMoundWaitsSeventyUpdates) {
    FireBury* pit = MakeDayMound();
    for (int32 i = 0; i < 69; ++i) m_screen->Frame();
    EXPECT_EQ(pit->GetHitFlags(Hit(3)), 0u);
    m_screen->Frame();
    const struct {
        int32 type;
        uint64 flags;
        uint32 answer;
    } cases[] = {{3, 0, 1}, {5, 0, 0}, {5, 0x80, 1}, {7, 0x800, 1}, {4, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(pit->GetHitFlags(Hit(c.type, c.flags)), c.answer) << c.type;
}

TEST_F(FireBuryTest, FiveSlashesPayFourPortionsThenTheTopUpAndTheAchievement) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &RecordUnlock);
    FireBury* pit = MakeDayMound();
    RunFor(*m_screen, 1.3f);
    int32 paid = 0;
    for (int32 dig = 1; dig <= 4; ++dig) {
        EXPECT_NE(pit->GetCombat().ReceiveHit(Hit(3), 0), 0u);
        RunFor(*m_screen, kSlashProtection + 0.05f);
        const int32 portion = int32(pit->GetMoneyDropped()) - paid;
        EXPECT_GE(portion, 5) << dig;
        EXPECT_LE(portion, 11) << dig;
        paid += portion;
        EXPECT_EQ(pit->GetDigCount(), dig);
        EXPECT_TRUE(pit->GetAnim()->IsPlaying(("fireBuried" + std::to_string(dig)).c_str()));
    }
    pit->GetCombat().ReceiveHit(Hit(3), 0);
    RunFor(*m_screen, kSlashProtection + 0.05f);
    EXPECT_EQ(int32(pit->GetMoneyDropped()), paid + 110 + (40 - paid));
    EXPECT_EQ(GemTotal(), int32(pit->GetMoneyDropped()));
    EXPECT_TRUE(pit->GetAnim()->IsPlaying("fireBuried5"));
    ASSERT_EQ(s_unlocked.size(), 1u);
    EXPECT_EQ(s_unlocked[0], FireBury::kDigAchievement);
    EXPECT_EQ(pit->GetHitFlags(Hit(3)), 0u) << "dug out";
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (made) tbAchievements::Destroy();
}

TEST_F(FireBuryTest, ABreakerPaysTheRestAtOnce) {
    FireBury* pit = MakeDayMound();
    RunFor(*m_screen, 1.3f);
    pit->GetCombat().ReceiveHit(Hit(7, 0x800), 0);
    m_screen->Frame();
    EXPECT_TRUE(pit->IsDugByBreaker());
    // Four portions for the health the hit left, then 110 and the top-up to 40.
    EXPECT_GE(pit->GetMoneyDropped(), 150u);
    EXPECT_LE(pit->GetMoneyDropped(), 4u * 11u + 110u);
    EXPECT_EQ(GemTotal(), int32(pit->GetMoneyDropped()));
    const uint32 paid = pit->GetMoneyDropped();
    RunFor(*m_screen, 0.5f);
    EXPECT_EQ(pit->GetMoneyDropped(), paid) << "paid once";
}

}  // namespace

}  // namespace FireBuryTests
