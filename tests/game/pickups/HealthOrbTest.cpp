// The health orb: its burst and homing, the capture distances, the rewards by kind and
// campaign, and an orb whose target is gone or never was, which keeps flying and ends by time.
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "tbActorWatch.h"
#include "TestHero.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbSamplePickups.h"
#include "pickups/HealthOrb.h"
#include "tbTestFrame.h"

namespace HealthOrbTests {

namespace {

class HealthOrbTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        tbRandom::Seed(9);
    }
    HealthOrb* Make(const tbVector3& at, int32 kind) {
        auto* orb = new HealthOrb(&m_screen.Env(), at, kind);
        m_screen.Env().AddActor(orb);
        return orb;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    PlayerTestScreen m_screen;
};

TEST_F(HealthOrbTest, CaptureDistances) {
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(0.0f, 0.0f, 0.0f));
    Frames(2);
    const struct {
        f32 dx, dy;
        bool taken;
    } cases[] = {{1.5f, 1.5f, true}, {1.7f, 0.0f, false}, {0.0f, 1.7f, false}, {-1.5f, -1.0f, true}};
    for (const auto& c : cases) {
        HealthOrb* orb = Make(hero->GetPosition() + tbVector3(c.dx, c.dy, 0.0f), HealthOrb::kKind_Leech);
        EXPECT_EQ(orb->GetTarget(), hero);
        Frames(1);
        orb->SetPosition(hero->GetPosition() + tbVector3(c.dx, c.dy, 0.0f));
        orb->RequestState(HealthOrb::kState_Homing);
        const tbActorWatch watch(orb);
        m_screen.Frame(0.0f);
        EXPECT_EQ(watch.IsLeaving(), c.taken) << c.dx << ", " << c.dy;
        if (!watch.IsDeleted()) orb->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(HealthOrbTest, RewardsByKindAndCampaign) {
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(0.0f, 0.0f, 0.0f));
    Frames(2);
    hero->SetMaxMagic(100);
    hero->SetMagic(0);
    HealthOrb* dark = Make(hero->GetPosition(), HealthOrb::kKind_LargeDarkness);
    dark->RequestState(HealthOrb::kState_Homing);
    const tbActorWatch darkWatch(dark);
    Frames(2);
    EXPECT_TRUE(darkWatch.IsLeaving());
    EXPECT_EQ(hero->GetMagic(), 30);

    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.uGameCompleteCount = 1;
    const int32 money = hero->GetMoney();
    const int32 magic = hero->GetMagic();
    HealthOrb* paid = Make(hero->GetPosition(), HealthOrb::kKind_SmallDarkness);
    paid->RequestState(HealthOrb::kState_Homing);
    Frames(2);
    EXPECT_EQ(hero->GetMoney(), money + HealthOrb::kKingMoney) << "a completed king save pays money";
    EXPECT_EQ(hero->GetMagic(), magic) << "and no magic";
}

TEST_F(HealthOrbTest, AnOrbWithoutTargetKeepsItsHeadingAndEndsByTime) {
    HealthOrb* lonely = Make(tbVector3(0.0f, 5.0f, 0.0f), HealthOrb::kKind_Leech);
    EXPECT_EQ(lonely->GetTarget(), nullptr);
    Frames(40);
    ASSERT_EQ(lonely->GetState(), HealthOrb::kState_Homing);
    const f32 heading = lonely->GetHeading();
    Frames(30);
    EXPECT_FLOAT_EQ(lonely->GetHeading(), heading);

    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(30.0f, 0.0f, 0.0f));
    Frames(2);
    HealthOrb* orphan = Make(tbVector3(-30.0f, 5.0f, 0.0f), HealthOrb::kKind_Leech);
    ASSERT_EQ(orphan->GetTarget(), hero);
    hero->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(1);
    EXPECT_EQ(orphan->GetTarget(), nullptr) << "the reference lets go of a deleted target";
    Frames(60);
    EXPECT_FALSE(orphan->IsDestroyPending()) << "it flies on";

    lonely->GetStateComponent().SetTimeInState(HealthOrb::kHomingLimit - 0.001f);
    const tbActorWatch lonelyWatch(lonely);
    Frames(2);
    EXPECT_TRUE(lonelyWatch.IsLeaving()) << "ended by the 120 s limit";
}

}  // namespace

}  // namespace HealthOrbTests
