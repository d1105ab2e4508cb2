// The drifters' room of the enemy gym, played over the sample data: encroachers, ghosts, the
// chained orbs, pods and climbers are built from their points, an orb answers a blow, and the
// room runs on without a fault.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "enemies/Encroacher.h"
#include "enemies/FryFall.h"
#include "enemies/GhostEncroacher.h"
#include "enemies/GhostOrbChain.h"
#include "enemies/LadderClimber.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbSampleDrifters.h"
#include "tbTestFrame.h"

namespace DrifterRoomTests {

namespace {

/// Room 8 of the gym: rooms are 40 wide from -40.
constexpr f32 kRoomLeft = -40.0f + 8.0f * 40.0f;

class DrifterRoomTest : public SampleGameTest {
protected:
};

}  // namespace

TEST_F(DrifterRoomTest, TheRoomBuildsItsDriftersAndRuns) {
    // The pods' swings and drift are random, and a pod that drifts out wraps and is made again:
    // a fixed seed keeps all three on the screen when they are counted.
    tbRandom::Seed(2);
    BuildHeroes();
    Enter(GAMESTATE_ENEMY_GYM, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    ShowRoom(kRoomLeft + tbSampleDrifters::kRoomW * 0.5f);
    StepFrames(10);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    auto* dark = static_cast<Encroacher*>(Named(screen, Encroacher::kTypeKey, "encroacherDark"));
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(dark->IsDark());
    auto* wait = static_cast<GhostEncroacher*>(Named(screen, GhostEncroacher::kTypeKey, "ghostWait"));
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->GetTileRange(), 8.0f);
    auto* path = static_cast<GhostEncroacher*>(Named(screen, GhostEncroacher::kTypeKey, "ghostPath"));
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->HasPath());
    auto* orb = static_cast<GhostOrbChain*>(Named(screen, GhostOrbChain::kTypeKey, "orbShort"));
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->GetLinkCount(), 1);
    auto* boss = static_cast<GhostOrbChain*>(Named(screen, GhostOrbChain::kTypeKey, "orbBoss"));
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->HasPath());
    EXPECT_TRUE(boss->IsPathPaused());
    EXPECT_EQ(All<FryFall>(screen, FryFall::kTypeKey).size(), 3u);
    EXPECT_EQ(All<LadderClimber>(screen, LadderClimber::kTypeKey).size(), 4u);
    // Struck until a hero lands in the room: a player's sword blow sets the orb swinging.
    AttackData blow;
    blow.SetType(1);
    blow.SetPlayerIndex(0);
    blow.SetOrigin(orb->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f));
    blow.SetKnockbackDir(tbVector3(1.0f, 0.0f, 0.0f));
    orb->GetCombat().ReceiveHit(blow, 0);
    StepFrames(2);
    orb = static_cast<GhostOrbChain*>(Named(Screen(), GhostOrbChain::kTypeKey, "orbShort"));
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->GetState(), GhostOrbChain::kOrbState_PhasedOut);
    StepFrames(6 * 60);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
}

}  // namespace DrifterRoomTests
