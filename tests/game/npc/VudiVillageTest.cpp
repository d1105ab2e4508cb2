// The sample village of the alchemist's campaign: the host meets the hero at her table, rides
// the pillars down into the brewhall with him and opens her shop there, where she researches
// his coins.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/VudiNPC.h"
#include "player/Player.h"
#include "tbSampleLevelEvents.h"
#include "towns/OrbitCoin.h"
#include "world/tbGameCamera.h"

namespace VudiVillageTests {

namespace {

constexpr uint32 kAlchemist = 1;

class VudiVillageTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
    }
    static Player* Hero() {
        return PlayerUtil::GetPlayerActiveCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0)) : nullptr;
    }
    static NPCEntity* Host() { return static_cast<NPCEntity*>(Screen()->FindObjectByName("vudi")); }
    static VudiNPC* Conduct(NPCEntity* npc) {
        for (tbListNode* node = npc ? npc->GetComponentList().GetHead() : nullptr; node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<VudiNPC*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }
    /// Frames, confirming each line as it is typed, until `done`.
    template <typename Done>
    bool PlayUntil(int32 frames, Done done) {
        for (int32 i = 0; i < frames; ++i) {
            if (done()) return true;
            if (IsLineTyped()) {
                ConfirmLine();
            } else {
                Frame();
            }
        }
        return done();
    }
};

TEST_F(VudiVillageTest, TheHostRidesDownIntoTheBrewhallOpensHerShopAndResearches) {
    g_saveSlot.uPlayerType = kAlchemist;
    // Coins enough for every research her talk asks for.
    constexpr uint32 kCoins = 1000;
    g_saveSlot.uCoinCollectables = kCoins;
    Enter(GAMESTATE_VILLAGE, 60, kFrameStep);
    ASSERT_NE(Hero(), nullptr) << m_log.Text();
    VudiNPC* host = Conduct(Host());
    ASSERT_NE(host, nullptr) << "the alchemist's village has its host";
    EXPECT_EQ(host->GetScene(), VudiNPC::kScene_FirstMeeting);
    ASSERT_TRUE(PlayUntil(60 * 40, [&] { return host->GetState() == VudiNPC::kState_Shop; }))
        << "state " << host->GetState();
    EXPECT_STREQ(Host()->GetNPCComponent().m_dialogKey, "VudiShop_01");
    // The hero has dropped from his pillar onto the brewhall's floor (his body centre above his
    // feet); the host stands where her pillar left her, a little above it, and the camera has
    // come down with them.
    for (int32 i = 0; i < 30; ++i) Frame();
    const f32 hostY = Host()->GetPosition().y;
    EXPECT_NEAR(Hero()->GetPosition().y, tbSampleLevelEvents::kBrewhallFloorY + 1.6f, 0.3f);
    EXPECT_GT(hostY, tbSampleLevelEvents::kBrewhallFloorY);
    EXPECT_LT(hostY, tbSampleLevelEvents::kBrewhallFloorY + 1.6f);
    EXPECT_LT(Screen()->GetGameCamera()->GetPosition().y, tbSampleLevelEvents::kBrewhallFloorY + 12.0f);

    // Her shop talk follows on her arrival line; its research takes the hero's coins.
    if (!Host()->GetNPCComponent().IsTalking()) Host()->GetNPCComponent().SetTalkRequested(true);
    ASSERT_TRUE(PlayUntil(60 * 20, [&] { return host->GetState() == VudiNPC::kState_Research; }));
    // Its coins show the sample coin.
    tbActor* coin = nullptr;
    ASSERT_TRUE(PlayUntil(60 * 5, [&] { return (coin = Screen()->FindActorByType(OrbitCoin::kTypeKey)) != nullptr; }));
    EXPECT_TRUE(static_cast<OrbitCoin*>(coin)->GetAnim()->IsPlaying("idle"));
    ASSERT_TRUE(PlayUntil(60 * 20, [&] { return host->GetState() == VudiNPC::kState_Shop; }));
    EXPECT_EQ(Host()->GetPosition().y, hostY) << "she keeps her place through the research";
    EXPECT_EQ(g_saveSlot.uAlchemyRecipeLevel, 1u);
    EXPECT_EQ(host->GetCoinsMade(), 4);
    EXPECT_LE(g_saveSlot.uCoinCollectables, kCoins - uint32(VudiNPC::kResearchPrices[0]))
        << "the research took its price";

    // The first hero's village has no host.
    TearDown();
    SetUp();
    Enter(GAMESTATE_VILLAGE, 60, kFrameStep);
    EXPECT_EQ(Host(), nullptr);
}

}  // namespace

}  // namespace VudiVillageTests
