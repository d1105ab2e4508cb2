#include <gtest/gtest.h>

#include "player/PlayerResources.h"

namespace PlayerResourcesTests {

TEST(PlayerResourcesTest, ChangesHoldTheLimitsButAStoredValueIsTakenAsItStands) {
    const struct {
        int32 start, add, spend;
        int32 expected;
    } cases[] = {
        {0, 120, 0, 120}, {99990, 50, 0, PlayerResources::kMoneyCap}, {10, -50, 0, 0}, {30, 0, 40, 0}, {30, 0, 12, 18},
    };
    for (const auto& c : cases) {
        PlayerResources resources;
        resources.SetMoney(c.start);
        resources.AddMoney(c.add);
        resources.SpendMoney(c.spend);
        EXPECT_EQ(resources.GetMoney(), c.expected) << c.start << " + " << c.add << " - " << c.spend;
    }
    // A save kept under a larger cap loads whole; the next gain brings it back under the cap.
    PlayerResources stored;
    stored.TakeMoney(250000);
    EXPECT_EQ(stored.GetMoney(), 250000);
    stored.AddMoney(1);
    EXPECT_EQ(stored.GetMoney(), PlayerResources::kMoneyCap);
}

}  // namespace PlayerResourcesTests
