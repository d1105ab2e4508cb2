#include <gtest/gtest.h>

#include "core/tbTime.h"

namespace tbTimeTests {

namespace {
struct FakeClock {
    uint32 now = 100;
    uint32 lastDelay = 12345;
};
uint32 Ticks(void* u) { return static_cast<FakeClock*>(u)->now; }
void Delay(void* u, uint32 ms) {
    auto* c = static_cast<FakeClock*>(u);
    c->lastDelay = ms;
    c->now += ms;
}
}  // namespace

TEST(tbTime, SleepCutsToWholeMillisecondsAndSkipsNegativeWaits) {
    FakeClock clock;
    const tbTimeSource source = {&Ticks, &Delay, &clock};
    tbTime::SetSource(&source);
    struct Case {
        float seconds;
        uint32 expectedDelay;
    };
    const Case cases[] = {{0.0166f, 16}, {0.0009f, 0}, {1.0f, 1000}};
    for (const Case& c : cases) {
        clock.lastDelay = 12345;
        tbTime::Sleep(c.seconds);
        EXPECT_EQ(clock.lastDelay, c.expectedDelay) << c.seconds;
    }
    clock.lastDelay = 12345;
    tbTime::Sleep(-0.5f);
    EXPECT_EQ(clock.lastDelay, 12345u);
    EXPECT_EQ(tbTime::GetTicks(), 100u + 16 + 0 + 1000);
    tbTime::SetSource(nullptr);
}

}  // namespace tbTimeTests
