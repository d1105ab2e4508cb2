// The warp streak: its modes, the sequence by the direction to the hero, its travel, and its
// end when the hero goes.
#include <gtest/gtest.h>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "player/PlayerWarp.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace PlayerWarpTests {

namespace {

TEST(PlayerWarpTest, TheSequenceFollowsTheDirectionToTheHero) {
    const struct {
        tbVector3 to;
        const char* sequence;
        bool mirrored;
    } cases[] = {
        {{5, 0, 0}, "side", false},    {{5, 5, 0}, "angleUp", false},    {{0, 5, 0}, "up", false},
        {{-5, 5, 0}, "angleUp", true}, {{-5, 0, 0}, "side", true},       {{-5, -5, 0}, "angleDown", true},
        {{0, -5, 0}, "down", false},   {{5, -5, 0}, "angleDown", false}, {{5, -0.5f, 0}, "side", false},
    };
    for (const auto& c : cases) {
        bool mirrored = true;
        EXPECT_STREQ(PlayerWarp::SequenceFor(tbVector3(), c.to, &mirrored), c.sequence) << c.to.x << "," << c.to.y;
        EXPECT_EQ(mirrored, c.mirrored) << c.to.x << "," << c.to.y;
    }
}

TEST(PlayerWarpTest, ItTravelsToTheHeroBurstsAndEndsWithoutIt) {
    PlayerTestScreen screen;
    TestHero* hero = screen.AddHero(0, nullptr, tbVector3(10, 3, 0));
    gkEnv& env = screen.Env();

    auto* only = new PlayerWarp(&env, tbVector3(), hero, 0.4f, tbVector3(), PlayerWarp::kMode_BurstOnly);
    env.AddActor(only);
    tbActorWatch onlyWatch(only);
    auto* travel = new PlayerWarp(&env, tbVector3(0, 3, 0), hero, 0.4f, tbVector3(), PlayerWarp::kMode_Travel);
    env.AddActor(travel);
    tbActorWatch travelWatch(travel);
    for (int32 i = 0; i < 12; ++i) {
        screen.Frame(kFrame);
        ASSERT_FALSE(onlyWatch.IsDeleted());
        EXPECT_FALSE(only->IsSpriteVisible()) << "a burst-only warp never shows the streak";
    }
    ASSERT_FALSE(travelWatch.IsDeleted());
    EXPECT_TRUE(travel->IsSpriteVisible());
    EXPECT_NEAR(travel->GetPosition().x, 10.0f * 11.0f / 24.0f, 0.5f) << "on its way";
    for (int32 i = 0; i < 14; ++i) screen.Frame(kFrame);
    ASSERT_FALSE(travelWatch.IsDeleted());
    EXPECT_TRUE(travel->IsDone());
    EXPECT_FALSE(travel->IsSpriteVisible());
    EXPECT_NEAR(travel->GetPosition().x, 10.0f, 0.05f);
    // A second or so after its end it removes itself.
    for (int32 i = 0; i < 90; ++i) screen.Frame(kFrame);
    EXPECT_TRUE(travelWatch.IsDeleted());

    // A warp whose hero goes ends at once instead of following a deleted actor.
    auto* orphan = new PlayerWarp(&env, tbVector3(), hero, 2.0f, tbVector3(), PlayerWarp::kMode_Travel);
    env.AddActor(orphan);
    tbActorWatch orphanWatch(orphan);
    screen.Frame(kFrame);
    hero->SetFlag(tbActor::kFlag_DestroyPending);
    screen.Frame(kFrame);
    screen.Frame(kFrame);
    ASSERT_FALSE(orphanWatch.IsDeleted());
    EXPECT_TRUE(orphan->IsDone());
    EXPECT_FALSE(orphan->IsSpriteVisible());
}

}  // namespace

}  // namespace PlayerWarpTests
