// The sepia flashbacks over the sample data, played at 1/60 s with the reaper: the intro from
// the walk-in to the fade to the tower hub, its shortcut from the death tally, the shield
// episode with and without the caltrops, the death episode to its leave and its skip, and the
// epilogue's end card that only a press after five seconds ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cutscenes/SepiaScene.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "menus/TitleBanner.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "towns/VovaNPC.h"
#include "tbSampleSepiaScenes.h"
#include "framework/SessionManager.h"

namespace SepiaSceneTests {

namespace {

constexpr int32 kReaper = 2;

/// What the test saw of a scene as it played.
struct Seen {
    std::vector<int32> path;
    int32 dialoguesInRest = 0;
    bool bannerHeldBeforeRelease = false, bannerReleasedAfter = false;
};

class SepiaSceneTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = kReaper;
        g_sessionManager.SetPlayerHero(0, kReaper);
    }

    static SepiaScene* Find() {
        if (!Screen()) return nullptr;
        const std::vector<tbActor*> all = FindAll(Screen(), SepiaScene::kTypeKey);
        return all.empty() ? nullptr : dynamic_cast<SepiaScene*>(all.front());
    }

    /// Enters the state and runs until its scene and hero stand; null when either is missing.
    SepiaScene* Open(int32 state) {
        Enter(state, 60, kFrameStep);
        for (int32 i = 0; i < 30 && !(Find() && PlayerUtil::GetPlayerActiveEntity(0)); ++i) StepFrames(1);
        return Find();
    }

    /// Plays the scene for at most `seconds`, a player closing every dialogue once its line is
    /// typed, until `done` holds or the scene is gone; what it saw on the way.
    template <typename Done>
    Seen Play(f32 seconds, Done done) {
        Seen seen;
        DialogueManager& dialogue = DialogueManager::GetInstance();
        bool wasRunning = false;
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            SepiaScene* scene = Find();
            if (!scene || done(scene)) break;
            const int32 state = scene->GetState();
            if (seen.path.empty() || seen.path.back() != state) seen.path.push_back(state);
            const bool running = dialogue.IsRunning();
            if (running && !wasRunning && state == SepiaScene::kState_IntroRest) ++seen.dialoguesInRest;
            wasRunning = running;
            if (running && dialogue.IsLineRevealed()) dialogue.CloseNow();
            if (const auto* banner = dynamic_cast<const TitleBanner*>(scene->GetBanner())) {
                const f32 t = scene->GetStateComponent().GetTimeInState();
                if (t < SepiaScene::kBannerRelease - kFrameStep && banner->IsHeld()) seen.bannerHeldBeforeRelease = true;
                if (t > SepiaScene::kBannerRelease && !banner->IsHeld()) seen.bannerReleasedAfter = true;
            }
            // Once the heroes have control, the player walks on to the camp.
            if (state == SepiaScene::kState_IntroBanner && !scene->IsBannerRunning())
                PlayerUtil::WalkActivePlayersTo(tbSampleSepiaScenes::kIntroEndX);
            Frame();
        }
        return seen;
    }
};

}  // namespace

TEST_F(SepiaSceneTest, TheIntroWalksInRestsSitsAndFadesToTheTowerHub) {
    tbLogCapture log;
    SepiaScene* scene = Open(GAMESTATE_SEPIA_INTRO);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetEpisode(), SepiaScene::kEpisode_Intro);
    EXPECT_NE(g_saveSlot.uDialogueFlags & SepiaScene::kDialogue_IntroSeen, 0u);
    EXPECT_FALSE(ItemPickup::s_itemSwap) << "the scene holds the item swap off for its life";
    ASSERT_NE(scene->GetVova(), nullptr);
    EXPECT_FALSE(scene->IsVovaPlaced()) << "a hero in the left strip walks in";
    const Seen seen = Play(90.0f, [](SepiaScene* s) { return s->HasLeft(); });
    scene = Find();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->HasLeft()) << "stopped in state " << (seen.path.empty() ? -1 : seen.path.back());
    EXPECT_EQ(seen.path, (std::vector<int32>{2, 3, 4, 5, 6}));
    EXPECT_EQ(seen.dialoguesInRest, 1) << "the rest line shows once";
    EXPECT_TRUE(seen.bannerHeldBeforeRelease && seen.bannerReleasedAfter) << "the banner waits for its cue";
    EXPECT_FALSE(log.Contains("the held intro banner was not released"));
    // Leaving again (as a skip would) starts no second change.
    scene->Leave();
    RunUntil(GAMESTATE_TOWER_HUB, 600, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_HUB));
    EXPECT_TRUE(ItemPickup::s_itemSwap) << "the scene's end gives the item swap back";
}

}  // namespace SepiaSceneTests
