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
#include "StatePath.h"
#include "app/tbGameFlow.h"
#include "bosses/VevavuzuZovaBoss.h"
#include "combat/CombatCore.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnvPlayer.h"
#include "objects/Rowboat.h"
#include "tbActorWatch.h"
#include "towns/VevavuzuFish.h"
#include "tbLogCapture.h"
#include "tbSampleVevavuzuZova.h"
#include "tbTestFrame.h"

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
    EXPECT_TRUE(StatePath::InOrder(m_path, {VZ::kState_ArenaLock, VZ::kState_Rise, VZ::kState_FirstDance,
                                            VZ::kState_Settle, VZ::kState_Idle}))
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
    tbActor* hero = EnterWithFirstHero(GAMESTATE_CHALLENGE_VEVAVUZUZVK);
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
    for (int32 i = 0; i < 60 * 10 && tbGameFlow::GetState() == int32(GAMESTATE_CHALLENGE_VEVAVUZUZVK); ++i) StepFrames(1);
    EXPECT_NE(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_VEVAVUZUZVK));
}

}  // namespace

}  // namespace VevavuzuZovaPondTests
