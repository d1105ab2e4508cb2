// The moving figures: the leaping fish and the hovering sprite.
#include <gtest/gtest.h>

#include <cmath>

#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "npc/FishJumpBehavior.h"
#include "npc/HoverBehavior.h"
#include "npc/NPCEntity.h"
#include "tbSampleTownsfolk.h"

namespace MovingFiguresTests {

namespace {

class MovingFiguresTest : public TownsfolkTest {
protected:
    NPCEntity* Make(const char* behavior, ObjectTestScreen::Properties keys = {}) {
        keys.push_back({"animResource", tbSampleTownsfolk::kPath});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        return m_screen->Spawn<NPCEntity>(keys, tbVector3(0.0f, 10.0f, 0.0f));
    }
};

TEST_F(MovingFiguresTest, TheFishLeavesAfterASecondAndTopsOutSixSeventhsOfASecondLater) {
    NPCEntity* fish = Make("fishJump");
    const f32 start = fish->GetPosition().y;
    int32 frame = 0, left = -1, top = -1;
    f32 highest = start;
    for (frame = 1; frame <= 60 * 3; ++frame) {
        m_screen->Frame();
        const f32 y = fish->GetPosition().y;
        if (left < 0 && y > start) left = frame;
        if (y > highest) {
            highest = y;
            top = frame;
        }
    }
    ASSERT_GT(left, 0);
    EXPECT_NEAR(f32(left) / 60.0f, 1.0f, 2.0f / 60.0f) << "it waits a second";
    EXPECT_NEAR(f32(top - left) / 60.0f, 12.0f / 14.0f, 2.0f / 60.0f);
    EXPECT_NEAR(highest - start, 12.0f * 12.0f / (2.0f * 14.0f), 0.15f);
    EXPECT_LT(fish->GetPosition().y, highest) << "it keeps falling";
}

TEST_F(MovingFiguresTest, HoveringFiguresBobFromTheMiddleAndOutOfStepByTheirOffset) {
    NPCEntity* level = Make("hover");
    NPCEntity* ahead = Make("hover", {{"offset", "0.25"}});
    m_screen->Frame(0.0f);
    EXPECT_NEAR(level->GetAnim()->GetOffset().y, 0.0f, 1e-4f) << "offset 0 starts in the middle";
    EXPECT_GT(std::fabs(ahead->GetAnim()->GetOffset().y), 0.1f);
    // One bob takes 2 pi squared over 6 seconds, about 3.3.
    f32 low = 1.0f, high = -1.0f;
    for (int32 i = 0; i < 60 * 4; ++i) {
        m_screen->Frame();
        low = std::min(low, level->GetAnim()->GetOffset().y);
        high = std::max(high, level->GetAnim()->GetOffset().y);
    }
    EXPECT_NEAR(high, HoverBehavior::kAmplitude, 0.02f);
    EXPECT_NEAR(low, -HoverBehavior::kAmplitude, 0.02f);
}

}  // namespace

}  // namespace MovingFiguresTests
