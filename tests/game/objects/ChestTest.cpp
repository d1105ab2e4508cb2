// Chests: the contents, looks and starting state read from the spawn point, the campaign and
// the save slot; what strikes them open; the hand-over to a hero; the payout's timing and
// sides; giving and recording; fake chests; and an interrupted payout coming back.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvAutoScroll.h"
#include "framework/gkEnvTalk.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"
#include "objects/Chest.h"
#include "objects/ChestMerchant.h"
#include "player/PlayerChest.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "tbRootChildren.h"
#include "world/tbGameCamera.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSamplePickups.h"
#include "tbSampleTreasure.h"

namespace ChestTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::kFrame;

constexpr f32 kFloor = -5.0f;

class ChestTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleTreasure::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        StruckObjectKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, kFloor);
    }
    void Restart() {
        m_screen.reset();
        SetUp();
    }

    Chest* Make(tbSpawnPoint* point, int32 kindOverride = 0, f32 direction = 1.0f) {
        auto* chest = new Chest(&m_screen->Env(), point, tbVector3(0.0f, kFloor + 0.8f, 0.0f),
                                tbVector3(direction, 0.0f, 0.0f), false, kindOverride);
        m_screen->AddToScreen(chest);
        m_screen->Frame();
        return chest;
    }
    Chest* Make(const ObjectTestScreen::Properties& keys, int32 kindOverride = 0) {
        return Make(m_screen->MakePoint(keys, tbVector3(0.0f, kFloor + 0.8f, 0.0f)), kindOverride);
    }
    std::vector<int32> GemsByKind() {
        std::vector<int32> counts(RirozudoPickup::kKindCount, 0);
        for (RirozudoPickup* gem : tbRootChildren::OfClass<RirozudoPickup>(m_screen->Env()))
            ++counts[size_t(gem->GetKind())];
        return counts;
    }
    void Open(Chest* chest) {
        AttackSpec spec;
        spec.knockback = tbVector3(-1.0f, 0.5f, 0.0f);
        chest->OnDamaged(Attack(spec));
        StruckObjectKit::RunFor(*m_screen, 0.5f);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(ChestTest, PropertiesGiveKindItemMoneyAndStartState) {
    const struct {
        const char* name;
        ObjectTestScreen::Properties keys;
        int32 kind, item, money, state;
    } cases[] = {
        {"nothing", {}, 0, 0, 0, 0},
        {"money", {{"MONEYDROP", "1000"}}, 1, 0, 800, 0},
        {"money below the hand-over gem", {{"MONEYDROP", "150"}}, 1, 0, 150, 0},
        {"song", {{"SONG", "3"}}, 1, 31, 0, 0},
        {"song and merit: the merit", {{"SONG", "3"}, {"MERIT", ""}}, 1, 184, 0, 0},
        {"meal", {{"MEAL", ""}}, 0, 32, 0, 0},
        {"rose", {{"ROSE", ""}}, 0, 228, 0, 0},
        {"fake", {{"MONEYDROP", "500"}, {"FAKE", ""}}, 0, 0, 300, 0},
        {"will boost", {{"WILL_BOOST", ""}, {"INDEX", "2"}}, 4, 141, 0, 0},
        {"darkness boost", {{"DARKNESS_BOOST", ""}, {"INDEX", "1"}}, 5, 142, 0, 0},
        {"relic", {{"LOOTDROP", "phaseOut"}}, 0, 36, 0, 0},
        {"unknown loot", {{"LOOTDROP", "nothingOfThat"}}, 0, 0, 0, 0},
        {"mystery card", {{"CARDDROP", "card_mystery_2"}}, 1, 172, 0, 0},
        {"talking", {{"dialog", "NPC_chest_01"}}, 2, 0, 0, 0},
        {"opened lid", {{"MONEYDROP", "400"}}, 1, 0, 200, 4},
    };
    for (const auto& c : cases) {
        Restart();
        tbSpawnPoint* point = m_screen->MakePoint(c.keys, tbVector3(0.0f, kFloor + 0.8f, 0.0f));
        if (std::string(c.name) == "opened lid") point->SetKeptValue(0, 1.0f);
        Chest* chest = Make(point);
        EXPECT_EQ(chest->GetKind(), c.kind) << c.name;
        EXPECT_EQ(chest->GetItem(), c.item) << c.name;
        EXPECT_EQ(chest->GetMoney(), c.money) << c.name;
        EXPECT_EQ(chest->GetMoneyTotal(), c.money) << c.name;
        EXPECT_EQ(chest->GetState(), c.state) << c.name;
    }
    Restart();
    Chest* boost = Make({{"DARKNESS_BOOST", ""}, {"INDEX", "1"}});
    EXPECT_EQ(boost->GetBoostIndex(), 7) << "darkness boosts follow the six will boosts";
    EXPECT_TRUE(boost->IsBoost() && boost->IsPresentable());
    Make({{"ROSE", ""}});
    EXPECT_NE(g_saveSlot.uMapEncounterFlags & 0x80000u, 0u);
    EXPECT_EQ(Make({{"BIGMONEY", ""}})->GetBigMoney(), 512u);
}

TEST_F(ChestTest, TheSaveSlotEmptiesChests) {
    const struct {
        const char* name;
        ObjectTestScreen::Properties keys;
        void (*prepare)();
        int32 state;
    } cases[] = {
        {"boost already taken",
         {{"WILL_BOOST", ""}, {"INDEX", "3"}},
         [] { g_saveSlot.uMealTicketCollected = 1u << 3; },
         7},
        {"another boost taken",
         {{"WILL_BOOST", ""}, {"INDEX", "3"}},
         [] { g_saveSlot.uMealTicketCollected = 1u << 4; },
         0},
        {"relic collected", {{"LOOTDROP", "phaseOut"}}, [] { g_saveSlot.uSubWeaponCollected = 1u << 2; }, 7},
        {"treasure bit set",
         {{"MONEYDROP", "300"}, {"RIROZUDOID", "4"}},
         [] { g_saveSlot.rRirozudoFlags[0] = 1u << 4; },
         7},
        {"treasure bit of another group", {{"RIROZUDOID", "4"}}, [] { g_saveSlot.rRirozudoFlags[1] = 1u << 4; }, 0},
    };
    for (const auto& c : cases) {
        Restart();
        c.prepare();
        EXPECT_EQ(Make(c.keys)->GetState(), c.state) << c.name;
    }
}

TEST_F(ChestTest, DataOutsideItsRangesIsLoggedAndNeverRecorded) {
    tbLogCapture log;
    Chest* chest = Make({{"RIROZUDOID", "40"}, {"MONEYDROP", "200"}});
    EXPECT_EQ(chest->GetRirozudoId(), -1);
    EXPECT_TRUE(log.Contains("treasure id 40")) << log.Text();
    Chest* boost = Make({{"DARKNESS_BOOST", ""}, {"INDEX", "30"}});
    EXPECT_TRUE(log.Contains("boost 36")) << log.Text();
    EXPECT_EQ(boost->GetState(), 0);
    Chest* kinded = Make({{"MONEYDROP", "300"}}, 6);
    EXPECT_EQ(kinded->GetKind(), 1) << "kind 6 does not exist";
    EXPECT_TRUE(log.Contains("kind 6")) << log.Text();
    // The slot refuses a group or bit outside its record, never shifting past bit 31.
    SaveData slot;
    slot.Reset(false);
    slot.SetRirozudoFlag(2, 32);
    slot.SetRirozudoFlag(2, -1);
    EXPECT_EQ(slot.rRirozudoFlags[2], 0u);
    EXPECT_FALSE(slot.IsRirozudoFlagSet(2, 40));
    slot.SetRirozudoFlag(3, 31);
    EXPECT_TRUE(slot.IsRirozudoFlagSet(3, 31));
}

TEST_F(ChestTest, AChestWhoseBundleIsMissingIsToldAndStillOpens) {
    ASSERT_EQ(std::remove("objects/chest_money.anb"), 0);
    tbLogCapture log;
    Chest* chest = Make({{"MONEYDROP", "200"}});
    Chest* second = Make({{"MONEYDROP", "100"}});
    EXPECT_TRUE(log.Contains("no bundle \"objects/chest_money.anb\"")) << log.Text();
    EXPECT_EQ(log.Text().find("chest_money.anb"), log.Text().rfind("chest_money.anb")) << "told once";
    Open(chest);
    EXPECT_NE(chest->GetState(), Chest::kState_Closed);
    EXPECT_EQ(second->GetState(), Chest::kState_Closed);
}

TEST_F(ChestTest, HitAnswers) {
    Chest* chest = Make({});
    const struct {
        int32 type;
        uint64 flags;
        uint32 answer;
    } cases[] = {{1, 0, 33}, {28, 0, 0}, {34, 0, 0x800021},  {35, 0, 0x800021}, {39, 0, 1},
                 {4, 0, 33}, {5, 0, 33}, {19, 0, 33},        {40, 0, 33},       {3, 0, 0},
                 {7, 0, 0},  {2, 0, 0},  {3, 0x4000000, 33}, {7, 0x2000000, 0}};
    for (const auto& c : cases) {
        AttackSpec spec;
        spec.type = c.type;
        spec.flags = c.flags;
        EXPECT_EQ(chest->GetHitFlags(Attack(spec)), c.answer) << c.type;
    }
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    AttackSpec kingBlast;
    kingBlast.type = 7;
    kingBlast.flags = 0x2000000;
    EXPECT_EQ(chest->GetHitFlags(Attack(kingBlast)), 1u);
    AttackData attack = Attack(5);
    chest->PrepareHit(attack);
    EXPECT_EQ(attack.GetDamage(), 0.0f) << "a chest never loses health";
}

TEST_F(ChestTest, AHitOpensTheLidOnceAndAHeroStepsUp) {
    Chest* chest = Make({{"MONEYDROP", "300"}});
    Open(chest);
    EXPECT_EQ(chest->GetState(), Chest::kState_Open);
    EXPECT_FLOAT_EQ(chest->GetSide(), -1.0f) << "toward the knockback";
    EXPECT_FLOAT_EQ(chest->GetSpawnPoint()->GetKeptValue(0), 1.0f);
    chest->OnDamaged(Attack(5));
    m_screen->Frame();
    EXPECT_EQ(chest->GetState(), Chest::kState_Open) << "only a closed chest reacts to hits";
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.5f, kFloor + 0.8f, 0.0f));
    m_screen->Frame();
    EXPECT_EQ(hero->GetChestLink(), chest);
}

/// A scroller with both walls up, as the hand-over sees it.
class WalledScroll : public gkEnvAutoScroll {
public:
    tbVector3 GetScrollVelocity() const override { return tbVector3(); }
    bool IsRightWallActive() const override { return true; }
    bool IsLeftWallActive() const override { return true; }
    tbVector3 GetSafePosition(f32 x, f32 y, f32 z) const override { return tbVector3(x, y, z); }
};

TEST_F(ChestTest, WhileTheViewScrollsOnlyAChestWellInsideItIsHandedOver) {
    const f32 inner = m_screen->Camera().GetViewWidth() * 0.5f - 0.8f;
    WalledScroll scroll;
    g_autoScroll = &scroll;
    const struct {
        f32 x;
        bool handed;
    } cases[] = {{0.0f, true}, {inner - 0.3f, true}, {inner + 0.3f, false}};
    for (const auto& c : cases) {
        Restart();
        g_autoScroll = &scroll;
        auto* chest = new Chest(&m_screen->Env(), m_screen->MakePoint({}), tbVector3(c.x, kFloor + 0.8f, 0.0f),
                                tbVector3(1.0f, 0.0f, 0.0f), false, 0);
        m_screen->AddToScreen(chest);
        m_screen->Frame();
        Open(chest);
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(c.x, kFloor + 0.8f, 0.0f));
        m_screen->Frame();
        EXPECT_EQ(hero->GetChestLink() == chest, c.handed) << c.x;
    }
    g_autoScroll = nullptr;
}

TEST_F(ChestTest, PayoutTiming) {
    // MONEYDROP, BIGMONEY: the payout's total, its largest gem, the first gem's time and the
    // gap between the first two gems.
    const struct {
        const char* money;
        bool big;
        int32 total, largest;
        f32 first, gap;
    } cases[] = {{"1000", false, 800, 50, 0.4167f, 0.05f},
                 {"400", false, 200, 50, 0.4167f, 0.1f},
                 {"150", false, 150, 50, 0.4167f, 0.1f},
                 {"3000", true, 2800, 200, 0.4167f, 0.05f}};
    for (const auto& c : cases) {
        Restart();
        ObjectTestScreen::Properties keys = {{"MONEYDROP", c.money}};
        if (c.big) keys.push_back({"BIGMONEY", ""});
        Chest* chest = Make(keys);
        Open(chest);
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, kFloor + 0.8f, 0.0f));
        chest->BeginOpen(hero);
        std::vector<f32> times;
        std::vector<f32> sides;
        f32 clock = 0.0f;
        int32 paid = 0;
        m_screen->Frame();
        for (int32 frame = 0; frame < 60 * 12 && chest->GetState() == Chest::kState_Payout; ++frame) {
            m_screen->Frame();
            clock += kFrame;
            if (chest->GetPaid() != paid) {
                paid = chest->GetPaid();
                times.push_back(clock);
                sides.push_back(chest->GetSide());
            }
        }
        EXPECT_EQ(chest->GetPaid(), c.total) << c.money;
        // The hero never took the hand-over gem: the chest stands open with it again.
        EXPECT_EQ(chest->GetState(), Chest::kState_Open) << c.money;
        EXPECT_FALSE(chest->HasPayoutStarted()) << c.money;
        ASSERT_GE(times.size(), 2u) << c.money;
        EXPECT_NEAR(times[0], c.first, 1.5f * kFrame) << c.money;
        EXPECT_NEAR(times[1] - times[0], c.gap, 1.5f * kFrame) << c.money;
        EXPECT_NE(sides[0], sides[1]) << c.money << ": the gems alternate sides";
        std::vector<int32> gems = GemsByKind();
        int32 largest = 0;
        for (int32 kind = 0; kind < RirozudoPickup::kKindCount; ++kind) {
            if (gems[size_t(kind)] > 0) largest = RirozudoPickup::GetKindRow(kind).value;
        }
        EXPECT_LE(largest, c.largest) << c.money;
    }
}

TEST_F(ChestTest, GivingAndRecordingATreasureChest) {
    const struct {
        const char* money;
        int32 bigGems;
    } cases[] = {{"1000", 1}, {"150", 0}};
    for (const auto& c : cases) {
        Restart();
        Chest* chest = Make({{"MONEYDROP", c.money}, {"RIROZUDOID", "9"}});
        Open(chest);
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, kFloor + 0.8f, 0.0f));
        chest->BeginOpen(hero);
        m_screen->Frame();
        EXPECT_FALSE(chest->GetSpawnPoint()->GetFlag()) << "the contents are out as soon as the payout starts";
        const std::vector<int32> before = GemsByKind();
        chest->GiveContents(hero);
        EXPECT_EQ(GemsByKind()[5] - before[5], c.bigGems) << c.money;
        StruckObjectKit::RunFor(*m_screen, 8.0f);
        EXPECT_EQ(chest->GetState(), Chest::kState_Done) << c.money;
        EXPECT_TRUE(g_saveSlot.IsRirozudoFlagSet(0, 9)) << c.money;
    }
}

TEST_F(ChestTest, AnInterruptedPayoutComesBackOpenWithItsContents) {
    tbSpawnPoint* point =
        m_screen->MakePoint({{"MONEYDROP", "1000"}, {"RIROZUDOID", "2"}}, tbVector3(0.0f, kFloor + 0.8f, 0.0f));
    Chest* chest = Make(point);
    Open(chest);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, kFloor + 0.8f, 0.0f));
    chest->BeginOpen(hero);
    StruckObjectKit::RunFor(*m_screen, 0.6f);
    EXPECT_GT(chest->GetPaid(), 0);
    tbActorWatch watch(chest);
    chest->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    ASSERT_TRUE(watch.IsDeleted());
    EXPECT_TRUE(point->GetFlag());
    EXPECT_FLOAT_EQ(point->GetKeptValue(1), 1.0f);
    EXPECT_FALSE(g_saveSlot.IsRirozudoFlagSet(0, 2));
    Chest* again = Make(point);
    EXPECT_EQ(again->GetState(), Chest::kState_Open);
    again->BeginOpen(hero);
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    EXPECT_GT(again->GetPaid(), 0) << "the rebuilt chest pays again";
}

TEST_F(ChestTest, AFakeChestThrowsTheHeroBackAndIsNotRecorded) {
    Chest* chest = Make({{"FAKE", ""}, {"RIROZUDOID", "3"}});
    Open(chest);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, kFloor + 0.8f, 0.0f));
    hero->SetChestLink(chest);
    chest->BeginOpen(hero);
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    EXPECT_EQ(chest->GetState(), Chest::kState_Reaction);
    EXPECT_EQ(hero->GetChestLink(), chest);
    StruckObjectKit::RunFor(*m_screen, 0.5f);
    EXPECT_EQ(hero->GetChestLink(), nullptr);
    EXPECT_EQ(hero->GetPlayerState(), 51);
    EXPECT_EQ(chest->GetSpawnPoint()->GetPersistMode(), 1u);
    EXPECT_FALSE(g_saveSlot.IsRirozudoFlagSet(0, 3));
}

TEST_F(ChestTest, WhatThePlayersChestStatesAreTold) {
    const struct {
        const char* name;
        ObjectTestScreen::Properties keys;
        bool presents, heldUp, throwsBack;
    } cases[] = {
        {"empty", {}, false, false, false},
        {"money", {{"MONEYDROP", "300"}}, true, false, false},
        {"relic", {{"LOOTDROP", "phaseOut"}}, true, false, false},
        {"boost", {{"WILL_BOOST", ""}}, true, true, false},
        {"fake", {{"FAKE", ""}}, false, false, true},
        {"talking", {{"dialog", "NPC_chest"}}, false, false, false},
    };
    for (const auto& c : cases) {
        const PlayerChest* chest = Make(c.keys);
        EXPECT_EQ(chest->HasPresentableContent(), c.presents) << c.name;
        EXPECT_EQ(chest->PresentsHeldUp(), c.heldUp) << c.name;
        EXPECT_EQ(chest->ThrowsBack(), c.throwsBack) << c.name;
    }
}

TEST_F(ChestTest, TalkingChestsOpenTheirShop) {
    // The first hero's merchant sells at the chest's price; the alchemist's trades his relic
    // for the first hero's, free once that relic is his.
    const struct {
        const char* name;
        uint32 hero;
        bool relicCollected;
        const char* dialog;
        int32 offerItem, offerPrice, offerTrade;
    } cases[] = {
        {"plain merchant", kPlayerType_Gorvin, false, "NPC_chest_01", 0, 300, 0},
        {"trade without the relic", kPlayerType_Devove, false, "NPC_relicChest_noTrade_01", 99, 2500, 0},
        {"trade with the relic", kPlayerType_Devove, true, "NPC_chest_01", 99, 0, 36},
    };
    for (const auto& c : cases) {
        Restart();
        g_saveSlot.uPlayerType = c.hero;
        if (c.relicCollected) g_saveSlot.uSubWeaponCollected = 1ull << 2;
        ObjectTestScreen::Properties keys = {{"dialog", "NPC_chest_01"}, {"price", "300"}};
        if (c.hero == kPlayerType_Devove) {
            keys.push_back({"LOOTDROP", "phaseOut"});
            keys.push_back({"PL_LOOTSWAP", "alchemyRelicLeech"});
        }
        Chest* chest = Make(keys);
        EXPECT_TRUE(chest->IsTalking()) << c.name;
        EXPECT_STREQ(chest->GetDialog(), c.dialog) << c.name;
        ASSERT_NE(chest->GetTalk(), nullptr) << c.name;
        // No dialogue table is loaded: every dialogue the merchant starts says so in the log.
        tbLogCapture log;
        Open(chest);
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, kFloor + 0.8f, 0.0f));
        chest->BeginOpen(hero);
        StruckObjectKit::RunFor(*m_screen, 1.6f);
        EXPECT_EQ(chest->GetState(), Chest::kState_Shop) << c.name;
        EXPECT_FALSE(hero->IsInputEnabled()) << c.name << ": the hero listens";
        EXPECT_FALSE(log.Contains("was started")) << c.name << ": silent until the talk";
        StruckObjectKit::RunFor(*m_screen, 1.4f);
        EXPECT_EQ(chest->GetState(), Chest::kState_Talking) << c.name;
        EXPECT_TRUE(log.Contains("\"" + std::string(chest->GetDialog()) + "\" was started")) << c.name;
        EXPECT_FALSE(chest->GetTalk()->IsTalking()) << c.name << ": a dialogue without a table ends at once";
        EXPECT_TRUE(hero->IsInputEnabled()) << c.name;
        EXPECT_EQ(g_sessionManager.GetLevelState().m_chestWord, 300) << c.name;
        EXPECT_EQ(chest->GetOfferItem(), c.offerItem) << c.name;
        EXPECT_EQ(chest->GetOfferPrice(), c.offerPrice) << c.name;
        EXPECT_EQ(chest->GetOfferTrade(), c.offerTrade) << c.name;
    }
}

TEST_F(ChestTest, ATalkingChestsMerchantSpringsOutAndItsOfferOpensInTheShop) {
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    g_saveSlot.uSubWeaponCollected = 1ull << 2;
    Chest* chest = Make({{"dialog", "NPC_chest_01"},
                         {"price", "300"},
                         {"shop", "relicChest"},
                         {"LOOTDROP", "phaseOut"},
                         {"PL_LOOTSWAP", "alchemyRelicLeech"}});
    auto* talk = dynamic_cast<NPCComponent*>(chest->GetTalk());
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(talk->GetShop(), nullptr);
    Open(chest);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, kFloor + 0.8f, 0.0f));
    chest->BeginOpen(hero);
    EXPECT_EQ(chest->GetMerchant(), nullptr) << "he waits inside until the shop opens";
    StruckObjectKit::RunFor(*m_screen, 1.6f);
    ChestMerchant* merchant = chest->GetMerchant();
    ASSERT_NE(merchant, nullptr) << "he springs out as the shop opens";
    EXPECT_EQ(merchant->GetState(), ChestMerchant::kState_Jump);
    EXPECT_FALSE(merchant->IsHighJump());
    EXPECT_GT(merchant->GetPosition().y, chest->GetPosition().y);
    // The alchemist trades the first hero's relic for his own.
    EXPECT_EQ(talk->GetShop()->m_offerItem, chest->GetOfferItem());
    EXPECT_EQ(talk->GetShop()->m_offerPrice, chest->GetOfferPrice());
    EXPECT_EQ(talk->GetShop()->m_offerTradeItem, 36);
    StruckObjectKit::RunFor(*m_screen, 1.4f);
    EXPECT_EQ(merchant->GetState(), ChestMerchant::kState_Idle) << "landed before the chest";
    EXPECT_EQ(chest->GetState(), Chest::kState_Talking);
    EXPECT_TRUE(talk->m_shopOpen) << "the talk without a table ends in the shop";
}

TEST_F(ChestTest, LookupTables) {
    EXPECT_EQ(Chest::GetKingLevelBits(36), 0x10000u);
    EXPECT_EQ(Chest::GetKingLevelBits(78), 0x80000u);
    EXPECT_EQ(Chest::GetKingLevelBits(37), 0u);
    ASSERT_NE(Chest::FindTrade(101), nullptr);
    EXPECT_EQ(Chest::FindTrade(101)->price, 9000);
    EXPECT_EQ(Chest::FindTrade(63), nullptr);
    EXPECT_STREQ(Chest::GetBundle(5, false), "objects/willBoost.anb");
    EXPECT_STREQ(Chest::GetBundle(1, true), "objects/chestRed.anb");
}

}  // namespace

}  // namespace ChestTests
