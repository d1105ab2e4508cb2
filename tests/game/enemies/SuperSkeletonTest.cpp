// The big skeleton: it lies as a pile until a player comes within 16, rebuilds, then keeps its
// rhythm of jumps with a collapse after every third landing; collapsed, most blows pass through
// it; the credits cue works only in its credits states; "NO_PIT" leaves its second shape maskless.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "enemies/SuperSkeleton.h"
#include "framework/SaveData.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbTestFrame.h"

namespace SuperSkeletonTests {

TEST(SuperSkeletonHitTest, CollapsedOnlyStompsKicksAndBatsLand) {
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{4, 34}, {40, 34}, {34, 66}, {5, 6}, {1, 0}, {20, 0}, {35, 0}};
    for (const auto& c : cases) EXPECT_EQ(SuperSkeleton::CollapsedHitFlags(c.type), c.answer) << c.type;
    EXPECT_STREQ(SuperSkeleton::BundleFor(kPlayerType_Zova, false), SuperSkeleton::kKingBundle);
    EXPECT_STREQ(SuperSkeleton::BundleFor(kPlayerType_Devedid, true), SuperSkeleton::kEndingBundle);
    EXPECT_STREQ(SuperSkeleton::BundleFor(kPlayerType_Devedid, false), SuperSkeleton::kBundle);
    EXPECT_STREQ(SuperSkeleton::BundleFor(kPlayerType_Gorvin, true), SuperSkeleton::kBundle);
}

TEST(SuperSkeletonTest, ItWakesNearAPlayerAndCollapsesAfterEveryThirdJump) {
    EnemyTestKit kit;
    kit.AddSolid(-21.0f, -19.0f, 0.0f, 24.0f);
    kit.AddSolid(19.0f, 21.0f, 0.0f, 24.0f);
    kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    tbRandom::Seed(3);
    auto* s = kit.Spawn<SuperSkeleton>({}, tbVector3(12.0f, 0.0f, 0.0f), tbVector3(-1, 1, 1));
    kit.RunFor(1.5f);
    EXPECT_EQ(s->GetState(), SuperSkeleton::kSuperState_Pile) << "the hero is 22 away";
    EXPECT_TRUE(s->IsCollapsed());
    EXPECT_EQ(s->GetHitFlags(EnemyTestKit::Blow(1, tbVector3(3, 1, 0))), 0u) << "blows pass through the pile";
    const tbVector3 near(4.0f, s->GetPosition().y, 0.0f);
    s->SetPosition(near);
    s->GetPhysicsCharacter()->SetPosition(near);
    // Nine jumps: the counter before each, and what its landing led to.
    std::vector<uint32> counters;
    std::vector<int32> landings;
    int32 state = s->GetState();
    f32 rebuilt = -1.0f, firstJump = -1.0f;
    for (int32 frame = 1; frame <= 60 * 60 && landings.size() < 9; ++frame) {
        kit.Frames(1);
        const int32 now = s->GetState();
        if (now == state) continue;
        if (now == SuperSkeleton::kSuperState_Ready && rebuilt < 0.0f) rebuilt = frame * kFrame;
        if (now == SuperSkeleton::kSuperState_Jump) {
            if (firstJump < 0.0f) firstJump = frame * kFrame;
            counters.push_back(s->GetJumpCount());
        }
        if (state == SuperSkeleton::kSuperState_Fall) landings.push_back(now);
        state = now;
    }
    ASSERT_EQ(landings.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(counters[i], uint32(i + 1)) << "the counter rises once a jump";
        EXPECT_EQ(landings[i], (i % 3 == 2) ? SuperSkeleton::kSuperState_Collapse : SuperSkeleton::kSuperState_Land)
            << "jump " << i + 1;
    }
    EXPECT_NEAR(firstJump - rebuilt, 0.75f, 2.5f * kFrame) << "0.5 s ready and the 0.25 s crouch";
}

TEST(SuperSkeletonTest, TheCreditsCueAndTheNoPitKey) {
    EnemyTestKit kit;
    auto* plain = kit.Spawn<SuperSkeleton>({}, tbVector3(-8.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    auto* credits = kit.Spawn<SuperSkeleton>({{"credits", "1"}}, tbVector3(8.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    auto* noPit = kit.Spawn<SuperSkeleton>({{"NO_PIT", "1"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    kit.Frames(2);
    EXPECT_EQ(credits->GetState(), SuperSkeleton::kSuperState_CreditsPose);
    plain->StartCreditsJump();
    credits->StartCreditsJump();
    kit.Frames(2);
    EXPECT_EQ(plain->GetState(), SuperSkeleton::kSuperState_Pile) << "outside its credits states the cue is ignored";
    EXPECT_EQ(credits->GetState(), SuperSkeleton::kSuperState_CreditsJump);
    EXPECT_GT(credits->GetVelocity().y, 0.0f);
    bool posedAgain = false;
    for (int32 i = 0; i < 240 && !posedAgain; ++i) {
        kit.Frames(1);
        posedAgain = credits->GetState() == SuperSkeleton::kSuperState_CreditsPose;
    }
    EXPECT_TRUE(posedAgain) << "it lands and poses again";
    EXPECT_EQ(plain->GetEnemyFlags(), 0x401Cu);
    EXPECT_EQ(noPit->GetEnemyFlags(), 0x401Cu | EnemyEntity::kEnemyFlag_HazardProof);
}

}  // namespace SuperSkeletonTests
