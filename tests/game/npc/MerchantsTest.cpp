// The merchants' behaviours over the save slot: the cook's greetings, cooking and serving, and
// the sold-out and complete lines of the other shopkeepers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "bosses/Platter.h"
#include "combat/AttackData.h"
#include "framework/ItemDefines.h"
#include "framework/DevoveItemTable.h"
#include "math/tbRandom.h"
#include "menus/ShopMenu.h"
#include "npc/ArmorSmithBehavior.h"
#include "npc/MealTicketShopBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/RelicShopBehavior.h"
#include "npc/ShopCookBehavior.h"
#include "pickups/ItemPickup.h"
#include "tbSampleTownsfolk.h"

namespace MerchantsTests {

namespace {

class MerchantsTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        ShopCookBehavior::SetPlatterMaker(&Platter::MakeMeal);
        ItemPickup::s_healthUpgradeTaken = false;
        tbRandom::Seed(77);
    }
    void TearDown() override {
        ShopCookBehavior::SetPlatterMaker(nullptr);
        TownsfolkTest::TearDown();
    }
    NPCEntity* Make(const char* behavior, ObjectTestScreen::Properties keys = {},
                    const char* bundle = tbSampleTownsfolk::kPath) {
        keys.push_back({"animResource", bundle});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        return m_screen->Spawn<NPCEntity>(keys, tbVector3(0.0f, 0.0f, 0.0f));
    }
    NPCEntity* Cook() { return Make("shopCook", {{"dialog", "NPC_healthGuy_01"}}, tbSampleTownsfolk::kCookPath); }
    static ShopCookBehavior* CookOf(NPCEntity* npc) {
        for (tbListNode* node = npc->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* cook = dynamic_cast<ShopCookBehavior*>(node->Get<tbComponent>())) return cook;
        }
        return nullptr;
    }
    uint32 Platters() { return m_screen->Env().CountActorsByType(Platter::kTypeKey); }
    static const char* Key(NPCEntity* npc) { return npc->GetNPCComponent().m_dialogKey; }
    /// The cook's sequence after each frame, as a run of distinct names.
    std::vector<std::string> CookUntilServed(NPCEntity* cook, int32 frames) {
        std::vector<std::string> played;
        for (int32 i = 0; i < frames && Platters() == 0; ++i) {
            m_screen->Frame();
            for (int32 a = 0; a < ShopCookBehavior::kCookAnimCount; ++a) {
                const char* name = ShopCookBehavior::GetCookAnimName(a);
                if (cook->IsPlaying(name) && (played.empty() || played.back() != name)) played.push_back(name);
            }
            if (cook->IsPlaying("serve") && (played.empty() || played.back() != "serve")) played.push_back("serve");
        }
        return played;
    }
};

TEST_F(MerchantsTest, TheCooksGreetingFollowsTheTicketsCollectedAndTurnedIn) {
    const struct {
        uint32 collected, turnedIn;
        const char* key;
        const char* anim;
    } cases[] = {
        {0x0, 0x0, "NPC_healthGuy_01", "idle"},
        {0x1, 0x0, "NPC_healthGuy_ticket_01", "celebrate"},
        {0x3, 0x1, "NPC_healthGuy_ticket_01", "celebrate"},
        {0x3, 0x0, "NPC_healthGuy_ticketMulti_01", "celebrate"},
        {0x3F, 0x1F, "NPC_healthGuy_ticket_01", "celebrate"},
        {0x3F, 0x3F, "NPC_healthGuy_out_01", nullptr},
        // Bits above the six tickets do not count.
        {0x40, 0x0, "NPC_healthGuy_01", "idle"},
    };
    for (const auto& c : cases) {
        g_saveSlot.uMealTicketCollected = c.collected;
        g_saveSlot.uMealTicketTurnedIn = c.turnedIn;
        NPCEntity* cook = Cook();
        EXPECT_STREQ(Key(cook), c.key) << c.collected << "/" << c.turnedIn;
        if (c.anim) {
            EXPECT_TRUE(cook->IsPlaying(c.anim)) << c.key;
        }
        EXPECT_TRUE(cook->GetNPCComponent().m_dialogHeroVariant);
    }
    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(ShopCookBehavior::kRemoveFlag, true);
    EXPECT_TRUE(Cook()->IsDestroyPending());
}

TEST_F(MerchantsTest, TwoTicketsCookThreeDishesAndServeTheSecondMealOnlyOnceTheFirstIsEaten) {
    g_saveSlot.uMealTicketCollected = 0x3;
    NPCEntity* cook = Cook();
    ShopCookBehavior* behavior = CookOf(cook);
    ASSERT_NE(behavior, nullptr);
    behavior->AcceptTickets();
    EXPECT_EQ(g_saveSlot.uMealsToServe, 2u);
    EXPECT_EQ(g_saveSlot.uMealTicketTurnedIn, 0x3u);
    EXPECT_TRUE(g_sessionManager.GetLevelState().m_newItem);
    EXPECT_TRUE(cook->GetNPCComponent().m_busy);
    EXPECT_FLOAT_EQ(cook->GetStereoDepth(), ShopCookBehavior::kCookingStereo);

    for (int32 meal = 0; meal < 2; ++meal) {
        // Three dishes cook for the first meal; the next is served as soon as the table is free.
        const std::vector<std::string> played = CookUntilServed(cook, 60 * 10);
        ASSERT_EQ(played.size(), meal == 0 ? 4u : 1u) << "meal " << meal;
        EXPECT_EQ(played.back(), "serve");
        for (size_t i = 1; i + 1 < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "never twice in a row";
        ASSERT_EQ(Platters(), 1u) << "meal " << meal;
        EXPECT_EQ(g_saveSlot.uMealsToServe, uint32(1 - meal));
        EXPECT_TRUE(g_saveSlot.uDialogueFlags & ShopCookBehavior::kMealOnTable);

        for (int32 i = 0; i < 60 && !behavior->IsWaitingForMeal(); ++i) m_screen->Frame();
        ASSERT_TRUE(behavior->IsWaitingForMeal());
        EXPECT_STREQ(Key(cook), "NPC_healthGuy_ticket_no");
        // The meal stands: nothing more is served however long it waits.
        for (int32 i = 0; i < 120; ++i) m_screen->Frame();
        EXPECT_TRUE(behavior->IsWaitingForMeal());
        EXPECT_EQ(g_saveSlot.uMealsToServe, uint32(1 - meal));
        // The hero eats it: the platter and its meal go.
        ItemPickup::s_healthUpgradeTaken = true;
        tbActor* platters[4];
        m_screen->Env().FindActorsByType(4, platters, Platter::kTypeKey);
        platters[0]->Destroy();
        m_screen->Frame();
        m_screen->Frame();
        EXPECT_FALSE(g_saveSlot.uDialogueFlags & ShopCookBehavior::kMealOnTable);
    }
    EXPECT_FALSE(behavior->IsWaitingForMeal());
    EXPECT_FALSE(behavior->IsCooking());
    EXPECT_FALSE(cook->GetNPCComponent().m_locked);
    EXPECT_STREQ(Key(cook), "NPC_healthGuy_01") << "both tickets turned in";
}

TEST_F(MerchantsTest, LeavingWhileMealsAreOwedPutsOneOnTheTableForTheNextVisit) {
    g_saveSlot.uMealTicketCollected = 0x3;
    NPCEntity* cook = Cook();
    CookOf(cook)->AcceptTickets();
    m_screen->Frame();
    cook->DeleteActor();
    EXPECT_EQ(g_saveSlot.uMealsToServe, 1u);
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & ShopCookBehavior::kMealOnTable);

    NPCEntity* again = Cook();
    EXPECT_STREQ(Key(again), "NPC_healthGuy_ticket_no");
    tbActor* platter = nullptr;
    ASSERT_EQ(m_screen->Env().FindActorsByType(1, &platter, Platter::kTypeKey), 1u);
    EXPECT_FLOAT_EQ(platter->GetPosition().x, ShopCookBehavior::kLeftOffsetX);
    EXPECT_FLOAT_EQ(platter->GetPosition().y, ShopCookBehavior::kPlatterOffsetY);
    EXPECT_TRUE(CookOf(again)->IsWaitingForMeal());
}

TEST_F(MerchantsTest, ABrokenMealPlatterDropsItsHealthUpgrade) {
    tbActor* made = Platter::MakeMeal(&m_screen->Env(), tbVector3(2.0f, 1.0f, 0.0f));
    static_cast<Platter*>(made)->OnKilled(AttackData());
    m_screen->Frame();
    tbActor* meal = nullptr;
    ASSERT_EQ(m_screen->Env().FindActorsByType(1, &meal, Platter::kLootTypeKey), 1u);
    EXPECT_EQ(static_cast<ItemPickup*>(meal)->GetItemId(), int32(ItemDefines::kItem_HealthUpgrade));
    EXPECT_FLOAT_EQ(meal->GetPosition().x, 2.0f);
}

TEST_F(MerchantsTest, TheMealTicketSellerIsSoldOutOnlyWhenNoTicketHeCanSellIsLeft) {
    const struct {
        uint32 tickets;
        uint64 progress;
        bool soldOut;
    } cases[] = {
        {0x38, 0x0, true},          {0x30, 0x0, false},
        {0x38, 0x82, false},        {0x39, 0x82, true},
        {0x39, 0x82 | 0x38, false}, {0x3B, 0x82 | 0x38 | 0x144, false},
        {0x3F, ~uint64(0), true},   {0x38, 0x80 | 0x30 | 0x140, true},
    };
    for (const auto& c : cases) {
        g_saveSlot.uMealTicketCollected = c.tickets;
        g_saveSlot.uProgressFlags = c.progress;
        NPCEntity* seller = Make("shopMealTicket");
        m_screen->Frame();
        EXPECT_EQ(MealTicketShopBehavior::IsSoldOut(), c.soldOut) << c.tickets << " " << c.progress;
        EXPECT_EQ(Key(seller) != nullptr && std::strcmp(Key(seller), "NPC_fiposk_soldout") == 0, c.soldOut);
    }
}

TEST_F(MerchantsTest, TheMagicAndWeaponShopsCloseWhenEverythingIsOwned) {
    g_saveSlot.uPlayerMagicUpgrade = 7;
    NPCEntity* complete = Make("magicShop");
    EXPECT_STREQ(Key(complete), "NPC_magicGuy_complete_01");
    EXPECT_FALSE(complete->GetNPCComponent().m_shopAvailable);

    g_saveSlot.uPlayerMagicUpgrade = 3;
    NPCEntity* waiting = Make("magicShop");
    EXPECT_STREQ(Key(waiting), "NPC_magicGuy_01");
    EXPECT_FALSE(waiting->GetNPCComponent().m_shopAvailable);
    g_saveSlot.uSubWeaponCollected = 0x2;
    m_screen->Frame();
    EXPECT_EQ(Key(waiting), nullptr) << "back to its own lines";
    EXPECT_TRUE(waiting->GetNPCComponent().m_shopAvailable);
    g_saveSlot.uPlayerMagicUpgrade = 7;
    m_screen->Frame();
    EXPECT_STREQ(Key(waiting), "NPC_magicGuy_complete_01");
    EXPECT_FALSE(waiting->GetNPCComponent().m_shopAvailable);

    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(93, true);
    EXPECT_TRUE(Make("magicShop")->IsDestroyPending());

    g_saveSlot.uPlayerUpgrades = 0x3;
    NPCEntity* smith = Make("weaponSmith");
    EXPECT_TRUE(smith->GetNPCComponent().m_shopAvailable);
    g_saveSlot.uPlayerUpgrades = 0x7;
    m_screen->Frame();
    EXPECT_STREQ(Key(smith), "NPC_gorvinSmith_complete_01");
    EXPECT_FALSE(smith->GetNPCComponent().m_shopAvailable);
}

TEST_F(MerchantsTest, TheArmourOfferComesOnlyWhenTheArmourWasOwnedAtConstruction) {
    const ObjectTestScreen::Properties shop = {{"shop", "health"}};
    NPCEntity* late = Make("armorSmith", shop);
    g_saveSlot.uArmorCollected = ArmorSmithBehavior::kOfferArmor;
    m_screen->Frame();
    ASSERT_NE(late->GetNPCComponent().GetShop(), nullptr);
    EXPECT_EQ(late->GetNPCComponent().GetShop()->m_offerItem, 0) << "not set when built";

    for (const char* name : {"armorSmith", "goatarmorer"}) {
        NPCEntity* smith = Make(name, shop);
        m_screen->Frame();
        ShopMenu* menu = smith->GetNPCComponent().GetShop();
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_EQ(menu->m_offerItem, ArmorSmithBehavior::kOfferItem) << name;
        EXPECT_EQ(menu->m_offerPrice, 0);
        menu->m_offerItem = 0;
        m_screen->Frame();
        EXPECT_EQ(menu->m_offerItem, std::strcmp(name, "armorSmith") == 0 ? ArmorSmithBehavior::kOfferItem : 0)
            << name << ": the goat armourer sets it once";
    }
}

TEST_F(MerchantsTest, TheRelicSellerSaysCompleteOrOutByTheCampaignsStock) {
    const struct {
        uint32 hero;
        uint64 owned;
        uint64 progress;
        uint32 meals;
        const char* key;
    } cases[] = {
        // First hero: relic 0 is never sold; ten owned are all of them.
        {0, 0x7FE, 0x0, 0, "NPC_relicGuy_complete_01"},
        // Relics 9 and 10 wait for no stage: in stock until bought.
        {0, 0x1FE, 0x0, 0, nullptr},
        {0, 0x600, 0x0, 0, "NPC_relicGuy_out_01"},
        {0, 0x600, 0x2, 0, nullptr},
        // Reaper: twelve owned are complete; relics 35 and 36 are not sold.
        {2, 0xFFFull << 24, 0x0, 0, "curioShop_complete_01"},
        // Eleven owned, and relics without a stage bit are left.
        {2, 0x7FFull << 13, 0x0, 0, nullptr},
        {2, 0x0, 0x0, 0, nullptr},
        // The alchemist's seller judges only while meals are owed.
        {1, 0x0, 0x0, 0, nullptr},
        {1, 0x0, 0x0, 1, "NPC_relicGuy_out_01"},
        {1, 0x0, 0x2, 1, nullptr},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uSubWeaponCollected = c.owned;
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uMealsToServe = c.meals;
        NPCEntity* seller = Make("relicShop");
        if (c.key) {
            EXPECT_STREQ(Key(seller), c.key) << c.hero << " " << c.owned;
            EXPECT_FALSE(seller->GetNPCComponent().m_shopAvailable);
        } else {
            EXPECT_EQ(Key(seller), nullptr) << c.hero << " " << c.owned;
            EXPECT_TRUE(seller->GetNPCComponent().m_shopAvailable);
        }
    }
}

TEST_F(MerchantsTest, TheRelicSellerLooksAgainOnlyAfterItsShopClosedWithANewRelic) {
    g_saveSlot.uSubWeaponCollected = 0x1FE;
    NPCEntity* seller = Make("relicShop", {{"shop", "health"}});
    m_screen->Frame();
    ASSERT_NE(seller->GetNPCComponent().GetShop(), nullptr);
    EXPECT_EQ(Key(seller), nullptr);
    g_saveSlot.uSubWeaponCollected = 0x7FE;
    m_screen->Frame();
    EXPECT_STREQ(Key(seller), "NPC_relicGuy_complete_01") << "the shop menu is closed: judged at once";
    g_saveSlot.uSubWeaponCollected = 0x1FE;
    m_screen->Frame();
    EXPECT_FALSE(seller->GetNPCComponent().m_shopAvailable) << "a closed shop is never reopened";
}

TEST_F(MerchantsTest, TheFalkesIntroducesHimselfOnceAndTheFishBombsSellOut) {
    NPCEntity* falkes = Make("falkesShop");
    EXPECT_STREQ(Key(falkes), "banterFalkesIntro_01");
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & 0x200000);
    falkes->GetNPCComponent().m_talking = true;
    m_screen->Frame();
    EXPECT_STREQ(Key(falkes), "banterFalkes_01");
    EXPECT_EQ(Key(Make("falkesShop")), nullptr) << "introduced already";

    NPCEntity* minion = Make("fishBombShop");
    EXPECT_EQ(Key(minion), nullptr);
    DevoveItemTable::SetCollected(g_saveSlot, 95);
    m_screen->Frame();
    EXPECT_STREQ(Key(minion), "fishingMinion_soldout_01");
    EXPECT_STREQ(Key(Make("fishBombShop")), "fishingMinion_grandmaSwamp_01");
}

}  // namespace

}  // namespace MerchantsTests
