// The NPC component's trigger words: the codes sent around each, the fees at and below their
// price, lines picked from the save slot (lumben, puzzles, meal tickets), the coin reward and
// the words whose data is missing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "app/tbGameFlow.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueHooks.h"
#include "framework/NPCEventListener.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "menus/ShopMenu.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCTriggerTables.h"
#include "pickups/ItemPickup.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"

namespace NPCTriggerTests {

namespace {

class TriggerOwner : public tbActor, public NPCEventListener {
public:
    TriggerOwner(tbEnv* env, tbSpawnPoint* point) : tbActor(env, point) {}
    void OnEvent(int32 code) override { codes.push_back(code); }
    std::vector<int32> codes;
};

/// Card battles named for the tests; the card game itself is not in this program.
const char* TestBattleName(int32 index) {
    static const char* const kNames[] = {"lumbenPuzzle1", "lumbenPuzzle2", "lumbenPuzzle3", "cardia1", nullptr};
    return index >= 0 && index < 5 ? kNames[index] : nullptr;
}

class NPCTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cases of one test each start on a fresh screen; only one screen may live at a time.
        m_screen.reset();
        g_sessionManager.Reset();
        g_saveSlot.Reset(false);
        m_screen = std::make_unique<ObjectTestScreen>();
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(3.0f, 0.0f, 0.0f));
    }
    void TearDown() override {
        DialogueHooks::Get().getCardBattleName = nullptr;
        // Some words ask for a level change or queue a notice (a card given); no game loop
        // here plays them out, so they go with the test.
        tbGameFlow::Reset();
        if (tbAchievements::Exists()) tbAchievements::GetInstance()->ClearNotifications();
    }

    NPCComponent& Make(const ObjectTestScreen::Properties& keys = {}, bool spawnPoint = true) {
        m_owner = new TriggerOwner(&m_screen->Env(), spawnPoint ? m_screen->MakePoint(keys) : nullptr);
        m_component = new NPCComponent();
        m_component->Init(m_owner, m_owner, nullptr);
        m_owner->AddComponent(m_component, true);
        m_screen->AddToScreen(m_owner);
        return *m_component;
    }
    void Money(int32 amount) {
        m_hero->SetMoney(0, false);
        m_hero->SetMoney(amount, false);
    }
    std::string Said() const { return m_component->GetLastStartedKey(); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    ObjectTestHero* m_hero = nullptr;
    TriggerOwner* m_owner = nullptr;
    NPCComponent* m_component = nullptr;
};

TEST_F(NPCTriggerTest, CodesFiveAndSixComeFirstAlsoForUnknownWords) {
    NPCComponent& npc = Make();
    for (const char* text : {"TriggerNobodyKnows", "TriggerIdle", "SPEnabled"}) {
        m_owner->codes.clear();
        npc.OnTriggerBegin(text);
        ASSERT_FALSE(m_owner->codes.empty()) << text;
        EXPECT_EQ(m_owner->codes.front(), NPCComponent::kEvent_TriggerBegin) << text;
        m_owner->codes.clear();
        npc.OnTriggerEnd(text);
        ASSERT_FALSE(m_owner->codes.empty()) << text;
        EXPECT_EQ(m_owner->codes.front(), NPCComponent::kEvent_TriggerEnd) << text;
    }
    EXPECT_EQ(NPCTriggerTables::FindBeginTrigger("TriggerNobodyKnows"), NPCTriggerTables::kTrigger_None);
    EXPECT_EQ(NPCTriggerTables::FindEndTrigger("TriggerGiveCard_anything"), NPCTriggerTables::kTrigger_GiveCard);
    EXPECT_EQ(NPCTriggerTables::FindEndTrigger("TriggerGiveCard"), NPCTriggerTables::kTrigger_None);
}

TEST_F(NPCTriggerTest, FeesAtAndBelowTheirPrice) {
    const struct {
        const char* text;
        int32 money;
        int32 left;
        const char* said;
    } cases[] = {
        {"TriggerOpenMuseum", 5000, 0, ""}, {"TriggerOpenMuseum", 4999, 4999, "NPC_museumGuard_04"},
        {"TriggerBrakklePay", 200, 0, ""},  {"TriggerBrakklePay", 199, 199, "ZaresGrubbel_05"},
        {"TriggerPotionGame", 100, 0, ""},  {"TriggerPotionGame", 99, 99, "NPC_clergy_06"},
    };
    for (const auto& c : cases) {
        SetUp();
        NPCComponent& npc = Make();
        Money(c.money);
        npc.OnTriggerBegin(c.text);
        EXPECT_EQ(m_hero->GetMoney(), c.left) << c.text << " " << c.money;
        EXPECT_EQ(g_saveSlot.uMoneySpent, uint32(c.money - c.left)) << c.text << " " << c.money;
        EXPECT_EQ(Said(), c.said) << c.text << " " << c.money;
    }
    SetUp();
    Money(5000);
    Make().OnTriggerBegin("TriggerOpenMuseum");
    EXPECT_EQ(g_saveSlot.uDialogueFlags & 0x800u, 0x800u);
    Money(5000);
    m_component->OnTriggerBegin("TriggerOpenMuseum");
    EXPECT_EQ(m_hero->GetMoney(), 5000) << "an opened museum is not paid twice";
}

TEST_F(NPCTriggerTest, TheCatapultCostsFiftyCoinsAndThePayOffNeedsAnIndex) {
    for (uint32 coins : {50u, 49u}) {
        SetUp();
        g_saveSlot.uCoinCollectables = coins;
        Make().OnTriggerBegin("TriggerFixCatapult");
        EXPECT_EQ(g_saveSlot.uCoinCollectables, coins == 50u ? 0u : 49u);
        EXPECT_EQ((g_saveSlot.uDialogueFlags & 0x800000u) != 0, coins == 50u);
        EXPECT_EQ(Said(), coins == 50u ? "" : "CatapultTrickNotEnough_01");
    }
    const struct {
        const char* index;
        int32 money;
        int32 left;
        uint32 flags;
        const char* said;
    } cases[] = {
        {"0", 1000, 1000, 0u, ""},
        {"2", 1000, 0, 0x20u, ""},
        {"2", 999, 999, 0u, "short_line"},
    };
    for (const auto& c : cases) {
        SetUp();
        Money(c.money);
        Make({{"fancyPayOffIndex", c.index}, {"payOffShortDialog", "short_line"}}).OnTriggerBegin("fancyPayOff");
        EXPECT_EQ(m_hero->GetMoney(), c.left) << c.index << " " << c.money;
        EXPECT_EQ(g_saveSlot.uDialogueFlags, c.flags) << c.index << " " << c.money;
        EXPECT_EQ(Said(), c.said) << c.index << " " << c.money;
    }
}

TEST_F(NPCTriggerTest, LumbenLinesGoFromTheHighestUnheardBit) {
    const struct {
        const char* text;
        uint32 heard;
        const char* said;
        uint32 after;
    } cases[] = {
        {"TriggerWhat", ~((1u << 3) | (1u << 7)), "NPC_lumben_35", ~(1u << 3)},
        {"TriggerWhat", 0u, "NPC_lumben_43", 1u << 10},
        {"TriggerWhy", 0u, "NPC_lumben_39", 1u << 8},
        {"TriggerWhy", 0x1FFu & ~1u, "NPC_lumben_09", 0x1FFu},
    };
    for (const auto& c : cases) {
        SetUp();
        uint32& word =
            std::string(c.text) == "TriggerWhat" ? g_saveSlot.uLumbenLinesHeard : g_saveSlot.uLumbenLinesHeard2;
        word = c.heard;
        Make().OnTriggerBegin(c.text);
        EXPECT_EQ(Said(), c.said) << c.text << " " << c.heard;
        EXPECT_EQ(word, c.after) << c.text << " " << c.heard;
    }
    SetUp();
    g_saveSlot.uLumbenLinesHeard = 0x7FFu;
    Make().OnTriggerBegin("TriggerWhat");
    EXPECT_EQ(Said().rfind("NPC_lumben_", 0), 0u) << "all heard: a random one of them";
}

TEST_F(NPCTriggerTest, PuzzleLinesFollowTheBattlesWonInOrder) {
    DialogueHooks::Get().getCardBattleName = &TestBattleName;
    const struct {
        uint64 won;
        const char* begin;
        const char* next;
    } cases[] = {
        {0x0u, "", ""},
        {0x1u, "NPC_lumbenPuzzle2_01", "NPC_lumbenPuzzle2_01"},
        {0x3u, "NPC_lumbenPuzzle3_01", "NPC_lumbenPuzzle3_01"},
        {0x7u, "NPC_lumbenPuzzle_winAllDone", ""},
        {0x6u, "", ""},
    };
    for (const auto& c : cases) {
        SetUp();
        DialogueHooks::Get().getCardBattleName = &TestBattleName;
        g_saveSlot.rCardBattleWon = c.won;
        NPCComponent& npc = Make();
        npc.OnTriggerBegin("TriggerLumbenPuzzle");
        EXPECT_EQ(Said(), c.begin) << c.won;
        Make().OnTriggerEnd("TriggerLumbenPuzzleNext");
        EXPECT_EQ(Said(), c.next) << c.won;
    }
    SetUp();
    g_saveSlot.rCardBattleWon = ~0ull;
    Make().OnTriggerBegin("TriggerHontatPuzzle");
    EXPECT_EQ(Said(), "") << "without card data no battle reads as won";
}

TEST_F(NPCTriggerTest, TilmalLocationsNameTheMissingFarTickets) {
    // Tickets 6, 7 and 8 (c, b, a) lie in stages 15, 16 and 19; every other one is collected and
    // no stage is reached.
    const struct {
        uint32 collected;
        const char* said;
    } cases[] = {
        {0x1FFu & ~(1u << 8), "banterTilmalLocation_02_a"},
        {0x1FFu & ~(1u << 7), "banterTilmalLocation_02_b"},
        {0x1FFu & ~((1u << 8) | (1u << 7)), "banterTilmalLocation_02_ab"},
        {0x1FFu & ~((1u << 8) | (1u << 6)), "banterTilmalLocation_02_ac"},
        {0x1FFu & ~((1u << 8) | (1u << 7) | (1u << 6)), "banterTilmalLocation_02_abc"},
        {0x1FFu, ""},
    };
    for (const auto& c : cases) {
        SetUp();
        g_saveSlot.uMealTicketCollected = c.collected;
        Make().OnTriggerBegin("TriggerTilmalLocations");
        EXPECT_EQ(Said(), c.said) << std::hex << c.collected;
    }
    SetUp();
    g_saveSlot.uGameCompleteCount = 1;
    g_saveSlot.uMealTicketCollected = 0x1FFu & ~(1u << 8);
    Make().OnTriggerBegin("TriggerTilmalLocations");
    EXPECT_EQ(Said(), "") << "a reached stage: nothing to point at";

    SetUp();
    g_saveSlot.uMealTicketCollected = 0x1FFu;
    Make().OnTriggerBegin("TriggerTilmalStock");
    EXPECT_EQ(Said(), "banterTilmalShopDone_01");
    SetUp();
    g_saveSlot.uMealTicketCollected = 0u;
    Make().OnTriggerBegin("TriggerTilmalStock");
    EXPECT_EQ(Said(), "banterTilmalNoShop_01");
}

TEST_F(NPCTriggerTest, CoinRewardPaysPerTenAndOnceMoreAtTheFullCount) {
    const struct {
        uint32 found;
        uint32 turnedIn;
        int32 paid;
        uint32 turnedInAfter;
    } cases[] = {
        {9, 0, 0, 0},       {10, 0, 900, 10},     {29, 10, 900, 20},
        {134, 130, 0, 130}, {135, 130, 900, 130}, {140, 130, 1800, 130},
    };
    for (const auto& c : cases) {
        SetUp();
        Money(0);
        for (uint32 i = 0; i < c.found; ++i) g_saveSlot.rStageCollectables[i / 30] |= 1u << (i % 30);
        g_saveSlot.uCoinCollectablesTurnedIn = c.turnedIn;
        Make().PayCoinReward();
        EXPECT_EQ(m_hero->GetMoney(), c.paid) << c.found << " " << c.turnedIn;
        EXPECT_EQ(g_saveSlot.uCoinCollectablesTurnedIn, c.turnedInAfter) << c.found << " " << c.turnedIn;
    }
    SetUp();
    Money(0);
    for (uint32 i = 0; i < 135; ++i) g_saveSlot.rStageCollectables[i / 30] |= 1u << (i % 30);
    g_saveSlot.uCoinCollectablesTurnedIn = 200;
    Make().PayCoinReward();
    EXPECT_EQ(m_hero->GetMoney(), 0) << "more turned in than found owes nothing";
}

TEST_F(NPCTriggerTest, ResearchTakesTheLevelsCoinPriceOrSaysWhatIsMissing) {
    const struct {
        const char* text;
        int32 price;
        uint32 coins;
        uint32 left;
        const char* said;
    } cases[] = {
        {"researchCoin", 0, 1, 1, ""},
        {"researchCoin", 3, 5, 2, ""},
        {"researchCoin", 3, 2, 2, "VudiShop_Coins_Upgrade_Coin"},
        {"researchCoinZidev", 1, 0, 0, "ZidevShop_Coins_Upgrade_Coin"},
    };
    for (const auto& c : cases) {
        SetUp();
        g_sessionManager.GetLevelState().m_moneyBagWord = c.price;
        g_saveSlot.uCoinCollectables = c.coins;
        Make().OnTriggerBegin(c.text);
        EXPECT_EQ(g_saveSlot.uCoinCollectables, c.left) << c.text << " " << c.price << " " << c.coins;
        EXPECT_EQ(Said(), c.said) << c.text << " " << c.price << " " << c.coins;
    }
}

TEST_F(NPCTriggerTest, ThePaidEncounterPoseAndGauntletsRaiseTheirSessionFlags) {
    NPCComponent& npc = Make();
    Money(200);
    npc.OnTriggerEnd("TriggerBrakklePay");
    EXPECT_FALSE(g_sessionManager.IsEncounterPaid()) << "nothing was paid yet";
    npc.OnTriggerBegin("TriggerBrakklePay");
    npc.OnTriggerEnd("TriggerBrakklePay");
    EXPECT_TRUE(g_sessionManager.IsEncounterPaid());

    EXPECT_FALSE(g_sessionManager.GetLevelState().m_poseFlag);
    Make().OnTriggerEnd("TriggerZovaPose");
    EXPECT_TRUE(g_sessionManager.GetLevelState().m_poseFlag);

    g_saveSlot.uArmorCollected = 0x80u;
    Make().OnTriggerEnd("TriggerZareGuantlets");
    EXPECT_FALSE(g_sessionManager.GetLevelState().m_gauntletFlag) << "a hero who has the gauntlets raises nothing";
    g_saveSlot.uArmorCollected = 0;
    Make().OnTriggerEnd("TriggerZareGuantlets");
    EXPECT_TRUE(g_sessionManager.GetLevelState().m_gauntletFlag);
    g_sessionManager.Reset();
    EXPECT_FALSE(g_sessionManager.IsEncounterPaid());
    EXPECT_FALSE(g_sessionManager.GetLevelState().m_gauntletFlag);
}

TEST_F(NPCTriggerTest, WordsWithoutTheirDataDoNothingAndSaySo) {
    tbLogCapture log;
    NPCComponent& npc = Make({{"dialog", "a"}});
    npc.OnTriggerEnd("TriggerGiveCard_noSuchCard");
    EXPECT_EQ(tbRootChildren::CountOfClass<ItemPickup>(m_screen->Env()), 0);
    EXPECT_TRUE(log.Contains("noSuchCard"));
    npc.OnTriggerBegin("TriggerAnim1");
    npc.OnTriggerBegin("TriggerAnim2");
    EXPECT_TRUE(log.Contains("names no animation"));
    // Said once for the run, not at every word: the words come again with every talk.
    const std::string& text = log.Text();
    const size_t first = text.find("names no animation");
    EXPECT_EQ(text.find("names no animation", first + 1), std::string::npos);
}

int32 TestFindCard(const char* name) {
    if (std::strcmp(name, "uniqueCard") == 0) return 7;
    if (std::strcmp(name, "commonCard") == 0) return 9;
    return 0;
}
bool TestIsUniqueCard(int32 card) { return card == 7; }

std::vector<int32> s_npcTriggerUnlocks;
void NPCTriggerRecordUnlock(int32 index, const tbAchievements::Record*, float) { s_npcTriggerUnlocks.push_back(index); }

TEST_F(NPCTriggerTest, TheKingsPoseIsGivenOnceWithItsAchievement) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &NPCTriggerRecordUnlock);
    s_npcTriggerUnlocks.clear();
    g_saveSlot.uPlayerType = 3;
    Make().OnTriggerEnd("TriggerZovaPose");
    EXPECT_EQ(s_npcTriggerUnlocks, std::vector<int32>{97});
    g_saveSlot.uPlayerUpgrades |= 0x10u;  // the king players took the pose
    Make().OnTriggerEnd("TriggerZovaPose");
    EXPECT_EQ(s_npcTriggerUnlocks, std::vector<int32>{97}) << "a king who has the pose earns nothing again";
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (made) tbAchievements::Destroy();
}

TEST_F(NPCTriggerTest, TheCardWordGivesItsCardOnceWhenTheCardIsUnique) {
    CardDataHooks& cards = CardDataHooks::Get();
    const struct {
        const char* word;
        bool owned;
        bool given;
    } cases[] = {
        {"TriggerGiveCard_uniqueCard", false, true},
        {"TriggerGiveCard_uniqueCard", true, false},
        {"TriggerGiveCard_commonCard", true, true},
    };
    for (const auto& c : cases) {
        SetUp();
        cards.findCard = &TestFindCard;
        cards.isUniqueCard = &TestIsUniqueCard;
        const int32 card = TestFindCard(c.word + std::strlen("TriggerGiveCard_"));
        if (c.owned) m_hero->AdjustCardCount(card, false, false);
        const int32 before = g_saveSlot.rCardsCollected[card];
        Make().OnTriggerEnd(c.word);
        std::vector<ItemPickup*> given = tbRootChildren::LiveOfClass<ItemPickup>(m_screen->Env());
        ASSERT_EQ(given.size(), c.given ? 1u : 0u) << c.word << " owned " << c.owned;
        if (!c.given) continue;
        EXPECT_EQ(given[0]->GetItemId(), 170);
        EXPECT_EQ(given[0]->GetCardIndex(), card) << c.word;
        EXPECT_GT(g_saveSlot.rCardsCollected[card], before) << "the card is collected at once";
    }
    cards.findCard = nullptr;
    cards.isUniqueCard = nullptr;
}

TEST_F(NPCTriggerTest, TheGuardTipDropsGemsAndClearsOnlyAPointsFlag) {
    for (bool spawnPoint : {true, false}) {
        SetUp();
        NPCComponent& npc = Make({}, spawnPoint);
        if (tbSpawnPoint* point = m_owner->GetSpawnPoint()) point->SetFlag(true);
        npc.m_tipAmount = 25;
        npc.OnTriggerEnd("TriggerGuardTip");
        EXPECT_GT(tbRootChildren::CountOfClass<RirozudoPickup>(m_screen->Env()), 0) << spawnPoint;
        EXPECT_EQ(npc.m_tipAmount, 0) << spawnPoint;
        if (tbSpawnPoint* point = m_owner->GetSpawnPoint()) {
            EXPECT_FALSE(point->GetFlag());
        }
    }
}

TEST_F(NPCTriggerTest, TheChaliceClosesTheShopAndTheHatTipPays) {
    g_saveSlot.uSubWeaponCollected = (1ull << 11) | (1ull << 12);
    NPCComponent& npc = Make();
    npc.OnTriggerBegin("TriggerChalice");
    EXPECT_EQ(Said(), "NPC_vevavuzuGuy2_01");
    EXPECT_FALSE(npc.m_shopAvailable);
    Money(0);
    npc.OnTriggerBegin("TriggerHatTip");
    EXPECT_EQ(m_hero->GetMoney(), 1000);
}

}  // namespace

}  // namespace NPCTriggerTests
