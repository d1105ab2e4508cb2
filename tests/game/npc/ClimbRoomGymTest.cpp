// The level gym's tower room as the sample data builds it: its host stands by the shaft, and an
// accepted climb brings the platforms down under the hero, lifts him into the shaft with the
// lightning behind and stamps the sections above him; waiting there, the lightning catches him
// and the room comes back as it was.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/ClimbGameKillLine.h"
#include "npc/ClimbGameNPC.h"
#include "scene/tbActor.h"
#include "tbSampleClimbRoom.h"
#include "tbSampleLevelGym.h"

namespace ClimbRoomGymTests {

namespace {

using N = ClimbGameNPC;

class ClimbRoomGymTest : public SampleGameTest {
protected:
    /// The first hero walked into the tower room, and its host once he has come in.
    N* EnterTowerRoom(tbActor** heroOut) {
        tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
        auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
        if (!hero || !hero->GetBody()) return nullptr;
        gkEnv* env = World()->GetEnv();
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
        MoveHero(heroActor, tbVector3(-60.0f + 14.0f, heroActor->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0; i < 240 && (env->IsRoomTransitionRunning() || !env->FindActorByType(N::kTypeKey)); ++i)
            StepFrames(1);
        *heroOut = heroActor;
        return static_cast<N*>(env->FindActorByType(N::kTypeKey));
    }
    static bool RunUntil(N* host, int32 state, int32 most) {
        for (int32 i = 0; i < most && host->GetState() != state; ++i) StepFrames(1);
        return host->GetState() == state;
    }
};

}  // namespace

TEST_F(ClimbRoomGymTest, AnAcceptedClimbRisesIntoTheShaftAndTheLightningCatchesAHeroThatWaits) {
    tbActor* heroActor = nullptr;
    N* host = EnterTowerRoom(&heroActor);
    ASSERT_NE(host, nullptr) << m_log.Text();
    const tbVector3 home = host->GetPosition();
    // What the offer's trigger does once the talk is over.
    host->GetStateComponent().SetState(N::kState_Door);
    ASSERT_TRUE(RunUntil(host, N::kState_Lightning, 900)) << m_log.Text();
    ASSERT_NE(host->GetKillLine(), nullptr);
    for (int32 i = 0; i < N::kPlatformCount; ++i) ASSERT_NE(host->GetPlatform(i), nullptr) << i;
    ASSERT_TRUE(RunUntil(host, N::kState_Climb, 900)) << m_log.Text();
    EXPECT_GT(heroActor->GetPosition().y, home.y + 4.0f) << "the platforms carried the hero up";
    EXPECT_EQ(host->GetSectionCount(), tbSampleClimbRoom::kTemplateCount - 1);
    ASSERT_TRUE(RunUntil(host, N::kState_Fade, 60 * 60)) << m_log.Text();
    EXPECT_GE(host->GetSectionsBuilt(), 1) << "a section stood above the view";
    ASSERT_TRUE(RunUntil(host, N::kState_Result, 600))
        << "state " << host->GetState() << " hero at " << heroActor->GetPosition().y << " on ground "
        << dynamic_cast<gkEnvPlayer*>(heroActor)->IsOnGround() << " player state "
        << dynamic_cast<gkEnvPlayer*>(heroActor)->GetPlayerState();
    EXPECT_FALSE(host->IsSuccess());
    EXPECT_EQ(host->GetKillLine(), nullptr);
    for (int32 i = 0; i < N::kPlatformCount; ++i) EXPECT_EQ(host->GetPlatform(i), nullptr) << i;
    EXPECT_NEAR(host->GetPosition().y, home.y, 0.01f);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace ClimbRoomGymTests
