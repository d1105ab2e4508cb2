// The level gym's room of bird statues as the sample data builds it: the statues come in with
// the hero from the "RainbowBridge" rows, the free one slides and leaves a bridge, and the one
// before the wall only shakes.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "objects/RainbowBridge.h"
#include "objects/RainbowBridgeBird.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"
#include "tbSampleLevelGym.h"
#include "tbSampleRainbow.h"

namespace BirdRoomGymTests {

namespace {

class BirdRoomGymTest : public SampleGameTest {
protected:
    /// The first hero moved into the bird room once he has landed; null when he has no body.
    tbActor* EnterBirdRoom() {
        tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
        auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
        if (!hero || !hero->GetBody()) return nullptr;
        gkEnv* env = World()->GetEnv();
        for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
        MoveHero(heroActor,
                 tbVector3(tbSampleLevelGym::kBirdRoomLeft + 16.0f, heroActor->GetPosition().y + 0.2f, 0.0f));
        for (int32 i = 0;
             i < 240 && (env->IsRoomTransitionRunning() || !env->FindActorByType(RainbowBridgeBird::kTypeKey)); ++i)
            StepFrames(1);
        return heroActor;
    }
    static AttackData SideBlow(f32 knockbackX) {
        AttackDef def;
        def.m_type = 5;
        AttackData attack(def);
        attack.SetPlayerIndex(0);
        attack.SetKnockbackDir(tbVector3(knockbackX, 0.0f, 0.0f));
        return attack;
    }
    RainbowBridgeBird* Statue(const char* name) {
        return dynamic_cast<RainbowBridgeBird*>(World()->GetEnv()->FindActorBySpawnName(name));
    }
};

TEST_F(BirdRoomGymTest, TheFreeStatueLeavesABridgeAndTheWalledOneOnlyShakes) {
    ASSERT_NE(EnterBirdRoom(), nullptr);
    StepFrames(5);
    RainbowBridgeBird* free = Statue(tbSampleRainbow::kSlideBird);
    RainbowBridgeBird* walled = Statue(tbSampleRainbow::kWallBird);
    ASSERT_TRUE(free && walled) << m_log.Text();
    ASSERT_TRUE(Statue(tbSampleRainbow::kDipBird) && Statue(tbSampleRainbow::kDropBird));
    const f32 startX = free->GetBodyA()->GetPosition().x;
    free->OnDamaged(SideBlow(1.0f));
    walled->OnDamaged(SideBlow(1.0f));
    StepFrames(12);
    EXPECT_TRUE(walled->GetBridges().empty());
    EXPECT_TRUE(walled->IsShaking());
    for (int32 i = 0; i < 120 && free->GetState() == RainbowBridgeBird::kState_Slide; ++i) StepFrames(1);
    EXPECT_NEAR(free->GetBodyA()->GetPosition().x - startX, 9.6f, 0.5f);
    ASSERT_EQ(free->GetBridges().size(), 1u);
    EXPECT_GE(free->GetBridges().front()->GetVisibleSegmentCount(), 5u);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace BirdRoomGymTests
