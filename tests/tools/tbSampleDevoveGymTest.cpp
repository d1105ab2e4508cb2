// The devove gym, entered as the game enters it: its solids hold what the bombs meet. A tracer
// bomb thrown down onto the raised block sends its pair along the top and over both corners,
// and a vat made over the drop falls out of view and breaks there.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "effects/Explosion.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RidizoZedoveTracer.h"
#include "heroes/RidizoZedoveVat.h"
#include "tbActorWatch.h"
#include "tbSampleDevoveGym.h"
#include "tbTestFrame.h"

namespace tbSampleDevoveGymTests {

namespace {

using tbSampleDevoveGymTest = SampleGameTest;
namespace Gym = tbSampleDevoveGym;

void Frames(int32 n) {
    for (int32 i = 0; i < n; ++i) tbGameFlow::Update(kFrame);
}

TEST_F(tbSampleDevoveGymTest, TracersRunOverTheBlockAndTheVatBreaksBelowTheDrop) {
    Enter(GAMESTATE_DEVOVE_GYM, 20, kFrame);
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    Explosion::ClearRecent();

    const f32 middle = (Gym::kBlockLeft + Gym::kBlockRight) * 0.5f;
    auto* bomb = new RidizoZedoveBomb(
        env, {tbVector3(middle, Gym::kBlockTop + 1.0f, 0.0f), tbVector3(1.0f, -10.0f, 0.0f), 0},
        {RidizoZedoveBomb::kCasing_Bounce, RidizoZedoveBomb::kFuse_Impact, RidizoZedoveBomb::kPowder_Tracer}, false);
    env->AddActor(bomb);
    tbActor* tracers[2] = {};
    for (int32 i = 0; i < 20 && env->FindActorsByType(2, tracers, RidizoZedoveTracer::kTypeKey) < 2; ++i) Frames(1);
    ASSERT_EQ(env->FindActorsByType(2, tracers, RidizoZedoveTracer::kTypeKey), 2u) << m_log.Text();
    tbActorWatch first(tracers[0]), second(tracers[1]);
    // Both crawl off the block's top, one over each corner, and down its faces.
    bool down[2] = {false, false};
    for (int32 i = 0; i < 60; ++i) {
        Frames(1);
        for (int32 k = 0; k < 2; ++k) {
            if ((k == 0 ? first : second).IsLeaving()) continue;
            auto* t = static_cast<RidizoZedoveTracer*>(tracers[k]);
            if (t->GetGravityVector().x != 0.0f && t->GetVelocity().y < 0.0f) down[k] = true;
        }
    }
    EXPECT_TRUE(down[0]);
    EXPECT_TRUE(down[1]);

    // The vat meets no level solid: made over the drop, it falls out of view and breaks there.
    Explosion::ClearRecent();
    auto* vat = new RidizoZedoveVat(env, nullptr, tbVector3(Gym::kFloorRight + 4.0f, 4.0f, 0.0f), -1);
    env->AddActor(vat);
    tbActorWatch watch(vat);
    for (int32 i = 0; i < 300 && !watch.IsLeaving() && !watch.IsDeleted(); ++i) Frames(1);
    Frames(2);
    ASSERT_EQ(Explosion::GetRecent().size(), 1u);
    EXPECT_LT(Explosion::GetRecent().back().position.y, Gym::kFloorTop);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleDevoveGymTests
