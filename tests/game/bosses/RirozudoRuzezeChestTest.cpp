// The vortex chest: only the boss's anchor breaks it, the money a held hero pays, the pull
// speed by campaign, and its life with a hero: thrown, opened, drawing the hero in, holding and
// paying, then breaking; a hero gone before the release is neither struck nor charged.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "bosses/RirozudoRuzezeChest.h"
#include "framework/SaveManager.h"
#include "tbActorWatch.h"
#include "tbSampleRirozudoBoss.h"

namespace RirozudoRuzezeChestTests {

namespace {

using Chest = RirozudoRuzezeChest;

class RirozudoRuzezeChestTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleRirozudoBoss::Write(".", &error)) << error;
        TestHero::WriteBundles();
    }
    void TearDown() override { g_saveSlot.Reset(false); }
    /// Frames until the chest is in `state`; false when the limit passes first.
    bool RunUntil(Chest* chest, int32 state, f32 seconds) {
        for (int32 f = 0; f < int32(seconds * 60.0f); ++f) {
            if (chest->GetState() == state) return true;
            m_kit.Frames(1);
        }
        return chest->GetState() == state;
    }
    EnemyTestKit m_kit;
};

TEST(RirozudoRuzezeChestRules, OnlyTheAnchorsBlowBreaksIt) {
    const struct {
        int32 type;
        uint64 flags;
        uint32 answer;
    } cases[] = {{1, 0x1000, 0x41}, {1, 0x1001, 0x41}, {1, 0, 0}, {2, 0x1000, 0}, {34, 0x1000, 0}, {15, 0x20, 0}};
    EnemyTestKit kit;
    auto* chest = kit.Shoot<Chest>(tbVector3(0.0f, 2.0f, 0.0f), 1.0f);
    for (const auto& c : cases) {
        EXPECT_EQ(chest->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3(), 1.0f, 1.0f, c.flags)), c.answer)
            << c.type << " " << c.flags;
    }
}

TEST(RirozudoRuzezeChestRules, MoneyTakenAndPullSpeed) {
    const struct { int32 money, taken; } money[] = {{0, 0}, {120, 120}, {499, 499}, {500, 500}, {9000, 500}};
    for (const auto& c : money) EXPECT_EQ(Chest::MoneyTakenFrom(c.money), c.taken) << c.money;
    const struct {
        uint32 campaign;
        f32 speed;
    } speeds[] = {{0, 8.25f}, {1, 8.25f}, {2, 9.75f}, {3, 8.25f}};
    for (const auto& c : speeds) EXPECT_EQ(Chest::PullSpeedFor(c.campaign), c.speed) << c.campaign;
}

TEST_F(RirozudoRuzezeChestTest, ItOpensDrawsTheHeroInHoldsItChargesItAndBreaks) {
    TestHero* hero = m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    hero->SetMoney(800, false);
    auto* chest = m_kit.Shoot<Chest>(tbVector3(0.0f, 2.0f, 0.0f), 1.0f);
    tbActorWatch watch(chest);
    ASSERT_TRUE(RunUntil(chest, Chest::kState_Opening, 3.0f)) << "it lands and opens";
    ASSERT_TRUE(RunUntil(chest, Chest::kState_Vortex, 1.0f));
    const f32 before = chest->GetPosition().x - hero->GetPosition().x;
    m_kit.Frames(30);
    EXPECT_LT(chest->GetPosition().x - hero->GetPosition().x, before - 1.0f) << "the vortex draws the hero in";

    chest->OnAttackLanded(&hero->GetCombat(), 1);
    EXPECT_EQ(chest->GetHeldPlayer(), hero);
    m_kit.Frames(1);
    ASSERT_EQ(chest->GetState(), Chest::kState_Holding);
    EXPECT_FALSE(chest->GetCombat().IsAttackEnabled()) << "no second hero is caught";
    EXPECT_NEAR(hero->GetPosition().y, chest->GetPosition().y + 1.4f, 0.3f);
    m_kit.RunFor(0.9f);
    EXPECT_EQ(hero->GetMoney(), 800);
    EXPECT_FALSE(chest->HasHeldPlayerLong());
    m_kit.RunFor(0.2f);
    EXPECT_EQ(hero->GetMoney(), 300) << "500 taken after 1 s";
    m_kit.RunFor(1.0f);
    EXPECT_TRUE(chest->HasHeldPlayerLong());
    EXPECT_EQ(hero->GetMoney(), 300) << "once only";
    ASSERT_TRUE(RunUntil(chest, Chest::kState_Breaking, 1.6f)) << "let out after 3.5 s at most";
    m_kit.Frames(1);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(RirozudoRuzezeChestTest, AHeroGoneBeforeTheReleaseIsNeitherStruckNorCharged) {
    TestHero* hero = m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    hero->SetMoney(300, false);
    auto* chest = m_kit.Shoot<Chest>(tbVector3(0.0f, 2.0f, 0.0f), -1.0f);
    ASSERT_TRUE(RunUntil(chest, Chest::kState_Vortex, 3.0f));
    chest->OnAttackLanded(&hero->GetCombat(), 1);
    m_kit.Frames(1);
    ASSERT_EQ(chest->GetState(), Chest::kState_Holding);
    hero->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(2);
    EXPECT_EQ(chest->GetHeldPlayer(), nullptr);
    m_kit.RunFor(1.2f);  // past the payment time: nobody pays
    tbActorWatch breaking(chest);
    chest->ReleaseOnBossDeath();
    EXPECT_TRUE(chest->IsReleased());
    m_kit.Frames(2);
    EXPECT_EQ(breaking.Get(), nullptr) << "it breaks at once and is gone";
}

TEST_F(RirozudoRuzezeChestTest, TheBossDeathShutsAnOpenChestAndItsAnchorBreaksIt) {
    auto* chest = m_kit.Shoot<Chest>(tbVector3(0.0f, 2.0f, 0.0f), 1.0f);
    ASSERT_TRUE(RunUntil(chest, Chest::kState_Vortex, 3.0f));
    chest->ReleaseOnBossDeath();
    m_kit.Frames(1);
    EXPECT_EQ(chest->GetState(), Chest::kState_Closing);
    chest->OnAttackLanded(&m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f))->GetCombat(), 1);
    EXPECT_EQ(chest->GetHeldPlayer(), nullptr) << "a released chest catches nobody";
    tbActorWatch breaking(chest);
    chest->OnKilled(EnemyTestKit::Blow(1, tbVector3(), 1.0f, 1.0f, 0x1000));
    m_kit.Frames(2);
    EXPECT_EQ(breaking.Get(), nullptr) << "the anchor's blow breaks it and it is gone";
}

}  // namespace

}  // namespace RirozudoRuzezeChestTests
