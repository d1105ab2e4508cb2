// The king campaign's small figures: the relic seller's key and first-meeting tip at each of his
// places, and the card house introduction he gives first at the third.
#include <gtest/gtest.h>

#include <string>

#include "TownsfolkTest.h"
#include "core/tbList.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/RelicGuyBehavior.h"
#include "tbSampleAirshipCrew.h"

namespace SmallKingBehaviorsTests {

namespace {

class SmallKingBehaviorsTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleAirshipCrew::Write(".", &error)) << error;
        // Every stage's secret cleared: the NPCs of every place appear.
        g_saveSlot.uProgressSecretFlags = ~uint64(0);
    }
    NPCEntity* Make(const char* behavior, ObjectTestScreen::Properties keys) {
        keys.push_back({"animResource", tbSampleAirshipCrew::kPath});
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

}  // namespace

}  // namespace SmallKingBehaviorsTests
