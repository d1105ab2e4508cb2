// The level gym's room of lifts as the sample data builds it: its six lifts come in with the
// hero, their links resolved, and the see-saw sinks under the hero and lifts its other pan; its
// "ESCAPE" warp over the ceiling offers the leave prompt.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "objects/TornadoWarp.h"
#include "objects/TorqueLift.h"
#include "objects/Warp.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"
#include "tbSampleLevelGym.h"
#include "tbSampleLifts.h"

namespace LiftRoomGymTests {

namespace {

class LiftRoomGymTest : public SampleGameTest {
protected:
    /// The first hero in the gym, moved into the lift room once he has landed, and the screen once
    /// an object of `type` has come in with him (null when he has no body).
    tbActor* EnterLiftRoom(int32 type) {
        tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
        auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
        if (!hero || !hero->GetBody()) return nullptr;
        gkEnv* env = World()->GetEnv();
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
        MoveHero(heroActor, tbVector3(tbSampleLevelGym::kLiftRoomLeft + 8.0f, heroActor->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0; i < 240 && (env->IsRoomTransitionRunning() || !env->FindActorByType(type)); ++i)
            StepFrames(1);
        return heroActor;
    }
};

TEST_F(LiftRoomGymTest, TheSeeSawSinksUnderTheFirstHero) {
    tbActor* heroActor = EnterLiftRoom(TorqueLift::kTypeKey);
    ASSERT_NE(heroActor, nullptr);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    gkEnv* env = World()->GetEnv();
    StepFrames(5);
    ASSERT_EQ(env->CountActorsByType(TorqueLift::kTypeKey), 6u) << m_log.Text();
    auto* pressed = static_cast<TorqueLift*>(env->FindActorBySpawnName(tbSampleLifts::kSeeSawLeft));
    auto* other = static_cast<TorqueLift*>(env->FindActorBySpawnName(tbSampleLifts::kSeeSawRight));
    ASSERT_TRUE(pressed && other);
    EXPECT_EQ(pressed->GetLink(0), other);
    EXPECT_EQ(other->GetLink(0), pressed);
    EXPECT_EQ(pressed->GetPieceCount(), 6u);
    EXPECT_EQ(env->CountActorsByType(TornadoWarp::kTypeKey), 3u);
    // The hero drops onto the left pan's cap (a hero's place is the middle of its body).
    const tbPhysicsCharacterBox2D* cap = pressed->GetBody();
    const f32 top = cap->GetPosition().y + cap->GetHalfExtents().y;
    MoveHero(heroActor, tbVector3(pressed->GetPosition().x, top + hero->GetBody()->GetHalfExtents().y + 0.3f, 0.0f));
    for (int32 i = 0; i < 120 && pressed->GetState() != TorqueLift::kState_Sinking; ++i) StepFrames(1);
    EXPECT_EQ(pressed->GetState(), TorqueLift::kState_Sinking) << m_log.Text();
    StepFrames(30);
    EXPECT_LT(pressed->GetPosition().y, pressed->GetHome().y - 0.3f);
    EXPECT_GT(other->GetPosition().y, other->GetHome().y + 0.2f);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(LiftRoomGymTest, TheEscapeWarpOffersTheLeavePrompt) {
    tbActor* heroActor = EnterLiftRoom(Warp::kTypeKey);
    ASSERT_NE(heroActor, nullptr);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    gkEnv* env = World()->GetEnv();
    auto* warp = static_cast<Warp*>(env->FindActorBySpawnName(tbSampleLifts::kEscapeWarp));
    ASSERT_NE(warp, nullptr) << m_log.Text();
    EXPECT_FALSE(warp->CanLeave());
    EXPECT_EQ(warp->GetPrompt(), nullptr);
    // Walking and riding below it, the hero is not inside; on top of the ceiling he is.
    StepFrames(30);
    EXPECT_EQ(warp->GetPrompt(), nullptr);
    const f32 ceilingTop =
        warp->GetPosition().y - tbSampleLifts::kEscapeWarpAboveFloor + tbSampleLifts::kCeilingAboveFloor + 0.8f;
    MoveHero(heroActor,
             tbVector3(warp->GetPosition().x, ceilingTop + hero->GetBody()->GetHalfExtents().y + 0.3f, 0.0f));
    for (int32 i = 0; i < 60 && !warp->GetPrompt(); ++i) StepFrames(1);
    EXPECT_NE(warp->GetPrompt(), nullptr) << m_log.Text();
    EXPECT_EQ(tbGameFlow::GetNextState(), tbGameFlow::kGameStateNone) << "the prompt asks; the level goes on";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace LiftRoomGymTests
