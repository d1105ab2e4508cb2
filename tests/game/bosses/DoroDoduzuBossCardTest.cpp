// The king's trumpet cards: arrows and their directions, the horn card's pop-out, placed wait,
// blinking arrow and shot by its delay, a decoy that vanishes, the pocket throw that is harmless
// at first and falls off the screen, any hit taking a card away unhurt, and the horns' hook.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "SampleBundleCache.h"
#include "bosses/DoroDoduzuBossCard.h"
#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "tbActorWatch.h"
#include "tbSampleConfetti.h"

namespace DoroDoduzuBossCardTests {

namespace {

using C = DoroDoduzuBossCard;

TEST(DoroDoduzuBossCardTable, ArrowsAndTimingsByDelay) {
    const struct {
        int32 arrow;
        const char* sequence;
        tbVector3 direction;
    } arrows[] = {{0, "arrowDown", {0, -1, 0}},
                  {1, "arrowLeft", {-1, 0, 0}},
                  {2, "arrowRight", {1, 0, 0}},
                  {3, "arrowUp", {0, 1, 0}},
                  {7, "arrowDown", {0, -1, 0}}};
    for (const auto& a : arrows) {
        EXPECT_STREQ(C::ArrowSequence(a.arrow), a.sequence) << a.arrow;
        EXPECT_EQ(C::ArrowDirection(a.arrow).x, a.direction.x) << a.arrow;
        EXPECT_EQ(C::ArrowDirection(a.arrow).y, a.direction.y) << a.arrow;
    }
    // The cards of one horn show their arrows in turn, and all at 2.6 s.
    for (f32 d : {0.0f, 0.6f, 1.2f}) {
        EXPECT_FLOAT_EQ(C::PopTime(d), 0.6f + d);
        EXPECT_FLOAT_EQ(C::PlacedTime(d), 2.0f - d);
        EXPECT_FLOAT_EQ(C::PopTime(d) + C::PlacedTime(d), 2.6f);
    }
}

class DoroDoduzuBossCardTest : public ::testing::Test {
protected:
    DoroDoduzuBossCardTest() { tbRandom::Seed(3); }
    C* Card(const tbVector3& at, const tbVector3& placed, f32 delay, bool decoy) {
        C* card = m_kit.Shoot<C>(at, placed, true, delay, decoy);
        m_watch.emplace_back(new tbActorWatch(card));
        return card;
    }
    bool Gone(size_t i) const { return !m_watch[i]->Get(); }
    int32 RunUntilState(C* card, size_t i, int32 state, f32 seconds) {
        int32 frames = 0;
        for (; frames < int32(seconds * 60.0f) && !Gone(i) && card->GetState() != state; ++frames) m_kit.Frames(1);
        return frames;
    }
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(DoroDoduzuBossCardTest, AHornCardPopsOutIsPlacedBlinksAndShootsOff) {
    const tbVector3 placed(2.0f, 4.0f, 0.0f);
    C* card = Card(tbVector3(), placed, 0.6f, false);
    card->SetArrow(C::kArrow_Right);
    const int32 pop = RunUntilState(card, 0, C::kState_Placed, 3.0f);
    EXPECT_NEAR(f32(pop) / 60.0f, 1.2f, 2.0f / 60.0f);
    m_kit.Frames(1);
    EXPECT_EQ(card->GetCombat().GetAttackMask(), 1u) << "a placed card hurts";
    EXPECT_NEAR(card->GetPosition().x, placed.x, 1e-3f);
    EXPECT_LT(card->GetPosition().y, placed.y) << "it drifts down from its point";
    const int32 wait = RunUntilState(card, 0, C::kState_Arrow, 3.0f);
    EXPECT_NEAR(f32(wait + 1) / 60.0f, 1.4f, 2.0f / 60.0f);
    const f32 y = card->GetPosition().y;
    m_kit.Frames(8);
    EXPECT_TRUE(card->IsBlinkOn());
    EXPECT_EQ(card->GetPosition().y, y) << "it holds still while its arrow blinks";
    RunUntilState(card, 0, C::kState_Shoot, 2.0f);
    m_kit.Frames(2);
    EXPECT_FLOAT_EQ(card->GetVelocity().x, 25.0f);
    m_kit.RunFor(3.0f);
    EXPECT_TRUE(Gone(0)) << "off the screen it is removed";
}

TEST_F(DoroDoduzuBossCardTest, ADecoyVanishesOnceItHasPoppedOut) {
    C* decoy = Card(tbVector3(), tbVector3(0, 5, 0), 0.0f, true);
    m_kit.Frames(30);
    EXPECT_FALSE(Gone(0));
    EXPECT_EQ(decoy->GetState(), C::kState_PopOut);
    m_kit.Frames(10);
    EXPECT_TRUE(Gone(0));
}

TEST_F(DoroDoduzuBossCardTest, AThrownCardIsHarmlessAtFirstAndFallsOffTheScreen) {
    C* card = Card(tbVector3(0, 2, 0), tbVector3(), 0.0f, false);
    card->Throw(5.0f, 4.0f, 0.0f);
    m_kit.Frames(2);
    EXPECT_EQ(card->GetState(), C::kState_Thrown);
    EXPECT_EQ(card->GetCombat().GetAttackMask(), 0u);
    m_kit.Frames(14);
    EXPECT_EQ(card->GetCombat().GetAttackMask(), 1u);
    EXPECT_LT(card->GetVelocity().y, 4.0f) << "it falls";
    m_kit.RunFor(4.0f);
    EXPECT_TRUE(Gone(0));
}

TEST_F(DoroDoduzuBossCardTest, AnyHitTakesACardAwayUnhurtInAPoof) {
    C* card = Card(tbVector3(), tbVector3(1, 1, 0), 0.0f, false);
    m_kit.Frames(1);
    AttackData blow = EnemyTestKit::Blow(1, tbVector3(-1, 0, 0), 1.0f, 3.0f);
    EXPECT_EQ(card->GetHitFlags(blow), 1u);
    EXPECT_EQ(card->GetHitFlags(EnemyTestKit::Blow(27, tbVector3())), 0x40001u);
    card->PrepareHit(blow);
    EXPECT_EQ(blow.GetDamage(), 0.0f);
    card->OnDamaged(blow);
    m_kit.Frames(1);
    EXPECT_TRUE(Gone(0));
}

TEST_F(DoroDoduzuBossCardTest, AHornInCardModeThrowsOneRealCardAndDecoys) {
    std::string error;
    ASSERT_TRUE(SampleBundleCache::Write(&tbSampleConfetti::Write, ".", &error)) << error;
    DoroDoduzuConfettiHorn::ResetBurstTable();
    auto* horn = m_kit.Shoot<DoroDoduzuConfettiHorn>(tbVector3(), true, 2u, 0.0f);
    horn->SetMode(DoroDoduzuConfettiHorn::kMode_Cards);
    int32 frames = 0;
    while (horn->GetBursts() == 0 && frames++ < 180) m_kit.Frames(1);
    ASSERT_EQ(horn->GetBursts(), 1);
    tbActor* found[64] = {};
    int32 real = 0, decoys = 0;
    const uint32 n = m_kit.Env().FindActorsByType(64, found, 0);
    for (uint32 i = 0; i < n; ++i) {
        if (auto* card = dynamic_cast<C*>(found[i])) (card->IsDecoy() ? decoys : real) += 1;
    }
    EXPECT_EQ(real, 1);
    EXPECT_EQ(real + decoys, horn->GetBurstCount());
    EXPECT_GE(decoys, 3);
}

}  // namespace

}  // namespace DoroDoduzuBossCardTests
