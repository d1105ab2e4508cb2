#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "KingTestGym.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbLogCapture.h"
#include "world/tbGameCamera.h"

namespace DoroDoduzuKnocksTests {

namespace {

using K = DoroDoduzu;

/// Runs frames until the king is in `state` or `limit` frames have gone.
bool KnocksRunUntil(KingTestGym& gym, K* king, int32 state, int32 limit) {
    for (int32 i = 0; i < limit; ++i) {
        if (king->GetState().GetState() == state) return true;
        gym.Frames(1);
    }
    return king->GetState().GetState() == state;
}

}  // namespace

TEST(DoroDoduzuKnocksTest, AShoveThrowsHarderTheFartherLeftOfTheViewHeStands) {
    // A view 16 wide round x 0: the quarter point is at -4 and the left edge at -8.
    const struct {
        f32 x, f;
    } cases[] = {{4.0f, 1.0f},  {-3.9f, 1.0f}, {-4.0f, 1.0f}, {-4.01f, 1.4015f},
                 {-6.0f, 1.7f}, {-8.0f, 2.0f}, {-12.0f, 2.0f}};
    for (const auto& c : cases) EXPECT_NEAR(K::ShoveFactor(c.x, 0.0f, 16.0f), c.f, 1e-3f) << c.x;
}

TEST(DoroDoduzuKnocksTest, AShoveSendsHimRightAndUpHarderInCoopAndHeLandsInIdle) {
    const struct {
        bool coop;
        bool atLeftEdge;
        f32 across;
    } cases[] = {{false, false, 9.0f}, {true, false, 12.0f}, {false, true, 18.0f}, {true, true, 24.0f}};
    for (const auto& c : cases) {
        KingTestGym gym;
        K* king = gym.King();
        g_sessionManager.SetCoop(c.coop);
        const tbGameCamera* camera = gym.Screen().Env().GetGameCamera();
        ASSERT_NE(camera, nullptr);
        tbShape view;
        camera->GetViewBounds(view);
        const f32 x = c.atLeftEdge ? camera->GetPosition().x - view.GetSize().x * 0.5f : camera->GetPosition().x;
        king->SetPosition(tbVector3(x, king->GetPosition().y, 0.0f));
        KingTestGym::Enter(king, K::kState_Shoved);
        const tbVector3 v = tbPhysicsUtils::GetBodyVelocity(king->GetBody());
        const f32 f = c.atLeftEdge ? 2.0f : 1.0f;
        EXPECT_NEAR(v.x, c.across, 0.01f) << "coop " << c.coop << " edge " << c.atLeftEdge;
        EXPECT_NEAR(v.y, 14.0f * f, 0.01f);
        EXPECT_LT(king->IsFacingRight() ? 1.0f : -1.0f, 0.0f) << "he faces the way he came from";
        EXPECT_TRUE(KnocksRunUntil(gym, king, Player::kPlayerState_Idle, 240)) << "a landed shove ends in idle";
        g_sessionManager.SetCoop(false);
    }
}

TEST(DoroDoduzuKnocksTest, AThrowLandsInIdleAndAWallBouncesItBackTheHeavyOneFaster) {
    const struct {
        bool wall;
        bool heavy;
        f32 across, up;
    } cases[] = {{false, false, 26.0f, 28.0f},
                 {false, true, 36.0f, 34.0f},
                 {true, false, 26.0f, 28.0f},
                 {true, true, 36.0f, 34.0f}};
    for (const auto& c : cases) {
        KingTestGym gym;
        K* king = gym.King();
        if (c.wall) StruckObjectKit::AddSolid(&gym.Screen().Env(), 4.0f, 6.0f, 12.0f, 1, 6.0f);
        king->FaceDirection(1.0f);
        king->SetHeavyThrow(c.heavy);
        KingTestGym::Enter(king, K::kState_Thrown);
        const tbVector3 v = tbPhysicsUtils::GetBodyVelocity(king->GetBody());
        EXPECT_NEAR(v.x, c.across, 0.01f);
        EXPECT_NEAR(v.y, c.up, 0.01f);
        bool reversed = false;
        int32 stones = 0, puffs = 0;
        for (int32 i = 0; i < 300 && king->GetState().GetState() == K::kState_Thrown; ++i) {
            gym.Frames(1);
            reversed = reversed || tbPhysicsUtils::GetBodyVelocity(king->GetBody()).x < 0.0f;
            const auto stone = [](DebrisEffect* d) { return d->GetAnimIndex() == 70; };
            const auto puff = [](DebrisEffect* d) { return d->GetAnimIndex() == 60; };
            stones = std::max(stones, gym.CountLive<DebrisEffect>(stone));
            puffs = std::max(puffs, gym.CountLive<DebrisEffect>(puff));
        }
        // Only the heavy throw breaks the wall: eight stones and one still puff of dust.
        EXPECT_EQ(stones, c.wall && c.heavy ? 8 : 0) << "wall " << c.wall << " heavy " << c.heavy;
        EXPECT_EQ(puffs, c.wall && c.heavy ? 1 : 0) << "wall " << c.wall << " heavy " << c.heavy;
        EXPECT_EQ(king->GetState().GetState(), Player::kPlayerState_Idle) << "wall " << c.wall;
        EXPECT_EQ(reversed, c.wall) << "only a wall turns the throw back";
        if (c.wall) {
            EXPECT_LT(king->GetPosition().x, 4.0f) << "he stays on his side of the wall";
        }
        EXPECT_NEAR(tbPhysicsUtils::GetBodyVelocity(king->GetBody()).x, 0.0f, 0.01f);
        EXPECT_FALSE(king->IsHeavyThrow()) << "the heavy throw is spent";
    }
}

TEST(DoroDoduzuKnocksTest, TheSkiffWaitsUntilItsDeckReachesHimThenCarriesHimAndDropsHimWhenGone) {
    KingTestGym gym;
    K* king = gym.King();
    tbEnv& env = gym.Screen().Env();
    auto* skiff = env.AddActor(new tbActor(&env, nullptr));
    const tbVector3 start = king->GetPosition();
    // Its deck 3 below his feet: he sinks to it through whatever lies between.
    skiff->SetPosition(start + tbVector3(-1.1f, -3.0f - 0.6f, 0.0f));
    king->BoardSkiff(skiff);
    gym.Frames(2);
    EXPECT_EQ(king->GetState().GetState(), K::kState_SkiffWait);
    ASSERT_TRUE(KnocksRunUntil(gym, king, K::kState_SkiffRide, 90));
    for (int32 i = 0; i < 20; ++i) {
        skiff->SetPosition(skiff->GetPosition() + tbVector3(0.1f, 0.1f, 0.0f));
        gym.Frames(1);
    }
    EXPECT_NEAR(king->GetPosition().x, skiff->GetPosition().x + 1.1f, 0.05f) << "he rides the deck";
    EXPECT_NEAR(king->GetPosition().y, skiff->GetPosition().y + 0.6f, 0.05f);
    EXPECT_TRUE(king->GetAnim()->IsPlaying("flyingSkiffIdle"));
    tbLogCapture log;
    skiff->SetFlag(tbActor::kFlag_DestroyPending);
    gym.Frames(2);
    EXPECT_EQ(king->GetState().GetState(), Player::kPlayerState_Fall);
    EXPECT_EQ(king->GetSkiff(), nullptr);
    EXPECT_TRUE(log.Contains("skiff he rode is gone"));
}

TEST(DoroDoduzuKnocksTest, ASkiffWithItsDeckAtHisFeetBoardsAtOnce) {
    KingTestGym gym;
    K* king = gym.King();
    tbEnv& env = gym.Screen().Env();
    auto* skiff = env.AddActor(new tbActor(&env, nullptr));
    skiff->SetPosition(king->GetPosition() + tbVector3(-1.1f, -0.6f + 0.8f, 0.0f));
    king->BoardSkiff(skiff);
    gym.Frames(1);
    EXPECT_EQ(king->GetState().GetState(), K::kState_SkiffRide);
    EXPECT_TRUE(king->GetAnim()->IsPlaying("flyingSkiffIntro"));
}

}  // namespace DoroDoduzuKnocksTests
