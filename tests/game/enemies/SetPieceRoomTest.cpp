// The set pieces' room of the enemy gym, played over the sample data: the bug, the stomper and
// the four totems are built from their points, the angler lurks under its lure chest, and the
// room runs on without a fault.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "enemies/AnglerFish.h"
#include "enemies/BigBug.h"
#include "enemies/EnemyTotem.h"
#include "enemies/FlyingStomper.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbSampleSetPieces.h"

namespace {

constexpr f32 kStep = 1.0f / 60.0f;
/// Room 7 of the gym: rooms are 40 wide from -40.
constexpr f32 kRoomLeft = -40.0f + 7.0f * 40.0f;

class SetPieceRoomTest : public SampleGameTest {
protected:
    static void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) tbGameFlow::Update(kStep);
    }
};

}  // namespace

TEST_F(SetPieceRoomTest, TheRoomBuildsItsSetPiecesAndRuns) {
    BuildHeroes();
    Enter(GAMESTATE_ENEMY_GYM, 60, kStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    ShowRoom(kRoomLeft + tbSampleSetPieces::kRoomW * 0.5f);
    Frames(10);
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
    Frames(6 * 60);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
    ASSERT_FALSE(ropedWatch.IsLeaving() || ropedWatch.IsDeleted());
    EXPECT_EQ(static_cast<AnglerFish*>(ropedWatch.Get())->GetState(), AnglerFish::kAngler_Lurk)
        << "its rope balloon names no actor yet";
}
