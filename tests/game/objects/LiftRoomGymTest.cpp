// The level gym's room of lifts as the sample data builds it: its six lifts come in with the
// hero, their links resolved, and the see-saw sinks under the hero and lifts its other pan.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "objects/TorqueLift.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"
#include "tbSampleLevelGym.h"
#include "tbSampleLifts.h"

namespace LiftRoomGymTests {

namespace {

class LiftRoomGymTest : public SampleGameTest {};

TEST_F(LiftRoomGymTest, TheSeeSawSinksUnderTheFirstHero) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* env = World()->GetEnv();
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    const f32 left = tbSampleLevelGym::kLiftRoomLeft;
    MoveHero(heroActor, tbVector3(left + 2.0f, heroActor->GetPosition().y + 0.2f, 0.0f));
    for (int32 i = 0; i < 240 && (env->IsRoomTransitionRunning() || !env->FindActorByType(TorqueLift::kTypeKey)); ++i)
        StepFrames(1);
    StepFrames(5);
    ASSERT_EQ(env->CountActorsByType(TorqueLift::kTypeKey), 6u) << m_log.Text();
    auto* pressed = static_cast<TorqueLift*>(env->FindActorBySpawnName(tbSampleLifts::kSeeSawLeft));
    auto* other = static_cast<TorqueLift*>(env->FindActorBySpawnName(tbSampleLifts::kSeeSawRight));
    ASSERT_TRUE(pressed && other);
    EXPECT_EQ(pressed->GetLink(0), other);
    EXPECT_EQ(other->GetLink(0), pressed);
    EXPECT_EQ(pressed->GetPieceCount(), 6u);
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

}  // namespace

}  // namespace LiftRoomGymTests
