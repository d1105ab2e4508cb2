// The sample village's townsfolk as the game builds them from the level: who appears on a fresh
// slot, the greeter's wandering, the scholar's map hint, and the one a strike sends flying.
#include <gtest/gtest.h>

#include <cmath>

#include <SDL.h>

#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "app/tbGameFlow.h"
#include "effects/Explosion.h"
#include "framework/AssetManager.h"
#include "framework/DialogueLine.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkWorld.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "menus/ConfirmPrompt.h"
#include "menus/ShopMenu.h"
#include "npc/DancerBehavior.h"
#include "npc/NPCEntity.h"
#include "npc/NPCComponent.h"
#include "objects/Chest.h"
#include "npc/NPCHitBehavior.h"
#include "npc/NPCPasserby.h"
#include "pickups/ItemPickup.h"
#include "world/tbLayerManager.h"
#include "player/Player.h"
#include "tbRootChildren.h"
#include "tbSampleLevelEvents.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace VillageNpcsTests {

namespace {

class VillageNpcsTest : public SampleGameTest {
protected:
    static NPCEntity* Npc(const char* name) { return static_cast<NPCEntity*>(Screen()->FindObjectByName(name)); }
};

TEST_F(VillageNpcsTest, TheTownsfolkOfAFreshSlot) {
    g_saveSlot.uKeyItemFlags = 1;
    Enter(GAMESTATE_VILLAGE);
    ASSERT_NE(Screen(), nullptr);
    for (const char* name : {"greeter", "merchant", "scholar", "blaster"}) EXPECT_NE(Npc(name), nullptr) << name;
    EXPECT_EQ(Npc("veteran"), nullptr) << "the veteran waits for the first route's third stage";
    EXPECT_STREQ(Npc("scholar")->GetNPCComponent().m_dialogKey, "MapHint_02");

    NPCEntity* greeter = Npc("greeter");
    ASSERT_GT(greeter->GetWanderRange(), 0.0f);
    const f32 home = greeter->GetPosition().x;
    f32 farthest = 0.0f;
    for (int i = 0; i < 60 * 12 && farthest < 0.5f; ++i) {
        StepFrames(1);
        farthest = std::max(farthest, std::fabs(greeter->GetPosition().x - home));
    }
    EXPECT_GE(farthest, 0.5f) << "the greeter wanders";
    EXPECT_NEAR(greeter->GetPosition().y, tbSampleLevelEvents::kGroundY + 1.0f, 0.2f) << "on the ground he walks";
    bool waved = false;
    for (int i = 0; i < 60 * 40 && !waved; ++i) {
        StepFrames(1);
        waved = greeter->IsTimeoutPlaying();
    }
    EXPECT_TRUE(waved) << "idling, the greeter waves now and then";
}

TEST_F(VillageNpcsTest, TheBlasterFliesOffWhenStruckAndStaysAway) {
    Enter(GAMESTATE_VILLAGE);
    NPCEntity* blaster = Npc("blaster");
    ASSERT_NE(blaster, nullptr);
    tbSpawnPoint* point = blaster->GetSpawnPoint();
    NPCHitBehavior* hit = blaster->FindComponent<NPCHitBehavior>();
    ASSERT_NE(hit, nullptr);
    StruckObjectKit::AttackSpec spec;
    spec.type = NPCHitBehavior::kAttack_Strike;
    spec.knockback = tbVector3(-1.0f, 0.0f, 0.0f);
    ASSERT_NE(hit->GetCombatCore().ReceiveHit(StruckObjectKit::Attack(spec), 0) & 1u, 0u);
    EXPECT_TRUE(hit->IsFlying());
    EXPECT_TRUE(point->IsRemoved());
    const f32 y = blaster->GetPosition().y;
    StepFrames(30);
    EXPECT_NE(blaster->GetPosition().y, y) << "it flies";
}

// A hero of the first campaign walks the village as a player would, with the keyboard: up in a
// villager's talk zone starts the talk, the confirm key steps its lines, the attack key strikes.
class VillageWalkTest : public VillageNpcsTest {
protected:
    void SetUp() override {
        VillageNpcsTest::SetUp();
        // The dialogue tables and palettes come with the global assets, as at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
        Enter(GAMESTATE_VILLAGE, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_VILLAGE));
        ASSERT_NE(Hero(), nullptr) << m_log.Text();
    }
    static Player* Hero() {
        return PlayerUtil::GetPlayerActiveCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0)) : nullptr;
    }
    /// Puts the hero beside the villager, on the ground he stands on, and lets him settle.
    void StandBy(tbActor* npc, f32 side = -1.0f) {
        Hero()->SetPosition(tbVector3(npc->GetPosition().x + side * 0.6f, Hero()->GetPosition().y, 0.0f), false);
        for (int32 i = 0; i < 30; ++i) Frame();
    }
    /// Presses up until a dialogue runs, at most a few times.
    bool TalkTo(tbActor* npc) {
        StandBy(npc);
        for (int32 i = 0; i < 5 && !DialogueManager::GetInstance().IsRunning(); ++i) Press(SDL_SCANCODE_UP);
        return DialogueManager::GetInstance().IsRunning();
    }
    /// Confirms line after line; the texts of the lines shown, in order.
    std::vector<std::string> ReadLines(int32 most = 8) {
        std::vector<std::string> lines;
        DialogueManager& dialogue = DialogueManager::GetInstance();
        for (int32 i = 0; i < most && dialogue.IsRunning(); ++i) {
            if (!WaitForLine()) break;
            lines.push_back(dialogue.GetLine(dialogue.GetLineIndex())->text->GetText());
            Press(kConfirmKey);
        }
        return lines;
    }
    /// Frames until `done` holds, at most `frames`.
    template <typename Done>
    bool FramesUntil(int32 frames, Done done) {
        for (int32 i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};

TEST_F(VillageWalkTest, TheGreeterTalksThroughThreeLinesAndGreetsAtTheNextTalk) {
    NPCEntity* greeter = Npc("greeter");
    ASSERT_NE(greeter, nullptr);
    ASSERT_TRUE(TalkTo(greeter)) << m_log.Text();
    EXPECT_TRUE(greeter->GetNPCComponent().IsTalking());
    EXPECT_FALSE(Hero()->IsInputEnabled()) << "the hero listens";
    const std::vector<std::string> lines = ReadLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Lovely weather today."), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("The well water is sweet."), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Come back at harvest time!"), std::string::npos) << lines[2];
    ASSERT_TRUE(FramesUntil(60, [&] { return Hero()->IsInputEnabled(); })) << "the talk gives the hero back";
    EXPECT_FALSE(greeter->GetNPCComponent().IsTalking());

    ASSERT_TRUE(TalkTo(greeter));
    const std::vector<std::string> again = ReadLines();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].find("Welcome to our village!"), std::string::npos) << again[0];
}

TEST_F(VillageWalkTest, TheMerchantsSecondLineOpensHisShop) {
    NPCEntity* merchant = Npc("merchant");
    ASSERT_NE(merchant, nullptr);
    ASSERT_TRUE(TalkTo(merchant));
    NPCComponent& talk = merchant->GetNPCComponent();
    ASSERT_NE(talk.GetShop(), nullptr);
    EXPECT_FALSE(World()->IsShopOpen()) << "not before his second line";
    const std::vector<std::string> lines = ReadLines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Have a look at my wares."), std::string::npos) << lines[1];
    ASSERT_TRUE(FramesUntil(120, [&] { return World()->IsShopOpen(); })) << m_log.Text();
    EXPECT_TRUE(talk.IsShopOrTalkActive());

    // The visit by keyboard, with gold enough for his good: the confirmation opens on "no", so
    // the confirm key twice buys nothing, and Escape goes to the exit and leaves.
    ShopMenu* shop = talk.GetShop();
    ASSERT_TRUE(FramesUntil(120, [&] { return shop->GetState() == ShopMenu::kState_Browsing; }));
    Hero()->AddMoney(5000);
    const int32 money = Hero()->GetMoney();
    for (int32 i = 0; i < 10; ++i) Frame();
    Press(kConfirmKey);
    ASSERT_TRUE(FramesUntil(10, [&] { return shop->GetConfirm() != nullptr; }));
    tbMenuManager* answers = shop->GetConfirm()->GetMenuManager();
    EXPECT_EQ(answers->GetSelectedId(), answers->FindItemByName("no")->GetId());
    Press(kConfirmKey);
    ASSERT_TRUE(FramesUntil(10, [&] { return shop->GetState() == ShopMenu::kState_Browsing; }));
    EXPECT_EQ(shop->GetPurchaseCount(), 0);
    EXPECT_EQ(Hero()->GetMoney(), money);
    Press(SDL_SCANCODE_ESCAPE);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(FramesUntil(120, [&] { return !World()->IsShopOpen(); }));
}

TEST_F(VillageWalkTest, TheFarmersThanksPayATip) {
    NPCEntity* tipper = Npc("tipper");
    ASSERT_NE(tipper, nullptr);
    const int32 before = Hero()->GetMoney();
    ASSERT_TRUE(TalkTo(tipper));
    const std::vector<std::string> lines = ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Take this for your trouble."), std::string::npos) << lines[1];
    EXPECT_EQ(Hero()->GetMoney(), before + 1000);
    ASSERT_TRUE(FramesUntil(120, [&] { return Hero()->IsInputEnabled(); }));
}

TEST_F(VillageWalkTest, AVillagerWithARewardDropsItWhenTheTalkEnds) {
    // No placed villager carries an item of his own: behaviours hand one over, as this does.
    NPCEntity* greeter = Npc("greeter");
    ASSERT_NE(greeter, nullptr);
    constexpr int32 kTonic = 10;
    greeter->GetNPCComponent().m_rewardItem = kTonic;
    ASSERT_TRUE(TalkTo(greeter));
    ReadLines(2);
    EXPECT_TRUE(tbRootChildren::OfClass<ItemPickup>(*Screen()).empty()) << "not before the last line";
    ReadLines();
    ASSERT_TRUE(FramesUntil(30, [&] { return !tbRootChildren::OfClass<ItemPickup>(*Screen()).empty(); }));
    EXPECT_EQ(tbRootChildren::OfClass<ItemPickup>(*Screen()).front()->GetItemId(), kTonic);
    EXPECT_EQ(greeter->GetNPCComponent().m_rewardItem, NPCComponent::kNoRewardItem) << "given once";
}

TEST_F(VillageWalkTest, TheHerosSwordPassesTheBlasterButABlastSendsHimFlying) {
    NPCEntity* blaster = Npc("blaster");
    ASSERT_NE(blaster, nullptr);
    NPCHitBehavior* hit = blaster->FindComponent<NPCHitBehavior>();
    ASSERT_NE(hit, nullptr);
    StandBy(blaster);
    for (int32 i = 0; i < 3; ++i) Press(SDL_SCANCODE_J);
    for (int32 i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(hit->IsFlying()) << "townsfolk are knocked away by blasts, not swords";

    Screen()->AddActor(
        new Explosion(Screen(), ExplosionDef(blaster->GetPosition() + tbVector3(-1.0f, 0.5f, 0.0f), 0).Player(0)));
    ASSERT_TRUE(FramesUntil(30, [&] { return hit->IsFlying(); })) << m_log.Text();
    EXPECT_TRUE(blaster->GetSpawnPoint()->IsRemoved()) << "gone for good";
    EXPECT_FALSE(blaster->GetNPCComponent().CanTalk());
    // Up and away, and down through the ground out of sight.
    const f32 y = blaster->GetPosition().y;
    EXPECT_TRUE(FramesUntil(30, [&] { return blaster->GetPosition().y > y + 1.0f; })) << "it rises";
    const tbGameCamera* camera = Screen()->GetGameCamera();
    EXPECT_TRUE(FramesUntil(180, [&] {
        const tbVector3 at = blaster->GetPosition();
        return !camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, false);
    })) << "it leaves the view";
}

TEST_F(VillageWalkTest, TheChestTalksOnceTheHeroStrikesItOpen) {
    auto* chest = static_cast<Chest*>(Named(Screen(), Chest::kTypeKey, "talkingChest"));
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->IsTalking());
    StandBy(chest);
    ASSERT_TRUE(FramesUntil(60, [&] {
        Press(SDL_SCANCODE_J);
        return chest->GetState() != Chest::kState_Closed;
    })) << m_log.Text();
    ASSERT_TRUE(FramesUntil(60 * 5, [&] { return DialogueManager::GetInstance().IsRunning(); })) << m_log.Text();
    const std::vector<std::string> lines = ReadLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Psst. A fine relic, for a fair price."), std::string::npos) << lines[0];
}

TEST_F(VillageWalkTest, TheStreetsPasserbyComeFromBothSidesAndTheYardsVikingTurnsAtItsClosedSide) {
    Hero()->SetPosition(tbVector3(tbSampleLevelEvents::kStreetX, Hero()->GetPosition().y, 0.0f), false);
    ShowRoom(tbSampleLevelEvents::kStreetX);
    bool fromLeft = false, fromRight = false, vikingTurned = false;
    f32 vikingVelocity = 0.0f;
    for (int32 i = 0; i < 60 * 12 && !(fromLeft && fromRight && vikingTurned); ++i) {
        Frame();
        for (NPCPasserby* p : All<NPCPasserby>(Screen(), NPCPasserby::kTypeKey)) {
            if (!p->IsSetUp() || p->IsDestroyPending()) continue;
            if (p->IsSpearViking()) {
                if (vikingVelocity * p->GetVelocity().x < 0.0f) vikingTurned = true;
                vikingVelocity = p->GetVelocity().x;
                continue;
            }
            (p->GetVelocity().x > 0.0f ? fromLeft : fromRight) = true;
        }
    }
    EXPECT_TRUE(fromLeft);
    EXPECT_TRUE(fromRight) << "the street is open on both sides";
    EXPECT_TRUE(vikingTurned) << "the yard is closed on the right";
}

TEST_F(VillageWalkTest, TheMarketsMerchantsFollowTheSaveAndTheFieldHasItsHost) {
    g_saveSlot.uPlayerMagicUpgrade = 7;
    g_saveSlot.uMealTicketCollected = 0x1;
    g_saveSlot.uPlayerUpgrades = 0x7;
    // The two relics that wait for no stage are owned; the others wait for their stages.
    g_saveSlot.uSubWeaponCollected = 0x600;
    Hero()->SetPosition(tbVector3(tbSampleLevelEvents::kMarketX, Hero()->GetPosition().y, 0.0f), false);
    ShowRoom(tbSampleLevelEvents::kMarketX);
    for (int32 i = 0; i < 30; ++i) Frame();
    const struct {
        const char* name;
        const char* key;
        bool shop;
    } merchants[] = {
        {"shopCook", "NPC_healthGuy_ticket_01", true},         {"magicShop", "NPC_magicGuy_complete_01", false},
        {"weaponSmith", "NPC_gorvinSmith_complete_01", false}, {"relicShop", "NPC_relicGuy_out_01", false},
        {"falkesShop", "banterFalkesIntro_01", true},
    };
    for (const auto& m : merchants) {
        NPCEntity* npc = Npc(m.name);
        ASSERT_NE(npc, nullptr) << m.name;
        EXPECT_STREQ(npc->GetNPCComponent().m_dialogKey, m.key) << m.name;
        EXPECT_EQ(npc->GetNPCComponent().m_shopAvailable, m.shop) << m.name;
        EXPECT_NE(npc->GetNPCComponent().GetShop(), nullptr) << m.name;
    }
    Hero()->SetPosition(tbVector3(tbSampleLevelEvents::kPlayFieldX, Hero()->GetPosition().y, 0.0f), false);
    ShowRoom(tbSampleLevelEvents::kPlayFieldX);
    for (int32 i = 0; i < 30; ++i) Frame();
    for (const char* name : {"ballHost", "whistler", "songScholar"}) EXPECT_NE(Npc(name), nullptr) << name;
    EXPECT_STREQ(Npc("songScholar")->GetNPCComponent().m_dialogKey, "songScrollsZidev_intro_01");
}

TEST_F(VillageWalkTest, EachMarketMerchantWithALineForAFirstVisitSaysIt) {
    // A fresh save: no relic, ticket or upgrade yet, so the merchants greet instead of selling.
    Hero()->SetPosition(tbVector3(tbSampleLevelEvents::kMarketX, Hero()->GetPosition().y, 0.0f), false);
    ShowRoom(tbSampleLevelEvents::kMarketX);
    for (int32 i = 0; i < 30; ++i) Frame();
    int32 talked = 0;
    for (const char* name : {"shopCook", "magicShop", "weaponSmith", "relicShop", "falkesShop"}) {
        NPCEntity* npc = Npc(name);
        ASSERT_NE(npc, nullptr) << name;
        const char* key = npc->GetNPCComponent().m_dialogKey;
        if (!key) continue;
        const std::string asked = key;
        EXPECT_TRUE(TalkTo(npc)) << name << " says " << asked << "\n" << m_log.Text();
        EXPECT_FALSE(ReadLines().empty()) << name << " says " << asked;
        // A merchant whose shop opens after his line is left with Escape.
        for (int32 i = 0; i < 120 && !World()->IsShopOpen(); ++i) Frame();
        for (int32 i = 0; i < 10 && World()->IsShopOpen(); ++i) {
            Press(SDL_SCANCODE_ESCAPE);
            for (int32 f = 0; f < 30; ++f) Frame();
        }
        EXPECT_FALSE(World()->IsShopOpen()) << name;
        for (int32 i = 0; i < 30; ++i) Frame();
        ++talked;
    }
    EXPECT_GE(talked, 2);
    EXPECT_FALSE(m_log.Contains("has no row")) << m_log.Text();
}

TEST_F(VillageWalkTest, TheFieldsDancerDancesAtHerTriggerAndTheFenceLayerIsThere) {
    Hero()->SetPosition(tbVector3(tbSampleLevelEvents::kPlayFieldX, Hero()->GetPosition().y, 0.0f), false);
    ShowRoom(tbSampleLevelEvents::kPlayFieldX);
    for (int32 i = 0; i < 30; ++i) Frame();
    tbLayerManager* layers = Screen()->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    EXPECT_GE(layers->GetLayerIndex("PF_GAME_HIDDEN"), 0);
    NPCEntity* dancer = Npc("dancer");
    ASSERT_NE(dancer, nullptr);
    EXPECT_STREQ(dancer->GetNPCComponent().m_dialogKey, "NPC_dancer_ddvk_pre_01");
    ASSERT_TRUE(TalkTo(dancer)) << m_log.Text();
    ReadLines();
    EXPECT_TRUE(FramesUntil(60 * 40, [] { return (g_saveSlot.uDialogueFlags & DancerBehavior::kDanced) != 0; }))
        << "the dance runs to its end";
    EXPECT_STREQ(dancer->GetNPCComponent().m_dialogKey, "NPC_dancer_01");
    EXPECT_TRUE(Hero()->IsInputEnabled()) << "control comes back";
}

}  // namespace

}  // namespace VillageNpcsTests
