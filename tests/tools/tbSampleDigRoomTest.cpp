// The level gym's dig room, entered as the game enters the gym with the camera moved into it:
// its piles, grave, dig-through pile, clods, mound and pushing rectangle are built from their
// spawn points, the pile in the pool knows it is under water, and struck as a hero's attacks
// strike them the pile, the mound and the camp fire's pit pay exactly their money.
#include <gtest/gtest.h>

#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbHash.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/AreaDisplacer.h"
#include "objects/DigClod.h"
#include "objects/DigPile.h"
#include "objects/DigPileBig.h"
#include "objects/FireBury.h"
#include "DigTestKit.h"
#include "SampleGameTest.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "towns/CampFire.h"

namespace tbSampleDigRoomTests {

namespace {

/// The room's centre: the gym's rooms are 40 units wide from -20.
constexpr f32 kRoomCentre = -20.0f + 6.0f * 40.0f + 20.0f;

class tbSampleDigRoomTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // No hero walks the gym: the test holds the camera in the room, as a hero standing
        // there would, and strikes with the attacks a hero's would carry.
        EntityFactory::RegisterHero("GorvinRuzeze", nullptr);
    }
    /// Frames with the camera held in the room.
    static void Run(gkWorld* world, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            ShowRoom(kRoomCentre);
            world->Update(1.0f / 60);
        }
    }
};

using DigTestKit::Hit;

int32 GemTotal(gkEnv* env) { return DigTestKit::GemTotal(*env); }

TEST_F(tbSampleDigRoomTest, TheGymRoomOfDigObjectsPaysItsMoney) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kRoomCentre);
    Run(world, 6);

    EXPECT_EQ(env->CountActorsByType(DigPile::kTypeKey), 5u);
    EXPECT_EQ(env->CountActorsByType(DigClod::kTypeKey), 3u);
    EXPECT_EQ(env->CountActorsByType(DigPileBig::kTypeKey), 1u);
    EXPECT_EQ(env->CountActorsByType(AreaDisplacer::kTypeKey), 1u);
    auto* wet = static_cast<DigPile*>(Named(env, DigPile::kTypeKey, "dig_pile_water"));
    ASSERT_NE(wet, nullptr);
    EXPECT_TRUE(wet->IsInWater()) << "the pool is a water volume";
    auto* grave = static_cast<DigPile*>(Named(env, DigPile::kTypeKey, "dig_grave"));
    ASSERT_NE(grave, nullptr);
    EXPECT_TRUE(grave->IsGrave());
    auto* clod = static_cast<DigClod*>(Named(env, DigClod::kTypeKey, "dig_clod_left"));
    ASSERT_NE(clod, nullptr);
    EXPECT_EQ(clod->GetMoney(), 65535u) << "a MONEYDROP past 16 bits pays the most that fits";
    EXPECT_TRUE(clod->IsFacingLeft());

    auto* pile = static_cast<DigPile*>(Named(env, DigPile::kTypeKey, "dig_pile"));
    ASSERT_NE(pile, nullptr);
    tbActorWatch pileWatch(pile);
    const int32 before = GemTotal(env);
    for (int32 dig = 0; dig < 5 && !pileWatch.IsLeaving(); ++dig) {
        pile->GetCombat().ReceiveHit(Hit(DigObject::kAttack_DigSlash), 0);
        Run(world, 15);
    }
    EXPECT_TRUE(pileWatch.IsDeleted());
    const int32 paid = GemTotal(env) - before;
    EXPECT_GE(paid, 150);
    EXPECT_LE(paid, 4 * 11 + 110);

    auto* mound = static_cast<DigPileBig*>(Named(env, DigPileBig::kTypeKey, "dig_mound"));
    ASSERT_NE(mound, nullptr);
    tbActorWatch moundWatch(mound);
    mound->GetCombat().ReceiveHit(Hit(DigObject::kAttack_Thrust), 0);
    Run(world, 4 * 60);
    EXPECT_TRUE(moundWatch.IsDeleted());
    EXPECT_EQ(GemTotal(env) - before - paid, 250);

    // Away from the camp fire's night its pit burns, and a burning pit is not dug.
    auto* camp = static_cast<CampFire*>(Named(env, CampFire::kTypeKey, "dig_camp_fire"));
    ASSERT_NE(camp, nullptr);
    FireBury* pit = camp->GetFirePit();
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->GetState(), FireBury::kState_Night);
    EXPECT_EQ(pit->GetCombat().ReceiveHit(Hit(DigObject::kAttack_Explosion, DigObject::kHitFlag_Breaks), 0), 0u);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleDigRoomTests
