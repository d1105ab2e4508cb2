// The colour cycle's timeline on a text: back and forth with its holds, round and round, and
// tables it must not read past.
#include <gtest/gtest.h>

#include <vector>

#include "menus/TextColorCycle.h"
#include "text/tbTextComponent.h"

namespace TextColorCycleTests {

namespace {

constexpr uint32 c0 = 0xFF001488u, c1 = 0xFF007CACu, c2 = 0xFF00B8F8u;

/// The text's colour after each of `steps` updates of `dt`.
std::vector<uint32> Timeline(TextColorCycle& cycle, tbTextComponent& text, int32 steps, f32 dt) {
    std::vector<uint32> out;
    for (int32 i = 0; i < steps; ++i) {
        cycle.Update(dt);
        out.push_back(text.GetColor());
    }
    return out;
}

}  // namespace

TEST(TextColorCycleTest, StepsDownHoldsAndStepsBackUp) {
    tbTextComponent text;
    TextColorCycle cycle(&text);
    EXPECT_EQ(text.GetColor(), c2) << "the last colour at once";
    // Colour 2 for 0.4 s, 1 and 0 a tenth each, 0 held 0.4 s, 1, then 2 for 0.1 + 1.25 s.
    // Sampled in 0.05 s steps, between the changes.
    const std::vector<uint32> t = Timeline(cycle, text, 60, 0.05f);
    auto at = [&](f32 seconds) { return t[size_t(seconds / 0.05f + 0.5f) - 1]; };
    const struct {
        f32 time;
        uint32 colour;
    } samples[] = {{0.35f, c2}, {0.45f, c1}, {0.7f, c0}, {0.95f, c1}, {1.05f, c2},
                   {2.3f, c2},  {2.4f, c1},  {2.6f, c0}, {2.95f, c1}};
    for (const auto& s : samples) EXPECT_EQ(at(s.time), s.colour) << s.time;
}

TEST(TextColorCycleTest, LoopsWrapsAndStopsOnRequest) {
    tbTextComponent text;
    TextColorCycle cycle(&text);
    cycle.m_bLoop = true;
    cycle.m_index = 0;
    cycle.m_timer = 0.1f;
    EXPECT_EQ(Timeline(cycle, text, 4, 0.1f), (std::vector<uint32>{c1, c2, c0, c1}));
    cycle.m_bEnabled = 0;
    text.SetColor(0xFF123456u);
    cycle.Update(10.0f);
    EXPECT_EQ(text.GetColor(), 0xFF123456u) << "the owner's colour stays";

    TextColorCycle empty(nullptr);
    empty.Update(1.0f);  // nothing to colour
}

TEST(TextColorCycleTest, ShortTablesAndOffsetsAreNeverReadPast) {
    tbTextComponent text;
    text.SetColor(0xFF000001u);
    static const uint32 two[] = {0xFF0000AAu, 0xFF0000BBu};
    TextColorCycle cycle(nullptr);
    cycle.m_pText = &text;
    cycle.m_pColors = two;
    cycle.m_colorCount = 2;  // the index starts at 2, past this table
    std::vector<uint32> seen = Timeline(cycle, text, 40, 0.1f);
    for (uint32 c : seen) EXPECT_TRUE(c == two[0] || c == two[1] || c == 0xFF000001u) << std::hex << c;

    static const uint32 one[] = {0xFF0000CCu};
    cycle.m_pColors = one;
    cycle.m_colorCount = 1;
    seen = Timeline(cycle, text, 40, 0.1f);
    for (uint32 c : seen) EXPECT_TRUE(c == one[0] || c == two[0] || c == two[1]) << std::hex << c;
    EXPECT_EQ(text.GetColor(), one[0]);

    // An offset past the default table reads nothing.
    TextColorCycle shifted(nullptr);
    shifted.m_pText = &text;
    shifted.m_colorOffset = 2;
    text.SetColor(0xFF000002u);
    for (uint32 c : Timeline(shifted, text, 40, 0.1f)) EXPECT_TRUE(c == c2 || c == 0xFF000002u) << std::hex << c;
}

}  // namespace TextColorCycleTests
