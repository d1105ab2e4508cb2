// The mimics' room of the enemy gym, played over the sample data through the game flow: every
// chest, the pile and every worm is built from its point; a struck chest bursts into a fox that
// hops about, the stepped track worm withdraws and comes back when struck from above, its
// tail partner shows only its end, and the fire worm crawls its path leaving flames while the
// rider worm waits for a hero.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "enemies/MimicBall.h"
#include "enemies/MimicChest.h"
#include "enemies/Worm.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "tbSampleParts.h"

namespace MimicRoomTests {

namespace {

/// Room 16 of the gym: rooms are 40 wide from -40.
constexpr f32 kMimicRoomLeft = -40.0f + 16.0f * 40.0f;

class MimicRoomTest : public SampleGameTest {};

}  // namespace

TEST_F(MimicRoomTest, EveryChestPileAndWormIsBuiltAndPlaysItsPart) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    PutHeroInRoom(heroActor, kMimicRoomLeft + 3.2f, kMimicRoomLeft + tbSampleParts::kRoomW * 0.5f);
    hero->ExtendInvulnerability(60.0f);
    for (int32 i = 0; i < 120 && FindAll(screen, Worm::kTypeKey).size() < 5; ++i) StepFrames(1);

    const struct {
        const char* name;
        int32 state, loot;
    } chests[] = {
        {"mimicMoney", MimicChest::kMimicState_Hidden, 0},
        {"mimicSong", MimicChest::kMimicState_Hidden, MimicChest::kLoot_Song},
        {"mimicMeal", MimicChest::kMimicState_Hidden, MimicChest::kLoot_Meal},
        {"mimicRelic", MimicChest::kMimicState_Hidden, 43},
        {"mimicAbort", MimicChest::kMimicState_Hidden, 0},
        {"mimicSleeping", MimicChest::kMimicState_Sleeping, 0},
    };
    for (const auto& c : chests) {
        auto* chest = static_cast<MimicChest*>(Named(screen, MimicChest::kTypeKey, c.name));
        ASSERT_NE(chest, nullptr) << c.name;
        EXPECT_EQ(chest->GetState(), c.state) << c.name;
        EXPECT_EQ(chest->GetLoot(), c.loot) << c.name;
    }
    tbActor* pile = nullptr;
    for (tbActor* actor : FindAll(screen, 0)) {
        if (actor->IsSpawnName("mimicPileTreasure")) pile = actor;
    }
    EXPECT_NE(dynamic_cast<MimicBall*>(pile), nullptr) << "the pile of balls by the entrance";

    auto* step = static_cast<Worm*>(Named(screen, Worm::kTypeKey, "wormStep"));
    auto* pairHead = static_cast<Worm*>(Named(screen, Worm::kTypeKey, "wormPairHead"));
    auto* pairTail = static_cast<Worm*>(Named(screen, Worm::kTypeKey, "wormPairTail"));
    auto* ride = static_cast<Worm*>(Named(screen, Worm::kTypeKey, "wormRide"));
    auto* fire = static_cast<Worm*>(Named(screen, Worm::kTypeKey, "wormFire"));
    ASSERT_TRUE(step && pairHead && pairTail && ride && fire);
    EXPECT_GT(step->GetPieceCount(), 8);
    EXPECT_EQ(pairTail->GetPartner(), pairHead);
    EXPECT_TRUE(ride->IsTravelling());
    EXPECT_TRUE(ride->IsWaitingForPlayer());

    auto* money = static_cast<MimicChest*>(Named(screen, MimicChest::kTypeKey, "mimicMoney"));
    money->OnDamaged(EnemyTestKit::Blow(1, money->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)));
    step->OnDamaged(EnemyTestKit::Blow(4, step->GetPosition() + tbVector3(0.0f, 2.0f, 0.0f)));
    const tbVector3 fireStart = fire->GetPiece(0).position;
    bool jumped = false, withdrew = false;
    for (int32 i = 0; i < 360; ++i) {
        StepFrames(1);
        ASSERT_EQ(Screen(), screen) << "the gym goes on undisturbed";
        if (money->GetState() == MimicChest::kMimicState_Jump) jumped = true;
        if (step->GetHeadPiece() > 0) withdrew = true;
    }
    EXPECT_TRUE(jumped) << "the fox burst out and hopped";
    EXPECT_TRUE(withdrew);
    EXPECT_EQ(step->GetHeadPiece(), 0) << "and came back";
    EXPECT_NE(fire->GetPiece(0).position.x, fireStart.x) << "the fire worm crawls its path";
    EXPECT_GT(fire->GetChildren().GetSize(), 0) << "leaving flames";
    EXPECT_TRUE(ride->IsWaitingForPlayer());
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));
}

}  // namespace MimicRoomTests
