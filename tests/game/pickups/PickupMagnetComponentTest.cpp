// The pickup magnet: its range edge, the skip of plain pickups, a refreshed timer that stops
// within two frames of the last refresh, the streak's sparks on even sixtieths only, and the
// hand-over of attracted pickups.
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "pickups/MoneyBagPickup.h"
#include "pickups/PickupMagnetComponent.h"
#include "pickups/RirozudoPickup.h"
#include "tbSamplePickups.h"
#include "tbTestFrame.h"

namespace PickupMagnetComponentTests {

namespace {

/// A plain pickup (type 135) that takes nothing.
class PlainPickup : public Pickup {
public:
    PlainPickup(tbEnv* env, tbSpawnPoint* point, const tbVector3& at) : Pickup(env, point, at) {
        Setup("objects/gems.anb", "gems", tbVector3(0.4f, 0.4f, 0.5f), 0, false, true);
    }
    bool ApplyTo(Player*) override { return false; }
};

class PickupMagnetComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        tbRandom::Seed(3);
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(0.0f, 10.0f, 0.0f));
        m_magnet = new PickupMagnetComponent(&m_screen.Env(), m_hero);
        m_hero->AddComponent(m_magnet, true);
    }
    template <typename T>
    T* Add(T* pickup) {
        pickup->SetCollectDelay(0.0f);
        m_screen.Env().AddActor(pickup);
        return pickup;
    }
    /// A resting gem `x` units to the side of the hero.
    RirozudoPickup* Gem(f32 x) {
        return Add(new RirozudoPickup(&m_screen.Env(), m_point(), m_hero->GetPosition() + tbVector3(x, 0.0f, 0.0f), 0));
    }
    tbSpawnPoint* m_point() { return m_screen.MakePoint({}); }

    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
    PickupMagnetComponent* m_magnet = nullptr;
};

TEST_F(PickupMagnetComponentTest, CatchesWithinItsRangeAndSkipsPlainPickupsWhenAsked) {
    RirozudoPickup* edge = Gem(PickupMagnetComponent::kDefaultRange);
    RirozudoPickup* beyond = Gem(-PickupMagnetComponent::kDefaultRange - 0.05f);
    const tbVector3 at = m_hero->GetPosition();
    auto* plain = Add(new PlainPickup(&m_screen.Env(), m_point(), at + tbVector3(2.0f, 0.0f, 0.0f)));
    MoneyBagPickup::Def def;
    def.amount = 50;
    def.dropKind = 1;
    def.heroType = -1;
    auto* bag = Add(new MoneyBagPickup(&m_screen.Env(), nullptr, at + tbVector3(-3.0f, 0.0f, 0.0f), def));
    bag->SetCollectDelay(0.0f);
    // The range reaches the edge gem exactly; the other lies a little farther.
    const f32 edgeDistance = (edge->GetPosition() - at).Length();
    ASSERT_GT((beyond->GetPosition() - at).Length(), edgeDistance + 0.01f);
    m_magnet->SetRange(edgeDistance);
    m_magnet->m_skipPlainPickups = true;
    m_magnet->SetTimer(1.0f);
    m_magnet->Update(kFrame);
    EXPECT_TRUE(edge->IsStatePending(Pickup::kState_Attracted)) << "exactly at the range";
    EXPECT_FALSE(beyond->IsStatePending(Pickup::kState_Attracted));
    EXPECT_FALSE(plain->IsStatePending(Pickup::kState_Attracted)) << "skip-plain";
    EXPECT_TRUE(bag->IsStatePending(Pickup::kState_Attracted));
    m_magnet->m_skipPlainPickups = false;
    m_magnet->Update(kFrame);
    EXPECT_TRUE(plain->IsStatePending(Pickup::kState_Attracted));
}

TEST_F(PickupMagnetComponentTest, ARefreshedTimerStopsWithinTwoFrames) {
    for (int32 i = 0; i < 10; ++i) {
        m_magnet->SetTimer(1.0f / 30.0f);
        m_magnet->Update(kFrame);
        EXPECT_TRUE(m_magnet->IsActive());
    }
    int32 frames = 0;
    while (m_magnet->IsActive() && frames < 10) {
        m_magnet->Update(kFrame);
        ++frames;
    }
    EXPECT_LE(frames, 2);
}

TEST_F(PickupMagnetComponentTest, TheStreakSparksOnEvenSixtiethsOnly) {
    m_magnet->m_showStreak = true;
    Gem(3.0f);
    m_magnet->SetTimer(kFrame);
    m_magnet->Update(kFrame);
    EXPECT_EQ(m_magnet->GetStreakSparkCount(), 1) << "one spark at the catch";
    EXPECT_FLOAT_EQ(m_magnet->GetLastStreakSpread().x, 0.8f * -3.0f);
    // 0.05 s of streak: 3 sixtieths left, then 2 (even), 1, 0.
    const int32 expected[] = {1, 2, 2, 2};
    for (int32 frame = 0; frame < 4; ++frame) {
        m_magnet->Update(kFrame);
        EXPECT_EQ(m_magnet->GetStreakSparkCount(), expected[frame]) << "frame " << frame;
    }
}

TEST_F(PickupMagnetComponentTest, AttractedPickupsAreHandedOver) {
    RirozudoPickup* gem = Gem(3.0f);
    m_magnet->SetTimer(1.0f);
    m_magnet->Update(kFrame);
    m_screen.Frame(kFrame);
    ASSERT_EQ(gem->GetState(), Pickup::kState_Attracted);
    m_magnet->GiveAttracted(0);
    EXPECT_TRUE(gem->IsStatePending(Pickup::kState_Given));
}

}  // namespace

}  // namespace PickupMagnetComponentTests
