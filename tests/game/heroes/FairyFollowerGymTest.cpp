#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/FairyFollower.h"
#include "math/tbRandom.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbSampleMobilityGym.h"
#include "tbTestFrame.h"

namespace FairyFollowerGymTests {

namespace {

class FairyFollowerGymTest : public SampleGameTest {
protected:
    /// The first hero in the mobility gym, landed and waiting, with his own fairy; null when
    /// either is missing.
    gkEnvPlayer* EnterWithOwnFairy(FairyFollower** own) {
        *own = nullptr;
        BuildHeroes();
        g_sessionManager.SetCompanionCampaign(1);
        Enter(GAMESTATE_MOBILITY_GYM, 60, kFrame);
        gkEnv* screen = Screen();
        if (!screen) return nullptr;
        StepFrames(300);
        for (FairyFollower* fairy : All<FairyFollower>(screen, FairyFollower::kTypeKey))
            if (fairy->IsHeroCompanion()) *own = fairy;
        return *own ? screen->GetPlayer(0) : nullptr;
    }
};

}  // namespace

TEST_F(FairyFollowerGymTest, MobilityGymCompanionsRoamAndTheHerosFairyFollows) {
    BuildHeroes();
    g_sessionManager.SetCompanionCampaign(1);
    Enter(GAMESTATE_MOBILITY_GYM, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MOBILITY_GYM));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The hero comes in and lands at the start; then he waits there.
    StepFrames(300);
    gkEnvPlayer* player = screen->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    tbActor* hero = player->GetActor();

    int32 level = 0;
    FairyFollower* own = nullptr;
    FairyFollower* sowop = nullptr;
    for (FairyFollower* fairy : All<FairyFollower>(screen, FairyFollower::kTypeKey)) {
        if (fairy->GetMode() == FairyFollower::kMode_Level) ++level;
        if (fairy->GetKind() == 20) sowop = fairy;
        if (fairy->IsHeroCompanion()) own = fairy;
    }
    EXPECT_EQ(level, 3);
    ASSERT_NE(own, nullptr) << "campaign word 1 builds the first hero's companion";
    EXPECT_EQ(own->GetKind(), FairyFollower::kKind_Gorvin);
    EXPECT_EQ(static_cast<tbActor*>(own->GetOwner()), hero);
    // It follows him, or visits the gems near the start on the way.
    const int32 state = own->GetStateMachine().GetState();
    EXPECT_TRUE(state == FairyFollower::kFairyState_Follow || state == FairyFollower::kFairyState_SeekInterest ||
                state == FairyFollower::kFairyState_HoverInterest)
        << state;
    const tbVector3 d = own->GetPosition() - hero->GetPosition();
    EXPECT_LT(std::fabs(d.x), 10.0f);
    EXPECT_LT(std::fabs(d.y), 4.0f);

    // The sowop companion next to the waiting hero keeps out of the view until the glade's
    // attention flag calls it; then it comes home, takes him as its player and stands by him.
    ASSERT_NE(sowop, nullptr);
    EXPECT_EQ(sowop->GetStateMachine().GetState(), FairyFollower::kFairyState_Regroup);
    EXPECT_EQ(sowop->GetOwner(), nullptr);
    g_fairyAttention = 1;
    for (int32 i = 0; i < 300 && sowop->GetStateMachine().GetState() != FairyFollower::kFairyState_StandByPlayer; ++i) {
        StepFrames(1);
    }
    g_fairyAttention = 0;
    EXPECT_EQ(sowop->GetStateMachine().GetState(), FairyFollower::kFairyState_StandByPlayer);
    EXPECT_EQ(static_cast<tbActor*>(sowop->GetOwner()), hero);
    EXPECT_FALSE(m_log.Contains("names no"));
}

TEST_F(FairyFollowerGymTest, TheFairyFlagsHideTheFairyAndBringItToTheHerosSide) {
    FairyFollower* own = nullptr;
    gkEnvPlayer* player = EnterWithOwnFairy(&own);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(own->GetAnim()->IsVisible());

    // A warp moves the hero far off: the fairy is hidden and comes along to where he stands.
    const tbVector3 far = player->GetActor()->GetPosition() + tbVector3(30.0f, 0.0f, 0.0f);
    player->GetActor()->SetPosition(far);
    player->SetFairyFlags(1, 1);
    EXPECT_FALSE(own->GetAnim()->IsVisible());
    EXPECT_LT(std::fabs(own->GetPosition().x - far.x), 6.0f) << "placed beside the hero";
    player->SetFairyFlags(0, 0);
    EXPECT_TRUE(own->GetAnim()->IsVisible());
}

TEST_F(FairyFollowerGymTest, MobilityGymRegionCompanionCyclesAsTheHeroComesAndGoes) {
    BuildHeroes();
    Enter(GAMESTATE_MOBILITY_GYM, 60, kFrame);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The hero comes in and waits at the start, outside the region: its companion ends up
    // waiting out of the view.
    StepFrames(300);
    FairyFollower* vudi = nullptr;
    for (FairyFollower* fairy : All<FairyFollower>(screen, FairyFollower::kTypeKey)) {
        if (fairy->HasRegion()) vudi = fairy;
    }
    ASSERT_NE(vudi, nullptr);
    auto* hero = screen->GetPlayer(0) ? static_cast<Player*>(screen->GetPlayer(0)->GetActor()) : nullptr;
    ASSERT_NE(hero, nullptr);
    std::vector<int32> seen;
    const auto watch = [&](int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            StepFrames(1);
            const int32 state = vudi->GetStateMachine().GetState();
            if (seen.empty() || seen.back() != state) seen.push_back(state);
        }
    };
    EXPECT_EQ(vudi->GetStateMachine().GetState(), FairyFollower::kFairyState_Regroup);
    // He is put inside the region: it comes home and roams there. Its roaming draws its moves:
    // a fixed stream keeps the cycle's timing known.
    tbRandom::Seed(5);
    const tbVector3 inside(tbSampleMobilityGym::kCompanionX[1] + 10.0f, tbSampleMobilityGym::kGroundTop + 2.0f, 0.0f);
    ASSERT_TRUE(vudi->GetRegion().Contains(inside));
    hero->SetPosition(inside, true);
    seen.clear();
    watch(600);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), FairyFollower::kFairyState_RoamRegion)
        << vudi->GetStateMachine().GetTimeInState() << " roam " << vudi->GetRoamTimer() << " hero "
        << hero->GetPosition().x << "," << hero->GetPosition().y << "," << hero->GetPosition().z << " fairy "
        << vudi->GetPosition().x << "," << vudi->GetPosition().y << " region " << vudi->GetRegion().GetCenterRef().x
        << "," << vudi->GetRegion().GetCenterRef().y;
    EXPECT_NE(std::find(seen.begin(), seen.end(), int32(FairyFollower::kFairyState_ReturnToRegion)), seen.end());
    // Back at the start, he leaves it: out it flies (72), waits (73), and the round is closed.
    hero->SetPosition(tbVector3(tbSampleMobilityGym::kStartX, tbSampleMobilityGym::kGroundTop + 2.0f, 0.0f), true);
    seen.clear();
    watch(600);
    const std::vector<int32> out = {FairyFollower::kFairyState_RoamRegion, FairyFollower::kFairyState_FlitAround,
                                    FairyFollower::kFairyState_Regroup};
    EXPECT_EQ(seen, out);
}

TEST_F(FairyFollowerGymTest, TheHerosFairyRestsBesideHimAndReactsToHisDeath) {
    FairyFollower* own = nullptr;
    gkEnvPlayer* entry = EnterWithOwnFairy(&own);
    ASSERT_NE(entry, nullptr);
    auto* hero = static_cast<Player*>(entry->GetActor());
    const auto state = [&own] { return own->GetStateMachine().GetState(); };

    // He sleeps by a camp fire: it rests beside him.
    hero->StartCampfireSleep(false);
    StepFrames(90);
    EXPECT_EQ(state(), FairyFollower::kFairyState_Rest);
    EXPECT_LT(std::fabs(own->GetPosition().x - hero->GetPosition().x), 3.0f);

    // He is struck down: the fairy drops its "death" while he lies there.
    tbActorWatch heroWatch(hero);
    tbActorWatch fairyWatch(own);
    hero->Kill();
    bool down = false;
    for (int32 i = 0; i < 120 && !heroWatch.IsDeleted() && !fairyWatch.IsDeleted(); ++i) {
        StepFrames(1);
        down = down || state() == FairyFollower::kFairyState_OwnerDown;
    }
    EXPECT_TRUE(down);
}

}  // namespace FairyFollowerGymTests
