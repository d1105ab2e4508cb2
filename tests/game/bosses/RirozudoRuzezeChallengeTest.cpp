// The rirozudo boss in his challenge arena from the sample data: the intro is skipped, the
// hiding layer slides to -6.4, the water layers are found, and the fight runs its attacks until
// he is beaten and throws his broken anchor.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "bosses/RirozudoRuzezeBrokenAnchor.h"
#include "EnemyTestKit.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"
#include "world/tbLayerManager.h"

namespace RirozudoRuzezeChallengeTests {

namespace {

using B = RirozudoRuzezeBoss;

class RirozudoRuzezeChallengeTest : public SampleGameTest {};

TEST_F(RirozudoRuzezeChallengeTest, TheChallengeFightRevealsTheKnightAndRunsToHisDefeat) {
    tbLogCapture log;
    tbRandom::Seed(17);
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_RIROZUDOGK, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_RIROZUDOGK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_TRUE(boss->IsIntroSkipped()) << "the challenge skips the intro";
    std::set<int32> seen;
    for (int32 i = 0; i < 60 * 30 && watch.Get(); ++i) {
        tbGameFlow::Update(kFrame);
        DialogueManager::GetInstance().CloseNow();
        seen.insert(boss->GetState());
    }
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_TRUE(seen.count(B::kRzk_IntroReveal));
    EXPECT_TRUE(seen.count(B::kRzk_AnchorForward)) << "the fight opens with the forward anchor";
    EXPECT_GE(seen.size(), 6u) << "and goes on through his attacks and moves";
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 hidden = layers->GetLayerIndex("PF_HIDDEN");
    ASSERT_GE(hidden, 0);
    EXPECT_FLOAT_EQ(layers->GetLayerOffset(hidden).y, B::kSlideStop);
    EXPECT_FALSE(log.Contains("no layer \"PF_HIDDEN\"")) << log.Text();

    boss->GetCombat().SetHealth(1.0f);
    for (int32 i = 0; i < 60 && boss->GetState() != B::kRzk_Death; ++i) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(2, boss->GetPosition() + tbVector3(-1.0f, 0.0f, 0.0f)), 0);
        tbGameFlow::Update(kFrame);
    }
    ASSERT_EQ(boss->GetState(), B::kRzk_Death);
    StepFrames(2);
    EXPECT_EQ(tbRootChildren::CountOfClass<RirozudoRuzezeBrokenAnchor>(*screen), 1);
}

/// Every campaign's challenge of the knight opens on his arena with its own hero, and he is
/// revealed, fights and can be beaten there.
TEST_F(RirozudoRuzezeChallengeTest, EveryCampaignsChallengeFightsTheKnightInHisArena) {
    struct Case {
        int32 state;
        uint32 hero;
    };
    const Case cases[] = {{GAMESTATE_CHALLENGE_RIROZUDODVK, kPlayerType_Devove},
                          {GAMESTATE_CHALLENGE_RIROZUDODDVK, kPlayerType_Devedid},
                          {GAMESTATE_CHALLENGE_RIROZUDOZVK, kPlayerType_Zova}};
    BuildHeroes();
    for (const Case& c : cases) {
        tbRandom::Seed(17);
        Enter(c.state, 20, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        gkEnv* screen = Screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsModeChallenge()) << c.state;
        EXPECT_EQ(g_saveSlot.uPlayerType, c.hero) << c.state;
        const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
        ASSERT_EQ(bosses.size(), 1u) << c.state << ": the arena holds the knight";
        B* boss = bosses[0];
        tbActorWatch watch(boss);
        // He is revealed, then fights: his attacks differ by campaign, so any state after the
        // reveal that is none of the intro's counts.
        bool revealed = false, fighting = false;
        for (int32 i = 0; i < 60 * 15 && watch.Get() && !fighting; ++i) {
            tbGameFlow::Update(kFrame);
            DialogueManager::GetInstance().CloseNow();
            const int32 state = boss->GetState();
            revealed = revealed || state == B::kRzk_IntroReveal;
            fighting = revealed && (state < B::kRzk_IntroWait || state > B::kRzk_IntroReveal);
        }
        ASSERT_TRUE(fighting) << c.state << ": he is revealed and fights";
        boss->GetCombat().SetHealth(1.0f);
        for (int32 i = 0; i < 60 && boss->GetState() != B::kRzk_Death; ++i) {
            boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(2, boss->GetPosition() + tbVector3(-1.0f, 0.0f, 0.0f)), 0);
            tbGameFlow::Update(kFrame);
        }
        EXPECT_EQ(boss->GetState(), B::kRzk_Death) << c.state;
    }
    g_saveSlot.uPlayerType = 0;
}

}  // namespace

}  // namespace RirozudoRuzezeChallengeTests
