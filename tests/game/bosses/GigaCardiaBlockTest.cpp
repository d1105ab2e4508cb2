// The space blocks of the card sorceress's arena and the sparkle trail the king hero leaves
// on them, driven here as his side of their contract drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "EnemyTestKit.h"
#include "GigaCardiaTestKit.h"
#include "KingTestGym.h"
#include "SampleBundleCache.h"
#include "TestHero.h"
#include "bosses/GigaCardiaBlock.h"
#include "bosses/GigaCardiaBlockTrail.h"
#include "combat/AttackData.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbSampleGigaCardia.h"
#include "world/tbEnv.h"

namespace GigaCardiaBlockTests {

namespace {

using B = GigaCardiaBlock;
using T = GigaCardiaBlockTrail;
using GigaCardiaBlockTest = GigaCardiaRoomTest;

TEST_F(GigaCardiaBlockTest, ABlockStandsOnItsPointTakesNoBlowAndCarriesAHero) {
    B* block = m_kit.Spawn<B>({{"type", "413"}}, tbVector3(-4.0f, 3.0f, 0.0f));
    EXPECT_EQ(block->GetTypeKey(), B::kEntityType);
    ASSERT_NE(block->GetBody(), nullptr);
    EXPECT_NEAR(block->GetPosition().x, -4.0f, 1e-4f);
    EXPECT_NEAR(block->GetPosition().y, 3.8f, 1e-4f) << "its bottom edge on the point's height";
    EXPECT_EQ(block->GetBody()->GetCategoryBits(), 4u);
    EXPECT_FALSE(block->GetAnim()->IsVisible());
    AttackData blow = EnemyTestKit::Blow(1, block->GetPosition(), 1.0f, 3.0f);
    EXPECT_EQ(block->GetHitFlags(blow), 0u);
    block->PrepareHit(blow);
    EXPECT_FLOAT_EQ(blow.GetDamage(), 0.0f);

    // A point that keeps a pair places the body by it.
    tbSpawnPoint* point = m_kit.Screen().MakePoint({{"type", "413"}});
    point->SetKeptValue(0, 10.0f);
    point->SetKeptValue(1, 6.0f);
    auto* kept = new B(m_kit.ScreenEnv(), point, tbVector3(-4.0f, 3.0f, 0.0f));
    m_kit.AddToScreen(kept);
    EXPECT_NEAR(kept->GetPosition().x, 8.4f, 1e-4f);
    EXPECT_NEAR(kept->GetPosition().y, 4.4f, 1e-4f);

    TestHero* hero = m_kit.AddHero(tbVector3(-4.0f, 6.0f, 0.0f));
    TestHero* floored = m_kit.AddHero(tbVector3(15.0f, 1.0f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return hero->IsOnGround() && floored->IsOnGround(); }, 1.0f));
    EXPECT_NEAR(hero->GetPosition().y - floored->GetPosition().y, 4.6f, 0.05f) << "he stands on its top";
}

TEST_F(GigaCardiaBlockTest, TheTrailLeavesASparkleEveryTenthOfASecondOfMovementAndEndsOffTheBlocks) {
    T::Walker walker;
    tbVector3 feet(-6.0f, 2.0f, 0.0f);
    const f32 dt = 1.0f / 60.0f;
    auto step = [&](bool onBlock) {
        T::UpdateWalker(m_kit.ScreenEnv(), walker, onBlock, feet, dt);
        m_kit.Frames(1);
    };
    // Standing still: one sparkle that opens and loops.
    for (int32 i = 0; i < 30; ++i) step(true);
    EXPECT_EQ(Live<T>(), 1);
    T* first = T::Current(walker);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), T::kState_Idle);
    // Walking: a new one about every 0.1 s of movement, the older ones playing out.
    int32 made = 0;
    T* current = first;
    for (int32 i = 0; i < 60; ++i) {
        feet.x += 0.1f;
        step(true);
        if (T::Current(walker) != current) {
            ++made;
            current = T::Current(walker);
        }
    }
    // Once more than 0.1 s has passed: every seventh frame at 60 a second.
    EXPECT_NEAR(made, 60 / 7, 1);
    EXPECT_LE(Live<T>(), 3) << "the older sparkles vanish after their outro";
    EXPECT_NEAR(current->GetPosition().x, feet.x, 0.7f);
    // Off the blocks the last one plays out and is forgotten.
    step(false);
    EXPECT_EQ(T::Current(walker), nullptr);
    EXPECT_EQ(current->GetState(), T::kState_Outro);
    ASSERT_TRUE(RunUntil([&] { return Live<T>() == 0; }, 0.5f));
}

TEST(GigaCardiaBlockKingTest, TheKingKeepsASparkleAtHisFeetOnTheBlocksAndLetsItGoOnOtherGround) {
    const DoroDoduzuBlockTrail::UpdateFn saved = DoroDoduzuBlockTrail::s_update;
    DoroDoduzuBlockTrail::s_update = &T::UpdateWalker;
    {
        KingTestGym gym;
        std::string error;
        ASSERT_TRUE(SampleBundleCache::Write(&tbSampleGigaCardia::WriteBundles, ".", &error)) << error;
        tbEnv* env = &gym.Screen().Env();
        for (f32 x : {-1.6f, 0.0f, 1.6f}) env->AddActor(new B(env, nullptr, tbVector3(x, 0.0f, 0.0f)));
        DoroDoduzu* king = gym.KingInTheAir(4.0f);
        king->RequestPlayerState(Player::kPlayerState_Fall);
        gym.Frames(100);
        ASSERT_TRUE(king->IsOnGround());
        T* sparkle = T::Current(king->GetBlockTrail());
        ASSERT_NE(sparkle, nullptr) << "standing on a space block he keeps a sparkle";
        EXPECT_NEAR(sparkle->GetPosition().x, 0.0f, 0.05f);
        EXPECT_NEAR(sparkle->GetPosition().y, 1.6f, 0.05f) << "at his feet, on the block's top";
        EXPECT_EQ(gym.CountLive<T>([](T*) { return true; }), 1);

        // On the plain floor the last sparkle plays out and he keeps none.
        king->SetPosition(tbVector3(-10.0f, 2.5f, 0.0f));
        king->RequestPlayerState(Player::kPlayerState_Fall);
        gym.Frames(40);
        ASSERT_TRUE(king->IsOnGround());
        EXPECT_EQ(T::Current(king->GetBlockTrail()), nullptr);
        EXPECT_EQ(gym.CountLive<T>([](T* t) { return t->GetState() != T::kState_Outro; }), 0);
    }
    DoroDoduzuBlockTrail::s_update = saved;
}

}  // namespace

}  // namespace GigaCardiaBlockTests
