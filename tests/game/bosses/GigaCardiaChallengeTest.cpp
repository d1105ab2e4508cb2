// The giant card sorceress over the sample data through the game flow: her challenge arena
// starts her at the health bar, over the row of space blocks, and she fights by her script;
// the king's encounter summons her and sits her to her card match.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaCardiaBlock.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaCrystal.h"
#include "bosses/GigaCardiaProj.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "player/Player.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "anim/tbParticleEffectComponent.h"
#include "render/tbRenderPass.h"
#include "world/tbGameCamera.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"

namespace GigaCardiaChallengeTests {

namespace {

using G = GigaCardiaBoss;
using GigaCardiaChallengeTest = SampleGameTest;

class GigaCardiaEncounterTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_savedType = g_saveSlot.uPlayerType;
        LoadDialogue();
    }
    void TearDown() override {
        g_saveSlot.uPlayerType = m_savedType;
        UnloadDialogue();
        SampleGameTest::TearDown();
    }
    uint32 m_savedType = 0;
};

TEST_F(GigaCardiaChallengeTest, TheChallengeStartsAtTheHealthBarAndSheFightsOverTheSpaceBlocks) {
    BuildHeroes();
    tbLogCapture log;
    Enter(GAMESTATE_CHALLENGE_CARDIAZVK, 20, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_CARDIAZVK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsModeChallenge());
    ASSERT_NE(G::s_instance, nullptr);
    G* boss = G::s_instance;
    tbActorWatch watch(boss);
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<GigaCardiaBlock>(*screen), 23);
    std::vector<int32> path;
    for (int32 i = 0; i < 60 * 4 && watch.Get() && boss->GetState() != G::kState_Fight; ++i) {
        if (path.empty() || path.back() != boss->GetState()) path.push_back(boss->GetState());
        StepFrames(1);
    }
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), G::kState_Fight);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), G::kState_HealthBar) << "a challenge skips the summon and the match";
    EXPECT_FALSE(log.Contains("no layer \"no_bounce2\"")) << "her arena has the layer she switches off";
    // Her fight set-up narrows the camera's bounds to the view: no room change may take that for
    // a room of its own and walk the hero off the blocks.
    tbActor* hero = PlayerUtil::GetPlayerActiveEntity(0);
    ASSERT_NE(hero, nullptr);
    const tbVector3 standing = hero->GetPosition();
    StepFrames(30);
    EXPECT_LE(screen->GetRoomTransitionRemaining(), 0.0f);
    EXPECT_NEAR(hero->GetPosition().x, standing.x, 0.5f);
    // Her opening script spawns two red crystals and places one 8 s in; 3.5 s later it bursts
    // into a lantern.
    bool lantern = false;
    for (int32 i = 0; i < 60 * 13 && watch.Get() && !lantern; ++i) {
        StepFrames(1);
        for (GigaCardiaProj* p : tbRootChildren::LiveOfClass<GigaCardiaProj>(*screen)) {
            lantern = lantern || p->GetKind() == GigaCardiaProj::kKind_Lantern;
        }
    }
    ASSERT_TRUE(watch.Get());
    EXPECT_TRUE(lantern);
    EXPECT_EQ(boss->GetCycle(), 2) << "the opening script has ended and the next one runs";
}

TEST_F(GigaCardiaChallengeTest, HerStarsKeepToTheViewAndHerDefeatDrawsTheHudThroughACameraOfItsOwn) {
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_CARDIAZVK, 20, kFrameStep);
    ASSERT_NE(G::s_instance, nullptr);
    G* boss = G::s_instance;
    tbActorWatch watch(boss);
    gkEnv* screen = Screen();
    EXPECT_TRUE(screen->IsCameraHeld()) << "her arena's camera stops following the players";
    const tbGameCamera* camera = screen->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    for (int32 i = 0; i < G::kStarFieldCount; ++i) {
        const tbParticleEffectComponent* field = boss->GetStarField(i);
        ASSERT_NE(field, nullptr) << i;
        EXPECT_TRUE(field->IsEmitting());
        const tbVector3 place = G::StarFieldPlace(camera->GetPosition(), G::kStarFieldFrames[i]);
        EXPECT_NEAR(field->GetPosition().x, place.x, 0.05f) << i;
        EXPECT_NEAR(field->GetPosition().y, place.y, 0.05f) << i;
        EXPECT_FLOAT_EQ(field->GetPosition().z, 20.0f + 0.1f * f32(G::kStarFieldFrames[i])) << i;
    }

    tbCamera* hud = passHud.GetCamera(0);
    boss->GetStateComponent().SetState(G::kState_Death);
    StepFrames(2);
    gkWorld* world = gkWorld::GetInstance();
    const tbGameCamera* scene = world->GetSceneCamera();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(passHud.GetCamera(0), scene);
    EXPECT_TRUE(scene->IsIgnoringBounds());
    EXPECT_NEAR(scene->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(scene->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(screen->IsDeathHandlingSuppressed()) << "no death menu during her defeat";
    const Player* hero = dynamic_cast<const Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->GetScriptBytes().noDeathDrop);
    EXPECT_TRUE(hero->GetScriptBytes().celebrateOverride);
    // Gone before her teleport gives the HUD its camera back, she gives it back herself.
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    StepFrames(1);
    ASSERT_FALSE(watch.Get());
    EXPECT_EQ(passHud.GetCamera(0), hud);
    EXPECT_EQ(passHud.GetCamera(0), passMenu.GetCamera(0));
}

TEST_F(GigaCardiaEncounterTest, TheKingsEncounterSummonsRisesAndSitsHerToTheCardMatch) {
    tbLogCapture log;
    tbRandom::Seed(11);
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    BuildHeroes();
    Enter(GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA));
    ASSERT_NE(G::s_instance, nullptr) << log.Text();
    G* boss = G::s_instance;
    tbActorWatch watch(boss);
    std::vector<int32> path;
    for (int32 i = 0; i < 60 * 20 && watch.Get() && !boss->GetCardMatch(); ++i) {
        if (path.empty() || path.back() != boss->GetState()) path.push_back(boss->GetState());
        StepFrames(1);
        // Every line is closed as soon as it shows, as a hurried player would.
        DialogueManager::GetInstance().CloseNow();
    }
    ASSERT_TRUE(watch.Get());
    const std::vector<int32> expect = {16, 17, 18, 20};
    EXPECT_EQ(path, expect);
    // The sample card data holds her battle: the match is made and started at her table.
    EXPECT_NE(boss->GetCardMatch(), nullptr) << log.Text();
    EXPECT_FALSE(boss->IsMatchOver());
    EXPECT_TRUE(boss->GetTable()->IsVisible());
    EXPECT_FALSE(log.Contains("no row \"airshipCards_giga")) << log.Text();
    EXPECT_FALSE(log.Contains("no layer \"no_bounce2\""));
}

}  // namespace

}  // namespace GigaCardiaChallengeTests
