// The reriru vovade over the sample data through the game flow: her challenge arena starts the
// fight at once with her partner held at the side, and the sepia stage plays her jump-in; the
// sepia stage is then played from the jump-in through her dialogues, the fight, her death and
// the outro, in which her partner turns to whoever speaks, to the fall into the restart.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/ReriruVovadeBoss.h"
#include "combat/AttackData.h"
#include "framework/AssetManager.h"
#include "framework/DialogueLine.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "text/tbTextComponent.h"
#include "towns/VovaNPC.h"
#include "tbTestFrame.h"

namespace ReriruVovadeArenaTests {

namespace {

using B = ReriruVovadeBoss;

class ReriruVovadeArenaTest : public SampleGameTest {
protected:
    /// Frames until she stands to fight; false when the time passes or she is gone first.
    static bool RunToFight(B* boss, tbActorWatch& watch, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && watch.Get(); ++i) {
            if (boss->GetState() >= B::kState_Stand && boss->GetState() <= B::kState_TossAir) return true;
            StepFrames(1);
        }
        return false;
    }
};

}  // namespace

TEST_F(ReriruVovadeArenaTest, ArenasHoldHerPartnerAndBlocksAndSheFights) {
    const struct {
        int32 state;
        bool challenge;
        f32 seconds;
    } cases[] = {{GAMESTATE_CHALLENGE_DIZADIDDVK, true, 6.0f}, {GAMESTATE_SEPIA_DIZADI, false, 40.0f}};
    BuildHeroes();
    for (const auto& c : cases) {
        tbRandom::Seed(5);
        Enter(c.state, 20, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), int32(c.state));
        gkEnv* screen = Screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->IsModeChallenge(), c.challenge);
        const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
        ASSERT_EQ(bosses.size(), 1u) << c.state;
        const std::vector<VovaNPC*> partners = All<VovaNPC>(screen, VovaNPC::kTypeKey);
        ASSERT_EQ(partners.size(), 1u) << c.state;
        EXPECT_EQ(All<tbActor>(screen, 165).size(), size_t(12)) << "the breakable floor blocks";
        B* boss = bosses[0];
        tbActorWatch watch(boss);
        tbActorWatch partner(partners[0]);
        EXPECT_EQ(boss->SkipsIntro(), c.challenge);
        // A dialogue waits for the hero's button: any line open is closed here as a player
        // would, so the jump-in and the worry pass.
        bool fighting = false;
        for (int32 i = 0; i < int32(c.seconds * 60.0f) && watch.Get() && !fighting; ++i) {
            fighting = RunToFight(boss, watch, kFrame);
            if (!fighting) DialogueManager::GetInstance().CloseNow();
        }
        ASSERT_TRUE(fighting) << c.state << " state " << boss->GetState();
        ASSERT_NE(partner.Get(), nullptr);
        EXPECT_TRUE(partners[0]->IsScripted()) << "the fight holds her partner";
        StepFrames(120);
        ASSERT_NE(partner.Get(), nullptr);
        EXPECT_NEAR(partners[0]->GetPosition().x, -13.2f, 1.6f) << "she waits left of the centre";
    }
}

TEST_F(ReriruVovadeArenaTest, TheSepiaStageRunsFromHerJumpInToTheRestart) {
    // The dialogue tables come with the global assets, as the game loads them at boot.
    AssetManager::GetInstance()->LoadGlobalAssets();
    tbRandom::Seed(90);
    BuildHeroes();
    Enter(GAMESTATE_SEPIA_DIZADI, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_SEPIA_DIZADI));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    const std::vector<VovaNPC*> partners = All<VovaNPC>(screen, VovaNPC::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    ASSERT_EQ(partners.size(), 1u);
    B* boss = bosses[0];
    VovaNPC* partner = partners[0];
    tbActorWatch watch(boss), partnerWatch(partner);
    ASSERT_FALSE(boss->SkipsIntro());

    DialogueManager& dialogue = DialogueManager::GetInstance();
    std::vector<int32> path;
    std::vector<std::string> firstLines;
    const DialogueLine* lastLine = nullptr;
    bool struck = false, restarted = false;
    int32 facedSpeaker = 0, facedOther = 0;
    bool pressing = false;
    int32 lastVoice = -1;
    for (int32 i = 0; i < 60 * 120 && watch.Get() && !restarted; ++i) {
        // A player confirms each page once it shows in full.
        m_input.Key(SDL_SCANCODE_K, false);
        if (pressing) {
            pressing = false;
        } else if (dialogue.IsRunning() && dialogue.IsLineRevealed()) {
            m_input.Key(SDL_SCANCODE_K, true);
            pressing = true;
        }
        m_input.Frame(kFrame);
        tbGameFlow::Update(kFrame);
        restarted = tbGameFlow::IsChangingState();
        if (!watch.Get()) break;
        const int32 state = boss->GetState();
        if (path.empty() || path.back() != state) path.push_back(state);
        const DialogueLine* line = dialogue.IsRunning() ? dialogue.GetLine(0) : nullptr;
        if (line && line != lastLine && dialogue.GetLine(0)->text && line->row >= 0) {
            const std::string text = line->text->GetText();
            if (firstLines.empty() || firstLines.back() != text) firstLines.push_back(text);
        }
        lastLine = line;
        // Once she fights, the hero stands free of his angry pose (his bundle has none of its
        // sequences) and in control; a heavy blow from behind ends the fight.
        if (!struck && state >= B::kState_Stand && state <= B::kState_TossAir) {
            struck = true;
            gkEnvPlayer* hero = PlayerUtil::GetPlayerActive(0);
            ASSERT_NE(hero, nullptr);
            EXPECT_NE(hero->GetPlayerState(), Player::kPlayerState_ScriptHold) << "held in the angry pose";
            EXPECT_TRUE(hero->IsInputEnabled());
            const f32 behind = boss->IsFacingLeft() ? 3.0f : -3.0f;
            boss->GetCombat().ReceiveHit(
                EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(behind, 1.0f, 0.0f), 1.0f, 100.0f), 0);
        }
        const int32 voiceBefore = lastVoice;
        lastVoice = dialogue.GetCurrentVoice();
        // In the outro, while he has not struck and stands, her partner looks at whoever speaks:
        // at her on her voice, at the first player on the hero's.
        if (state == B::kState_Gathering && partnerWatch.Get() && partner->GetState() == VovaNPC::kState_Idle &&
            boss->GetStateComponent().GetTimeInState() > 1.5f) {
            // He turns in the frame after a new line shows.
            const int32 voice = lastVoice == voiceBefore ? lastVoice : -1;
            tbActor* hero = PlayerUtil::GetPlayerActiveEntity(0);
            const tbActor* toward = voice == 527 ? static_cast<tbActor*>(boss) : voice == 528 ? hero : nullptr;
            if (toward && std::fabs(toward->GetPosition().x - partner->GetPosition().x) > 0.5f) {
                const bool facesIt = (toward->GetPosition().x < partner->GetPosition().x) == partner->IsFacingLeft();
                (facesIt ? facedSpeaker : facedOther) += 1;
            }
        }
    }
    std::string trace;
    for (int32 p : path) trace += std::to_string(p) + " ";
    EXPECT_TRUE(restarted) << trace;
    // Her arrival, the fight, her death and every step of the outro, in order.
    const int32 steps[] = {B::kState_JumpIn, B::kState_Worry,      B::kState_Pause,      B::kState_Ready,
                           B::kState_Death,  B::kState_Collapse,   B::kState_Gathering,  B::kState_Strike,
                           B::kState_Break,  B::kState_FloorGives, B::kState_FallRestart};
    auto at = path.begin();
    for (int32 step : steps) {
        at = std::find(at, path.end(), step);
        ASSERT_NE(at, path.end()) << "state " << step << " missing from " << trace;
    }
    const std::vector<std::string> expected = {"Who dares climb into my tower?", "Vova, stay behind me.",
                                               "Vova... help me up.", "The floor... it breaks!"};
    for (const std::string& line : expected) {
        bool seen = false;
        for (const std::string& shown : firstLines) seen = seen || shown.find(line) != std::string::npos;
        EXPECT_TRUE(seen) << line;
    }
    EXPECT_GT(facedSpeaker, 0) << "he turned to the speakers";
    EXPECT_EQ(facedOther, 0) << "he looked away from a speaker";
}

}  // namespace ReriruVovadeArenaTests
