#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/FairyFollower.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbSampleMobilityGym.h"

namespace {

constexpr f32 kStep = 1.0f / 60.0f;

class FairyFollowerGymTest : public SampleGameTest {
protected:
    static void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) tbGameFlow::Update(kStep);
    }
};

}  // namespace

TEST_F(FairyFollowerGymTest, MobilityGymCompanionsRoamAndTheHerosFairyFollows) {
    BuildHeroes();
    g_sessionManager.SetCompanionCampaign(1);
    Enter(GAMESTATE_MOBILITY_GYM, 60, kStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MOBILITY_GYM));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The hero comes in and lands at the start; then he waits there.
    Frames(300);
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

    // The level companion next to the waiting hero takes him as its player and stands by him.
    ASSERT_NE(sowop, nullptr);
    EXPECT_EQ(static_cast<tbActor*>(sowop->GetOwner()), hero);
    EXPECT_EQ(sowop->GetStateMachine().GetState(), FairyFollower::kFairyState_StandByPlayer);
    EXPECT_FALSE(m_log.Contains("names no"));
}

TEST_F(FairyFollowerGymTest, TheHerosFairyRestsBesideHimAndReactsToHisDeath) {
    BuildHeroes();
    g_sessionManager.SetCompanionCampaign(1);
    Enter(GAMESTATE_MOBILITY_GYM, 60, kStep);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    Frames(300);
    gkEnvPlayer* entry = screen->GetPlayer(0);
    ASSERT_NE(entry, nullptr);
    auto* hero = static_cast<Player*>(entry->GetActor());
    FairyFollower* own = nullptr;
    for (FairyFollower* fairy : All<FairyFollower>(screen, FairyFollower::kTypeKey)) {
        if (fairy->IsHeroCompanion()) own = fairy;
    }
    ASSERT_NE(own, nullptr);
    const auto state = [&own] { return own->GetStateMachine().GetState(); };

    // He sleeps by a camp fire: it rests beside him.
    hero->StartCampfireSleep(false);
    Frames(90);
    EXPECT_EQ(state(), FairyFollower::kFairyState_Rest);
    EXPECT_LT(std::fabs(own->GetPosition().x - hero->GetPosition().x), 3.0f);

    // He is struck down: the fairy drops its "death" while he lies there.
    tbActorWatch heroWatch(hero);
    tbActorWatch fairyWatch(own);
    hero->Kill();
    bool down = false;
    for (int32 i = 0; i < 120 && !heroWatch.IsDeleted() && !fairyWatch.IsDeleted(); ++i) {
        Frames(1);
        down = down || state() == FairyFollower::kFairyState_OwnerDown;
    }
    EXPECT_TRUE(down);
}
