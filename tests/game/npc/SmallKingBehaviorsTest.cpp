// The king campaign's small figures: the relic seller's key and first-meeting tip at each of his
// places and the card house introduction he gives first at the third, the beaten bosses who take
// turns at the airship's card table, the card giver, the old card player and the crew members who
// stand in a versus stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "TownsfolkTest.h"
#include "core/tbList.h"
#include "framework/CardDataHooks.h"
#include "framework/CardWinReturnFlag.h"
#include "framework/SaveManager.h"
#include "npc/BattleRecruitBehavior.h"
#include "npc/CardGiverBehavior.h"
#include "npc/CardGrannyBehavior.h"
#include "npc/CardTableBossBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/RelicGuyBehavior.h"
#include "scene/tbSpawnPoint.h"
#include "tbSampleAirshipCrew.h"
#include "tbToolFiles.h"
#include "towns/AirshipHubScene.h"
#include "versus/BattleBGManager.h"

namespace SmallKingBehaviorsTests {

namespace {

/// The card data the tests play with: a few battles by name, the ones won, one card.
const char* const kBattles[] = {"sunfel", "rirozudo", "devove", "pumbis", "wamsel"};
std::vector<std::string> s_won;
constexpr int32 kGiftCard = 5;

int32 FakeFindBattle(const char* name) {
    for (int32 i = 0; i < int32(sizeof(kBattles) / sizeof(kBattles[0])); ++i) {
        if (std::strcmp(kBattles[i], name) == 0) return i;
    }
    return -1;
}
bool FakeIsBattleWon(const char* name) {
    for (const std::string& won : s_won) {
        if (won == name) return true;
    }
    return false;
}
int32 FakeFindCard(const char* name) { return std::strcmp(name, "giftCard") == 0 ? kGiftCard : 0; }

class SmallKingBehaviorsTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleAirshipCrew::Write(".", &error)) << error;
        // Every stage's secret cleared: the NPCs of every place appear.
        g_saveSlot.uProgressSecretFlags = ~uint64(0);
        m_savedHooks = CardDataHooks::Get();
        CardDataHooks::Get().findBattle = FakeFindBattle;
        CardDataHooks::Get().isBattleWon = FakeIsBattleWon;
        CardDataHooks::Get().findCard = FakeFindCard;
        s_won.clear();
    }
    void TearDown() override {
        CardDataHooks::Get() = m_savedHooks;
        CardWinReturnFlag::Clear();
        TownsfolkTest::TearDown();
    }
    NPCEntity* Make(const char* behavior, ObjectTestScreen::Properties keys,
                    const char* bundle = tbSampleAirshipCrew::kPath) {
        keys.push_back({"animResource", bundle});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        return m_screen->Spawn<NPCEntity>(keys, tbVector3(0.0f, 1.0f, 0.0f));
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    /// A talk that begins and ends.
    void Talk(NPCEntity* npc) {
        npc->GetNPCComponent().m_talking = true;
        Frames(1);
        npc->GetNPCComponent().m_talking = false;
        Frames(2);
    }
    CardDataHooks m_savedHooks;
};

TEST_F(SmallKingBehaviorsTest, TheRelicSellerTipsAtTheFirstMeetingOfEachPlaceAndNeverAgain) {
    using R = RelicGuyBehavior;
    const char* places[] = {"w1r1", "w1r2", "w1r3", "w2r1", "w2r2", "w2r3", "w3r1"};
    for (int32 place = 0; place < R::kPlaceCount; ++place) {
        NPCEntity* guy = Make("relicGuy", {{"appearOn", places[place]}, {"dialogue", "relicGuy_w"}});
        auto* behavior = Behavior<R>(guy);
        ASSERT_NE(behavior, nullptr);
        EXPECT_EQ(behavior->GetPlace(), place);
        Frames(1);
        EXPECT_STREQ(guy->GetNPCComponent().m_dialogKey, "relicGuy_w_01") << places[place];
        EXPECT_EQ(guy->GetNPCComponent().m_tipAmount, R::kTipAmount) << places[place];
        EXPECT_EQ(g_saveSlot.uTowerFlags & R::PlaceBit(place), 0u);
        Talk(guy);
        EXPECT_NE(g_saveSlot.uTowerFlags & R::PlaceBit(place), 0u) << places[place];
        EXPECT_STREQ(guy->GetNPCComponent().m_dialogKey, "relicGuy_w_02") << places[place];
        EXPECT_EQ(guy->GetNPCComponent().m_tipAmount, 0u) << places[place];
        guy->Destroy();
        Frames(1);
    }
    EXPECT_EQ(g_saveSlot.uTowerFlags, 0x7fu << 6) << "one bit for each place, 64 to 4096";

    // Met everywhere: a new visit starts with the second line at every place.
    NPCEntity* again = Make("relicGuy", {{"appearOn", "w2r2"}, {"dialogue", "relicGuy_w"}});
    Frames(1);
    EXPECT_STREQ(again->GetNPCComponent().m_dialogKey, "relicGuy_w_02");
    EXPECT_EQ(again->GetNPCComponent().m_tipAmount, 0u);
}

TEST_F(SmallKingBehaviorsTest, AnUnknownPlaceCountsAsTheFirst) {
    for (const char* text : {"w9r9", ""}) EXPECT_EQ(RelicGuyBehavior::PlaceOf(text), 0) << text;
    EXPECT_EQ(RelicGuyBehavior::PlaceOf(nullptr), 0);
}

TEST_F(SmallKingBehaviorsTest, AtTheThirdCardHouseHeFirstIntroducesItAndSavesThatHeDid) {
    using R = RelicGuyBehavior;
    g_saveSlot.uProgressFlags = R::kProgress_CardHouseOpen;
    NPCEntity* guy = Make("relicGuy", {{"appearOn", "w1r3"}, {"dialogue", "relicGuy_w"}});
    Frames(1);
    EXPECT_STREQ(guy->GetNPCComponent().m_dialogKey, R::kCardHouseIntroLine);
    EXPECT_EQ(guy->GetNPCComponent().m_tipAmount, R::kTipAmount) << "the introduction is the first meeting";
    Talk(guy);
    EXPECT_NE(g_saveSlot.uTowerFlags & R::kTower_CardHouseIntro, 0u);
    EXPECT_NE(g_saveSlot.uTowerFlags & R::PlaceBit(2), 0u);
    EXPECT_STREQ(guy->GetNPCComponent().m_dialogKey, "relicGuy_w_02");
    EXPECT_EQ(guy->GetNPCComponent().m_tipAmount, 0u);
}

TEST_F(SmallKingBehaviorsTest, TheRelicSellerStaysAwayWhileTheAirshipShowsItsWarRoomScene) {
    AirshipHubScene hub;
    hub.m_warRoomScene = 1;
    NPCEntity* guy = Make("relicGuy", {{"appearOn", "w1r1"}, {"dialogue", "relicGuy_w"}});
    EXPECT_TRUE(guy->IsDestroyPending());
    EXPECT_EQ(guy->GetSpawnPoint()->GetPersistMode(), 1u) << "for this visit only";
    hub.m_warRoomScene = 0;
    EXPECT_FALSE(Make("relicGuy", {{"appearOn", "w1r1"}, {"dialogue", "relicGuy_w"}})->IsDestroyPending());
}

TEST_F(SmallKingBehaviorsTest, TheCardTableSeatsBeatenBossesOpenBattlesFirstAndEveryoneOnceTheVisitsComeRound) {
    using C = CardTableBossBehavior;
    constexpr uint32 kCinder = 0x8000u, kBlast = C::kBit_Blastworks, kGalleon = C::kBit_WarRoomBoss;
    struct Case {
        const char* what;
        uint32 beaten;
        std::vector<std::string> won;
        f32 visits;
        bool warRoom;
        std::vector<int32> seats;
    };
    const Case cases[] = {
        {"nobody beaten", 0, {}, 5.0f, false, {}},
        {"both open", kCinder | kBlast, {}, 0.0f, false, {0, 2}},
        {"the won one waits", kCinder | kBlast, {"sunfel"}, 1.0f, false, {2}},
        {"until every visit came round", kCinder | kBlast, {"sunfel"}, 2.0f, false, {0, 2}},
        {"all won: all play", kCinder | kBlast, {"sunfel", "devove"}, 0.0f, false, {0, 2}},
        {"the galleon boss outside the war room", kCinder | kGalleon, {}, 0.0f, false, {0, 4}},
        {"in the war room only when nobody else is open", kCinder | kGalleon, {}, 0.0f, true, {0}},
        {"in the war room as the last open battle", kCinder | kGalleon, {"sunfel"}, 0.0f, true, {4}},
    };
    for (const Case& c : cases) {
        g_saveSlot.uMapEncounterFlags = c.beaten;
        s_won = c.won;
        int32 out[C::kRowCount] = {};
        const int32 count = C::FindCandidates(out, c.visits, c.warRoom);
        EXPECT_EQ(std::vector<int32>(out, out + count), c.seats) << c.what;
    }
    // A boss whose card an NPC holds plays again even with its battle won.
    g_saveSlot.uMapEncounterFlags = kCinder | kBlast;
    s_won = {"sunfel"};
    g_saveSlot.AddNPCOwnedCard(uint32(FakeFindBattle("sunfel")), uint32(kGiftCard));
    int32 out[C::kRowCount] = {};
    EXPECT_EQ(C::FindCandidates(out, 0.0f, false), 2);
}

TEST_F(SmallKingBehaviorsTest, TheCardTableBossTakesTheSeatCountsTheVisitAndLeavesAnEmptyTable) {
    using C = CardTableBossBehavior;
    g_saveSlot.uMapEncounterFlags = C::kBit_Blastworks;
    NPCEntity* boss = Make("cardTableBoss", {});
    auto* table = Behavior<C>(boss);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetChoice(), 2);
    EXPECT_STREQ(boss->GetNPCComponent().m_dialogKey, "blastworksBoss_01");
    EXPECT_FLOAT_EQ(boss->GetSpawnPoint()->GetKeptValue(1), 1.0f) << "the visit is counted";
    ASSERT_NE(table->GetTableFlag(), nullptr) << "its battle's flag stands on the table";
    tbActorRef flag;
    flag.Set(table->GetTableFlag());
    boss->GetNPCComponent().m_talking = true;
    Frames(1);
    EXPECT_STREQ(g_cardSeatMarkerName, C::kSeatMarker) << "the king is seated opposite";
    boss->GetNPCComponent().m_talking = false;
    Frames(2);
    EXPECT_EQ(g_cardSeatMarkerName, nullptr);
    boss->Destroy();
    Frames(1);
    EXPECT_TRUE(flag.Get() == nullptr || flag.Get()->IsDestroyPending()) << "the flag goes with him";

    g_saveSlot.uMapEncounterFlags = 0;
    NPCEntity* nobody = Make("cardTableBoss", {});
    EXPECT_TRUE(nobody->IsDestroyPending());
    EXPECT_FALSE(nobody->GetAnim()->IsVisible());
    EXPECT_FALSE(nobody->GetNPCComponent().m_interactEnabled);
    EXPECT_EQ(nobody->GetSpawnPoint()->GetPersistMode(), 1u);
}

TEST_F(SmallKingBehaviorsTest, TheCardGiverThanksOnceTheCardIsGivenOrAlreadyOwned) {
    const ObjectTestScreen::Properties keys = {
        {"card", "giftCard"}, {"dialog", "giver_01"}, {"dialogPost", "giver_02"}};
    NPCEntity* giver = Make("cardGiver", keys);
    ASSERT_NE(Behavior<CardGiverBehavior>(giver), nullptr);
    Frames(1);
    EXPECT_STREQ(giver->GetNPCComponent().m_dialogKey, "giver_01");
    Talk(giver);
    EXPECT_STREQ(giver->GetNPCComponent().m_dialogKey, "giver_02");
    giver->Destroy();
    Frames(1);

    g_saveSlot.SetCardCount(uint32(kGiftCard), 1);
    NPCEntity* again = Make("cardGiver", keys);
    Frames(1);
    EXPECT_STREQ(again->GetNPCComponent().m_dialogKey, "giver_02") << "the card is owned already";
}

TEST_F(SmallKingBehaviorsTest, TheOldCardPlayerCheersAWonMatchAndWandersFartherAfterATalk) {
    NPCEntity* calm = Make("cardGranny", {{"dialogDefeat", "granny_defeat"}});
    ASSERT_NE(Behavior<CardGrannyBehavior>(calm), nullptr);
    EXPECT_FALSE(calm->IsWanderFrozen());
    EXPECT_FALSE(calm->IsPlaying("excited"));
    Talk(calm);
    EXPECT_FLOAT_EQ(calm->GetWanderRange(), CardGrannyBehavior::kWanderAfterTalk);
    calm->Destroy();
    Frames(1);

    CardWinReturnFlag::Set(CardWinReturnFlag::kBit_WinReturn, true);
    NPCEntity* excited = Make("cardGranny", {});
    Frames(1);
    EXPECT_TRUE(excited->IsPlaying("excited"));
    EXPECT_TRUE(excited->IsWanderFrozen());
}

TEST_F(SmallKingBehaviorsTest, WhichCrewMembersStandInAVersusStageFollowsItsVariant) {
    using B = BattleRecruitBehavior;
    struct Case {
        int32 row, variant;
        bool stays;
    };
    // Row 0 has no threshold, row 5 a threshold of 1, row 6 of 2; without a row the variant halved decides.
    const Case cases[] = {{0, 0, true}, {5, 1, false}, {5, 2, true},   {6, 2, false},
                          {6, 8, true}, {-1, 5, true}, {-1, 6, false}, {-1, 0, true}};
    for (const Case& c : cases) EXPECT_EQ(B::StaysFor(c.row, c.variant), c.stays) << c.row << " in " << c.variant;

    std::string error;
    const std::vector<uint8> look = tbSampleAirshipCrew::Build();
    ASSERT_TRUE(tbToolFiles::Write("NPCs/vevavuzuGuyZova.anb", look, &error)) << error;
    ASSERT_TRUE(tbToolFiles::Write("NPCs/airshipHelmsman.anb", look, &error)) << error;
    auto* stage = new BattleBGManager(&m_screen->Env(), nullptr, tbVector3());
    m_screen->Env().AddActor(stage);
    ASSERT_EQ(BattleBGManager::GetInstance(), stage);
    EXPECT_GE(stage->GetStageVariant(), 0);
    EXPECT_LT(stage->GetStageVariant(), BattleBGManager::kStageVariants);

    stage->SetStageVariant(1);
    NPCEntity* gone = Make("battleRecruit", {}, "NPCs/vevavuzuGuyZova.anb");
    EXPECT_EQ(Behavior<B>(gone)->GetRecruit(), 5);
    EXPECT_TRUE(gone->IsDestroyPending());
    EXPECT_EQ(gone->GetSpawnPoint()->GetPersistMode(), 1u);

    stage->SetStageVariant(8);
    NPCEntity* panicking = Make("battleRecruit", {}, "NPCs/vevavuzuGuyZova.anb");
    auto* recruit = Behavior<B>(panicking);
    EXPECT_FALSE(panicking->IsDestroyPending());
    EXPECT_FALSE(panicking->GetNPCComponent().m_interactEnabled) << "nobody talks in a battle";
    const f32 startX = panicking->GetPosition().x;
    Frames(10);
    EXPECT_EQ(recruit->GetState(), B::kState_Panic);
    EXPECT_TRUE(panicking->IsPlaying("panic"));
    EXPECT_NE(panicking->GetPosition().x, startX) << "it runs about";
    for (int32 i = 0; i < 120; ++i) {
        Frames(1);
        EXPECT_LE(std::fabs(panicking->GetPosition().x - startX), recruit->GetWanderRange() * 1.6f + 0.2f);
    }

    NPCEntity* helmsman = Make("battleRecruit", {}, "NPCs/airshipHelmsman.anb");
    Frames(2);
    EXPECT_EQ(Behavior<B>(helmsman)->GetState(), B::kState_FindWheel) << "no wheel in this stage";
}

}  // namespace

}  // namespace SmallKingBehaviorsTests
