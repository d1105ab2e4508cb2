// Vova in the sample enemy gym, as a player meets him: he runs after the hero and, once the
// hero comes near the wall spot on the run-up's left wall, leaps at it and clings there until
// the hero walks away.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "StatePath.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "tbSampleEnemyGym.h"
#include "towns/VovaNPC.h"

namespace VovaSampleTests {

namespace {

using V = VovaNPC;

class VovaSampleTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        BuildHeroes();
    }
    /// Frames with the hero held at `heroX` until Vova is in `state`, at most `frames`.
    bool HoldHeroUntil(f32 heroX, int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (tbActor* hero = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr)
                hero->SetPosition(tbVector3(heroX, tbSampleEnemyGym::kFloorTop + 1.0f, 0.0f));
            StepFrames(1);
            if (!V::s_instance) return false;
            StatePath::Note(m_path, V::s_instance->GetState());
            if (V::s_instance->GetState() == state) return true;
        }
        return false;
    }
    std::vector<int32> m_path;
};

}  // namespace

TEST_F(VovaSampleTest, HeFollowsTheHeroAndClingsAtTheMarkedWall) {
    Enter(GAMESTATE_ENEMY_GYM, 60);
    ASSERT_NE(World(), nullptr);
    ASSERT_NE(V::s_instance, nullptr);
    EXPECT_FALSE(V::s_instance->IsScripted());
    // The hero goes to the run-up, a few steps from its left wall: Vova runs after him.
    ShowRoom(-20.0f);
    ASSERT_TRUE(HoldHeroUntil(-30.0f, V::kState_Cling, 60 * 20)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {V::kState_Run, V::kState_Jump, V::kState_WallGrab, V::kState_Cling}))
        << StatePath::Text(m_path);
    EXPECT_EQ(V::s_instance->GetTargetFacing(), 1);
    // Out of the spot's range (left 3.2, right 16 and 3.2 to leave): he lets go.
    ASSERT_TRUE(HoldHeroUntil(-15.0f, V::kState_WallLeave, 60 * 3)) << StatePath::Text(m_path);
}

}  // namespace VovaSampleTests
