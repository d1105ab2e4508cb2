// Item pickups: the reward of each item id over a scripted save slot, the remaps and the
// items that are never spawned twice, a full potion bag knocking the potion loose, and an id
// outside the table giving nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "combat/CombatCore.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "pickups/ItemPickup.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSampleItems.h"
#include "tbSamplePickups.h"
#include "tbTestFrame.h"

namespace ItemPickupTests {

namespace {

class ItemPickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleItems::Write(".", &error)) << error;
        // Bundles other sample writers make: any picture serves the rewards.
        for (const char* path : {"HUD/HUD.anb", "HUD/gkArmor.anb", "HUD/dvkArmor.anb", "HUD/ddvkArmor.anb",
                                 "HUD/zvkArmor.anb", "objects/bomb.anb", "battle/pickupBigBomb.anb"}) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::filesystem::copy_file("objects/gems.anb", path, std::filesystem::copy_options::overwrite_existing);
        }
        tbRandom::Seed(9);
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(-20.0f, 10.0f, 0.0f));
        m_screen.Frame(kFrame);
    }
    ItemPickup* Make(int32 id, bool withPoint = true) {
        auto* item = new ItemPickup(&m_screen.Env(), withPoint ? m_screen.MakePoint({}) : nullptr,
                                    tbVector3(20.0f, 10.0f, 0.0f), id);
        m_screen.Env().AddActor(item);
        return item;
    }

    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
};

TEST_F(ItemPickupTest, RewardsByItemId) {
    const struct {
        int32 id;
        std::function<void(TestHero*)> setUp;
        std::function<bool(TestHero*)> granted;
    } cases[] = {
        {1, [](TestHero* h) { h->GetCombat().SetHealth(1.0f); },
         [](TestHero* h) { return h->GetCombatHealth() >= 7.0f - 0.01f || h->IsAtFullHealth(); }},
        {4, [](TestHero* h) { h->AddMagic(-1000); }, [](TestHero* h) { return h->GetMagic() == 5; }},
        {8, [](TestHero* h) { h->AddMagic(-1000); }, [](TestHero* h) { return h->GetMagic() == 10; }},
        {9,
         [](TestHero* h) {
             g_saveSlot.uGameCompleteCount = 1;
             h->SetMoney(0, false);
         },
         [](TestHero* h) { return h->GetMoney() == 100; }},
        {10, nullptr,
         [](TestHero*) { return g_saveSlot.uPlayerHealthUpgrade == 1 && ItemPickup::s_healthUpgradeTaken; }},
        {11, nullptr, [](TestHero*) { return g_saveSlot.uPlayerMagicUpgrade == 1; }},
        {12, nullptr,
         [](TestHero* h) {
             return g_saveSlot.uPlayerArmor == 1 && (g_saveSlot.uArmorCollected & 1u) && h->GetArmor() == 1;
         }},
        {30, nullptr, [](TestHero*) { return g_saveSlot.uPlayerArmor == 6 && (g_saveSlot.uArmorCollected & 0x20u); }},
        // Each campaign's armour run counts from its first piece; the Redirav pair share the
        // seventh bit, and only the first of them is worn.
        {166, nullptr, [](TestHero*) { return g_saveSlot.uPlayerArmor == 6 && (g_saveSlot.uArmorCollected & 0x20u); }},
        {167, nullptr, [](TestHero*) { return g_saveSlot.uPlayerArmor == 7 && (g_saveSlot.uArmorCollected & 0x40u); }},
        {168, [](TestHero*) { g_saveSlot.uPlayerArmor = 3; },
         [](TestHero*) { return g_saveSlot.uPlayerArmor == 3 && (g_saveSlot.uArmorCollected & 0x40u); }},
        {207, nullptr, [](TestHero*) { return g_saveSlot.uPlayerArmor == 1 && (g_saveSlot.uArmorCollected & 0x1u); }},
        {21, nullptr, [](TestHero*) { return (g_saveSlot.uPlayerUpgrades & 1u) != 0; }},
        {23, nullptr, [](TestHero*) { return (g_saveSlot.uPlayerUpgrades & 4u) != 0; }},
        {32, [](TestHero*) { g_saveSlot.uMealTicketCollected = 0x8u; },
         [](TestHero*) { return g_saveSlot.uMealTicketCollected == 0x18u; }},
        {35, nullptr, [](TestHero*) { return (g_saveSlot.uSubWeaponCollected & 0x2u) != 0; }},
        {44, nullptr, [](TestHero*) { return (g_saveSlot.uSubWeaponCollected >> 10) & 1u; }},
        // The glove-to-hammer curios are relics 25 on.
        {190, nullptr, [](TestHero*) { return (g_saveSlot.uSubWeaponCollected >> 25) & 1u; }},
        {45, [](TestHero*) { g_saveSlot.uSubWeaponCollected = 1u << 11; },
         [](TestHero*) { return (g_saveSlot.uSubWeaponCollected >> 12) & 1u; }},
        {49, nullptr, [](TestHero*) { return g_saveSlot.rChaliceContents[0] == 1u; }},
        // Decree items 203 to 205 hold the attack, heal and fly decrees, 1 to 3.
        {203, nullptr, [](TestHero*) { return g_saveSlot.rChaliceContents[0] == 1u; }},
        {205, [](TestHero*) { g_saveSlot.rChaliceContents[0] = 2u; },
         [](TestHero*) { return g_saveSlot.rChaliceContents[0] == 2u && g_saveSlot.rChaliceContents[1] == 3u; }},
        {62, nullptr, [](TestHero*) { return g_saveSlot.uPlayerPotion == 1u; }},
        {68, nullptr, [](TestHero*) { return g_saveSlot.uMealsToServe == 1u; }},
        {103, nullptr, [](TestHero*) { return (g_saveSlot.uKeyItemFlags & 0x2u) != 0; }},
        {104, nullptr, [](TestHero*) { return (g_saveSlot.uKeyItemFlags & 0x4u) != 0; }},
        {137, [](TestHero*) { g_saveSlot.uCoinCollectables = 0; },
         [](TestHero*) { return g_saveSlot.uCoinCollectables == 1u; }},
    };
    for (const auto& c : cases) {
        g_saveSlot.Reset(false);
        g_sessionManager.GetLevelState().m_pickupFlag = false;
        if (c.setUp) c.setUp(m_hero);
        ItemPickup* item = Make(c.id);
        EXPECT_TRUE(item->ApplyTo(m_hero)) << "item " << c.id;
        EXPECT_TRUE(c.granted(m_hero)) << "item " << c.id;
        item->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame(kFrame);
    }
}

TEST_F(ItemPickupTest, FoundMarksAndPrompts) {
    g_saveSlot.Reset(false);
    const struct {
        int32 id;
        bool found;
        bool prompt;
    } cases[] = {{1, false, false}, {10, true, false}, {21, true, true},
                 {35, false, true}, {187, true, true}, {141, true, true}};
    for (const auto& c : cases) {
        g_sessionManager.GetLevelState().m_pickupFlag = false;
        ItemPickup* item = Make(c.id);
        item->ApplyTo(m_hero);
        EXPECT_EQ(g_sessionManager.GetLevelState().m_pickupFlag, c.found) << c.id;
        EXPECT_EQ(item->GetPromptDelay() >= 0.0f, c.prompt) << c.id;
        item->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame(kFrame);
    }
}

TEST_F(ItemPickupTest, RemapsAndItemsNeverSpawnedTwice) {
    g_saveSlot.Reset(false);
    const struct {
        uint32 hero;
        int32 id;
        int32 becomes;
    } remaps[] = {{0, 4, 4}, {3, 4, 8}, {1, 5, 7}, {2, 4, 138}, {2, 5, 139}, {0, 102, 103}};
    for (const auto& r : remaps) {
        g_saveSlot.uPlayerType = r.hero;
        if (r.id != 102) {
            EXPECT_EQ(ItemPickup::RemapItem(r.id), r.becomes);
        }
        ItemPickup* item = Make(r.id);
        EXPECT_EQ(item->GetItemId(), r.becomes) << "hero " << r.hero << " item " << r.id;
        item->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame(kFrame);
    }
    g_saveSlot.Reset(false);
    g_saveSlot.uSubWeaponCollected = uint64(1) << 13;
    tbActorWatch owned(Make(149));
    EXPECT_TRUE(owned.IsLeaving()) << "an owned relic with a spawn point is gone";
    tbActorWatch dropped(Make(149, false));
    EXPECT_FALSE(dropped.IsLeaving()) << "a dropped one stays";
    g_saveSlot.uKeyItemFlags = 0x1u;
    tbActorWatch key(Make(102));
    EXPECT_TRUE(key.IsLeaving());
    ItemPickup* scroll = Make(31, false);
    EXPECT_EQ(scroll->GetTypeKey(), ItemPickup::kTypeKey_SongScroll);
    m_screen.Frame(kFrame);
}

TEST_F(ItemPickupTest, AFullPotionBagKnocksThePotionLoose) {
    g_saveSlot.Reset(false);
    g_saveSlot.uPlayerPotion = 5;
    ItemPickup* potion = Make(62);
    EXPECT_FALSE(potion->ApplyTo(m_hero));
    EXPECT_EQ(g_saveSlot.uPlayerPotion, 5u);
    EXPECT_TRUE(potion->IsStatePending(Pickup::kState_KnockedLoose));
    g_saveSlot.uMealsToServe = 1;
    EXPECT_TRUE(potion->ApplyTo(m_hero)) << "a served meal doubles the bag";
    EXPECT_EQ(g_saveSlot.uPlayerPotion, 6u);
}

TEST_F(ItemPickupTest, EveryItemIdIsMadeAndCollectedOnce) {
    for (int32 id = 0; id < ItemPickup::kItemCount; ++id) {
        g_saveSlot.Reset(false);
        ItemPickup* item = Make(id, false);
        tbActorWatch watch(item);
        item->SetCollectDelay(0.0f);
        item->OnTouchedBy(m_hero, true);
        m_screen.Frame(kFrame);
        // A full potion bag or a decree with no free chalice refuses; everything else is taken.
        if (!watch.IsLeaving() && item->GetState() != Pickup::kState_Collected) {
            EXPECT_TRUE(id == 62 || id == 65 || (id >= 202 && id <= 205))
                << "item " << id << " state " << item->GetState();
        }
        if (!watch.IsDeleted()) item->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame(kFrame);
    }
}

TEST_F(ItemPickupTest, AnIdOutsideTheTableGivesNothing) {
    g_saveSlot.Reset(false);
    tbLogCapture log;
    m_hero->SetMoney(0, false);
    ItemPickup* item = Make(300);
    EXPECT_TRUE(item->ApplyTo(m_hero));
    EXPECT_EQ(m_hero->GetMoney(), 0);
    EXPECT_NE(log.Text().find("item 300"), std::string::npos);
    ItemPickup* battle = Make(240);
    EXPECT_TRUE(battle->ApplyTo(m_hero));
    EXPECT_NE(log.Text().find("reaches no fighter"), std::string::npos);
}

}  // namespace

}  // namespace ItemPickupTests
