// The big ghost's challenge over the sample data: he is hurt by light alone, so a bare blow
// leaves him whole, while an orb that the hero strikes up beneath him bursts and its light wounds
// him.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/BigGhost.h"
#include "combat/CombatCore.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "objects/GhostOrb.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"

namespace BigGhostChallengeTests {

namespace {

class BigGhostChallengeTest : public SampleGameTest {};

constexpr int32 kSwing = 26;

TEST_F(BigGhostChallengeTest, OnlyTheLightOfAStruckOrbWoundsHim) {
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_GHOSTGK, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_GHOSTGK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<BigGhost*> ghosts = tbRootChildren::LiveOfClass<BigGhost>(*screen);
    ASSERT_EQ(ghosts.size(), 1u);
    BigGhost* ghost = ghosts[0];
    tbActorWatch watch(ghost);
    for (int32 i = 0; i < 60 * 10 && watch.Get() && !ghost->IsFightStarted(); ++i) {
        StepFrames(1);
        DialogueManager::GetInstance().CloseNow();
    }
    ASSERT_TRUE(watch.Get() && ghost->IsFightStarted());
    const std::vector<GhostOrb*> orbs = tbRootChildren::LiveOfClass<GhostOrb>(*screen);
    ASSERT_FALSE(orbs.empty()) << "his reveal tosses out the orbs";

    const f32 full = ghost->GetCombat().GetHealth();
    ghost->GetCombat().ReceiveHit(EnemyTestKit::Blow(kSwing, ghost->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    StepFrames(1);
    EXPECT_EQ(ghost->GetCombat().GetHealth(), full) << "a bare blow leaves him whole";

    // An orb struck up from beneath him bursts at the top of its rise.
    GhostOrb* orb = orbs[0];
    tbActorWatch orbWatch(orb);
    orb->SetPosition(ghost->GetPosition() - tbVector3(0.0f, 5.0f, 0.0f));
    orb->GetCombat().ReceiveHit(EnemyTestKit::Blow(kSwing, orb->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f), 0.01f), 0);
    for (int32 i = 0; i < 60 && watch.Get() && ghost->GetCombat().GetHealth() == full; ++i) StepFrames(1);
    ASSERT_TRUE(watch.Get());
    ASSERT_TRUE(orbWatch.Get());
    EXPECT_TRUE(orb->IsSpent()) << "the orb burst";
    EXPECT_EQ(ghost->GetCombat().GetHealth(), full - 1.0f) << "its light takes one health";
}

}  // namespace

}  // namespace BigGhostChallengeTests
