// The reaper's tower hub as the game runs it from the sample data: the hesmalin's apparition on
// the first arrival (or by the developer selector), the comet over a hero idling at his locket,
// and the tower fall after a death at the hub's start, with the rival or an acolyte walking off.
#include <gtest/gtest.h>

#include <string>

#include "FrameRun.h"
#include "ObjectTestHero.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/HesmalinNPC.h"
#include "effects/AnimTrailComponent.h"
#include "effects/LightningArea.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DaveravEruzar.h"
#include "player/Player.h"
#include "scene/tbActorRef.h"
#include "towns/TowerHubBGMap.h"
#include "towns/TowerHubScene.h"
#include "towns/TowerHubTilmalUpgrades.h"
#include "towns/TowerHubUnlockTile.h"
#include "towns/TowerHubWindow.h"
#include "world/tbSpawnManager.h"

namespace TowerHubSceneTests {

namespace {

using S = TowerHubScene;
constexpr f32 kFrame = 1.0f / 60.0f;
constexpr int32 kArrivalState = 123;

class TowerHubSceneTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
        g_saveSlot.uPlayerType = kPlayerType_Devedid;
        g_saveSlot.uProgressFlags = 0;
        g_saveSlot.uDialogueFlags = 0;
    }
    void TearDown() override {
        g_sessionManager.SetDevSceneSelector(0);
        SampleGameTest::TearDown();
    }
    static S* Scene() { return Screen() ? static_cast<S*>(Screen()->FindActorByType(S::kTypeKey)) : nullptr; }
    static gkEnvPlayer* Hero() {
        return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    }
    /// Enters the hub, from `from` first when it is a state of its own.
    static S* EnterHub(int32 from = -1) {
        if (from >= 0) Enter(from, 60, kFrame);
        Enter(GAMESTATE_TOWER_HUB, 60, kFrame);
        if (tbGameFlow::GetState() != GAMESTATE_TOWER_HUB) return nullptr;
        StepFrames(5);
        return Scene();
    }
    static bool RunUntilState(S* scene, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds), [] { StepFrames(1); }, [&] { return scene->GetState() == state; });
    }
    static tbVector3 Marker(const char* name) { return Screen()->GetSpawnManager()->GetMarkerPosition(name); }
};

TEST(TowerHubRules, TheTowerFallShowsTheRivalOnlyWhileTheTowerIsClosedAfterHisVisit) {
    const struct {
        uint64 progress;
        uint32 dialogue;
        bool rival;
    } cases[] = {
        {0, 0, false},
        {0, S::kDialogue_RivalSeen, true},
        {S::kStageMask, S::kDialogue_RivalSeen, true},  // all stages, tower not unlocked
        {0x1FE & ~uint64(0x4), S::kDialogue_RivalSeen | S::kDialogue_TowerUnlocked, true},
        // Every stage cleared and the tower unlocked: an acolyte, though the rival came.
        {S::kStageMask, S::kDialogue_RivalSeen | S::kDialogue_TowerUnlocked, false},
        {S::kStageMask, S::kDialogue_TowerUnlocked, false},
    };
    const uint64 savedProgress = g_saveSlot.uProgressFlags;
    const uint32 savedDialogue = g_saveSlot.uDialogueFlags;
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uDialogueFlags = c.dialogue;
        EXPECT_EQ(S::IsRivalWalker(), c.rival) << std::hex << c.progress << " " << c.dialogue;
    }
    g_saveSlot.uProgressFlags = savedProgress;
    g_saveSlot.uDialogueFlags = savedDialogue;
}

TEST(TowerHubRules, TheLevelPreloadAsksForTheBossTheMirrorWillBring) {
    const struct {
        int32 selector;
        uint64 progress;
        uint32 dialogue;
        int32 encounter;
    } cases[] = {
        {0, 0, 0, -1},
        {S::kBoss_Rival, 0, 0, 105},
        {S::kBoss_Knight, 0, 0, 102},
        {S::kBoss_Radar, 0, 0, -1},  // the radar boss has nothing to preload
        {0, S::kStageMask, 0, 102},  // every stage cleared: the knight bursts in
        {0, S::kStageMask, S::kDialogue_KnightScene, -1},
    };
    const SaveData saved = g_saveSlot;
    for (const auto& c : cases) {
        g_sessionManager.SetDevSceneSelector(c.selector);
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uDialogueFlags = c.dialogue;
        EXPECT_EQ(S::GetTowerEncounter(), c.encounter) << c.selector << " " << std::hex << c.progress;
    }
    g_sessionManager.SetDevSceneSelector(0);
    g_saveSlot = saved;
}

TEST_F(TowerHubSceneTest, TheIntroPlaysOnTheFirstArrivalFromThePlainsOnly) {
    const struct {
        int32 from;
        uint64 progress;
        int32 state;
    } cases[] = {
        {GAMESTATE_PLAINS, 0, S::kState_IntroWait},
        {GAMESTATE_PLAINS, S::kProgress_IntroSeen, S::kState_Idle},  // the second arrival
        {GAMESTATE_VUVAVARUV, 0, S::kState_Idle},
    };
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        S* scene = EnterHub(c.from);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(tbGameFlow::GetPreviousState(), c.from);
        EXPECT_EQ(scene->GetState(), c.state) << "from " << c.from << " progress " << std::hex << c.progress;
    }
}

TEST_F(TowerHubSceneTest, TheSelectorPlaysTheApparitionHerLineAndHerVanish) {
    g_saveSlot.uProgressFlags = S::kProgress_IntroSeen;
    g_sessionManager.SetDevSceneSelector(S::kDevSelect_Intro);
    S* scene = EnterHub();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetState(), S::kState_IntroWait);
    g_saveSlot.uProgressFlags = 0;
    gkEnvPlayer* hero = Hero();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(dynamic_cast<DaveravEruzar*>(hero->GetActor()), nullptr);
    for (int32 type : {TowerHubWindow::kTypeKey, TowerHubBGMap::kTypeKey, TowerHubUnlockTile::kTypeKey,
                       TowerHubTilmalUpgrades::kTypeKey})
        EXPECT_NE(Screen()->FindActorByType(type), nullptr) << "the hub's decor of type " << type;
    StepFrames(2);
    EXPECT_TRUE(scene->IsLightningDone()) << "the hub's storm is reset once";
    EXPECT_EQ(LightningArea::GetFirst()->m_flicker, 0);

    // The reaper wakes at his locket in the arrival rest that the intro waits for.
    ASSERT_EQ(hero->GetPlayerState(), kArrivalState);
    ASSERT_TRUE(RunUntilState(scene, S::kState_Apparition, 4.0f))
        << hero->GetPlayerState() << " " << hero->GetTimeInState();
    EXPECT_EQ(scene->GetHesmalin(), nullptr);
    bool startled = false;
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(2.5f),
        [&] {
            StepFrames(1);
            startled = startled || hero->GetPlayerState() == 51;
        },
        [&] { return scene->GetState() == S::kState_Dialogue; }));
    auto* hesmalin = static_cast<HesmalinNPC*>(scene->GetHesmalin());
    ASSERT_NE(hesmalin, nullptr);
    tbActorRef watched(hesmalin);
    const tbVector3 at = Marker("hesmalin_spawn");
    EXPECT_NEAR(hesmalin->GetPosition().x, at.x, 0.01f);
    EXPECT_TRUE(startled) << "the hero startles at her appearance";

    ASSERT_TRUE(WaitForLine());
    EXPECT_EQ(ReadDialogue(), "Hesmalin: So the reaper climbs my tower. Climb, then.");
    ASSERT_TRUE(RunUntilState(scene, S::kState_Vanish, 1.0f));
    EXPECT_EQ(hesmalin->GetState(), HesmalinNPC::kState_Burst);
    ASSERT_TRUE(RunUntilState(scene, S::kState_Idle, 2.0f));
    EXPECT_EQ(watched.Get(), nullptr) << "she is gone";
    EXPECT_EQ(scene->GetHesmalin(), nullptr);
    EXPECT_TRUE(g_saveSlot.uProgressFlags & S::kProgress_IntroSeen);
}

TEST_F(TowerHubSceneTest, TwoIdlingPlayersBringOneCometThatFliesItsThreeSequencesAndGoes) {
    g_saveSlot.uProgressFlags = S::kProgress_IntroSeen;
    S* scene = EnterHub();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetState(), S::kState_Idle);
    gkEnvPlayer* hero = Hero();
    ASSERT_NE(hero, nullptr);
    auto* second = new ObjectTestHero(Screen(), hero->GetActor()->GetPosition() + tbVector3(1.6f, 0.0f, 0.0f), 1,
                                      DaveravEruzar::kHeroType);
    // The stand-in second player has no body for the players' mutual push.
    second->GetDisplacer().SetEnabled(false);
    Screen()->AddActor(second);
    Screen()->AddPlayer(second);
    g_sessionManager.SetPlayerCount(2);
    ASSERT_EQ(PlayerUtil::GetPlayerActiveCount(), 2);
    hero->RequestPlayerState(DaveravEruzar::kState_LocketRest);
    second->EnterState(122);
    StepFrames(2);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(30.0f), [] { StepFrames(1); }, [&] { return scene->GetComet() != nullptr; }));
    tbActor* comet = scene->GetComet();
    tbActorRef watched(comet);
    const tbVector3 start = Marker("hesmalin_spawn") + tbVector3(8.0f, 1.8f, 0.0f);
    EXPECT_NEAR(comet->GetPosition().x, start.x, 0.6f);
    StepFrames(30);
    EXPECT_EQ(scene->GetComet(), comet) << "the second idler brings no second comet";
    EXPECT_LT(comet->GetPosition().x, start.x) << "it flies left";
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(3.0f), [] { StepFrames(1); }, [&] { return watched.Get() == nullptr; }));
    EXPECT_EQ(scene->GetComet(), nullptr);
    g_sessionManager.SetPlayerCount(1);
}

TEST_F(TowerHubSceneTest, ADeathAtTheHubsStartPlaysTheTowerFallWithTheRivalOrAnAcolyte) {
    const struct {
        uint32 dialogue;
        bool rival;
    } cases[] = {{0, false}, {S::kDialogue_RivalSeen, true}};
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = S::kProgress_IntroSeen;
        g_saveSlot.uDialogueFlags = c.dialogue;
        // Back from the death tally with the checkpoint the kiss of death keeps at the locket:
        // the hub's scene is built again there, as a reload after the death builds it.
        ASSERT_NE(EnterHub(GAMESTATE_MENU_DEATHTALLY), nullptr);
        ASSERT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_MENU_DEATHTALLY);
        CheckpointRecord& checkpoint = g_sessionManager.RefCheckpoint();
        checkpoint.m_position = Marker("locket_start") + tbVector3(0.0f, 0.00075f, 0.0f);
        checkpoint.m_levelId = GAMESTATE_TOWER_HUB;
        checkpoint.m_valid = true;
        auto* scene = new S(Screen(), nullptr, tbVector3(), 0);
        Screen()->AddActor(scene);
        StepFrames(1);
        ASSERT_EQ(scene->GetState(), S::kState_TowerFall) << "rival " << c.rival;
        tbActor* walker = scene->GetWalker();
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(scene->GetWalkerTrail() != nullptr, c.rival);
        const tbVector3 start = walker->GetPosition();
        EXPECT_NEAR(start.x, Marker("tower_fall").x, 0.01f);
        ASSERT_TRUE(WaitForLine());
        const std::string line = ReadDialogue();
        EXPECT_NE(line.find(c.rival ? "He watched me fall" : "The acolytes carried me"), std::string::npos) << line;
        StepFrames(3);
        EXPECT_TRUE(scene->IsWalking());
        StepFrames(60);
        EXPECT_GT(walker->GetPosition().x, start.x + 1.0f) << "it walks off to the right";
        // The walker leaves the active area and is culled; the hub goes back to idle.
        walker->SetFlag(tbActor::kFlag_DestroyPending);
        ASSERT_TRUE(RunUntilState(scene, S::kState_Idle, 1.0f));
    }
}

}  // namespace

}  // namespace TowerHubSceneTests
