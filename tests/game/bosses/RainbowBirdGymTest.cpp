// The rainbow bird's room of the enemy gym, played over the sample data through the game flow:
// the bird is built from its point over two slash lanterns and walls the room in; a blow that
// reaches it spits a rainbow platform, and beaten it lets every lantern be targeted again and
// opens only the right wall.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleGameTest.h"
#include "bosses/RainbowBird.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "objects/InfiniteSlashObject.h"
#include "objects/RainbowBridge.h"
#include "physics/tbPhysicsShape.h"
#include "tbActorWatch.h"
#include "tbSampleParts.h"
#include "tbSampleRainbowBird.h"

namespace RainbowBirdGymTests {

namespace {

/// Room 20 of the gym: rooms are 40 wide from -40.
constexpr f32 kBirdRoomLeft = -40.0f + 20.0f * 40.0f;

class RainbowBirdGymTest : public SampleGameTest {
protected:
    static uint32 WallCategory(int32 side) {
        const tbPhysicsShape& wall = Screen()->GetScreenWall(side);
        return wall.IsValid() ? wall.GetCategoryBits() : 0u;
    }
    static bool StepUntil(f32 seconds, const std::function<bool()>& done) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [] { StepFrames(1); }, done);
    }
};

TEST_F(RainbowBirdGymTest, StruckItSpitsAPlatformAndBeatenItFreesTheLanternsAndOpensTheRightWall) {
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    ASSERT_NE(hero, nullptr);
    const f32 middle = kBirdRoomLeft + tbSampleParts::kRoomW * 0.5f;
    PutHeroInRoom(hero, middle - 2.0f, middle);
    RainbowBird* bird = nullptr;
    ASSERT_TRUE(StepUntil(2.0f, [&] {
        bird = static_cast<RainbowBird*>(Named(Screen(), RainbowBird::kTypeKey, "rainbowBird"));
        return bird != nullptr;
    })) << m_log.Text();
    tbActorWatch watch(bird);
    const std::vector<InfiniteSlashObject*> lanterns =
        All<InfiniteSlashObject>(Screen(), InfiniteSlashObject::kTypeKey);
    ASSERT_EQ(lanterns.size(), 2u);
    EXPECT_NE(WallCategory(gkEnv::kWall_Left), 0u);
    EXPECT_NE(WallCategory(gkEnv::kWall_Right), 0u);
    EXPECT_NE(WallCategory(gkEnv::kWall_Top), 0u);

    // Met in the middle of its swoop, a blow from in front of it stuns it over a rainbow.
    ASSERT_TRUE(StepUntil(8.0f, [&] {
        return bird->GetState() == RainbowBird::kState_Swoop && std::fabs(bird->GetPosition().x - middle) < 6.0f;
    }));
    const f32 front = bird->IsFacingLeft() ? -1.0f : 1.0f;
    bird->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, bird->GetPosition() + tbVector3(front, 0.0f, 0.0f), 1.0f, 1.0f),
                                 0);
    ASSERT_TRUE(StepUntil(0.5f, [&] { return bird->GetState() == RainbowBird::kState_Stun; }));
    StepFrames(30);
    ASSERT_NE(bird->GetPlatform(), nullptr);
    EXPECT_GT(bird->GetPlatform()->GetSegmentCount(), 0u) << "the rainbow is laid as the bird flies off";

    lanterns[0]->SetBlinkSlashTarget(false);
    bird->GetCombat().SetHealth(1.0f);
    bird->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, bird->GetPosition() + tbVector3(front, 0.0f, 0.0f), 1.0f, 3.0f),
                                 0);
    ASSERT_TRUE(StepUntil(0.5f, [&] { return bird->GetState() == RainbowBird::kState_Death; }));
    for (InfiniteSlashObject* lantern : lanterns) EXPECT_TRUE(lantern->IsBlinkSlashTarget());
    EXPECT_EQ(WallCategory(gkEnv::kWall_Right), 0u);
    ASSERT_TRUE(StepUntil(3.0f, [&] { return watch.IsDeleted(); }));
    EXPECT_NE(WallCategory(gkEnv::kWall_Left), 0u);
    EXPECT_NE(WallCategory(gkEnv::kWall_Top), 0u);
}

}  // namespace

}  // namespace RainbowBirdGymTests
