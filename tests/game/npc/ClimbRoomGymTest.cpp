// The level gym's tower room as the sample data builds it: its host stands by the shaft, and an
// accepted climb brings the platforms down under the hero, lifts him into the shaft with the
// lightning behind and stamps the sections above him; waiting there, the lightning catches him
// and the room comes back as it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/ClimbGameKillLine.h"
#include "npc/ClimbGameNPC.h"
#include "player/PlayerHUD.h"
#include "scene/tbActor.h"
#include "tbSampleClimbRoom.h"
#include "tbSampleLevelGym.h"
#include "world/tbLayerManager.h"

namespace ClimbRoomGymTests {

namespace {

using N = ClimbGameNPC;
/// Columns of the shaft that a climbing hero tries in turn.
constexpr f32 kClearX[4] = {-41.6f, -56.0f, -24.0f, -33.6f};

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
    ASSERT_NE(host->GetAnim(), nullptr);
    EXPECT_TRUE(host->GetAnim()->IsPlaying("idle")) << "the host stands drawn by his shaft";
    const tbVector3 home = host->GetPosition();
    // What the offer's trigger does once the talk is over.
    host->GetStateComponent().SetState(N::kState_Door);
    ASSERT_TRUE(RunUntil(host, N::kState_Lightning, 900)) << m_log.Text();
    ASSERT_NE(host->GetKillLine(), nullptr);
    for (int32 i = 0; i < N::kPlatformCount; ++i) ASSERT_NE(host->GetPlatform(i), nullptr) << i;
    EXPECT_NEAR(host->GetDoorOffset().y, -6.4f, 0.01f) << "the door sank open";
    tbLayerManager* layers = World()->GetEnv()->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 emo = layers->GetLayerIndex("EMO1");
    ASSERT_GE(emo, 0) << "the tower room has its emotion layers";
    ASSERT_GE(layers->GetLayerIndex("PF_GAME_DOOR"), 0);
    ASSERT_TRUE(RunUntil(host, N::kState_Climb, 900)) << m_log.Text();
    EXPECT_GT(heroActor->GetPosition().y, home.y + 4.0f) << "the platforms carried the hero up";
    EXPECT_EQ(host->GetSectionCount(), tbSampleClimbRoom::kTemplateCount - 1);
    EXPECT_FALSE(layers->IsLayerVisible(emo));
    auto* hud = dynamic_cast<PlayerHUD*>(World()->GetEnv()->GetHud(0));
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsFrozen());
    EXPECT_NEAR(hud->GetShift().y, 2.4f, 1e-5f) << "the player HUD makes room for the meter";
    ASSERT_TRUE(RunUntil(host, N::kState_Fade, 60 * 60)) << m_log.Text();
    EXPECT_GE(host->GetSectionsBuilt(), 1) << "a section stood above the view";
    StepFrames(1);
    EXPECT_FALSE(World()->IsMenuGateOpen()) << "no menu opens over the fade";
    ASSERT_TRUE(RunUntil(host, N::kState_Result, 600))
        << "state " << host->GetState() << " hero at " << heroActor->GetPosition().y << " on ground "
        << dynamic_cast<gkEnvPlayer*>(heroActor)->IsOnGround() << " player state "
        << dynamic_cast<gkEnvPlayer*>(heroActor)->GetPlayerState();
    EXPECT_FALSE(host->IsSuccess());
    EXPECT_EQ(hud->GetShift().y, 0.0f);
    EXPECT_TRUE(layers->IsLayerVisible(emo));
    StepFrames(1);
    EXPECT_TRUE(World()->IsMenuGateOpen()) << "the result's talk opens the menus again";
    EXPECT_EQ(host->GetKillLine(), nullptr);
    for (int32 i = 0; i < N::kPlatformCount; ++i) EXPECT_EQ(host->GetPlatform(i), nullptr) << i;
    EXPECT_NEAR(host->GetPosition().y, home.y, 0.01f);
    ASSERT_TRUE(RunUntil(host, N::kState_Idle, 60 * 30)) << host->GetState();
    EXPECT_LT(heroActor->GetPosition().y, home.y + 3.2f) << "the climbing platforms left with the climb: he stands on the floor";
    EXPECT_FALSE(hud->IsFrozen());
    EXPECT_NEAR(host->GetDoorOffset().y, 0.0f, 0.01f) << "the door closed again";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(ClimbRoomGymTest, TalkedToWithUpTheHostOffersTheClimbAndOffersItAgainAfterALoss) {
    AssetManager::GetInstance()->LoadGlobalAssets();
    LoadMenuAssets();
    tbActor* heroActor = nullptr;
    N* host = EnterTowerRoom(&heroActor);
    ASSERT_NE(host, nullptr) << m_log.Text();
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    // Beside the host, Up opens his offer and the climb is chosen with the confirm key.
    const auto accept = [&]() {
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
        MoveHero(heroActor, tbVector3(host->GetPosition().x - 2.0f, heroActor->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
        for (int32 i = 0; i < 120 && !dialogue.IsRunning(); ++i) (i % 2 == 0) ? Press(SDL_SCANCODE_UP) : Frame();
        for (int32 i = 0; i < 30 * 60 && host->GetState() == N::kState_Idle; ++i) IsLineTyped() ? (void)ConfirmLine() : Frame();
        return host->GetState() == N::kState_Door;
    };
    ASSERT_TRUE(accept()) << "the first offer" << m_log.Text();
    const f32 standY = heroActor->GetPosition().y;
    // Waiting on the platforms, the lightning catches him; the room comes back as it was.
    ASSERT_TRUE(RunUntil(host, N::kState_Result, 60 * 90)) << host->GetState();
    for (int32 i = 0; i < 60 * 30 && host->GetState() != N::kState_Idle; ++i) IsLineTyped() ? (void)ConfirmLine() : Frame();
    ASSERT_EQ(host->GetState(), N::kState_Idle);
    EXPECT_NEAR(heroActor->GetPosition().y, standY, 0.1f) << "set down on the floor he walked in on";
    EXPECT_TRUE(accept()) << "the climb is offered again" << m_log.Text();
}

TEST_F(ClimbRoomGymTest, AHeroThatClimbsToTheGoalWinsTheGoldAndTheStampedCourseIsCleared) {
    tbActor* heroActor = nullptr;
    N* host = EnterTowerRoom(&heroActor);
    ASSERT_NE(host, nullptr) << m_log.Text();
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    host->GetStateComponent().SetState(N::kState_Door);
    ASSERT_TRUE(RunUntil(host, N::kState_Climb, 1800)) << m_log.Text();
    // The hero goes up faster than the host, wrapping with the shaft, until he stands past the finish.
    f32 lastY = heroActor->GetPosition().y;
    int32 column = 0;
    bool landed = false;
    for (int32 i = 0; i < 60 * 300 && host->GetState() == N::kState_Climb; ++i) {
        const f32 goal = host->IsFinalPlaced() ? host->GetFinishHeight() + 1.0f : heroActor->GetPosition().y + 0.6f;
        const tbVector3 at = heroActor->GetPosition();
        if (host->IsFinalPlaced() && at.y >= host->GetFinishHeight()) {
            // Past the finish he steps onto the goal section's nearest platform and stands.
            if (!landed) {
                // The lowest stamped platform on which a standing hero is past the finish.
                tbActor* best = nullptr;
                for (int32 k = 0; k < host->CountStamped(); ++k) {
                    tbActor* piece = host->GetStamped(k);
                    if (!piece || piece->GetTypeKey() != 29) continue;
                    const f32 y = piece->GetPosition().y;
                    if (y + 2.0f >= host->GetFinishHeight() && (!best || y < best->GetPosition().y)) best = piece;
                }
                ASSERT_NE(best, nullptr) << "the goal section stands above the finish";
                MoveHero(heroActor, best->GetPosition() + tbVector3(0.0f, 2.4f, 0.0f));
                landed = true;
            }
            StepFrames(1);
            continue;
        }
        // A platform overhead stops him: he tries another column of the shaft.
        if (at.y < lastY + 0.1f && at.y < goal - 0.1f) column = (column + 1) % 4;
        lastY = at.y;
        // Carried up as a platform would, so that his fall speed never builds up.
        PlayerUtil::StopVelocityAllActive();
        if (at.y < goal)
            MoveHero(heroActor, tbVector3(kClearX[column], at.y < goal - 0.6f ? at.y + 0.6f : goal, at.z));
        StepFrames(1);
    }
    ASSERT_EQ(host->GetState(), N::kState_Success)
        << "built " << host->GetSectionsBuilt() << " hero " << heroActor->GetPosition().y << " finish "
        << host->GetFinishHeight() << " on ground " << hero->IsOnGround() << "\n"
        << m_log.Text();
    EXPECT_EQ(host->GetSectionsBuilt(), 17);
    EXPECT_GT(host->CountStamped(), 0);
    ASSERT_TRUE(RunUntil(host, N::kState_Result, 60 * 20)) << host->GetState();
    EXPECT_TRUE(host->IsSuccess());
    EXPECT_EQ(host->GetLastReward(), N::kFirstWinGold);
    EXPECT_EQ(host->CountStamped(), 0);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace ClimbRoomGymTests
