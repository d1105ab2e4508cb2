// The card houses' requirement checks read from the save: the regulars and the champion of each
// house by battle name, the fly-by that borrows the second house's list, names the card data does
// not have, and the out-of-range champion; and the banners and table flags that read them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/gkEnv.h"
#include "framework/SaveManager.h"
#include "ObjectTestScreen.h"
#include "app/tbGameFlow.h"
#include "framework/DialogueHooks.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"
#include "towns/CardHouse.h"
#include "towns/CardHouseFlag.h"
#include "towns/CardHouseTableFlag.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"

namespace CardHouseTests {

namespace {

// A small card data: "mospom" (the second house's second regular) is missing from it.
constexpr const char* kBattles[] = {"boy",  "fiposk", "horseAdventurer", "fenmok",       "smiths", "moleMinion",
                                    "vudi", "lashet", "nusink",          "hampuf",       "dogs",   "tilmal",
                                    "red",  "tospel", "zavodo",          "hontatPuzzle3"};
constexpr int32 kBattleCount = int32(sizeof(kBattles) / sizeof(kBattles[0]));

const char* CardHouseTestBattleName(int32 index) {
    return index >= 0 && index < kBattleCount ? kBattles[index] : nullptr;
}

int32 BattleIndex(const char* name) {
    for (int32 i = 0; i < kBattleCount; ++i) {
        if (std::strcmp(kBattles[i], name) == 0) return i;
    }
    return -1;
}

void Win(const char* name) { g_saveSlot.SetCardBattleWon(uint32(BattleIndex(name))); }

void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

class CardHouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_saveSlot;
        g_saveSlot = SaveData();
        m_hooks = DialogueHooks::Get();
        DialogueHooks::Get().getCardBattleName = &CardHouseTestBattleName;
    }
    void TearDown() override {
        DialogueHooks::Get() = m_hooks;
        g_saveSlot = m_saved;
        tbGameFlow::Reset();
    }
    SaveData m_saved;
    DialogueHooks m_hooks;
};

TEST_F(CardHouseTest, TheChampionOpensAfterTheThreeRegularsAndCountsOnceBeaten) {
    const int32 house = GAMESTATE_ZVK_WORLD1_CARD_1;
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementList(house, &count);
    ASSERT_EQ(count, CardHouse::kRequirementCount);
    EXPECT_FALSE(CardHouse::IsAnyRequirementMet(house));
    EXPECT_FALSE(CardProgress::AreAllRequirementsMet(list, count, CardHouse::kChampionIndex));
    // Regulars are open from the start; the champion only once all three are beaten.
    for (int32 i = 0; i < 3; ++i) EXPECT_TRUE(CardProgress::AreAllRequirementsMet(list, count, i)) << i;
    Win("boy");
    EXPECT_TRUE(CardHouse::IsAnyRequirementMet(house));
    Win("fiposk");
    EXPECT_FALSE(CardProgress::AreAllRequirementsMet(list, count, CardHouse::kChampionIndex));
    Win("horseAdventurer");
    EXPECT_TRUE(CardProgress::AreAllRequirementsMet(list, count, CardHouse::kChampionIndex));
    EXPECT_FALSE(CardHouse::IsChampionDefeated(house));
    EXPECT_EQ(CardHouse::CountChampionsDefeated(), 0);
    Win("fenmok");
    EXPECT_TRUE(CardHouse::IsChampionDefeated(house));
    EXPECT_EQ(CardHouse::CountChampionsDefeated(), 1);
    EXPECT_FALSE(CardHouse::AreAllChampionsDefeated());
    for (const char* champion : {"vudi", "dogs", "zavodo"}) Win(champion);
    EXPECT_TRUE(CardHouse::AreAllChampionsDefeated());
    // An index outside the list is never open.
    EXPECT_FALSE(CardProgress::AreAllRequirementsMet(list, count, count));
    EXPECT_FALSE(CardProgress::AreAllRequirementsMet(list, count, -1));
}

TEST_F(CardHouseTest, TheFlybyBorrowsTheSecondHouseAndUnknownNamesAreNeverWon) {
    const int32 flyby = GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE;
    int32 count = 0;
    EXPECT_EQ(CardHouse::GetRequirementList(flyby, &count),
              CardHouse::GetRequirementList(GAMESTATE_ZVK_WORLD2_CARD_1, nullptr));
    EXPECT_EQ(count, CardHouse::kRequirementCount);
    EXPECT_FALSE(CardHouse::IsCardHouseLevel(flyby));
    EXPECT_TRUE(CardHouse::IsCardHouseLevel(GAMESTATE_ZVK_WORLD2_CARD_1));
    Win("vudi");
    EXPECT_TRUE(CardHouse::IsChampionDefeated(flyby));

    // "mospom" is not in the card data: every battle won still leaves it unmet.
    g_saveSlot.rCardBattleWon = ~uint64(0);
    const CardRequirement* second = CardHouse::GetRequirementList(GAMESTATE_ZVK_WORLD2_CARD_1, nullptr);
    ASSERT_STREQ(second[1].name, "mospom");
    EXPECT_FALSE(CardProgress::IsRequirementMet(second[1]));
    EXPECT_TRUE(CardProgress::IsRequirementMet(second[0]));
    // Without card data no battle is known.
    DialogueHooks::Get().getCardBattleName = nullptr;
    EXPECT_FALSE(CardHouse::IsChampionDefeated(GAMESTATE_ZVK_WORLD1_CARD_1));

    // A state without a house.
    const int32 plain = GAMESTATE_ZVK_AIRSHIP;
    EXPECT_NE(CardHouse::GetRequirementList(plain, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(CardHouse::IsAnyRequirementMet(plain));
    EXPECT_FALSE(CardHouse::IsChampionDefeated(plain));
}

TEST_F(CardHouseTest, ChampionsByHouseAndNoneOutside) {
    const char* names[] = {"fenmok", "vudi", "dogs", "zavodo"};
    for (int32 i = 0; i < CardHouse::kHouseCount; ++i) {
        EXPECT_STREQ(CardHouse::GetChampionName(i), names[i]);
        EXPECT_TRUE(CardHouse::IsCardHouseLevel(CardHouse::GetHouseState(i)));
    }
    for (int32 outside : {-1, 4, 1000}) {
        EXPECT_EQ(CardHouse::GetChampionName(outside), nullptr) << outside;
        EXPECT_EQ(CardHouse::GetHouseState(outside), -1) << outside;
    }
}

TEST_F(CardHouseTest, TheSaveAnswersBattlesAndAnyProgressBit) {
    g_saveSlot.SetCardBattleWon(63);
    EXPECT_TRUE(g_saveSlot.HasCardBattleWon(63));
    for (int32 outside : {-1, 64, 1 << 20}) EXPECT_FALSE(g_saveSlot.HasCardBattleWon(outside)) << outside;
    g_saveSlot.uProgressFlags = 0x4;
    g_saveSlot.uProgressSecretFlags = uint64(0x2) << 32;
    EXPECT_TRUE(g_saveSlot.HasAnyProgressFlag(0x6, 0));
    EXPECT_TRUE(g_saveSlot.HasAnyProgressFlag(0, 0x2));
    EXPECT_FALSE(g_saveSlot.HasAnyProgressFlag(0x1, 0x1));
    EXPECT_FALSE(g_saveSlot.HasAnyProgressFlag(0, 0));
}

TEST_F(CardHouseTest, BannersAndTableFlagsStartFromTheSave) {
    tbGLTestContext gl;
    GoToState(GAMESTATE_ZVK_WORLD1_CARD_1);
    Win("boy");
    g_saveSlot.SetCardBattleWon(uint32(BattleIndex("hontatPuzzle3")));
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirs("levels/tilesets/cardHouse/animatedTiles", &error)) << error;
    ObjectTestScreen::WriteDecor(CardHouseFlag::kBannerBundle);
    ObjectTestScreen::WriteDecor(CardHouseTableFlag::kFlagBundle);
    auto screen = std::make_unique<ObjectTestScreen>();
    // Setting the screen up installs the game's own links: the small card data goes back in.
    DialogueHooks::Get().getCardBattleName = &CardHouseTestBattleName;
    struct Case {
        int32 index;
        bool won;
    };
    // The first regular is beaten, the second not; the champion is still locked.
    const Case banners[] = {{0, true}, {1, false}, {3, false}};
    std::vector<CardHouseFlag*> built;
    for (const Case& c : banners) {
        built.push_back(
            screen->Spawn<CardHouseFlag>({{"INDEX", std::to_string(c.index)}}, tbVector3(), tbVector3(), 0));
    }
    // A level's table flag needs its spawn point.
    EXPECT_EQ(CardHouseTableFlag::Create(&screen->Env(), nullptr, tbVector3(),
                                         (CardHouseTableFlag::Def{tbVector3(), 0, -1, false})),
              nullptr);
    // Table flags: the regular's match and the final puzzle (INDEX 4) are won, a later table not.
    const Case tables[] = {{0, true}, {4, true}, {2, false}};
    std::vector<CardHouseTableFlag*> flags;
    for (const Case& c : tables) {
        flags.push_back(CardHouseTableFlag::Create(&screen->Env(), nullptr, tbVector3(),
                                                   (CardHouseTableFlag::Def{tbVector3(), 0, c.index, false})));
        ASSERT_NE(flags.back(), nullptr);
        screen->AddToScreen(flags.back());
    }
    screen->Frame();
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD1_CARD_1));
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i]->GetTypeKey(), 386);
        EXPECT_EQ(built[i]->GetState() == CardHouseFlag::kState_Won, banners[i].won) << banners[i].index;
    }
    for (size_t i = 0; i < flags.size(); ++i) {
        EXPECT_EQ(flags[i]->GetTypeKey(), 386);
        EXPECT_EQ(flags[i]->GetState() == CardHouseTableFlag::kState_Raised, tables[i].won) << tables[i].index;
    }
}

}  // namespace

}  // namespace CardHouseTests
