// The pond king in the arenas of the sample data: on his stage he waits hidden while the hero
// comes in along the shore, then the whole intro runs through the rise, the first dance and the
// settle into the fight, with the boats floating on the pond; in the challenge he rises at once,
// fights and, beaten, is celebrated, and the challenge leaves for its screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "StatePath.h"
#include "app/tbGameFlow.h"
#include "bosses/VevavuzuZovaBoss.h"
#include "combat/CombatCore.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/Rowboat.h"
#include "tbActorWatch.h"
#include "towns/VevavuzuFish.h"
#include "tbLogCapture.h"
#include "tbSampleHud.h"
#include "tbSampleVevavuzuPond.h"
#include "tbSampleVevavuzuZova.h"
#include "tbTestFrame.h"
#include "render/tbRenderTarget.h"
#include "tbGLTestContext.h"
#include "world/tbGameCamera.h"

namespace VevavuzuZovaPondTests {

namespace {

using VZ = VevavuzuZovaBoss;

class VevavuzuZovaPondTest : public SampleGameTest {
protected:
    /// Frames until the king stands in `state`, the dialogues closed as they open.
    bool RunKingUntil(VZ* king, tbActorWatch& watch, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            StepFrames(1);
            DialogueManager::GetInstance().CloseNow();
            if (!watch.Get()) return false;
            StatePath::Note(m_path, king->GetState());
            if (king->GetState() == state) return true;
        }
        return false;
    }
    /// His stage entered with the first hero standing in the room, and the king risen and idle.
    void EnterUntilTheKingIdles(const tbLogCapture& log, tbActor** hero, VZ** king) {
        *hero = EnterWithFirstHero(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS);
        ASSERT_NE(*hero, nullptr) << log.Text();
        *king = TheKing(Screen());
        ASSERT_NE(*king, nullptr) << log.Text();
        tbActorWatch watch(*king);
        PutHeroInRoom(*hero, -16.0f, 0.0f);
        ASSERT_TRUE(RunKingUntil(*king, watch, VZ::kState_Idle, 30.0f)) << StatePath::Text(m_path);
    }
    VZ* TheKing(gkEnv* screen) {
        const std::vector<VZ*> kings = All<VZ>(screen, VZ::kTypeKey);
        return kings.size() == 1 ? kings[0] : nullptr;
    }
    std::vector<int32> m_path;
};

TEST_F(VevavuzuZovaPondTest, OnHisStageTheKingRisesDancesAndStartsTheFightWithTheBoatsAfloat) {
    tbLogCapture log;
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS);
    ASSERT_NE(hero, nullptr) << log.Text();
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS));
    gkEnv* screen = Screen();
    VZ* king = TheKing(screen);
    ASSERT_NE(king, nullptr) << log.Text();
    tbActorWatch watch(king);
    EXPECT_FALSE(king->HasQuickIntro());
    // He waits under the water while the hero comes in along the shore.
    StepFrames(60);
    EXPECT_EQ(king->GetState(), VZ::kState_Hidden);
    PutHeroInRoom(hero, -16.0f, 0.0f);
    ASSERT_TRUE(RunKingUntil(king, watch, VZ::kState_Idle, 30.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(
        m_path, {VZ::kState_ArenaLock, VZ::kState_Rise, VZ::kState_FirstDance, VZ::kState_Settle, VZ::kState_Idle}))
        << StatePath::Text(m_path);
    // The room is the pond's: its water line lies 3.2 over the room's bottom.
    EXPECT_FLOAT_EQ(king->GetRoom().GetMin().y + 3.2f, tbSampleVevavuzuZova::kWaterTop);
    const std::vector<Rowboat*> boats = All<Rowboat>(screen, tbSampleVevavuzuZova::kTypeRowboat);
    ASSERT_EQ(boats.size(), 2u);
    for (Rowboat* boat : boats) {
        EXPECT_NEAR(boat->GetPosition().y, tbSampleVevavuzuZova::kWaterTop, 1.6f) << "afloat, not sunk";
    }
    // His fish leap up to the top of the view: they keep off the health display the HUD draws.
    for (int32 i = 0; i < VZ::kPondFishCount; ++i) {
        const VevavuzuFish* fish = king->GetPondFish(i);
        ASSERT_NE(fish, nullptr) << i;
        EXPECT_TRUE(fish->GetAnim()->GetRenderObject().m_stencilMasked) << "fish " << i;
        // Dropped for the fight, they float in the pond, not in mid-air over it.
        EXPECT_FLOAT_EQ(fish->GetSurfaceY(), king->GetRoom().GetMin().y + VevavuzuFish::kSurfaceLift) << "fish " << i;
        EXPECT_LT(fish->GetPosition().y, tbSampleVevavuzuZova::kWaterTop) << "fish " << i;
    }
    // Once the fight is on, a hero who holds Right walks off the end of the bank, onto a boat
    // drifted against it or into the water, and on towards the king.
    f32 furthest = hero->GetPosition().x;
    for (int32 i = 0; i < 240 && furthest <= tbSampleVevavuzuZova::kBankRight + 1.0f; ++i) {
        m_input.Key(SDL_SCANCODE_RIGHT, true);
        Frame();
        furthest = std::max(furthest, hero->GetPosition().x);
    }
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_GT(furthest, tbSampleVevavuzuZova::kBankRight + 1.0f) << "stopped at the bank's end";
}

TEST_F(VevavuzuZovaPondTest, InTheChallengeTheKingRisesAtOnceFightsAndBeatenClearsTheChallenge) {
    tbLogCapture log;
    tbActor* hero = EnterWithHero(GAMESTATE_CHALLENGE_VEVAVUZUZVK, kPlayerType_Zova);
    ASSERT_NE(hero, nullptr) << log.Text();
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_VEVAVUZUZVK));
    gkEnv* screen = Screen();
    ASSERT_TRUE(screen->IsModeChallenge());
    VZ* king = TheKing(screen);
    ASSERT_NE(king, nullptr) << log.Text();
    tbActorWatch watch(king);
    EXPECT_TRUE(king->HasQuickIntro());
    PutHeroInRoom(hero, -16.0f, 0.0f);
    ASSERT_TRUE(RunKingUntil(king, watch, VZ::kState_Idle, 20.0f)) << StatePath::Text(m_path);
    EXPECT_FALSE(StatePath::InOrder(m_path, {VZ::kState_Rise})) << "no long rise in the challenge";
    // His first attacks play out in the real pond.
    const size_t before = m_path.size();
    for (int32 i = 0; i < 60 * 6 && watch.Get(); ++i) {
        StepFrames(1);
        StatePath::Note(m_path, king->GetState());
    }
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_GT(m_path.size(), before + 1) << StatePath::Text(m_path);
    king->GetCombat().SetHealth(0.0f);
    king->GetStateComponent().SetState(VZ::kState_Death, true);
    // The heroes celebrate his defeat, the challenge is cleared and leaves for its screen.
    bool celebrated = false;
    for (int32 i = 0; i < 60 * 40 && watch.Get() && king->GetState() != VZ::kState_LevelEnd; ++i) {
        StepFrames(1);
        if (!watch.Get()) break;
        StatePath::Note(m_path, king->GetState());
        if (auto* player = dynamic_cast<gkEnvPlayer*>(hero)) celebrated = celebrated || player->IsDeadOrCelebrating();
    }
    EXPECT_TRUE(StatePath::InOrder(m_path, {VZ::kState_Death, VZ::kState_Defeated})) << StatePath::Text(m_path);
    EXPECT_TRUE(celebrated);
    EXPECT_FALSE(StatePath::InOrder(m_path, {VZ::kState_OutroTalk})) << "no outro in the challenge";
    for (int32 i = 0; i < 60 * 10 && tbGameFlow::GetState() == int32(GAMESTATE_CHALLENGE_VEVAVUZUZVK); ++i)
        StepFrames(1);
    EXPECT_NE(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_VEVAVUZUZVK));
}

TEST_F(VevavuzuZovaPondTest, ALeapingFishKeepsOffTheBossBubblesInTheDrawnFrame) {
    tbLogCapture log;
    tbActor* hero = nullptr;
    VZ* king = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterUntilTheKingIdles(log, &hero, &king));
    gkEnv* screen = Screen();
    // Hurt, his row of bubbles at the top right ends in empty ones.
    king->GetCombat().SetHealth(king->GetCombat().GetHealth() * 0.3f);
    StepFrames(120);
    RenderFrame();
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    // Screen pixels counted from the top; the bubbles' outlines are the only pure black there.
    auto at = [&](int32 x, int32 y) { return tbGLTestContext::ReadPixel(x, int32(h) - 1 - y) & 0xFFFFFFu; };
    int32 top = -1;
    for (int32 y = 0; y < int32(h) / 4 && top < 0; ++y)
        for (int32 x = int32(w) / 2; x < int32(w) && top < 0; ++x)
            if (at(x, y) == 0u) top = y;
    ASSERT_GE(top, 0) << "no boss bubbles drawn";
    const int32 middle = top + 8;
    int32 right = -1;
    for (int32 x = int32(w) - 1; x >= int32(w) / 2 && right < 0; --x)
        if (at(x, middle) == 0u) right = x;
    ASSERT_GE(right, 0);
    const int32 inside = right - 7;  // the middle of the last (empty) bubble
    ASSERT_NE(at(inside, middle), 0u) << "not inside a bubble";

    // A fish at the top of its leap, right over that bubble.
    const f32* m = screen->GetGameCamera()->GetViewProjection(0).m;
    VevavuzuFish* fish = king->GetPondFish(2);
    ASSERT_NE(fish, nullptr);
    const f32 z = fish->GetPosition().z + 4.9f;
    tbVector3 best = fish->GetPosition();
    f32 nearest = 1e9f;
    for (f32 x = -40.0f; x < 40.0f; x += 0.1f) {
        for (f32 y = -10.0f; y < 30.0f; y += 0.1f) {
            f32 clip[4];
            for (int32 r = 0; r < 4; ++r) clip[r] = m[r * 4] * x + m[r * 4 + 1] * y + m[r * 4 + 2] * z + m[r * 4 + 3];
            const f32 sx = (clip[0] / clip[3] + 1.0f) * 0.5f * f32(w);
            const f32 sy = f32(h) - (clip[1] / clip[3] + 1.0f) * 0.5f * f32(h);
            const f32 d = std::fabs(sx - f32(inside)) + std::fabs(sy - f32(middle));
            if (d < nearest) {
                nearest = d;
                best = tbVector3(x, y, fish->GetPosition().z);
            }
        }
    }
    fish->RequestState(VevavuzuFish::kState_Apex, true);
    StepFrames(1);
    fish->SetPosition(best);
    fish->GetAnim()->PlaySequence("jump", -1, 0.0f, true);
    fish->GetAnim()->SetVisible(true);
    StepFrames(1);
    fish->SetPosition(best);
    RenderFrame();
    // Right of the row the fish shows; inside the empty bubble the HUD's own picture does.
    const uint32 fishColour = at(right + 4, middle);
    ASSERT_NE(fishColour, at(right + 4, top - 12)) << "the fish is not drawn beside the bubble";
    EXPECT_NE(at(inside, middle), fishColour) << "the fish shows through the empty bubble";
    EXPECT_EQ(at(right, middle), 0u) << "the bubble's outline is covered";
}

TEST_F(VevavuzuZovaPondTest, AHeroWhoFallsInThePondClimbsBackOutOfIt) {
    tbLogCapture log;
    tbActor* hero = nullptr;
    VZ* king = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterUntilTheKingIdles(log, &hero, &king));
    auto* player = dynamic_cast<gkEnvPlayer*>(hero);
    ASSERT_NE(player, nullptr);
    // Dropped into the open water right of the boats, he sinks to the bed and stays in view.
    MoveHero(hero, tbVector3(8.0f, tbSampleVevavuzuZova::kWaterTop, hero->GetPosition().z));
    StepFrames(90);
    EXPECT_GE(hero->GetPosition().y, king->GetRoom().GetMin().y) << "sunk out of the view";
    // Holding Left and jumping, he gets up onto a boat or the bank.
    bool out = false;
    for (int32 i = 0; i < 60 * 12 && !out; ++i) {
        m_input.Key(SDL_SCANCODE_LEFT, true);
        m_input.Key(SDL_SCANCODE_SPACE, (i / 12) % 2 == 0);
        Frame();
        out = player->GetPlayerState() == 0 && hero->GetPosition().y > tbSampleVevavuzuZova::kWaterTop + 1.0f;
    }
    m_input.Key(SDL_SCANCODE_LEFT, false);
    m_input.Key(SDL_SCANCODE_SPACE, false);
    EXPECT_TRUE(out) << "still in the pond at " << hero->GetPosition().x << ", " << hero->GetPosition().y;
}

TEST_F(VevavuzuZovaPondTest, TheKingPlayedByTheKeysBeatsHimFromTheShoreAndTheStageEnds) {
    BuildHeroes();
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    Enter(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    tbActor* hero = nullptr;
    for (int32 i = 0; i < 240 && !hero; ++i) {
        StepFrames(1);
        hero = screen->FindActorByType(1);
    }
    ASSERT_NE(hero, nullptr);
    VZ* king = TheKing(screen);
    ASSERT_NE(king, nullptr);
    tbActorWatch watch(king);
    // Nothing but the keys, from the shore on: every line confirmed, then run at him, hop now and
    // then (out of the water, onto the boats, over his fish) and bash all the while.
    int32 frames = 0;
    for (; frames < 60 * 180 && watch.Get() && !king->IsDying() &&
           tbGameFlow::GetState() == int32(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS);
         ++frames) {
        if (IsLineTyped()) {
            ConfirmLine();
            continue;
        }
        hero = screen->FindActorByType(1);
        const f32 dx = hero ? king->GetPosition().x - hero->GetPosition().x : 0.0f;
        m_input.Key(SDL_SCANCODE_RIGHT, dx > 1.5f);
        m_input.Key(SDL_SCANCODE_LEFT, dx < -1.5f);
        m_input.Key(SDL_SCANCODE_J, frames % 16 < 2);
        m_input.Key(SDL_SCANCODE_K, frames % 50 < 12);
        Frame();
    }
    for (int32 key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_J, SDL_SCANCODE_K}) m_input.Key(key, false);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS))
        << "the pond king won: the stage restarted";
    ASSERT_TRUE(watch.Get());
    ASSERT_TRUE(king->IsDying()) << "after " << frames << " frames he keeps " << king->GetCombat().GetHealth();
    // Beaten, he talks, carries the king off and the stage goes on to what follows it.
    for (int32 i = 0; i < 60 * 60 && tbGameFlow::GetState() == int32(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS); ++i) {
        if (IsLineTyped()) {
            ConfirmLine();
            continue;
        }
        Frame();
        if (watch.Get()) StatePath::Note(m_path, king->GetState());
    }
    EXPECT_TRUE(StatePath::InOrder(
        m_path, {VZ::kState_Defeated, VZ::kState_OutroTalk, VZ::kState_CarryOff, VZ::kState_LevelEnd}))
        << StatePath::Text(m_path);
    EXPECT_NE(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS)) << "the stage never ended";
}

/// His stage as the game shows it, in a 16:9 window, with the keyboard's own action map and the
/// dialogue's lines.
class VevavuzuZovaPondKeysTest : public SampleGameTest {
protected:
    VevavuzuZovaPondKeysTest() : SampleGameTest(800, 450) {}
    void SetUp() override {
        SampleGameTest::SetUp();
        LoadMenuAssets();
    }

    struct Hero {
        const char* name;
        uint32 playerType;
    };
    static constexpr Hero kHeroes[] = {{"first hero", 0u}, {"king", uint32(kPlayerType_Zova)}};

    /// A fresh game entering his stage with that hero; his one king, or null.
    VZ* EnterAs(const Hero& hero) {
        TearDown();
        SetUp();
        BuildHeroes();
        g_saveSlot.uPlayerType = hero.playerType;
        Enter(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS);
        if (!Screen()) return nullptr;
        const std::vector<VZ*> kings = All<VZ>(Screen(), VZ::kTypeKey);
        EXPECT_EQ(kings.size(), 1u);
        return kings.size() == 1u ? kings[0] : nullptr;
    }
};

TEST_F(VevavuzuZovaPondKeysTest, WalkingAtHimAndStrikingTheHeroReachesTheKingAtHomeAndHitsHim) {
    // No jumps: the hero walks at him and strikes once he is within a few steps. The boats keep
    // their places on the pond unless his body reaches them, so the way to him from the bank
    // stays open through the water and over the boats.
    for (const Hero& who : kHeroes) {
        SCOPED_TRACE(who.name);
        VZ* king = EnterAs(who);
        ASSERT_NE(king, nullptr);
        gkEnv* screen = Screen();
        tbActorWatch watch(king);
        constexpr f32 kReach = 6.0f;
        bool fighting = false, reached = false, struckAtHome = false;
        f32 health = king->GetCombat().GetHealth(), furthest = -1e9f;
        for (int32 f = 0; f < 60 * 90 && !struckAtHome && watch.Get() &&
                          tbGameFlow::GetState() == int32(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS);
             ++f) {
            if (IsLineTyped() && DialogueManager::GetInstance().GetLineTime() > 0.5f) {
                ConfirmLine();
                continue;
            }
            tbActor* hero = screen->FindActorByType(1);
            ASSERT_NE(hero, nullptr);
            const int32 state = king->GetState();
            fighting = fighting || state == VZ::kState_Idle;
            const f32 dx = king->GetPosition().x - hero->GetPosition().x;
            const bool atHome = std::fabs(king->GetPosition().x - king->GetHome().x) < 0.5f;
            m_input.Key(SDL_SCANCODE_RIGHT, !fighting || dx > 1.5f);
            m_input.Key(SDL_SCANCODE_LEFT, fighting && dx < -1.5f);
            m_input.Key(SDL_SCANCODE_J, fighting && std::fabs(dx) < kReach && f % 16 < 2);
            Frame();
            if (!watch.Get()) break;
            furthest = std::max(furthest, hero->GetPosition().x);
            reached = reached || (fighting && atHome && std::fabs(dx) < kReach);
            const f32 now = king->GetCombat().GetHealth();
            struckAtHome = struckAtHome || (now < health && atHome);
            health = now;
        }
        for (int32 key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_J}) m_input.Key(key, false);
        ASSERT_TRUE(fighting) << "the fight never started";
        EXPECT_TRUE(reached) << "never came within reach of him at his home; furthest x " << furthest;
        EXPECT_TRUE(struckAtHome) << "never struck him at his home; he keeps " << health;
    }
}

TEST_F(VevavuzuZovaPondKeysTest, WhileHisFishHideInTheTreeNoneShowsAmongTheHealthDisplay) {
    // Their tree is the top of his room, which the HUD covers; the HUD's strip runs from the
    // screen's top down to its border line. Through the whole intro the fish hide there,
    // shiver, drop into the pond, leap back home and rest in the tree through the first dance,
    // until the settle drops them for the fight: the tree's leaves keep them out of the strip.
    for (const Hero& who : kHeroes) {
        SCOPED_TRACE(who.name);
        VZ* king = EnterAs(who);
        ASSERT_NE(king, nullptr);
        tbActorWatch watch(king);
        int32 looked = 0, shown = 0, homeInDance = 0;
        for (int32 f = 0; f < 60 * 90 && watch.Get(); ++f) {
            const int32 state = king->GetState();
            if (state == VZ::kState_Idle) break;
            if (IsLineTyped() && DialogueManager::GetInstance().GetLineTime() > 0.5f) {
                ConfirmLine();
                continue;
            }
            m_input.Key(SDL_SCANCODE_RIGHT, state == VZ::kState_Hidden);
            Frame();
            if (state == VZ::kState_FirstDance) {
                for (int32 i = 0; i < VZ::kPondFishCount; ++i) {
                    VevavuzuFish* fish = king->GetPondFish(i);
                    homeInDance += fish && fish->GetStateComponent().GetState() == VevavuzuFish::kState_Home ? 1 : 0;
                }
            }
            if (f % 10 != 0 || state < VZ::kState_ArenaLock || state > VZ::kState_Settle) continue;
            if (DialogueManager::GetInstance().IsRunning()) continue;  // its box takes the top
            RenderFrame();
            uint32 w = 0, h = 0;
            tbRenderTarget::GetTargetSize(0, &w, &h);
            const std::vector<uint32> pixels = tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
            auto at = [&](int32 x, int32 y) { return pixels[size_t(int32(h) - 1 - y) * w + size_t(x)] & 0xFFFFFFu; };
            // The border line: the first row from the top that is the border's colour across
            // the screen's middle.
            int32 border = -1;
            for (int32 y = 0; y < int32(h) / 4 && border < 0; ++y)
                if (at(int32(w) / 2, y) == (tbSampleHud::kBorderColor & 0xFFFFFFu)) border = y;
            ASSERT_GE(border, 0) << "no HUD border drawn";
            ++looked;
            for (int32 y = 0; y < border; ++y)
                for (int32 x = 0; x < int32(w); ++x) shown += at(x, y) == tbSampleVevavuzuPond::kFishColour ? 1 : 0;
        }
        m_input.Key(SDL_SCANCODE_RIGHT, false);
        ASSERT_EQ(king->GetState(), VZ::kState_Idle) << "the fight never started";
        ASSERT_GT(looked, 3) << "the king never woke";
        EXPECT_GT(homeInDance, 0) << "no fish was back in the tree while he danced";
        EXPECT_EQ(shown, 0) << "pixels of the hiding fish in the HUD's strip, over " << looked << " frames";
    }
}

}  // namespace

}  // namespace VevavuzuZovaPondTests
