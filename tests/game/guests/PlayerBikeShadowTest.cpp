// The bike's shadow: it follows its owner's floor line (or a fixed floor), shrinks in three
// frames as the sprite rises, and hides when told to or when the owner goes.
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "guests/PlayerBikeShadow.h"
#include "tbActorWatch.h"
#include "tbSampleVehicles.h"
#include "tbTestFrame.h"

namespace PlayerBikeShadowTests {

namespace {

/// The sample "objects/speederBikeObjects.anb": the shadow's three frames, largest first.
void WriteShadowBundle() {
    std::string error;
    ASSERT_TRUE(tbSampleVehicles::Write(".", &error)) << error;
}

TEST(PlayerBikeShadowTest, FrameShrinksWithHeight) {
    const struct {
        f32 height;
        int32 frame;
    } cases[] = {
        {-1.0f, 2}, {0.0f, 2}, {1.48f, 2}, {1.50f, 1}, {3.13f, 1}, {3.15f, 0}, {4.8f, 0}, {20.0f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerBikeShadow::FrameForHeight(c.height), c.frame) << c.height;
}

TEST(PlayerBikeShadowTest, FollowsTheFloorLineOrAFixedFloor) {
    PlayerTestScreen screen;
    WriteShadowBundle();
    TestHero* hero = screen.AddHero(0, nullptr, tbVector3(4, 3, 0));
    tbAnimComponent* source = hero->GetAnim();
    ASSERT_NE(source, nullptr);
    const tbVector3 base = source->GetOffset();

    PlayerBikeShadow shadow;
    shadow.Init(hero, source, -1.6f);
    ASSERT_NE(shadow.GetAnim(), nullptr);
    ASSERT_EQ(shadow.GetAnim()->GetFrameCount(), tbSampleVehicles::kShadowFrames);
    EXPECT_FALSE(shadow.GetAnim()->IsVisible()) << "hidden until shown";
    shadow.Update(kFrame);
    EXPECT_FALSE(shadow.GetAnim()->IsVisible());

    shadow.SetVisible(true);
    shadow.Update(kFrame);
    EXPECT_TRUE(shadow.GetAnim()->IsVisible());
    const tbVector3 at = hero->GetPosition();
    EXPECT_FLOAT_EQ(shadow.GetAnim()->GetPosition().x, at.x);
    EXPECT_FLOAT_EQ(shadow.GetAnim()->GetPosition().y, at.y - 1.6f);
    EXPECT_FLOAT_EQ(shadow.GetAnim()->GetPosition().z, PlayerBikeShadow::kDepth);
    EXPECT_EQ(shadow.GetAnim()->GetFrame(), 2) << "the sprite rests on the floor";

    // The sprite rises: the shadow measures the rise from the offset it saw at Init.
    source->SetOffset(base + tbVector3(0.0f, 2.0f, 0.0f));
    shadow.Update(kFrame);
    EXPECT_EQ(shadow.GetAnim()->GetFrame(), 1);
    source->SetOffset(base + tbVector3(0.0f, 3.5f, 0.0f));
    shadow.Update(kFrame);
    EXPECT_EQ(shadow.GetAnim()->GetFrame(), 0);
    source->SetOffset(base);

    // A fixed floor: the height is the owner's above it.
    shadow.SetFixedHeight(at.y - 2.0f);
    shadow.Update(kFrame);
    EXPECT_FLOAT_EQ(shadow.GetAnim()->GetPosition().y, at.y - 2.0f);
    EXPECT_EQ(shadow.GetAnim()->GetFrame(), 1);

    shadow.SetVisible(false);
    shadow.Update(kFrame);
    EXPECT_FALSE(shadow.GetAnim()->IsVisible());
}

TEST(PlayerBikeShadowTest, HidesWhenItsOwnerGoes) {
    PlayerTestScreen screen;
    WriteShadowBundle();
    TestHero* hero = screen.AddHero(0, nullptr, tbVector3(4, 3, 0));
    PlayerBikeShadow shadow;
    shadow.Init(hero, nullptr, -1.6f);
    shadow.SetVisible(true);
    shadow.Update(kFrame);
    ASSERT_TRUE(shadow.GetAnim()->IsVisible());
    tbActorWatch watch(hero);
    hero->SetFlag(tbActor::kFlag_DestroyPending);
    screen.Frame(kFrame);
    ASSERT_TRUE(watch.IsDeleted());
    shadow.Update(kFrame);
    EXPECT_FALSE(shadow.GetAnim()->IsVisible());
}

}  // namespace

}  // namespace PlayerBikeShadowTests
