// The undead's room of the enemy gym, played over the sample data through the game flow: every
// skeleton, the head, the big skeleton, the zombies and the mole minions are built from their
// points and take up their parts; troll moles thrown into the room run; the room is drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "enemies/MoleMinion.h"
#include "enemies/SkeletonEnemy.h"
#include "enemies/SkeletonHead.h"
#include "enemies/SuperSkeleton.h"
#include "enemies/TrollMole.h"
#include "enemies/ZombieEnemy.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbGameCamera.h"
#include "framework/gkEnv.h"
#include "tbSampleEnemyGym.h"
#include "tbSampleParts.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace UndeadRoomTests {

namespace {

/// Room 11 of the gym: rooms are 40 wide from -40.
constexpr f32 kUndeadRoomLeft = -40.0f + 11.0f * 40.0f;

class UndeadRoomTest : public SampleGameTest {};

}  // namespace

TEST_F(UndeadRoomTest, EveryVariantIsBuiltAndMovesInTheRoom) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The hero is put in the room's middle, body and all; the camera follows him there and the
    // room's points spawn.
    PutHeroInRoom(heroActor, kUndeadRoomLeft + 14.0f, kUndeadRoomLeft + tbSampleParts::kRoomW * 0.5f);
    for (int32 i = 0; i < 120 && FindAll(screen, SkeletonEnemy::kTypeKey).size() < 7; ++i) StepFrames(1);
    const struct {
        const char* name;
        int32 type;
    } skeletons[] = {{"skeleton", SkeletonEnemy::kType_Normal},        {"skeletonHeavy", SkeletonEnemy::kType_Heavy},
                     {"skeletonHead", SkeletonEnemy::kType_Head},      {"skeletonHeadless", SkeletonEnemy::kType_Head},
                     {"skeletonRise", SkeletonEnemy::kType_Rise},      {"skeletonJumpIn", SkeletonEnemy::kType_Normal},
                     {"skeletonNoEngage", SkeletonEnemy::kType_Normal}};
    for (const auto& s : skeletons) {
        auto* skeleton = static_cast<SkeletonEnemy*>(Named(screen, SkeletonEnemy::kTypeKey, s.name));
        ASSERT_NE(skeleton, nullptr) << s.name;
        EXPECT_EQ(skeleton->GetType(), s.type) << s.name;
    }
    auto* jumpIn = static_cast<SkeletonEnemy*>(Named(screen, SkeletonEnemy::kTypeKey, "skeletonJumpIn"));
    EXPECT_TRUE(jumpIn->IsOnExitRange());
    auto* head = static_cast<SkeletonHead*>(Named(screen, SkeletonHead::kTypeKey, "headUnbreakable"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetHeadType(), SkeletonHead::kHead_Unbreakable);
    auto* big = static_cast<SuperSkeleton*>(Named(screen, SuperSkeleton::kTypeKey, "superSkeletonNoPit"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetState(), SuperSkeleton::kSuperState_Pile);
    EXPECT_NE(big->GetEnemyFlags() & EnemyEntity::kEnemyFlag_HazardProof, 0u);
    for (const char* name : {"zombieOut", "zombieTomb", "zombieExit", "zombieLate"}) {
        EXPECT_NE(Named(screen, ZombieEnemy::kTypeKey, name), nullptr) << name;
    }
    auto* fire = static_cast<MoleMinion*>(Named(screen, MoleMinion::kTypeKey, "moleMinionFire"));
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->IsFire());
    ASSERT_NE(Named(screen, MoleMinion::kTypeKey, "moleMinion"), nullptr);

    const f32 floor = tbSampleEnemyGym::kFloorTop;
    // Thrown toward the walls, clear of the pit.
    auto* troll = new TrollMole(screen, nullptr, tbVector3(kUndeadRoomLeft + 4.0f, floor + 2.0f, 0.0f),
                                tbVector3(-1.0f, 1.0f, 0.0f), false);
    screen->AddActor(troll);
    auto* strong = new TrollMole(screen, nullptr, tbVector3(kUndeadRoomLeft + 37.0f, floor + 2.0f, 0.0f),
                                 tbVector3(1.0f, 1.0f, 0.0f), true);
    screen->AddActor(strong);
    auto* plain = static_cast<SkeletonEnemy*>(Named(screen, SkeletonEnemy::kTypeKey, "skeleton"));
    const tbVector3 plainStart = plain->GetPosition();
    tbActorWatch trollWatch(troll), strongWatch(strong);
    bool ran = false, strongRan = false;
    for (int32 i = 0; i < 60 && !(ran && strongRan); ++i) {
        StepFrames(1);
        ran = ran || (!trollWatch.IsDeleted() && troll->GetState() == TrollMole::kTrollState_Run);
        strongRan = strongRan || (!strongWatch.IsDeleted() && strong->GetState() == TrollMole::kTrollState_Run);
    }
    EXPECT_TRUE(ran) << "the troll mole lands and runs";
    EXPECT_TRUE(strongRan);
    StepFrames(60 * 2);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    const auto* mole = static_cast<MoleMinion*>(Named(Screen(), MoleMinion::kTypeKey, "moleMinion"));
    ASSERT_NE(mole, nullptr);
    EXPECT_GT(mole->GetAttackCount(), 0) << "the mole minion is firing";
    const auto* out = static_cast<ZombieEnemy*>(Named(Screen(), ZombieEnemy::kTypeKey, "zombieOut"));
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out->GetState(), ZombieEnemy::kZombieState_Buried);
    EXPECT_GT(std::fabs(plain->GetPosition().x - plainStart.x) + std::fabs(plain->GetPosition().y - plainStart.y),
              0.0f);

    RenderFrame();
    const tbVector3 at =
        static_cast<SkeletonEnemy*>(Named(Screen(), SkeletonEnemy::kTypeKey, "skeletonNoEngage"))->GetPosition();
    EXPECT_NE(DrawnColour(at), DrawnColour(at + tbVector3(0.0f, 3.2f, 0.0f))) << "the skeleton is drawn";
}

}  // namespace UndeadRoomTests
