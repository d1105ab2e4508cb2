#include <gtest/gtest.h>

#include "CardDataScope.h"
#include "anim/tbAnimComponent.h"
#include "cards/CardCursor.h"

namespace CardCursorTests {

namespace {

constexpr f32 kStep = 1.0f / 60.0f;

}  // namespace

TEST(CardCursor, GlidesToItsTargetAndJumpsWhenParked) {
    CardDataScope scope;
    CardCursor cursor("cards/carder.anb", "cursor");
    cursor.MoveTo(tbVector3(4.0f, 2.0f, 0.0f), false);
    EXPECT_TRUE(cursor.IsMoving());
    cursor.UpdateMove(0.05f);
    EXPECT_GT(cursor.GetDrawPosition().x, 0.0f);
    EXPECT_LT(cursor.GetDrawPosition().x, 4.0f);
    cursor.UpdateMove(0.06f);
    EXPECT_FALSE(cursor.IsMoving());
    EXPECT_FLOAT_EQ(cursor.GetDrawPosition().x, 4.0f);

    // Parked far below the board: the next move jumps.
    cursor.MoveTo(tbVector3(0.0f, -50.0f, 0.0f), true);
    cursor.MoveTo(tbVector3(1.0f, 1.0f, 0.0f), false);
    EXPECT_FALSE(cursor.IsMoving());
    EXPECT_FLOAT_EQ(cursor.GetDrawPosition().y, 1.0f);
}

TEST(CardCursor, RetargetsFromTheOldTargetNotTheDrawnPoint) {
    CardDataScope scope;
    CardCursor cursor("cards/carder.anb", "cursor");
    cursor.MoveTo(tbVector3(10.0f, 0.0f, 0.0f), false);
    cursor.UpdateMove(0.03f);
    const f32 drawnX = cursor.GetDrawPosition().x;
    ASSERT_LT(drawnX, 10.0f);
    cursor.MoveTo(tbVector3(10.0f, 8.0f, 0.0f), false);
    cursor.UpdateMove(0.0f);
    EXPECT_NEAR(cursor.GetDrawPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(cursor.GetDrawPosition().y, 0.0f, 1e-4f);
}

TEST(CardCursor, WobblesInPlainModeAndKeepsTheSpriteOnRepeatedModes) {
    CardDataScope scope;
    CardCursor cursor("cards/carder.anb", "cursor");
    tbAnimComponent* sprite = cursor.GetSprite();
    for (int32 frame = 0; frame < 52; ++frame) cursor.Animate(kStep);
    cursor.Animate(0.0f);
    EXPECT_NEAR(sprite->GetPosition().x, 0.1f, 1e-5f);
    cursor.SetMode(CardCursor::kMode_Glow);
    EXPECT_TRUE(sprite->IsFrameSet("cards/cardGlow.anb"));
    cursor.Animate(0.0f);
    EXPECT_NEAR(sprite->GetPosition().x, 0.0f, 1e-5f);
    for (int32 frame = 0; frame < 5; ++frame) sprite->Update(kStep);
    const f32 playTime = sprite->GetPlayTime();
    cursor.SetMode(CardCursor::kMode_Glow);
    EXPECT_FLOAT_EQ(sprite->GetPlayTime(), playTime);
}

}  // namespace CardCursorTests
