// The set pieces' room of the enemy gym, played over the sample data: the bug, the stomper and
// the four totems are built from their points, the angler lurks under its lure chest, the room
// runs on without a fault, and its breakable blocks stand on bodies of their own that go with them.
#include <gtest/gtest.h>

#include <string>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "enemies/AnglerFish.h"
#include "enemies/BigBug.h"
#include "enemies/EnemyTotem.h"
#include "enemies/FlyingStomper.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "objects/BreakBlock.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "tbActorWatch.h"
#include "tbSampleSetPieces.h"
#include "tbTestFrame.h"

namespace SetPieceRoomTests {

namespace {

/// Room 7 of the gym: rooms are 40 wide from -40.
constexpr f32 kRoomLeft = -40.0f + 7.0f * 40.0f;

class SetPieceRoomTest : public SampleGameTest {
protected:
};

}  // namespace

TEST_F(SetPieceRoomTest, TheRoomBuildsItsSetPiecesAndRuns) {
    BuildHeroes();
    Enter(GAMESTATE_ENEMY_GYM, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    ShowRoom(kRoomLeft + tbSampleSetPieces::kRoomW * 0.5f);
    StepFrames(10);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    auto* bug = static_cast<BigBug*>(Named(screen, BigBug::kTypeKey, "bigBug"));
    ASSERT_NE(bug, nullptr);
    EXPECT_NE(bug->GetGoo(), nullptr) << "the sample bug carries its goo platform";
    EXPECT_TRUE(bug->IsActive());
    EXPECT_NE(Named(screen, FlyingStomper::kTypeKey, "stomper"), nullptr);
    const std::vector<EnemyTotem*> totems = All<EnemyTotem>(screen, EnemyTotem::kTypeKey);
    ASSERT_EQ(totems.size(), 4u);
    int32 blocks = 0;
    for (const EnemyTotem* totem : totems) blocks += totem->GetSize();
    EXPECT_EQ(blocks, 2 + 3 + 4 + 5);
    auto* angler = static_cast<AnglerFish*>(Named(screen, AnglerFish::kTypeKey, "angler"));
    ASSERT_NE(angler, nullptr);
    EXPECT_EQ(angler->GetState(), AnglerFish::kAngler_Lurk) << "under its lure chest";
    EXPECT_NE(angler->GetLureChest(), nullptr) << "the lure chest is found by its spawn name";
    EXPECT_NE(angler->GetAutoScroll(), nullptr);
    auto* roped = static_cast<AnglerFish*>(Named(screen, AnglerFish::kTypeKey, "ropeAngler"));
    ASSERT_NE(roped, nullptr);
    tbActorWatch ropedWatch(roped);
    StepFrames(6 * 60);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    ASSERT_FALSE(ropedWatch.IsLeaving() || ropedWatch.IsDeleted());
    EXPECT_EQ(static_cast<AnglerFish*>(ropedWatch.Get())->GetState(), AnglerFish::kAngler_Lurk)
        << "its rope balloon names no actor yet";
}

TEST_F(SetPieceRoomTest, TheBreakBlocksBringTheirOwnCollisionAndTakeItWithThem) {
    BuildHeroes();
    Enter(GAMESTATE_ENEMY_GYM, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    ShowRoom(kRoomLeft + tbSampleSetPieces::kRoomW * 0.5f);
    StepFrames(10);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(screen);
    ASSERT_NE(world, nullptr);
    const f32 left = kRoomLeft + tbSampleSetPieces::kBreakBlockLeft;
    const f32 right = left + 1.6f;
    BreakBlock* blocks[tbSampleSetPieces::kBreakBlockCount] = {};
    f32 rows[tbSampleSetPieces::kBreakBlockCount] = {};
    for (int32 i = 0; i < tbSampleSetPieces::kBreakBlockCount; ++i) {
        const std::string name = "breakBlock" + std::to_string(i);
        blocks[i] = static_cast<BreakBlock*>(Named(screen, BreakBlock::kTypeKey, name.c_str()));
        ASSERT_NE(blocks[i], nullptr) << name;
        EXPECT_TRUE(blocks[i]->IsDrawn()) << name << " lifted its tile out of the layer";
        ASSERT_NE(blocks[i]->GetBody(), nullptr) << name;
        rows[i] = blocks[i]->GetPosition().y;
        EXPECT_NEAR(blocks[i]->GetPosition().x, (left + right) * 0.5f, 0.01f) << name;
    }
    EXPECT_NEAR(rows[1] - rows[0], 1.6f, 0.01f);
    // A level solid across each row, left and right of the stack, is met only at a block.
    const auto solidAcross = [&](f32 y) {
        return world->RayCastHit(tbVector3(left - 0.3f, y, 0.0f), tbVector3(right + 0.3f, y, 0.0f), 0x1);
    };
    for (f32 y : rows) EXPECT_TRUE(solidAcross(y)) << y;
    tbActorWatch lower(blocks[0]), upper(blocks[1]);
    blocks[0]->Shatter(true);
    StepFrames(2);
    EXPECT_TRUE(lower.IsLeaving() || lower.IsDeleted());
    EXPECT_FALSE(solidAcross(rows[0])) << "the shattered block's collision went with it";
    EXPECT_TRUE(solidAcross(rows[1])) << "the other block still stands";
    ASSERT_FALSE(upper.IsLeaving() || upper.IsDeleted());
    static_cast<BreakBlock*>(upper.Get())->Shatter(true);
    StepFrames(2);
    EXPECT_FALSE(solidAcross(rows[1]));
}

}  // namespace SetPieceRoomTests
