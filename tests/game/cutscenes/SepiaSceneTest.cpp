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

    /// Enters the state and runs until its scene (and the hero, where the level has one)
    /// stand; null without a scene.
    SepiaScene* Open(int32 state, bool hero = true) {
        Enter(state, 60, kFrameStep);
        for (int32 i = 0; i < 30 && !(Find() && (!hero || PlayerUtil::GetPlayerActiveCount() > 0)); ++i) StepFrames(1);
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
                if (t < SepiaScene::kBannerRelease - kFrameStep && banner->IsHeld())
                    seen.bannerHeldBeforeRelease = true;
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
    // The sepia fade comes in over 3 s with no hold after it.
    int32 fadeIn = 0;
    while (tbGameFlow::HasTransition() && fadeIn < 600) {
        StepFrames(1);
        ++fadeIn;
    }
    EXPECT_LE(fadeIn * kFrameStep, 3.1f);
    EXPECT_TRUE(ItemPickup::s_itemSwap) << "the scene's end gives the item swap back";
    // Leaving the hub after two stages offers the intro only while the dialogue word says unseen.
    g_saveSlot.uProgressFlags = 0x6;
    EXPECT_EQ(g_sessionManager.GetNextStateAfterStage(true), int32(GAMESTATE_TOWER_HUB));
    g_saveSlot.uDialogueFlags &= ~uint32(SepiaScene::kDialogue_IntroSeen);
    g_saveSlot.uProgressSecretFlags = SepiaScene::kDialogue_IntroSeen;
    EXPECT_EQ(g_sessionManager.GetNextStateAfterStage(true), int32(GAMESTATE_SEPIA_INTRO));
}

TEST_F(SepiaSceneTest, FromTheDeathTallyTheIntroSkipsTheWalkInAndTheBanner) {
    Enter(GAMESTATE_MENU_DEATHTALLY, 60, kFrameStep);
    SepiaScene* scene = Open(GAMESTATE_SEPIA_INTRO);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(tbGameFlow::GetPreviousState(), int32(GAMESTATE_MENU_DEATHTALLY));
    EXPECT_TRUE(scene->IsFromTally());
    EXPECT_TRUE(scene->IsVovaPlaced());
    StepFrames(2);
    EXPECT_EQ(scene->GetState(), SepiaScene::kState_IntroBanner);
    EXPECT_EQ(scene->GetBanner(), nullptr);
    ASSERT_NE(scene->GetVova(), nullptr);
    EXPECT_NEAR(scene->GetVova()->GetPosition().x, scene->GetHome().x - SepiaScene::kBesideHero, 0.5f);
}

TEST_F(SepiaSceneTest, TheShieldEpisodeHandsTheCaltropsOnlyToAHeroWithoutThem) {
    const struct {
        bool has;
        std::vector<int32> path;
    } cases[] = {{true, {7, 9}}, {false, {7, 8, 9}}};
    for (const auto& c : cases) {
        g_saveSlot.uDialogueFlags = c.has ? SepiaScene::kDialogue_CaltropsGiven : 0u;
        SepiaScene* scene = Open(GAMESTATE_SEPIA_DIZADI);
        ASSERT_NE(scene, nullptr) << c.has;
        EXPECT_EQ(scene->GetEpisode(), SepiaScene::kEpisode_Shield);
        const Player* hero = dynamic_cast<const Player*>(PlayerUtil::GetPlayerActiveEntity(0));
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->GetSubWeaponType(), c.has ? SepiaScene::kCaltropsSubWeapon : 0) << c.has;
        EXPECT_TRUE(hero->IsSubWeaponSwitchLocked());
        f32 inBanner = 0.0f;
        const Seen seen = Play(40.0f, [&](SepiaScene* s) {
            if (s->GetState() == SepiaScene::kState_ShieldBanner) inBanner += kFrameStep;
            return inBanner > 3.0f;
        });
        EXPECT_EQ(seen.path, c.path) << c.has;
        EXPECT_FALSE(scene->IsBannerRunning()) << "the banner has run and the stage is the player's";
        EXPECT_FALSE(scene->HasLeft()) << "the shield episode goes on as a stage";
    }
}

TEST_F(SepiaSceneTest, TheDeathRunsFromTheStrikeThroughTheLocketToItsLeave) {
    tbLogCapture log;
    SepiaScene* scene = Open(GAMESTATE_SEPIA_DEATH);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->GetSkip().m_enabled || scene->GetState() == SepiaScene::kState_DeathHold);
    bool slowTooLong = false, sparkOutside = false, sparkSeen = false;
    f32 lastScale = 1.0f;
    int32 slowFrames = 0;
    const Seen seen = Play(120.0f, [&](SepiaScene* s) {
        const f32 t = s->GetStateComponent().GetTimeInState();
        const int32 state = s->GetState();
        const f32 scale = Screen()->GetTimeScale();
        if (state == SepiaScene::kState_DeathImpact && t > 0.225f + kFrameStep && scale != 1.0f) slowTooLong = true;
        if (state == SepiaScene::kState_DeathImpact) lastScale = scale;
        if (state == SepiaScene::kState_DeathImpact && Screen()->IsUsingTimeScale() && scale < 1.0f) ++slowFrames;
        const int32 live = s->GetLiveSparks();
        sparkSeen = sparkSeen || live > 0;
        // A spark lives until it reaches the locket, so it may outlast the window by its flight.
        const bool window = state == SepiaScene::kState_DeathTransform && t > SepiaScene::kSparksFrom;
        if (live > 0 && !window) sparkOutside = true;
        return s->HasLeft();
    });
    scene = Find();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->HasLeft());
    EXPECT_EQ(seen.path, (std::vector<int32>{12, 13, 14, 15, 16, 17, 18, 21, 19, 20, 22, 23, 24}));
    EXPECT_FALSE(slowTooLong) << "the slow motion ends after 0.225 s";
    // 0.225 s of state time at 0.15 is 1.5 s of frames.
    EXPECT_GE(slowFrames, 80) << "the impact runs in slow motion";
    EXPECT_EQ(lastScale, 1.0f);
    EXPECT_TRUE(sparkSeen);
    EXPECT_FALSE(sparkOutside) << "sparks only during the transformation";
    EXPECT_NE(scene->GetHesmalin(), nullptr);
    EXPECT_NE(g_saveSlot.uDialogueFlags & SepiaScene::kDialogue_DeathSeen, 0u);
}

TEST_F(SepiaSceneTest, OnlyTheDeathEpisodeHonoursTheSkip) {
    const struct {
        int32 state;
        bool skips;
    } cases[] = {{GAMESTATE_SEPIA_INTRO, false}, {GAMESTATE_SEPIA_DIZADI, false}, {GAMESTATE_SEPIA_DEATH, true}};
    for (const auto& c : cases) {
        SepiaScene* scene = Open(c.state);
        ASSERT_NE(scene, nullptr) << c.state;
        StepFrames(2);
        ASSERT_FALSE(tbGameFlow::IsChangingState());
        EXPECT_EQ(scene->GetSkip().m_enabled, c.skips) << c.state;
        if (!c.skips) continue;
        // The first press shows the prompt, the second confirms it.
        Press(SDL_SCANCODE_RETURN);
        Press(SDL_SCANCODE_RETURN);
        EXPECT_TRUE(scene->HasLeft());
        ASSERT_TRUE(tbGameFlow::IsChangingState());
        EXPECT_EQ(tbGameFlow::GetNextState(), int32(GAMESTATE_TOWER_HUB));
        EXPECT_FALSE(scene->GetSkip().m_enabled);
    }
}

TEST_F(SepiaSceneTest, TheEpilogueEndsOnAPressAfterFiveSecondsOfTheEndCard) {
    SepiaScene* scene = Open(GAMESTATE_SEPIA_POST, false);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetEpisode(), SepiaScene::kEpisode_Epilogue);
    EXPECT_NE(scene->GetDevedid(), nullptr);
    const Seen seen = Play(60.0f, [](SepiaScene* s) { return s->GetState() == SepiaScene::kState_EpilogueEnd; });
    EXPECT_EQ(seen.path, (std::vector<int32>{25, 26, 27, 28, 29, 30}));
    ASSERT_EQ(scene->GetState(), SepiaScene::kState_EpilogueEnd);
    // Presses before five seconds are not read.
    for (int32 i = 0; i < 300 && scene->GetStateComponent().GetTimeInState() < 4.5f; ++i) {
        Press(kConfirmKey);
        ASSERT_FALSE(tbGameFlow::IsChangingState()) << scene->GetStateComponent().GetTimeInState();
    }
    for (int32 i = 0; i < 120 && scene->GetStateComponent().GetTimeInState() <= SepiaScene::kEndInputFrom; ++i) Frame();
    EXPECT_TRUE(scene->GetEndSprite() && scene->GetEndSprite()->IsVisible()) << "the end card shows from 4 s";
    ASSERT_GT(scene->GetStateComponent().GetTimeInState(), SepiaScene::kEndInputFrom);
    Press(kConfirmKey);
    ASSERT_TRUE(tbGameFlow::IsChangingState());
    EXPECT_EQ(tbGameFlow::GetNextState(), int32(GAMESTATE_MENU_SPLASH));
    Press(kConfirmKey);
    EXPECT_EQ(tbGameFlow::GetNextState(), int32(GAMESTATE_MENU_SPLASH));
}

}  // namespace SepiaSceneTests
