// The potion master's room of the enemy gym, played over the sample data through the game flow:
// he closes the room with both screen walls and opens both when culled alive; beaten he opens
// only the right one, and in the reaper's campaign he vanishes first and the room's break
// blocks shatter with the wall.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleGameTest.h"
#include "bosses/PotionMaster.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsShape.h"
#include "tbActorWatch.h"
#include "tbSampleParts.h"

namespace PotionMasterGymTests {

namespace {

/// Room 19 of the gym: rooms are 40 wide from -40.
constexpr f32 kPotionRoomLeft = -40.0f + 19.0f * 40.0f;

class PotionMasterGymTest : public SampleGameTest {
protected:
    /// Enters the gym with the first hero in the potion room, playing as `hero`.
    PotionMaster* EnterRoom(uint32 hero) {
        tbActor* player = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
        if (!player) return nullptr;
        g_saveSlot.uPlayerType = hero;
        PutHeroInRoom(player, kPotionRoomLeft + 6.0f, kPotionRoomLeft + tbSampleParts::kRoomW * 0.5f);
        PotionMaster* boss = nullptr;
        for (int32 i = 0; i < 120 && !boss; ++i) {
            StepFrames(1);
            boss = static_cast<PotionMaster*>(Named(Screen(), PotionMaster::kTypeKey, "potionMaster"));
        }
        return boss;
    }
    /// A wall stands while its shape collides as anything; a removed one keeps an empty filter.
    static uint32 WallMask(int32 side) {
        const tbPhysicsShape& wall = Screen()->GetScreenWall(side);
        return wall.IsValid() ? wall.GetCategoryBits() : 0u;
    }
    static int32 RestingBlocks() {
        int32 n = 0;
        for (BreakBlock* block : All<BreakBlock>(Screen(), BreakBlock::kTypeKey)) {
            const f32 x = block->GetPosition().x;
            if (x < kPotionRoomLeft || x > kPotionRoomLeft + tbSampleParts::kRoomW) continue;
            n += block->GetState() == BreakBlock::kState_Resting && !block->IsDestroyPending();
        }
        return n;
    }
    static void Kill(PotionMaster* boss) {
        boss->GetCombat().SetHealth(1.0f);
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 3.0f), 0);
    }
    static bool StepUntil(f32 seconds, const std::function<bool()>& done) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [] { StepFrames(1); }, done);
    }
};

TEST_F(PotionMasterGymTest, CulledAliveHeOpensBothWallsHeClosed) {
    PotionMaster* boss = EnterRoom(0);
    ASSERT_NE(boss, nullptr) << m_log.Text();
    ASSERT_NE(WallMask(gkEnv::kWall_Left), 0u);
    ASSERT_NE(WallMask(gkEnv::kWall_Right), 0u);
    tbActorWatch watch(boss);
    // As the screen culls an actor: destroyed, then deleted.
    boss->Destroy();
    StepFrames(1);
    ASSERT_TRUE(watch.IsDeleted());
    EXPECT_EQ(WallMask(gkEnv::kWall_Left), 0u);
    EXPECT_EQ(WallMask(gkEnv::kWall_Right), 0u);
}

TEST_F(PotionMasterGymTest, BeatenHeOpensTheRightWallAtOnceAndLeavesTheBlocks) {
    PotionMaster* boss = EnterRoom(0);
    ASSERT_NE(boss, nullptr) << m_log.Text();
    tbActorWatch watch(boss);
    const int32 blocks = RestingBlocks();
    EXPECT_EQ(blocks, 2) << m_log.Text();
    ASSERT_TRUE(StepUntil(4.0f, [&] { return boss->GetState() == PotionMaster::kState_Rummage; }));
    ASSERT_TRUE(StepUntil(2.0f, [&] { return boss->GetThrows() > 0; })) << "he throws from his chest";
    Kill(boss);
    StepFrames(2);
    EXPECT_EQ(WallMask(gkEnv::kWall_Right), 0u);
    ASSERT_TRUE(StepUntil(4.0f, [&] { return watch.IsDeleted(); }));
    EXPECT_NE(WallMask(gkEnv::kWall_Left), 0u) << "the left wall stays";
    EXPECT_EQ(RestingBlocks(), blocks);
}

TEST_F(PotionMasterGymTest, InTheReapersCampaignHeVanishesThenTheBlocksShatterAndTheRightWallOpens) {
    PotionMaster* boss = EnterRoom(kPlayerType_Devedid);
    ASSERT_NE(boss, nullptr) << m_log.Text();
    tbActorWatch watch(boss);
    ASSERT_TRUE(StepUntil(4.0f, [&] { return boss->GetState() == PotionMaster::kState_Rummage; }));
    Kill(boss);
    ASSERT_TRUE(StepUntil(4.0f, [&] { return boss->GetState() == PotionMaster::kState_Gone; }));
    EXPECT_NE(WallMask(gkEnv::kWall_Right), 0u) << "closed while he vanishes";
    EXPECT_EQ(RestingBlocks(), 2);
    ASSERT_TRUE(StepUntil(2.0f, [&] { return watch.IsDeleted(); }));
    EXPECT_EQ(WallMask(gkEnv::kWall_Right), 0u);
    EXPECT_NE(WallMask(gkEnv::kWall_Left), 0u);
    EXPECT_EQ(RestingBlocks(), 0);
}

}  // namespace

}  // namespace PotionMasterGymTests
