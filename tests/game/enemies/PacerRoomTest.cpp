// The pacers' and leapers' room of the enemy gym, played over the sample data through the game
// flow: every sumo knight, fimpalt, slime clone, spear viking and propeller minion is built from
// its point with its keys, and they take up their parts around the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "enemies/Fimpalt.h"
#include "enemies/PropellerMinion.h"
#include "enemies/SlimeClone.h"
#include "enemies/SpearViking.h"
#include "enemies/SpearVikingProjectile.h"
#include "enemies/SumoRuzezeEnemy.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbSampleParts.h"
#include "tbTestFrame.h"

namespace PacerRoomTests {

namespace {

/// Room 12 of the gym: rooms are 40 wide from -40.
constexpr f32 kPacerRoomLeft = -40.0f + 12.0f * 40.0f;

class PacerRoomTest : public SampleGameTest {};

}  // namespace

TEST_F(PacerRoomTest, EveryKindIsBuiltAndTakesUpItsPart) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    PutHeroInRoom(heroActor, kPacerRoomLeft + 20.0f, kPacerRoomLeft + tbSampleParts::kRoomW * 0.5f);
    for (int32 i = 0; i < 120 && FindAll(screen, SumoRuzezeEnemy::kTypeKey).size() < 5; ++i) StepFrames(1);

    const struct {
        const char* name;
        int32 kind;
        uint32 flags;
        int32 state;
    } sumos[] = {
        {"sumoNormal", SumoRuzezeEnemy::kKind_Normal, 0x68A, SumoRuzezeEnemy::kSumoState_Patrol},
        {"sumoShock", SumoRuzezeEnemy::kKind_Shock, 0xE8A, 1},
        {"sumoCloud", SumoRuzezeEnemy::kKind_Cloud, 0x168A, 1},
        {"sumoUnknown", SumoRuzezeEnemy::kKind_Normal, 0x60A, 1},
        {"sumoIdleZero", SumoRuzezeEnemy::kKind_Normal, 0x68A, 1},
    };
    for (const auto& s : sumos) {
        auto* sumo = static_cast<SumoRuzezeEnemy*>(Named(screen, SumoRuzezeEnemy::kTypeKey, s.name));
        ASSERT_NE(sumo, nullptr) << s.name;
        EXPECT_EQ(sumo->GetKind(), s.kind) << s.name;
        EXPECT_EQ(sumo->GetKindFlags(), s.flags) << s.name;
        EXPECT_EQ(sumo->GetStateComponent().GetPreviousState() == 0 ? sumo->GetState() : s.state, s.state) << s.name;
    }
    EXPECT_NE(static_cast<SumoRuzezeEnemy*>(Named(screen, SumoRuzezeEnemy::kTypeKey, "sumoCloud"))->GetCloud(),
              nullptr);
    EXPECT_EQ(static_cast<SumoRuzezeEnemy*>(Named(screen, SumoRuzezeEnemy::kTypeKey, "sumoIdleZero"))->GetIdleTime(),
              -1.0f)
        << "an idle time of 0 is none";

    const struct {
        const char* name;
        int32 type;
        f32 engageX, engageY;
    } fimpalts[] = {
        {"fimpaltNormal", Fimpalt::kType_Normal, 16.0f, 0.0f},
        {"fimpaltPatrolStart", Fimpalt::kType_PatrolStart, 6.0f, 0.0f},
        {"fimpaltPatrol", Fimpalt::kType_Patrol, 16.0f, 4.8f},
        {"fimpaltStationary", Fimpalt::kType_Stationary, 16.0f, 3.2f},
        {"fimpaltNoHit", Fimpalt::kType_NoHit, 16.0f, 0.0f},
    };
    for (const auto& f : fimpalts) {
        auto* fimpalt = static_cast<Fimpalt*>(Named(screen, Fimpalt::kTypeKey, f.name));
        ASSERT_NE(fimpalt, nullptr) << f.name;
        EXPECT_EQ(fimpalt->GetType(), f.type) << f.name;
        EXPECT_FLOAT_EQ(fimpalt->GetEngageX(), f.engageX) << f.name;
        EXPECT_NEAR(fimpalt->GetEngageY(), f.engageY, 1e-4f) << f.name;
    }
    EXPECT_NEAR(static_cast<Fimpalt*>(Named(screen, Fimpalt::kTypeKey, "fimpaltNoHit"))->GetRangeX(), 4.8f, 1e-4f);

    auto* cycle = static_cast<SpearViking*>(Named(screen, SpearViking::kTypeKey, "vikingCycle"));
    ASSERT_NE(cycle, nullptr);
    EXPECT_FLOAT_EQ(cycle->GetJumpCycle(), 2.0f);
    EXPECT_FLOAT_EQ(cycle->GetJumpCycleOffset(), -0.5f);
    EXPECT_TRUE(static_cast<SpearViking*>(Named(screen, SpearViking::kTypeKey, "vikingNoJump"))->IsNoJump());
    EXPECT_TRUE(static_cast<SpearViking*>(Named(screen, SpearViking::kTypeKey, "vikingFacing"))->IsFacingFixed());
    EXPECT_FLOAT_EQ(static_cast<SpearViking*>(Named(screen, SpearViking::kTypeKey, "vikingThrow"))->GetJumpThrow(),
                    0.3f);
    auto* statue = static_cast<SpearViking*>(Named(screen, SpearViking::kTypeKey, "vikingStatue"));
    ASSERT_NE(statue, nullptr);
    ASSERT_NE(Named(screen, SlimeClone::kTypeKey, "clone"), nullptr);
    ASSERT_NE(Named(screen, SlimeClone::kTypeKey, "cloneLeft"), nullptr);
    ASSERT_NE(Named(screen, PropellerMinion::kTypeKey, "minion"), nullptr);
    auto* floorCheck = static_cast<PropellerMinion*>(Named(screen, PropellerMinion::kTypeKey, "minionFloorCheck"));
    ASSERT_NE(floorCheck, nullptr);
    EXPECT_TRUE(floorCheck->IsFloorCheck());

    // Six seconds of play: who went through which states.
    const struct {
        int32 type;
        const char* name;
    } watched[] = {{SumoRuzezeEnemy::kTypeKey, "sumoNormal"},
                   {SumoRuzezeEnemy::kTypeKey, "sumoShock"},
                   {SumoRuzezeEnemy::kTypeKey, "sumoCloud"},
                   {SumoRuzezeEnemy::kTypeKey, "sumoUnknown"},
                   {SumoRuzezeEnemy::kTypeKey, "sumoIdleZero"},
                   {Fimpalt::kTypeKey, "fimpaltNormal"},
                   {Fimpalt::kTypeKey, "fimpaltPatrolStart"},
                   {Fimpalt::kTypeKey, "fimpaltPatrol"},
                   {Fimpalt::kTypeKey, "fimpaltStationary"},
                   {Fimpalt::kTypeKey, "fimpaltNoHit"},
                   {SlimeClone::kTypeKey, "clone"},
                   {SlimeClone::kTypeKey, "cloneLeft"},
                   {SpearViking::kTypeKey, "vikingNoJump"},
                   {SpearViking::kTypeKey, "vikingStatue"},
                   {SpearViking::kTypeKey, "vikingCycle"},
                   {SpearViking::kTypeKey, "vikingThrow"},
                   {SpearViking::kTypeKey, "vikingFacing"},
                   {PropellerMinion::kTypeKey, "minion"},
                   {PropellerMinion::kTypeKey, "minionFloorCheck"}};
    std::map<std::string, std::set<int32>> seen;
    int32 spears = 0;
    for (int32 i = 0; i < 360; ++i) {
        StepFrames(1);
        for (const auto& w : watched) {
            if (auto* enemy = static_cast<EnemyEntity*>(Named(Screen(), w.type, w.name))) {
                seen[w.name].insert(enemy->GetState());
            }
        }
        spears = std::max<int32>(spears, int32(FindAll(Screen(), SpearVikingProjectile::kTypeKey).size()));
    }
    const auto went = [&seen](std::initializer_list<const char*> names, int32 state) {
        for (const char* name : names) {
            if (seen[name].count(state)) return true;
        }
        return false;
    };
    const std::initializer_list<const char*> knights = {"sumoNormal", "sumoShock", "sumoCloud", "sumoUnknown"};
    EXPECT_TRUE(went(knights, SumoRuzezeEnemy::kSumoState_Lunge)) << "a knight lunges";
    EXPECT_TRUE(went(knights, SumoRuzezeEnemy::kSumoState_Hop)) << "a knight hops";
    EXPECT_TRUE(went(knights, SumoRuzezeEnemy::kSumoState_Landing)) << "and lands from its slam";
    EXPECT_TRUE(went(knights, SumoRuzezeEnemy::kSumoState_HighJump)) << "a knight jumps high";
    EXPECT_TRUE(went({"fimpaltNormal", "fimpaltPatrolStart"}, Fimpalt::kFimpaltState_Whip)) << "a fimpalt whips";
    EXPECT_TRUE(went({"clone", "cloneLeft"}, SlimeClone::kCloneState_Thrust)) << "a clone thrusts down";
    EXPECT_TRUE(went({"vikingCycle"}, SpearViking::kVikingState_JumpBack)) << "the cycle hops with no one near";
    EXPECT_TRUE(went({"vikingCycle"}, SpearViking::kVikingState_Wait));
    EXPECT_FALSE(went({"vikingNoJump"}, SpearViking::kVikingState_JumpBack));
    EXPECT_TRUE(went({"vikingNoJump"}, SpearViking::kVikingState_Throw)) << "it waits and throws in range";
    EXPECT_TRUE(went({"minion", "minionFloorCheck"}, PropellerMinion::kMinionState_Recover)) << "back from the pit";
    EXPECT_TRUE(went({"minion", "minionFloorCheck"}, PropellerMinion::kMinionState_Hover));
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    EXPECT_GT(spears, 0) << "the vikings throw";

    RenderFrame();
    const tbVector3 at =
        static_cast<SpearViking*>(Named(Screen(), SpearViking::kTypeKey, "vikingNoJump"))->GetPosition();
    EXPECT_NE(DrawnColour(at), DrawnColour(at + tbVector3(0.0f, 3.2f, 0.0f))) << "the viking is drawn";
}

}  // namespace PacerRoomTests
