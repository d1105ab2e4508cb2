// The relic merchant: his price (random under the session flag and kept for the level), the
// relic his "LOOTDROP" names (nothing for an unknown name), the open door of a relic bought
// before, the wind-up merchant's key, and the ghost who fades in and out (never the last one).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "heroes/DoroDoduzu.h"
#include "npc/FollowerHangBehavior.h"
#include "menus/ShopMenu.h"
#include "npc/RelicMerchantNPC.h"
#include "objects/RatRopeBalloon.h"
#include "objects/Warp.h"
#include "scene/tbSpawnPoint.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleRatRope.h"
#include "tbSampleZovaHero.h"
#include "tbToolFiles.h"

namespace RelicMerchantNPCTests {

namespace {

using R = RelicMerchantNPC;
constexpr const char* kMerchantTestBundle = "NPCs/relicGuyTest.anb";
constexpr int32 kMerchantRelic = 35;

void WriteMerchantBundle() {
    tbAnbBundleWriter w;
    for (const char* name : {"idle", "idleOff", "keySpin", "turnOn", "move", "turn", "phaseIdle", "phaseIn", "phaseOut",
                             "cheer", "celebrate", "walk", "jump", "hangOn"}) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < 3; ++i)
            w.AddSequenceFrame(sequence,
                               w.AddFrame(tbAnbBundleWriter::SolidPicture(12, 24, 0xffc09030u), -6.0f, -24.0f), 0.1f);
    }
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirsFor(kMerchantTestBundle, &error) &&
                tbToolFiles::Write(kMerchantTestBundle, w.Build(), &error))
        << error;
}

class RelicMerchantNPCTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        WriteMerchantBundle();
    }
    R* Merchant(ObjectTestScreen::Properties properties) {
        properties.push_back({"animResource", kMerchantTestBundle});
        properties.push_back({"animSequence", "idle"});
        return m_screen->Spawn<R>(properties, tbVector3());
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    static AttackData Attack(int32 type) {
        AttackData attack;
        attack.SetType(type);
        return attack;
    }
};

TEST(RelicMerchantPrice, RandomUnderTheFlagAndKeptOnceDrawn) {
    const struct {
        int32 point;
        bool flag;
        int32 stored;
        uint32 draw;
        int32 price;
    } cases[] = {
        {300, false, 0, 7, 300},    {300, false, 1234, 7, 300}, {300, true, 0, 0, 500},
        {300, true, 0, 9499, 9999}, {300, true, 0, 9500, 500},  {300, true, 4321, 7, 4321},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::ChoosePrice(c.point, c.flag, c.stored, c.draw), c.price)
            << c.flag << " " << c.stored << " " << c.draw;
}

TEST_F(RelicMerchantNPCTest, TheRelicComesFromItsNameAndAnUnknownNameSellsNothing) {
    const char* relic = ItemDefines::Get(kMerchantRelic).name;
    R* known = Merchant({{"LOOTDROP", relic}, {"price", "800"}});
    EXPECT_EQ(known->GetItemId(), kMerchantRelic);
    EXPECT_EQ(known->GetPrice(), 800);
    R* unknown = Merchant({{"LOOTDROP", "no such relic"}});
    EXPECT_EQ(unknown->GetItemId(), 0);
    EXPECT_FALSE(unknown->IsBought());
}

TEST_F(RelicMerchantNPCTest, ARespawnedMerchantKeepsHisRandomPrice) {
    g_sessionManager.SetFlag(R::kSessionFlag_RandomPrice, true);
    R* first = Merchant({{"price", "800"}});
    EXPECT_GE(first->GetPrice(), R::kMinRandomPrice);
    EXPECT_LT(first->GetPrice(), R::kMinRandomPrice + R::kRandomPriceSpread);
    R* again = Merchant({{"price", "800"}});
    EXPECT_EQ(again->GetPrice(), first->GetPrice());
    g_sessionManager.SetFlag(R::kSessionFlag_RandomPrice, false);
}

TEST_F(RelicMerchantNPCTest, ARelicBoughtBeforeOpensTheDoorAtOnce) {
    const int32 slot = SubWeaponUtil::GetSubWeaponIndex(kMerchantRelic);
    ASSERT_GE(slot, 0);
    g_saveSlot.uSubWeaponCollected = uint64(1) << slot;
    R* merchant = Merchant({{"LOOTDROP", ItemDefines::Get(kMerchantRelic).name},
                            {"openHeight", "5"},
                            {"dialogBuy", "relicGuy_bought_01"}});
    EXPECT_TRUE(merchant->IsBought());
    EXPECT_FLOAT_EQ(merchant->GetDoorTravel(), 8.0f);
    EXPECT_FLOAT_EQ(merchant->GetDoorOffset(), 8.0f);
    EXPECT_STREQ(merchant->GetNPCComponent().m_dialogKey, "relicGuy_bought_01");
    Frames(2);
    EXPECT_EQ(merchant->GetState(), R::kState_Idle);
}

TEST_F(RelicMerchantNPCTest, TheExitStaysShutUntilTheRelicIsBoughtButTheLastMerchantNeverTouchesIt) {
    const struct {
        bool end, boughtBefore, lockedBefore;
        bool lockedAtStart, lockedAfterBuying;
    } cases[] = {
        {false, false, false, true, false},
        {false, true, false, false, false},
        {true, false, false, false, false},
        {true, false, true, true, true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        const int32 slot = SubWeaponUtil::GetSubWeaponIndex(kMerchantRelic);
        g_saveSlot.uSubWeaponCollected = c.boughtBefore ? uint64(1) << slot : 0;
        Warp::SetLocked(&m_screen->Env(), c.lockedBefore);
        ObjectTestScreen::Properties properties = {{"LOOTDROP", ItemDefines::Get(kMerchantRelic).name},
                                                   {"shop", "relic"}};
        if (c.end) properties.push_back({"END", "TRUE"});
        R* merchant = Merchant(properties);
        Frames(2);
        const std::string what = std::string(c.end ? "last" : "plain") + (c.boughtBefore ? ", bought before" : "") +
                                 (c.lockedBefore ? ", locked by another" : "");
        EXPECT_EQ(Warp::IsLocked(&m_screen->Env()), c.lockedAtStart) << what;
        if (c.boughtBefore) continue;
        merchant->OnEvent(NPCComponent::kEvent_ShopOpened);
        ShopMenu* shop = merchant->GetNPCComponent().GetShop();
        ASSERT_NE(shop, nullptr);
        shop->SetPurchasedItem(kMerchantRelic);
        merchant->OnEvent(NPCComponent::kEvent_DialogueEnded);
        Frames(2);
        ASSERT_EQ(merchant->GetState(), R::kState_Bought) << what;
        EXPECT_EQ(Warp::IsLocked(&m_screen->Env()), c.lockedAfterBuying) << what;
    }
}

TEST_F(RelicMerchantNPCTest, TheWindUpMerchantNeedsSeveralWindingHits) {
    R* merchant = Merchant({{"dialogOff", "relicGuy_off_01"}});
    Frames(1);
    ASSERT_EQ(merchant->GetState(), R::kState_Off);
    EXPECT_EQ(merchant->GetHitFlags(Attack(R::kAttack_Wind)), R::kHitFlags_Wind);
    EXPECT_EQ(merchant->GetHitFlags(Attack(R::kAttack_WindStrong)), R::kHitFlags_Wind);
    EXPECT_EQ(merchant->GetHitFlags(Attack(2)), R::kHitFlags_Other);
    merchant->OnDamaged(Attack(2));
    Frames(1);
    EXPECT_EQ(merchant->GetState(), R::kState_Off) << "only a winding attack turns the key";
    int32 hits = 0;
    for (; hits < 20 && merchant->GetState() != R::kState_SwitchOn; ++hits) {
        merchant->OnDamaged(Attack(R::kAttack_Wind));
        Frames(6);
    }
    EXPECT_EQ(merchant->GetState(), R::kState_SwitchOn);
    EXPECT_GT(hits, 2) << "one hit does not wind him up";
    EXPECT_STREQ(merchant->GetNPCComponent().m_dialogKey, "relicGuyIntro8_On_01");
    for (int32 i = 0; i < 240 && merchant->GetState() != R::kState_Aware; ++i) Frames(1);
    EXPECT_EQ(merchant->GetState(), R::kState_Aware) << "he scurries about and settles";
    EXPECT_EQ(merchant->GetHitFlags(Attack(R::kAttack_Wind)), 0u) << "switched on, he takes no more hits";
}

TEST_F(RelicMerchantNPCTest, AGhostFadesInForANearHeroAndOutWhenLeftUnlessLast) {
    for (bool last : {false, true}) {
        TearDown();
        SetUp();
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(20.0f, 0.0f, 0.0f));
        ObjectTestScreen::Properties properties = {{"ghost", "TRUE"}};
        if (last) properties.push_back({"END", "TRUE"});
        R* merchant = Merchant(properties);
        Frames(10);
        ASSERT_EQ(merchant->GetState(), R::kState_GhostHidden);
        EXPECT_FALSE(merchant->GetNPCComponent().CanTalk());
        hero->SetPosition(tbVector3(4.0f, 0.0f, 0.0f));
        for (int32 i = 0; i < 60 && merchant->GetState() != R::kState_Aware; ++i) Frames(1);
        ASSERT_EQ(merchant->GetState(), R::kState_Aware);
        EXPECT_TRUE(merchant->GetAnim()->IsVisible());
        EXPECT_TRUE(merchant->GetNPCComponent().CanTalk());
        hero->SetPosition(tbVector3(20.0f, 0.0f, 0.0f));
        Frames(90);
        EXPECT_EQ(merchant->GetState() == R::kState_Aware, last) << (last ? "the last stays" : "he fades out");
    }
}

TEST_F(RelicMerchantNPCTest, TheLastMerchantWalksToTheKingsBalloonLeapsAndHangsOn) {
    std::string error;
    ASSERT_TRUE(tbSampleZovaHero::Write(".", &error) && tbSampleRatRope::Write(".", &error)) << error;
    g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
    g_sessionManager.SetPlayerCount(1);
    auto* king = new DoroDoduzu(&m_screen->Env(), nullptr, tbVector3(8.0f, 1.0f, 0.0f), 1.0f, 0);
    m_screen->Env().AddActor(king);
    m_screen->Env().AddPlayer(king);
    king->GetState().SetState(Player::kPlayerState_Idle, true);
    R* merchant = Merchant({{"END", "TRUE"}, {"ropeWaitTime", "0.5"}});
    merchant->SetPosition(tbVector3(-8.0f, 1.0f, 0.0f));
    Frames(10);
    EXPECT_EQ(merchant->GetState(), R::kState_Aware) << "no balloon: he stays";

    auto* rope = new RatRopeBalloon(&m_screen->Env(), nullptr, tbVector3(6.0f, 4.0f, 0.0f), 1.0f, false);
    rope->SetCullMode(tbActor::kCull_Never);
    m_screen->AddToScreen(rope);
    king->SetRopeBalloon(rope);
    rope->RequestState(RatRopeBalloon::kState_Waiting);
    for (int32 i = 0; i < 60 && merchant->GetState() != R::kState_WalkToBalloon; ++i) Frames(1);
    ASSERT_EQ(merchant->GetState(), R::kState_WalkToBalloon);
    const f32 startX = merchant->GetPosition().x;
    Frames(20);
    EXPECT_FLOAT_EQ(merchant->GetPosition().x, startX) << "he waits out his rope wait time first";
    Frames(150);
    EXPECT_EQ(merchant->GetState(), R::kState_WalkToBalloon) << "the balloon cannot take him until it rises";
    EXPECT_LT(std::fabs(merchant->GetPosition().x - rope->HangOnFeet(merchant->GetAnim(), false).x),
              FollowerHangBehavior::kLeapDistance);

    rope->RequestState(RatRopeBalloon::kState_FlyAway);
    bool jumped = false;
    for (int32 i = 0; i < 120 && !merchant->IsHanging(); ++i) {
        Frames(1);
        jumped = jumped || merchant->GetState() == R::kState_Jump;
    }
    EXPECT_TRUE(jumped);
    ASSERT_TRUE(merchant->IsHanging());
    ASSERT_EQ(g_sessionManager.GetRopeBalloonCount(), 1) << "he rides along into the next scene";
    EXPECT_STREQ(g_sessionManager.GetRopeBalloon(0).m_name, kMerchantTestBundle);

    // A balloon that goes leaves him standing where he is, aware again.
    rope->Destroy();
    Frames(3);
    EXPECT_EQ(merchant->GetState(), R::kState_Aware);
}

}  // namespace

}  // namespace RelicMerchantNPCTests
