// The town's residents as the game builds them from the sample levels: the village square's
// bard, signs, rats and kids, the musician and the opening tutorial in the alchemist's village,
// and the relic course's four merchants.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "menus/ShopMenu.h"
#include "npc/BardNPC.h"
#include "npc/NPCComponent.h"
#include "npc/DevoveIntroEntity.h"
#include "npc/RelicMerchantNPC.h"
#include "npc/VivavoNPC.h"
#include "objects/Warp.h"
#include "tbSampleLevelEvents.h"
#include "towns/RatBG.h"
#include "towns/ShadowKid.h"
#include "towns/ShopSign.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace TownResidentsSampleTests {

namespace {

class TownResidentsSampleTest : public SampleGameTest {
protected:
    static int32 Count(int32 type) { return int32(FindAll(Screen(), type).size()); }
};

TEST_F(TownResidentsSampleTest, TheVillageSquareHasItsResidents) {
    Enter(GAMESTATE_VILLAGE, 60, kFrameStep);
    ASSERT_NE(Screen(), nullptr) << m_log.Text();
    ShowRoom(tbSampleLevelEvents::kSquareX);
    StepFrames(30);
    auto* bard = dynamic_cast<BardNPC*>(Named(Screen(), BardNPC::kTypeKey, "bard"));
    ASSERT_NE(bard, nullptr) << m_log.Text();
    EXPECT_STREQ(bard->GetNPCComponent().m_dialogKey, "NPC_bard_initial_01");
    EXPECT_NE(bard->GetSongMenu(), nullptr);
    EXPECT_EQ(Count(ShopSign::kTypeKey), 2);
    EXPECT_EQ(Count(RatBG::kTypeKey), 2);
    EXPECT_EQ(Count(ShadowKid::kTypeKey), 2);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(TownResidentsSampleTest, TheAlchemistsVillageHasTheMusicianAndTheTutorial) {
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    Enter(GAMESTATE_VILLAGE, 60, kFrameStep);
    ASSERT_NE(Screen(), nullptr) << m_log.Text();
    StepFrames(10);
    auto* musician = dynamic_cast<VivavoNPC*>(Named(Screen(), VivavoNPC::kTypeKey, "vivavo"));
    ASSERT_NE(musician, nullptr) << m_log.Text();
    EXPECT_STREQ(musician->GetNPCComponent().m_dialogKey, "vivavo_initial_01");
    EXPECT_EQ(Count(DevoveIntroEntity::kTypeKey), 1);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(TownResidentsSampleTest, TheRelicCourseEndsWithItsFourMerchants) {
    Enter(GAMESTATE_RELIC_1, 60, kFrameStep);
    ASSERT_NE(Screen(), nullptr) << m_log.Text();
    StepFrames(10);
    const auto merchants = All<RelicMerchantNPC>(Screen(), RelicMerchantNPC::kTypeKey);
    ASSERT_EQ(merchants.size(), 4u) << m_log.Text();
    int32 off = 0, ghosts = 0, last = 0;
    for (RelicMerchantNPC* m : merchants) {
        EXPECT_GT(m->GetItemId(), 0) << "the course's relic is in the item table";
        off += m->GetState() == RelicMerchantNPC::kState_Off ? 1 : 0;
        ghosts += m->GetState() == RelicMerchantNPC::kState_GhostHidden ? 1 : 0;
        last += m->IsEnd() ? 1 : 0;
    }
    EXPECT_EQ(off, 1);
    EXPECT_EQ(ghosts, 1);
    EXPECT_EQ(last, 1);
}

TEST_F(TownResidentsSampleTest, BuyingTheRelicRaisesTheDoorAndItStaysUp) {
    BuildHeroes();
    Enter(GAMESTATE_RELIC_1, 60, kFrameStep);
    ASSERT_NE(Screen(), nullptr) << m_log.Text();
    StepFrames(10);
    auto* merchant = dynamic_cast<RelicMerchantNPC*>(Named(Screen(), RelicMerchantNPC::kTypeKey, "merchant"));
    ASSERT_NE(merchant, nullptr);
    tbLevel* level = Screen()->GetLevel();
    const int32 door = level->FindLayerIndex("collision_hard_door");
    ASSERT_GE(door, 0);
    ASSERT_GT(level->GetLayerBodyCount(door), 0u);
    const f32 closed = level->GetLayerBodies(door)[0]->GetPosition().y;
    ShopMenu* shop = merchant->GetNPCComponent().GetShop();
    ASSERT_NE(shop, nullptr);
    merchant->OnEvent(NPCComponent::kEvent_ShopOpened);
    shop->SetPurchasedItem(merchant->GetItemId());
    merchant->OnEvent(NPCComponent::kEvent_DialogueEnded);
    StepFrames(2);
    EXPECT_EQ(merchant->GetState(), RelicMerchantNPC::kState_Bought);
    EXPECT_TRUE(merchant->IsBought());
    for (int32 i = 0; i < 600 && (merchant->GetDoorOffset() < merchant->GetDoorTravel() || merchant->IsDoorOpening());
         ++i)
        StepFrames(1);
    EXPECT_FLOAT_EQ(merchant->GetDoorOffset(), merchant->GetDoorTravel());
    EXPECT_NEAR(level->GetLayerBodies(door)[0]->GetPosition().y, closed + merchant->GetDoorTravel(), 0.01f);
    const tbVector3 layerOffset =
        Screen()->GetLayerManager(0)->GetLayerOffset(Screen()->GetLayerManager(0)->GetLayerIndex("PF_DOOR"));
    EXPECT_FLOAT_EQ(layerOffset.y, merchant->GetDoorTravel());
    // Behind the raised door the exit is open: the hero walked onto it leaves with the course
    // counted.
    const std::vector<tbActor*> exits = FindAll(Screen(), Warp::kTypeKey);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_FALSE(Warp::IsLocked(Screen()));
    tbActor* hero = Screen()->FindActorByType(1);
    ASSERT_NE(hero, nullptr) << "no hero stands in the course";
    MoveHero(hero, exits[0]->GetPosition());
    for (int32 i = 0; i < 600 && tbGameFlow::GetState() == int32(GAMESTATE_RELIC_1); ++i) StepFrames(1);
    EXPECT_NE(tbGameFlow::GetState(), int32(GAMESTATE_RELIC_1));
    EXPECT_NE(g_saveSlot.uProgressFlags & Warp::StageBitFor(GAMESTATE_RELIC_1), 0u);
}

}  // namespace

}  // namespace TownResidentsSampleTests
