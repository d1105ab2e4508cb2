// The level gym's room of switches and dig blocks as the sample data builds it: its objects come
// in with the hero, the "ON" log block stands while number 1 is off, and a struck toggle raises
// the log block of number 2.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/GameStateTable.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "objects/SecretPFDirt.h"
#include "objects/SwitchToggle.h"
#include "objects/VariableBlockObject.h"
#include "objects/WaterBlock.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"
#include "tbSampleLevelGym.h"

namespace SwitchRoomGymTests {

namespace {

constexpr f32 kSwitchRoomCentreX = tbSampleLevelGym::kSwitchRoomLeft + 20.0f;
constexpr int32 kToggleType = SwitchToggle::kTypeKey;
constexpr int32 kLogType = WaterBlock::kTypeKey;

class SwitchRoomGymTest : public SampleGameTest {};

TEST_F(SwitchRoomGymTest, TheRoomsSwitchesDriveTheirBlocks) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* env = World()->GetEnv();
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    const tbVector3 to(kSwitchRoomCentreX + 6.0f, heroActor->GetPosition().y + 0.2f, 0.0f);
    MoveHero(heroActor, to);
    for (int32 i = 0; i < 240 && (env->IsRoomTransitionRunning() || !env->FindActorByType(kToggleType)); ++i)
        StepFrames(1);
    auto* toggle = static_cast<SwitchToggle*>(env->FindActorByType(kToggleType));
    ASSERT_NE(toggle, nullptr) << m_log.Text();
    StepFrames(10);
    EXPECT_EQ(env->CountActorsByType(kLogType), 4u);
    EXPECT_GE(env->CountActorsByType(VariableBlockObject::kTypeKey), 7u);
    EXPECT_GE(env->CountActorsByType(SecretPFDirt::kTypeKey), 5u);
    tbActor* logs[4];
    const uint32 count = env->FindActorsByType(4, logs, kLogType);
    WaterBlock* toggled = nullptr;
    uint32 solid = 0;
    for (uint32 i = 0; i < count; ++i) {
        auto* log = static_cast<WaterBlock*>(logs[i]);
        if (log->IsSolid()) ++solid;
        if (std::fabs(log->GetPosition().x - toggle->GetPosition().x) < 3.0f) toggled = log;
    }
    EXPECT_EQ(solid, 1u) << "only the \"ON\" block stands while number 1 is off";
    ASSERT_NE(toggled, nullptr);
    EXPECT_FALSE(toggled->IsSolid());
    AttackDef def;
    def.m_type = 1;
    toggle->OnDamaged(AttackData(def));
    StepFrames(40);
    EXPECT_TRUE(env->GetSwitchManager()->IsOn(2));
    EXPECT_TRUE(toggled->IsSolid()) << "the toggle raises its log block";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace SwitchRoomGymTests
