#include <gtest/gtest.h>

#include "CardDataScope.h"
#include "cards/CardNotice.h"
#include "system/tbAchievements.h"
#include "text/tbFont.h"

namespace CardNoticeTests {

TEST(CardNotice, TwoNoticesShowOneAfterTheOtherTheSecondOpenAtOnce) {
    CardDataScope scope;
    tbAchievements& queue = *tbAchievements::GetInstance();
    queue.ClearNotifications();
    ASSERT_TRUE(CardNotice::ShowCardNotice(5, true));
    auto* second = new CardNotice();
    second->SetText("second");
    queue.QueueNotification(second);
    ASSERT_EQ(queue.GetQueuedCount(), 2);
    const f32 dt = 0.125f;
    int32 frames = 0;
    while (queue.GetQueuedCount() == 2 && frames < 100) {
        queue.UpdateNotifications(dt);
        ++frames;
        if (queue.GetQueuedCount() == 2) {
            EXPECT_FALSE(second->HasStarted());
        }
    }
    EXPECT_EQ(frames, 20);  // 2.5 s on screen
    ASSERT_EQ(queue.GetQueuedCount(), 1);
    EXPECT_TRUE(second->HasStarted());
    EXPECT_TRUE(second->IsFrameOpen());
    EXPECT_TRUE(second->IsTextVisible());
    queue.ClearNotifications();
    tbFont::FreeAll();
}

TEST(CardNotice, FirstNoticeOpensByColumnsAndNamesTheCardByNumberWithoutText) {
    CardDataScope scope;
    CardNotice notice;
    char text[CardNotice::kTextLength];
    CardNotice::FormatText(7, true, text, sizeof(text));
    EXPECT_STREQ(text, "#7");  // no menu strings are loaded: the number stands in
    notice.SetText(text);
    notice.Update(1.0f / 120.0f, true);
    EXPECT_FALSE(notice.IsFrameOpen());
    EXPECT_FALSE(notice.IsTextVisible());
    CardNotice follower;
    follower.SetText(text);
    follower.Update(1.0f / 120.0f, false);
    EXPECT_TRUE(follower.IsFrameOpen());
    EXPECT_TRUE(follower.IsTextVisible());
    EXPECT_FLOAT_EQ(follower.m_remaining, 2.5f - 1.0f / 120.0f);
    tbFont::FreeAll();
}

}  // namespace CardNoticeTests
