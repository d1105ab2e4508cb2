// The hesmalin over the sample data through the game flow: her challenge arena starts the fight
// without the intro, the tower top plays her window intro before the fight, and beating her
// there runs the first hero's ending and the alchemist's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "StatePath.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaDevoveBoss.h"
#include "bosses/HesmalinBoss.h"
#include "bosses/ReriruVovadeGiga.h"
#include "bosses/RidizoZedoveBoss.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "objects/BlockObject.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"
#include "world/tbGameCamera.h"

namespace HesmalinChallengeTests {

namespace {

using B = HesmalinBoss;

class HesmalinChallengeTest : public SampleGameTest {
protected:
    /// Frames until she chooses her first attack; the states she passed, in order.
    static std::vector<int32> RunToFight(B* boss, tbActorWatch& watch, f32 seconds) {
        std::vector<int32> path;
        for (int32 i = 0; i < int32(seconds * 60.0f) && watch.Get() && boss->GetState() != B::kState_Choose; ++i) {
            StepFrames(1);
            if (watch.Get() && (path.empty() || path.back() != boss->GetState())) path.push_back(boss->GetState());
        }
        return path;
    }
    /// Blows to her last health point once she fights.
    static void Beat(B* boss, tbActorWatch& watch) {
        for (int32 i = 0; i < 600 && watch.Get() && boss->GetState() != EnemyEntity::kState_Death; ++i) {
            boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(34, boss->GetPosition(), 1.0f, 1.0f), 0);
            StepFrames(6);
        }
    }
    /// Frames, every open line closed as a player would, until she is in `state`; the states
    /// she passed, in order. `each` runs before every frame.
    template <typename Fn>
    static std::vector<int32> RunScene(B* boss, tbActorWatch& watch, int32 state, f32 seconds, Fn each) {
        std::vector<int32> path;
        for (int32 i = 0; i < int32(seconds * 60.0f) && watch.Get(); ++i) {
            if (path.empty() || path.back() != boss->GetState()) path.push_back(boss->GetState());
            if (boss->GetState() == state) break;
            each();
            StepFrames(1);
            DialogueManager::GetInstance().CloseNow();
        }
        return path;
    }
    /// Beats her at the top of the tower in the alchemist's campaign and plays his finale up
    /// to his first choice of attack; null (with the failure told) when it did not get there.
    RidizoZedoveBoss* StartAlchemistsFight() {
        BuildHeroes();
        g_saveSlot.uPlayerType = kPlayerType_Devove;
        B* boss = static_cast<B*>(EnterAndFindOne(GAMESTATE_TOWER_OF_END_4, B::kTypeKey, kFrame));
        if (!boss) return nullptr;
        m_hesmalin = boss;
        tbActorWatch watch(boss);
        RunToFight(boss, watch, 40.0f);
        EXPECT_TRUE(watch.Get());
        if (!watch.Get() || boss->GetState() != B::kState_Choose) return nullptr;
        Beat(boss, watch);
        EXPECT_EQ(boss->GetState(), EnemyEntity::kState_Death);
        if (!watch.Get() || !boss->GetAlchemistActor()) return nullptr;
        const std::vector<int32> path = RunScene(boss, watch, 61, 120.0f, [] {});
        EXPECT_TRUE(watch.Get());
        if (!watch.Get() || boss->GetState() != 61) return nullptr;
        EXPECT_EQ(path, (std::vector<int32>{4, 37, 40, 41, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61}))
            << StatePath::Text(path);
        RidizoZedoveBoss* alchemist = boss->GetAlchemistActor();
        if (!alchemist) return nullptr;
        EXPECT_EQ(alchemist->GetStageShown(), 1);
        EXPECT_EQ(alchemist->GetRequestedState(), RidizoZedoveBoss::kState_FinalPhase);
        EXPECT_TRUE(alchemist->IsStartedByHesmalin());
        // His finale plays while she waits: silent, he comes in as a black figure, his bar fills
        // and his fight starts over the sinking shaft.
        tbActorWatch alchemistWatch(alchemist);
        std::vector<int32> finale;
        int32 blinks = 0;
        for (int32 i = 0; i < 900 && alchemistWatch.Get(); ++i) {
            if (alchemist->GetState() == RidizoZedoveBoss::kState_Decide) break;
            StepFrames(1);
            if (finale.empty() || finale.back() != alchemist->GetState()) finale.push_back(alchemist->GetState());
            if (alchemist->GetState() == RidizoZedoveBoss::kState_TeleportIn)
                blinks = std::max(blinks, alchemist->GetFrameBlinks());
        }
        EXPECT_GE(blinks, 8) << "the screen's frame flickers as he comes in";
        if (!alchemistWatch.Get()) return nullptr;
        EXPECT_TRUE(StatePath::InOrder(finale, {RidizoZedoveBoss::kState_Intro, RidizoZedoveBoss::kState_TeleportIn,
                                                RidizoZedoveBoss::kState_MeterFill, RidizoZedoveBoss::kState_Decide}))
            << StatePath::Text(finale);
        EXPECT_TRUE(alchemist->IsFightActive());
        EXPECT_TRUE(alchemist->IsSilhouette());
        EXPECT_TRUE(alchemist->IsWaitingForSecret()) << "nobody moved yet";
        EXPECT_NE(alchemist->GetArenaBody(0), nullptr);
        EXPECT_EQ(g_sessionManager.RefCheckpoint().m_word, -3) << "a death comes back to his fight";
        EXPECT_EQ(boss->GetState(), 61);
        const auto* hero = dynamic_cast<const Player*>(PlayerUtil::GetPlayerActive(0));
        EXPECT_TRUE(hero && hero->GetScriptBytes().noDeathDrop) << "a death up here drops nothing";
        return alchemist;
    }

    B* m_hesmalin = nullptr;
};

}  // namespace

TEST_F(HesmalinChallengeTest, TheChallengeArenaFightsOverHerFloor) {
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_HESMALINGK, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_HESMALINGK));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsModeChallenge());
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_TRUE(boss->SkipsIntro()) << "a challenge skips the window intro";
    const std::vector<int32> path = RunToFight(boss, watch, 10.0f);
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), B::kState_Choose);
    EXPECT_EQ(std::count(path.begin(), path.end(), int32(B::kState_CameraToWindow)), 0);
    EXPECT_TRUE(boss->HasFightStarted());
    EXPECT_NE(boss->GetCandle(0), nullptr);
    EXPECT_NE(boss->GetCandle(1), nullptr);
    EXPECT_EQ(boss->CountBlocks(), 100);
    EXPECT_EQ(boss->GetFloorCell(0).block->GetCombat()->GetDefenseMask(), 4u);
    // She attacks the hero over her floor and stays in the room.
    for (int32 i = 0; i < 60 * 12 && watch.Get() && boss->GetAttackCount() < 2; ++i) StepFrames(1);
    ASSERT_TRUE(watch.Get());
    EXPECT_GE(boss->GetAttackCount(), 2);
    EXPECT_GT(boss->GetPosition().x, boss->GetArena().GetMin().x - 1.0f);
    EXPECT_LT(boss->GetPosition().x, boss->GetArena().GetMax().x + 1.0f);
}

TEST_F(HesmalinChallengeTest, TheTowerTopPlaysTheWindowIntro) {
    BuildHeroes();
    Enter(GAMESTATE_TOWER_OF_END_4, 20, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_OF_END_4));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    B* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_FALSE(boss->SkipsIntro());
    const std::vector<int32> path = RunToFight(boss, watch, 40.0f);
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), B::kState_Choose);
    for (int32 s : {B::kState_CameraToWindow, B::kState_Blow, B::kState_Descend, B::kState_ToArena}) {
        EXPECT_EQ(std::count(path.begin(), path.end(), s), 1) << s;
    }
    EXPECT_TRUE(boss->HasFightStarted());
}

TEST_F(HesmalinChallengeTest, BeatingHerInTheTowerRunsTheFirstHerosEnding) {
    BuildHeroes();
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    B* boss = static_cast<B*>(EnterAndFindOne(GAMESTATE_TOWER_OF_END_4, B::kTypeKey, kFrame));
    ASSERT_NE(boss, nullptr);
    tbActorWatch watch(boss);
    RunToFight(boss, watch, 40.0f);
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), B::kState_Choose);
    Beat(boss, watch);
    ASSERT_EQ(boss->GetState(), EnemyEntity::kState_Death);
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(player, nullptr);
    tbActor* hero = player->GetActor();
    tbActorWatch heroWatch(hero);
    // Through the slow fall the hero keeps under her, so that she lands in his arms.
    const std::vector<int32> path = RunScene(boss, watch, B::kState_Dormant, 90.0f, [&] {
        ReriruVovadeGiga* giga = boss->GetReriruVovade();
        if (boss->GetState() == B::kState_SlowFall && giga && heroWatch.Get()) {
            hero->SetPosition(giga->GetPosition() - tbVector3(0.0f, 0.5f, 0.0f));
        }
    });
    ASSERT_TRUE(watch.Get());
    ASSERT_EQ(boss->GetState(), B::kState_Dormant) << StatePath::Text(path);
    EXPECT_TRUE(StatePath::InOrder(path, {4, 40, 41, 42, 43, 44, 45, 46, 48, 50, 81})) << StatePath::Text(path);
    EXPECT_EQ(std::count(path.begin(), path.end(), int32(B::kState_Dropped)), 0) << StatePath::Text(path);
    EXPECT_EQ(boss->GetCatcher(), hero);
    EXPECT_FLOAT_EQ(boss->GetWrittenBossValue(), 2.0f);
}

TEST_F(HesmalinChallengeTest, BeatingHerInTheTowerRunsTheAlchemistsEndingUntilHeTakesOver) {
    RidizoZedoveBoss* alchemist = StartAlchemistsFight();
    ASSERT_NE(alchemist, nullptr);
    B* boss = m_hesmalin;
    tbActorWatch alchemistWatch(alchemist);
    std::vector<int32> finale;
    EXPECT_TRUE(PlayerUtil::GetPlayerActive(0)->HasWaitingMarker()) << "he waits on the players";

    // Beaten, he drops onto the giant's ground, glides up stunned, flickers white as the smoke
    // rises behind him and hands over to his giant form.
    // The first hero stands off to the left, facing away, when the blow lands.
    gkEnvPlayer* first = PlayerUtil::GetPlayerActive(0);
    const tbVector3 heroAt = first->GetActor()->GetPosition();
    first->GetActor()->SetPosition(tbVector3(Screen()->GetGameCamera()->GetPosition().x - 8.0f, heroAt.y, heroAt.z));
    first->GetActor()->FaceLeft();
    alchemist->GetCombat().SetHealth(1.0f);
    alchemist->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, alchemist->GetPosition(), 1.0f, 5.0f), 0);
    finale.clear();
    tbVector3 handedOverAt, glideEnd;
    f32 roomHalfWidth = 0.0f;
    int32 ringed = 0, smokeLeft = -1;
    std::vector<f32> blinkRuns;
    int32 lastBlinks = 0;
    bool smokeFacingLeft = false, heroFacesHim = false;
    f32 heroFromCentre = 100.0f;
    std::vector<f32> smokeShownAt(RidizoZedoveBoss::kSmokeCount, -1.0f);
    for (int32 i = 0; i < 1500 && alchemistWatch.Get(); ++i) {
        StepFrames(1);
        if (!alchemistWatch.Get()) break;
        const int32 state = alchemist->GetState();
        const f32 t = alchemist->GetStateComponent().GetTimeInState();
        if (state == RidizoZedoveBoss::kState_DefeatLanding) {
            int32 now = 0;
            for (int32 k = 0; k < 9; ++k) now += alchemist->GetRingEssence(k) != nullptr ? 1 : 0;
            ringed = std::max(ringed, now);
        }
        if (state == RidizoZedoveBoss::kState_TowerReveal && glideEnd.x == 0.0f) {
            // The first hero was walked to the camera's centre and faces him.
            tbActor* hero = PlayerUtil::GetPlayerActive(0)->GetActor();
            heroFromCentre = hero->GetPosition().x - Screen()->GetGameCamera()->GetPosition().x;
            heroFacesHim = hero->IsFacingLeft() == (alchemist->GetPosition().x < hero->GetPosition().x);
        }
        if (state == RidizoZedoveBoss::kState_TowerReveal) {
            glideEnd = alchemist->GetGlideTarget();
            smokeFacingLeft = alchemist->IsFacingLeft();
            if (alchemist->GetFrameBlinks() < lastBlinks) blinkRuns.push_back(t);
            lastBlinks = alchemist->GetFrameBlinks();
            for (int32 k = 0; k < RidizoZedoveBoss::kSmokeCount; ++k) {
                const tbAnimComponent* smoke = alchemist->GetRevealSmoke(k);
                if (smoke && smoke->IsVisible() && smokeShownAt[k] < 0.0f) smokeShownAt[k] = t;
            }
        }
        if (state == RidizoZedoveBoss::kState_TowerHandOver && t > 0.5f && smokeLeft < 0) {
            smokeLeft = 0;
            for (int32 k = 0; k < RidizoZedoveBoss::kSmokeCount; ++k) smokeLeft += alchemist->GetRevealSmoke(k) ? 1 : 0;
        }
        if (finale.empty() || finale.back() != state) {
            finale.push_back(state);
            if (state == RidizoZedoveBoss::kState_TowerHandOver) {
                handedOverAt = alchemist->GetPosition();
                roomHalfWidth = alchemist->GetRoom().GetHalfExtentsRef().x;
            }
        }
    }
    EXPECT_EQ(alchemistWatch.Get(), nullptr) << StatePath::Text(finale);
    EXPECT_TRUE(
        StatePath::InOrder(finale, {RidizoZedoveBoss::kState_Defeat, RidizoZedoveBoss::kState_DefeatLanding,
                                    RidizoZedoveBoss::kState_TowerReveal, RidizoZedoveBoss::kState_TowerHandOver}))
        << StatePath::Text(finale);
    // His figure glided up to 6.4 inside the room's edge, at the camera's height; the giant
    // comes up 3.2 below that.
    EXPECT_EQ(ringed, 9) << "the knights' essences ring him as he glides";
    ASSERT_NE(Screen()->GetGameCamera(), nullptr);
    const tbVector3 camera = Screen()->GetGameCamera()->GetPosition();
    EXPECT_NEAR(glideEnd.y, camera.y, 0.5f);
    EXPECT_NEAR(std::fabs(glideEnd.x - camera.x), roomHalfWidth - 6.4f, 0.5f);
    EXPECT_NEAR(handedOverAt.x, glideEnd.x, 0.01f);
    EXPECT_NEAR(handedOverAt.y, glideEnd.y - 3.2f, 0.01f);
    EXPECT_LE(std::fabs(heroFromCentre), 1.6f + 0.5f);
    EXPECT_TRUE(heroFacesHim);
    // New blink runs at 3.0 and 6.0 s.
    ASSERT_EQ(blinkRuns.size(), 2u);
    EXPECT_NEAR(blinkRuns[0], 3.0f, 0.02f);
    EXPECT_NEAR(blinkRuns[1], 6.0f, 0.02f);
    // Every piece of smoke came in at its turn, row after row from the bottom, and was gone
    // once its outro had played.
    for (int32 k = 0; k < RidizoZedoveBoss::kSmokeCount; ++k) {
        const int32 column = k % RidizoZedoveBoss::kSmokeColumns, row = k / RidizoZedoveBoss::kSmokeColumns;
        const f32 due = RidizoZedoveBoss::RevealSmokeTime(column, row, smokeFacingLeft);
        EXPECT_GE(smokeShownAt[k], due - 0.001f) << k;
        EXPECT_LT(smokeShownAt[k], due + 0.02f) << k;
    }
    EXPECT_EQ(smokeLeft, 0);
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<GigaDevoveBoss>(*Screen()), 1) << "the giant takes over";
    ASSERT_NE(boss->GetSpawnPoint(), nullptr);
    EXPECT_FLOAT_EQ(boss->GetSpawnPoint()->GetKeptValue(0), 3.0f) << "a retry starts at the giant";
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
}

TEST_F(HesmalinChallengeTest, PlayersWhoNeverMoveInHisTowerFightEndItThroughTheSecret) {
    RidizoZedoveBoss* alchemist = StartAlchemistsFight();
    ASSERT_NE(alchemist, nullptr);
    tbActorWatch watch(alchemist);
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(player, nullptr);
    // The hero stands still through his whole fight and takes no harm from it.
    std::vector<int32> path;
    bool markerInSecret = true, markerInFight = true;
    int32 secretAt = -1;
    for (int32 i = 0; i < 60 * 45 && watch.Get(); ++i) {
        PlayerUtil::ExtendInvulnerabilityAllActive(1.0f);
        StepFrames(1);
        if (!watch.Get()) break;
        const int32 state = alchemist->GetState();
        if (path.empty() || path.back() != state) path.push_back(state);
        if (state == RidizoZedoveBoss::kState_TowerSecret && secretAt < 0) secretAt = i + 1;
        if (state == RidizoZedoveBoss::kState_TowerSecret) markerInSecret = player->HasWaitingMarker();
        if (state == RidizoZedoveBoss::kState_Defeat) break;
        if (state != RidizoZedoveBoss::kState_TowerSecret) markerInFight = markerInFight && player->HasWaitingMarker();
    }
    ASSERT_TRUE(watch.Get());
    EXPECT_EQ(alchemist->GetState(), RidizoZedoveBoss::kState_Defeat) << StatePath::Text(path);
    EXPECT_TRUE(StatePath::InOrder(path, {RidizoZedoveBoss::kState_TowerSecret, RidizoZedoveBoss::kState_Defeat}))
        << StatePath::Text(path);
    EXPECT_TRUE(markerInFight) << "he waits on the players while they stand still";
    EXPECT_FALSE(markerInSecret) << "the secret takes the waiting marker off";
    EXPECT_GE(secretAt, 35 * 60) << "not before 35 s of his fight";
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
}

}  // namespace HesmalinChallengeTests
