// The kelbun boss over the sample data through the game flow: each campaign's arena builds its
// row of spike cells under the boss, the fight starts (at once in a challenge, after the intro
// and the kneeling scene among three dire wolves in the king campaign's encounter), and the
// boss is beaten and falls, and the level ends.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/VezadIzivavBoss.h"
#include "bosses/VezadIzivavSpike.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace VezadIzivavArenaTests {

namespace {

using B = VezadIzivavBoss;

struct ArenaCase;

class VezadIzivavArenaTest : public SampleGameTest {
protected:
    void Play(const ArenaCase& c);
    void TearDown() override {
        g_saveSlot.uPlayerType = 0;
        SampleGameTest::TearDown();
    }
    /// Frames until `done`, each line of dialogue closed as a player would close it.
    template <typename Done>
    static bool RunUntil(f32 seconds, Done&& done) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            if (done()) return true;
            StepFrames(1);
            DialogueManager::GetInstance().CloseNow();
        }
        return done();
    }
    static bool IsFighting(const B* boss) {
        const int32 s = boss->GetState();
        return s == B::kState_Idle || (s >= B::kState_Walk && s <= B::kState_Landing);
    }
};

/// One arena played from the boss's wait to the level's end: its row, its opening, its fight.
struct ArenaCase {
    int32 state;
    uint32 campaign;
    bool challenge;
    int32 cells;
    bool wolves;
};

void VezadIzivavArenaTest::Play(const ArenaCase& c) {
    tbRandom::Seed(3);
    // A challenge picks its own hero; the encounter is played in its campaign.
    if (!c.challenge) g_saveSlot.uPlayerType = c.campaign;
    BuildHeroes();
    Enter(c.state, 120, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(c.state));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->IsModeChallenge(), c.challenge);
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u) << c.state;
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_EQ(boss->SkipsIntro(), c.challenge);
    EXPECT_EQ(g_saveSlot.uPlayerType, c.campaign);
    EXPECT_EQ(boss->GetLiveCellCount(), c.cells);
    EXPECT_EQ(boss->CountCoveredSpikes(), c.cells) << "the row starts covered";
    if (c.wolves) {
        int32 wolves = 0;
        for (int32 i = 0; i < B::kWolfCount; ++i) wolves += boss->GetWolf(i) ? 1 : 0;
        EXPECT_EQ(wolves, B::kWolfCount) << "the king kneels among three wolves";
    }
    ASSERT_TRUE(RunUntil(40.0f, [&] { return !watch.Get() || IsFighting(boss); }))
        << c.state << " state " << boss->GetState();
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_LT(boss->GetPosition().y, 6.0f) << "it stands on its floor";
    // The fight goes on a while, then the boss is beaten.
    StepFrames(180);
    ASSERT_NE(watch.Get(), nullptr);
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 5.0f), 0);
    ASSERT_TRUE(RunUntil(60.0f, [&] { return !watch.Get() || boss->GetState() == B::kState_LevelEnd; }))
        << c.state << " state " << boss->GetState();
}

}  // namespace

TEST_F(VezadIzivavArenaTest, TheFirstCampaignsChallengeFightsToTheLevelEnd) {
    Play({GAMESTATE_CHALLENGE_KELBUNGK, kPlayerType_Gorvin, true, 26, false});
}

TEST_F(VezadIzivavArenaTest, TheAlchemistsChallengeKeepsTheShortRow) {
    Play({GAMESTATE_CHALLENGE_KELBUNDVK, kPlayerType_Devove, true, 26, false});
}

TEST_F(VezadIzivavArenaTest, TheReapersChallengeFightsOverTheWholeRow) {
    Play({GAMESTATE_CHALLENGE_KELBUNDDVK, kPlayerType_Devedid, true, 38, false});
}

TEST_F(VezadIzivavArenaTest, TheKingsChallengeFightsOverTheWholeRow) {
    Play({GAMESTATE_CHALLENGE_KELBUNZVK, kPlayerType_Zova, true, 38, false});
}

TEST_F(VezadIzivavArenaTest, TheKingsEncounterOpensKneelingAmongWolves) {
    Play({GAMESTATE_ZVK_ENCOUNTER_KELBUN, kPlayerType_Zova, false, 38, true});
}

}  // namespace VezadIzivavArenaTests
