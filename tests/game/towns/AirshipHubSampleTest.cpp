// The sample airship run as the game runs it: for each hub event the developer selector forces,
// the deck comes up with its sky behind it, the layers of the visit and the crew; a forced flight
// fills the sky with traffic.
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "towns/AirshipHubScene.h"
#include "world/tbLayerManager.h"

namespace AirshipHubSampleTests {

namespace {

using Hub = AirshipHubScene;

class AirshipHubSampleTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
    }
    void TearDown() override {
        Hub::s_airborne = Hub::s_skyGalleonBackdrop = 0;
        SampleGameTest::TearDown();
    }
    static Hub* Scene() { return Screen() ? static_cast<Hub*>(Screen()->FindActorByType(Hub::kTypeKey)) : nullptr; }
    static bool Shown(tbLayerManager* layers, const char* name) {
        const int32 index = layers ? layers->GetLayerIndex(name) : -1;
        return index >= 0 && layers->IsLayerVisible(index);
    }
};

TEST_F(AirshipHubSampleTest, EveryForcedEventShowsItsSkyLayersAndCrew) {
    struct Case {
        int32 selector;
        int32 event;
        bool vuvavaruvOnDeck;
        bool shop;
    };
    // The flight comes last: a reload keeps it.
    const Case cases[] = {{0, 4, false, false},
                          {114, 6, false, false},
                          {123, 15, false, true},
                          {116, 10, false, false},
                          {124, 19, false, false}};
    for (const Case& c : cases) {
        // Each visit starts from a fresh story: an arrival's scene would have marked it seen.
        g_saveSlot.uProgressFlags = 0;
        g_saveSlot.uDialogueFlags = 0;
        g_saveSlot.uMapEncounterFlags = 0;
        g_saveSlot.uHubFlags = 0;
        g_sessionManager.SetDevSceneSelector(c.selector);
        g_sessionManager.SetHatRopeFlag(0);
        Enter(GAMESTATE_ZVK_AIRSHIP, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_AIRSHIP));
        Hub* hub = Scene();
        ASSERT_NE(hub, nullptr) << c.selector << m_log.Text();
        EXPECT_EQ(hub->GetHubEventOfVisit(), c.event) << c.selector;
        EXPECT_EQ(g_sessionManager.GetDevSceneSelector(), 0);
        tbLayerManager* sky = World()->GetLayerManager(1);
        ASSERT_NE(sky, nullptr) << c.selector;
        EXPECT_TRUE(sky->IsSetup() && sky->GetLayerIndex("BG_SKY") >= 0) << Hub::GetBackdropLevelPath();
        tbLayerManager* deck = World()->GetLayerManager(0);
        EXPECT_TRUE(Shown(deck, "PF")) << c.selector;
        EXPECT_EQ(Shown(deck, "FSHOP_PF"), c.shop) << c.selector;
        EXPECT_EQ(Shown(deck, "LADDER"), c.event != 19) << c.selector;
        EXPECT_EQ(hub->GetCrew(4) != nullptr, c.vuvavaruvOnDeck) << c.selector;
        if (c.event == 10) {
            EXPECT_NE(hub->GetCrew(0), nullptr) << "the bard at his post";
        }
    }
    EXPECT_STREQ(Hub::GetBackdropLevelPath(), "levels/event/airshipBGSkyGalleon.ltb");
    Hub* hub = Scene();
    int32 mostSkiffs = 0;
    for (int32 i = 0; i < 150; ++i) {
        StepFrames(1);
        mostSkiffs = std::max(mostSkiffs, hub->CountSkiffs());
    }
    EXPECT_GE(mostSkiffs, 2) << "the flight fills the sky";
    EXPECT_GE(hub->CountCannonballs() + hub->CountSkiffs(), 1);
}

}  // namespace

}  // namespace AirshipHubSampleTests
