// The hat shop beside the armorer, played over the sample data through the game flow: the king
// walks in, the keeper slips away from his shop and is stalked through the screens, rides the
// balloon's rope up and drops into the arena, fights to his crown and is beaten into the king's
// epilogue; the first hero buys the three hats on sale from their customers with Up and Space,
// which opens the fight in the shop, and the beaten keeper bounces off to wait at his next spot;
// a hero with an empty purse strikes the chest by the shop's door and picks up the hats' price.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/HatBoss.h"
#include "combat/CombatCore.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/Chest.h"
#include "objects/RatRopeBalloon.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbSampleHatBoss.h"
#include "tbTestFrame.h"

namespace HatBossShopTests {

namespace {

using H = HatBoss;

class HatBossShopTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The dialogue tables come with the global assets, as the game loads them at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
        g_saveSlot.uMapEncounterFlags = 0;
        g_saveSlot.uDialogueFlags = 0;
    }
    void TearDown() override {
        g_saveSlot.uPlayerType = 0;
        SampleGameTest::TearDown();
    }

    /// The shop's keeper (the one point without a credits pose).
    static H* Keeper() { return static_cast<H*>(Named(Screen(), H::kTypeKey, "hatBoss")); }
    /// Hops right into the shop as a player holding the stick would, until the keeper comes,
    /// then lets go; the keeper, watched, or null if he never came.
    H* HopIntoTheShop() {
        m_input.Key(SDL_SCANCODE_RIGHT, true);
        m_hopping = true;
        const bool came = RunUntil(20.0f, [&] { return Keeper() != nullptr; });
        m_input.Key(SDL_SCANCODE_RIGHT, false);
        m_hopping = false;
        m_input.Key(kJumpKey, false);
        if (!came) return nullptr;
        m_keeper = std::make_unique<tbActorWatch>(Keeper());
        return Keeper();
    }
    /// Frames with any dialogue line closed as a player would, the keeper's states recorded,
    /// until `done` holds; at most `seconds`.
    template <typename Done>
    bool RunUntil(f32 seconds, Done done) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            // A walking player hops now and then, over the shop's counter among others.
            // Not in the armorer's screen: its catapult would fling him off to the village.
            const tbActor* hero =
                PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
            if (m_hopping) m_input.Key(kJumpKey, hero && hero->GetPosition().x > kHopFromX && i % 40 < 12);
            Frame();
            DialogueManager::GetInstance().CloseNow();
            const H* keeper = m_keeper && m_keeper->Get() ? static_cast<const H*>(m_keeper->Get()) : nullptr;
            const int32 now = keeper ? keeper->GetState() : -1;
            if (m_path.empty() || m_path.back() != now) m_path.push_back(now);
            if (done()) return true;
        }
        return false;
    }
    static f32 ShopX(f32 x) { return kShopLeft + x; }
    /// The hero stays on his feet for the fight's length: the test is about the keeper.
    static void KeepHeroUp() {
        if (PlayerUtil::GetPlayerActiveCount() == 0) return;
        if (auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0))) {
            hero->GetCombat().SetHealth(hero->GetCombat().GetMaxHealth());
        }
    }
    /// The killing blow of a crowned or shop keeper.
    void Fell(H* keeper) {
        keeper->GetCombat().SetHealth(1.0f);
        keeper->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, keeper->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f)), 0);
        ASSERT_TRUE(RunUntil(2.0f, [&] { return keeper->GetState() == H::kState_Death; }))
            << ::testing::PrintToString(m_path);
    }
    bool Visited(int32 state) const { return std::find(m_path.begin(), m_path.end(), state) != m_path.end(); }

    static constexpr int32 kJumpKey = SDL_SCANCODE_K;
    /// The shop's screens begin right of the armorer's, which is centred on the origin.
    static constexpr f32 kShopLeft = 20.0f;
    static constexpr f32 kHopFromX = 20.0f;
    bool m_hopping = false;
    std::unique_ptr<tbActorWatch> m_keeper;
    std::vector<int32> m_path;
};

}  // namespace

TEST_F(HatBossShopTest, TheKingStalksTheKeeperThroughTheScreensUpTheRopeAndIntoTheFight) {
    tbRandom::Seed(5);
    g_saveSlot.uPlayerType = 3;
    BuildHeroes();
    Enter(GAMESTATE_ARMORER, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ARMORER));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Keeper(), nullptr) << "the keeper comes with his shop's screen";
    EXPECT_EQ(FindAll(screen, RatRopeBalloon::kTypeKey).size(), 0u) << "the ropes wait in their own screens";

    // The king walks right, as a player holding the stick would, into the shop.
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    m_hopping = true;
    ASSERT_TRUE(RunUntil(20.0f, [&] { return Keeper() != nullptr; }));
    H* keeper = Keeper();
    m_keeper = std::make_unique<tbActorWatch>(keeper);
    ASSERT_TRUE(keeper->IsZovaCampaign());
    // On until the keeper drops in.
    const bool dropped = RunUntil(90.0f, [&] { return Visited(H::kState_Drop); });
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    m_hopping = false;
    m_input.Key(kJumpKey, false);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ARMORER)) << ::testing::PrintToString(m_path);
    ASSERT_GT(PlayerUtil::GetPlayerActiveCount(), 0);
    tbActor* hero = PlayerUtil::GetPlayerActiveEntity(0);
    ASSERT_TRUE(dropped) << ::testing::PrintToString(m_path) << " hero at " << hero->GetPosition().x << ", "
                         << hero->GetPosition().y;
    ASSERT_NE(m_keeper->Get(), nullptr);
    const std::vector<int32> stalk = {H::kState_Lurk, H::kState_Stalk, H::kState_RopeRide, H::kState_Drop};
    std::vector<int32> seen;
    for (int32 s : m_path) {
        if (std::find(stalk.begin(), stalk.end(), s) != stalk.end() && (seen.empty() || seen.back() != s))
            seen.push_back(s);
    }
    EXPECT_EQ(seen, stalk) << ::testing::PrintToString(m_path);
    const tbSpawnPoint* point = keeper->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_GE(point->GetKeptValue(1), 4.0f) << "both stalk lines were spoken";

    // He lands on the arena's marker and the first summon opens the fight; the retry will
    // start here.
    ASSERT_TRUE(RunUntil(20.0f, [&] { return keeper->GetState() == H::kState_FightReady; }))
        << ::testing::PrintToString(m_path);
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 6.0f);
    EXPECT_NEAR(keeper->GetPosition().x, ShopX(tbSampleHatBoss::Shop::kMarkerX[5]), 2.0f);

    // Worn down to six, the next swap crowns him; crowned, he can be felled.
    KeepHeroUp();
    ASSERT_TRUE(RunUntil(30.0f, [&] { return keeper->GetState() == H::kState_MilitaryIdle; }))
        << ::testing::PrintToString(m_path);
    keeper->GetCombat().SetHealth(5.0f);
    ASSERT_TRUE(RunUntil(40.0f, [&] {
        KeepHeroUp();
        return keeper->GetState() == H::kState_CrownIdle;
    })) << ::testing::PrintToString(m_path);
    EXPECT_EQ(keeper->GetHatKind(), H::kHat_Crown);
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 7.0f);
    Fell(keeper);

    // Beaten, he talks, the view fades back to his shop, and the king's rope comes down for him.
    m_path.clear();
    ASSERT_TRUE(RunUntil(40.0f, [&] { return keeper->GetState() == H::kState_EpilogueWalk; }))
        << ::testing::PrintToString(m_path);
    for (int32 s : {H::kState_Death, H::kState_Defeated, H::kState_EpilogueFades, H::kState_EpilogueTalk}) {
        EXPECT_TRUE(Visited(s)) << s << " in " << ::testing::PrintToString(m_path);
    }
    EXPECT_TRUE(g_saveSlot.uMapEncounterFlags & 0x800u);
    EXPECT_NEAR(keeper->GetPosition().x, ShopX(tbSampleHatBoss::Shop::kMarkerX[0]), 1.0f) << "back in his shop";
    auto* rope =
        static_cast<RatRopeBalloon*>(Named(screen, RatRopeBalloon::kTypeKey, tbSampleHatBoss::Shop::kEndRopeName));
    ASSERT_NE(rope, nullptr) << "the shop's screen brought its rope";
    EXPECT_NE(rope->GetState(), RatRopeBalloon::kState_HiddenAbove) << "the king's way out comes down";
}

TEST_F(HatBossShopTest, TheFirstHerosPurchasesOpenTheFightAndTheBeatenKeeperBouncesAwayToHisNextSpot) {
    tbRandom::Seed(6);
    g_saveSlot.uPlayerType = 0;
    // Three hats bought: the keeper fights once the hero comes in.
    g_saveSlot.uDialogueFlags = 0x70;
    BuildHeroes();
    Enter(GAMESTATE_ARMORER, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ARMORER));
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    m_hopping = true;
    ASSERT_TRUE(RunUntil(20.0f, [&] { return Keeper() != nullptr; }));
    H* keeper = Keeper();
    m_keeper = std::make_unique<tbActorWatch>(keeper);
    ASSERT_FALSE(keeper->IsZovaCampaign());
    ASSERT_TRUE(RunUntil(10.0f, [&] { return keeper->GetState() == H::kState_Intro; }))
        << ::testing::PrintToString(m_path);
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    m_hopping = false;
    m_input.Key(kJumpKey, false);
    ASSERT_TRUE(RunUntil(20.0f, [&] {
        KeepHeroUp();
        return keeper->GetState() == H::kState_MilitaryIdle;
    })) << ::testing::PrintToString(m_path);
    const tbSpawnPoint* point = keeper->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    const tbVector3 home = point->GetPosition();
    // The hero stands well inside the view, where the defeat gathers the players.
    tbActor* hero = PlayerUtil::GetPlayerActiveEntity(0);
    MoveHero(hero, tbVector3(keeper->GetPosition().x - 8.0f, hero->GetPosition().y + 0.2f, 0.0f));
    Fell(keeper);

    // The defeat talk, his scroll, the bounces off the screen; he waits at his next spot.
    ASSERT_TRUE(RunUntil(40.0f, [&] { return !m_keeper->Get() || keeper->GetState() == H::kState_Visit; }))
        << ::testing::PrintToString(m_path);
    ASSERT_NE(m_keeper->Get(), nullptr);
    // (The tumble hands on to the bounces in the frame it begins.)
    for (int32 s : {H::kState_Death, H::kState_Defeated, H::kState_BounceRise}) {
        EXPECT_TRUE(Visited(s)) << s << " in " << ::testing::PrintToString(m_path);
    }
    EXPECT_FALSE(FindAll(Screen(), ItemPickup::kTypeKey).empty()) << "his song scroll stays behind";
    EXPECT_TRUE(g_saveSlot.uMapEncounterFlags & 0x800u);
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 1.0f);
    EXPECT_NEAR(point->GetPosition().x - home.x, 11.2f, 1e-3f);
    EXPECT_NEAR(point->GetPosition().y - home.y, 9.6f, 1e-3f);
}

TEST_F(HatBossShopTest, TheFirstHeroBuysTheThreeHatsOnSaleAndTheKeeperTurnsToFight) {
    tbRandom::Seed(7);
    g_saveSlot.uPlayerType = 0;
    BuildHeroes();
    Enter(GAMESTATE_ARMORER, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ARMORER));
    H* keeper = HopIntoTheShop();
    ASSERT_NE(keeper, nullptr);
    for (int32 i = 0; i < 60; ++i) Frame();
    auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    ASSERT_NE(hero, nullptr);
    const auto frames = [this](int32 n) {
        for (int32 i = 0; i < n; ++i) Frame();
    };
    const auto tap = [&](int32 key) {
        m_input.Key(key, true);
        frames(2);
        m_input.Key(key, false);
        frames(10);
    };
    DialogueManager& dialogue = DialogueManager::GetInstance();
    // As a player would: Up before a customer, then Space through his offer, whose first answer
    // is to buy, and through his thanks.
    const auto talkAndAnswer = [&](NPCEntity* customer) {
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) Frame();
        MoveHero(hero, tbVector3(customer->GetPosition().x - 0.8f, hero->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) Frame();
        for (int32 i = 0; i < 120 && !dialogue.IsRunning(); ++i) (i % 2 == 0) ? Press(SDL_SCANCODE_UP) : Frame();
        EXPECT_TRUE(dialogue.IsRunning()) << "Up talks to the customer at " << customer->GetPosition().x << ", hero at "
                                          << hero->GetPosition().x << ", keeper state " << keeper->GetState();
        for (int32 i = 0; i < 40 && dialogue.IsRunning(); ++i) tap(SDL_SCANCODE_SPACE);
        EXPECT_FALSE(dialogue.IsRunning());
    };

    // Short of the price, he says so and keeps his hat.
    hero->SetMoney(999, false);
    auto* first = static_cast<NPCEntity*>(Named(Screen(), NPCEntity::kTypeKey, "hatFancy1"));
    ASSERT_NE(first, nullptr) << "the hats on sale stand in the shop";
    talkAndAnswer(first);
    EXPECT_EQ(g_saveSlot.uDialogueFlags & 0x70u, 0u);
    EXPECT_EQ(hero->GetMoney(), 999);

    hero->SetMoney(3500, false);
    for (int32 i = 1; i <= 3; ++i) {
        const std::string name = "hatFancy" + std::to_string(i);
        auto* customer = static_cast<NPCEntity*>(Named(Screen(), NPCEntity::kTypeKey, name.c_str()));
        ASSERT_NE(customer, nullptr) << name;
        talkAndAnswer(customer);
        EXPECT_EQ(g_saveSlot.uDialogueFlags & (0x10u << (i - 1)), 0x10u << (i - 1)) << name << " sold his hat";
    }
    EXPECT_EQ(hero->GetMoney(), 500);
    // The third sale done, the keeper starts his fight's talk.
    ASSERT_TRUE(RunUntil(10.0f, [&] { return keeper->GetState() == H::kState_Intro; }))
        << ::testing::PrintToString(m_path);
}

TEST_F(HatBossShopTest, AHeroWithAnEmptyPurseEarnsTheHatsFromTheShopsChestAndTheKeeperTurnsToFight) {
    tbRandom::Seed(8);
    g_saveSlot.uPlayerType = 0;
    BuildHeroes();
    Enter(GAMESTATE_ARMORER, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ARMORER));
    auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->GetMoney(), 0) << "a fresh file";
    H* keeper = HopIntoTheShop();
    ASSERT_NE(keeper, nullptr);
    auto* chest = static_cast<Chest*>(Named(Screen(), Chest::kTypeKey, tbSampleHatBoss::Shop::kPurseChestName));
    ASSERT_NE(chest, nullptr) << "the shop's screen brings a chest";
    tbActorWatch chestWatch(chest);

    // Held arrows carry the hero to within `reach` of x, facing the way he walked.
    const auto walkTo = [&](f32 x, f32 reach) {
        for (int32 i = 0; i < 900; ++i) {
            const f32 dx = x - hero->GetPosition().x;
            const bool done = std::fabs(dx) <= reach && hero->IsOnGround();
            m_input.Key(SDL_SCANCODE_RIGHT, !done && dx > 0.0f);
            m_input.Key(SDL_SCANCODE_LEFT, !done && dx < 0.0f);
            Frame();
            DialogueManager::GetInstance().CloseNow();
            if (done) return true;
        }
        return false;
    };
    // Struck from beside it, the lid opens; the hero at its edge rummages it and the gems come out.
    const f32 chestX = chest->GetPosition().x;
    ASSERT_TRUE(walkTo(chestX - 3.2f, 0.4f)) << "hero at " << hero->GetPosition().x;
    ASSERT_TRUE(walkTo(chestX - 1.2f, 0.3f)) << "hero at " << hero->GetPosition().x;
    for (int32 i = 0; i < 200 && chest->GetState() == Chest::kState_Closed; ++i) {
        (i % 20 == 0) ? Press(SDL_SCANCODE_J) : Frame();
    }
    ASSERT_NE(chest->GetState(), Chest::kState_Closed)
        << "the blow opens the lid; hero at " << hero->GetPosition().x << ", chest at " << chestX;
    for (int32 i = 0; i < 600 && chestWatch.Get() && chest->GetState() != Chest::kState_Done; ++i) {
        Frame();
    }
    ASSERT_NE(chestWatch.Get(), nullptr);
    ASSERT_EQ(chest->GetState(), Chest::kState_Done) << "hero at " << hero->GetPosition().x;
    EXPECT_FALSE(m_log.Contains("has no sequence \"lock\"")) << "the struck lock falls: " << m_log.Text();
    EXPECT_TRUE(
        g_saveSlot.IsRirozudoFlagSet(Screen()->GetRirozudoGroup(), tbSampleHatBoss::Shop::kPurseChestTreasureBit))
        << "the file remembers the chest looted";
    // The hero is put out of the chest on the side he came from; the gems falling on that side
    // alone pay for the three hats, so that one who stands and watches while the rest fade
    // beyond the chest can still buy them all at a walk.
    EXPECT_GE(hero->GetMoney(), 3000) << "the gems on the hero's own side of the chest";
    // Then he walks over the floor around the chest, picking up what is left; he stays in
    // the shop's screen, whose leaving would take the shop and its keeper away.
    for (f32 to : {6.0f, -4.4f}) walkTo(chestX + to, 0.4f);
    ASSERT_GE(hero->GetMoney(), 3000) << "enough for the three hats";

    // Each customer is talked to with Up and answered with Space, as a player would.
    DialogueManager& dialogue = DialogueManager::GetInstance();
    for (int32 i = 1; i <= tbSampleHatBoss::Shop::kHatsOnSale; ++i) {
        const std::string name = "hatFancy" + std::to_string(i);
        auto* customer = static_cast<NPCEntity*>(Named(Screen(), NPCEntity::kTypeKey, name.c_str()));
        ASSERT_NE(customer, nullptr) << name;
        ASSERT_TRUE(walkTo(customer->GetPosition().x - 0.8f, 0.3f)) << name;
        for (int32 k = 0; k < 120 && !dialogue.IsRunning(); ++k) (k % 2 == 0) ? Press(SDL_SCANCODE_UP) : Frame();
        ASSERT_TRUE(dialogue.IsRunning()) << "Up talks to " << name;
        for (int32 k = 0; k < 40 && dialogue.IsRunning(); ++k) {
            Press(SDL_SCANCODE_SPACE);
            for (int32 f = 0; f < 10; ++f) Frame();
        }
        EXPECT_EQ(g_saveSlot.uDialogueFlags & (0x10u << (i - 1)), 0x10u << (i - 1)) << name << " sold his hat";
    }
    // Gems still lying about may be picked up on the way, but all the chest held less the price
    // is the most he can have left.
    EXPECT_LE(hero->GetMoney(), tbSampleHatBoss::Shop::kPurseChestMoney - 3000);
    keeper = Keeper();
    ASSERT_NE(keeper, nullptr) << "the keeper is still in his shop";
    m_keeper = std::make_unique<tbActorWatch>(keeper);
    ASSERT_TRUE(RunUntil(10.0f, [&] { return keeper->GetState() == H::kState_Intro; }))
        << ::testing::PrintToString(m_path);
}

}  // namespace HatBossShopTests
