// Money bags: how a loss splits into bags and what size and colour each is; a hero's death
// leaving its loss in bags that the hero takes back by touch once their delay has run; bags
// taken by a strike, restored from a spawn point and burst.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/BagRetrievalBeacon.h"
#include "pickups/MoneyBagPickup.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSamplePickups.h"
#include "tbTestFrame.h"

namespace MoneyBagPickupTests {

namespace {

class MoneyBagPickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        tbRandom::Seed(5);
        m_screen.AddFloor();
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(-10.0f, 0.0f, 0.0f));
        Frames(20);
        m_hero->Enter(0);
        m_hero->SetConditionFlags(Player::kCondition_CanCollect);
        Frames(1);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    std::vector<MoneyBagPickup*> Bags() {
        tbActor* found[16];
        const uint32 n = m_screen.Env().FindActorsByType(16, found, MoneyBagPickup::kTypeKey);
        std::vector<MoneyBagPickup*> bags;
        for (uint32 i = 0; i < n; ++i) bags.push_back(static_cast<MoneyBagPickup*>(found[i]));
        return bags;
    }

    // Before the screen, so the bags it deletes never outlive their spawn point.
    tbSpawnPoint m_point;
    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
};

TEST_F(MoneyBagPickupTest, LossSplitsByTheSizesOfAQuarterAndAHalf) {
    const struct {
        uint32 amount;
        bool coop;
        std::vector<uint32> bags;
    } cases[] = {
        {0, false, {}},
        {199, false, {199}},
        {200, false, {66, 66, 68}},
        {1000, false, {333, 333, 334}},
        {1200, false, {600, 300, 300}},
        {1200, true, {600, 600}},
        {199, true, {199}},
        {70000, false, {23333, 23333, 23334}},
    };
    for (const auto& c : cases) {
        uint32 out[3] = {};
        const int32 n = MoneyBagPickup::SplitAmount(c.amount, c.coop, out);
        EXPECT_EQ(std::vector<uint32>(out, out + n), c.bags) << c.amount << (c.coop ? " co-op" : "");
    }
}

TEST_F(MoneyBagPickupTest, SizesAndPalettes) {
    const struct {
        uint32 hero;
        uint32 amount;
        int32 size;
    } sizes[] = {{0, 100, 0},  {0, 101, 1}, {0, 500, 1}, {0, 501, 2},
                 {0, 5000, 2}, {3, 250, 0}, {3, 251, 1}, {3, 751, 2}};
    for (const auto& c : sizes) {
        g_saveSlot.uPlayerType = c.hero;
        EXPECT_EQ(MoneyBagPickup::GetBagSize(c.amount), c.size) << "hero " << c.hero << " amount " << c.amount;
    }
    g_saveSlot.uPlayerType = 0;
    EXPECT_STREQ(MoneyBagPickup::GetBagSequence(101), "MDAir");
    // Outside co-op every bag takes the plain palette.
    for (int32 player = -1; player < 4; ++player) {
        EXPECT_EQ(MoneyBagPickup::GetBagPalette(player, false), MoneyBagPickup::kPalette_Solo);
        EXPECT_EQ(MoneyBagPickup::GetBagPalette(player, true), MoneyBagPickup::kPalette_Solo);
    }
}

TEST_F(MoneyBagPickupTest, TheHeroDiesAndTakesItsBagsBack) {
    ASSERT_NE(gkLevelHooks::Get().dropDeathLoss, nullptr) << "the player's death drop reaches the bags";
    m_hero->SetMoney(999, false);
    const uint32 lostBefore = g_saveSlot.uMoneyLost;
    gkLevelHooks::Get().dropDeathLoss(m_hero, 249, false);
    EXPECT_EQ(m_hero->GetMoney(), 750) << "the loss is spent";
    EXPECT_EQ(g_saveSlot.uMoneyLost, lostBefore + 249);
    std::vector<MoneyBagPickup*> bags = Bags();
    ASSERT_EQ(bags.size(), 3u);
    uint32 sum = 0;
    std::vector<tbActorWatch> watches;
    for (MoneyBagPickup* bag : bags) {
        sum += bag->GetAmount();
        EXPECT_TRUE(bag->IsDeathDrop());
        EXPECT_FLOAT_EQ(bag->GetCollectDelay(), MoneyBagPickup::kSoloCollectDelay);
        watches.emplace_back(bag);
    }
    EXPECT_EQ(sum, 249u);
    Frames(2);
    for (MoneyBagPickup* bag : bags) {
        EXPECT_EQ(bag->GetState(), Pickup::kState_Drifting) << "bags spring up drifting";
        bag->OnTouchedBy(m_hero, false);
    }
    Frames(1);
    EXPECT_EQ(m_hero->GetMoney(), 750) << "not before the solo delay of 5 s";

    Frames(300);
    for (const tbActorWatch& watch : watches) EXPECT_FALSE(watch.IsLeaving()) << "a bag drifting out of view stays";
    // The hero walks to each bag in turn; the touch takes it.
    for (size_t i = 0; i < bags.size(); ++i) {
        if (watches[i].IsLeaving()) continue;
        m_hero->SetPosition(bags[i]->GetPosition(), false);
        Frames(3);
    }
    EXPECT_EQ(m_hero->GetMoney(), 999) << "every bag refunded";
    Frames(120);
    for (const tbActorWatch& watch : watches) EXPECT_TRUE(watch.IsDeleted());
}

TEST_F(MoneyBagPickupTest, AStrikeTakesTheBagForTheStriker) {
    m_hero->SetMoney(0, false);
    MoneyBagPickup::DropDef def;
    def.amount = 150;
    def.heroType = -1;
    MoneyBagPickup* bag = MoneyBagPickup::Drop(&m_screen.Env(), tbVector3(5.0f, 1.0f, 0.0f), def);
    ASSERT_NE(bag, nullptr);
    tbActorWatch watch(bag);
    const struct {
        int32 type;
        uint32 flags;
        uint32 hit;
    } attacks[] = {{5, 0, 1}, {3, 0, 1},      {26, 0, 1},      {33, 0, 1},
                   {7, 0, 0}, {5, 0x1000, 0}, {5, 0x40000, 0}, {7, 0x20000000u, 1}};
    for (const auto& a : attacks) {
        AttackData attack;
        attack.SetType(a.type);
        attack.AddFlags(a.flags);
        EXPECT_EQ(bag->GetHitFlags(attack), a.hit) << "type " << a.type << " flags " << a.flags;
    }
    AttackData strike;
    strike.SetType(5);
    strike.SetAttacker(m_hero);
    bag->OnKilled(strike);
    EXPECT_EQ(m_hero->GetMoney(), 0) << "refused while the collect delay runs";
    bag->SetCollectDelay(0.0f);
    bag->OnKilled(strike);
    EXPECT_EQ(m_hero->GetMoney(), 150);
    Frames(1);
    EXPECT_TRUE(watch.IsDeleted() || bag->GetState() == Pickup::kState_Collected);
    if (!watch.IsDeleted()) bag->Burst();
    Frames(120);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_EQ(m_hero->GetMoney(), 150) << "taken once";
}

TEST_F(MoneyBagPickupTest, ABagComesBackFromItsSpawnPointAndHovers) {
    m_point.Init(&m_screen.Env(), tbSpawnPointDef(MoneyBagPickup::kTypeKey)
                                      .At(tbVector3(3.0f, 2.0f, 0.0f))
                                      .Creation(tbVector3(500.0f, 1.0f, 0.0f), 0.0f));
    MoneyBagPickup::Def def;
    def.heroType = -1;
    def.playerIndex = -1;
    auto* bag = new MoneyBagPickup(&m_screen.Env(), &m_point, tbVector3(3.0f, 2.0f, 0.0f), def);
    m_screen.Env().AddActor(bag);
    tbActorWatch watch(bag);
    EXPECT_EQ(bag->GetAmount(), 500u);
    EXPECT_EQ(bag->GetKind(), 1) << "the owner's index is the spawn point's second value";
    EXPECT_TRUE(bag->IsDeathDrop());
    EXPECT_EQ(bag->GetSize(), MoneyBagPickup::kSize_Medium);
    EXPECT_FLOAT_EQ(bag->GetCollectDelay(), 0.0f);
    Frames(10);
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_EQ(bag->GetState(), Pickup::kState_Resting);
    ASSERT_NE(bag->GetPhysics(), nullptr);
    EXPECT_NE(bag->GetPhysics()->GetLinearVelocity().y, 0.0f) << "a restored bag hovers";
    bag->Burst();
    Frames(1);
    EXPECT_TRUE(watch.IsDeleted());
}

TEST_F(MoneyBagPickupTest, TheBeaconFlashesTwoCheckpointsOnceAndGoes) {
    for (int32 i = 0; i < 3; ++i) {
        auto* checkpoint = new tbActor(&m_screen.Env(), nullptr);
        checkpoint->SetTypeKey(BagRetrievalBeacon::kCheckpointType);
        checkpoint->SetCullMode(0);
        m_screen.Env().AddActor(checkpoint);
    }
    auto* beacon = new BagRetrievalBeacon(&m_screen.Env());
    m_screen.Env().AddActor(beacon);
    tbActorWatch watch(beacon);
    tbLogCapture log;
    Frames(23);
    ASSERT_FALSE(watch.IsLeaving()) << "waits 0.4 s";
    EXPECT_EQ(beacon->GetFlashCount(), 0u);
    Frames(2);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_TRUE(log.Contains("2 checkpoints asked to flash"));
}

}  // namespace

}  // namespace MoneyBagPickupTests
