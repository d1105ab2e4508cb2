// The stream reader: an opponent whose moves begin at a steady rhythm is read as a stream and
// its next start foretold; one whose moves come at uneven times (a computer's thinks) is not.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/BattleAIStreamReader.h"

namespace BattleAIStreamReaderTests {

namespace {

constexpr f32 kFrame = 1.0f / 60.0f;

/// Feeds `reader` one update a frame for `frames` frames, the opponent beginning a move on each
/// frame listed in `starts`; returns the reader's count of starts at the end.
int32 Play(BattleAIStreamReader* reader, const std::vector<int32>& starts, int32 frames, int32 slot = 0) {
    int32 count = 0;
    size_t next = 0;
    // The reading starts from the count it first sees.
    reader->Watch(slot, count, kFrame);
    for (int32 f = 0; f < frames; ++f) {
        if (next < starts.size() && starts[next] == f) {
            ++count;
            ++next;
        }
        reader->Watch(slot, count, kFrame);
    }
    return count;
}

TEST(BattleAIStreamReaderTest, ReadsASteadyRhythmAndNoUnevenOne) {
    struct Case {
        const char* name;
        std::vector<int32> starts;
        int32 frames;
        bool steady;
    };
    const Case cases[] = {
        // A person tapping every 24 frames, read after four starts.
        {"steady", {0, 24, 48, 72}, 80, true},
        {"steady, one frame off", {0, 24, 49, 73}, 80, true},
        {"too few starts", {0, 24, 48}, 60, false},
        // A computer thinking every 28 to 38 frames.
        {"uneven", {0, 28, 66, 96}, 100, false},
        // The stream stopped: the next start is overdue.
        {"stopped", {0, 24, 48, 72}, 72 + 30, false},
        // Too slow to be worth reading: each move can be seen coming.
        {"slow", {0, 60, 120, 180}, 190, false},
        // A broken rhythm is read again once it holds for four starts.
        {"broken then steady", {0, 24, 60, 84, 108, 132}, 140, true},
    };
    for (const Case& c : cases) {
        BattleAIStreamReader reader;
        Play(&reader, c.starts, c.frames);
        EXPECT_EQ(reader.IsSteady(), c.steady) << c.name;
    }
}

TEST(BattleAIStreamReaderTest, ForetellsTheNextStartAndStartsOverForAnotherOpponent) {
    BattleAIStreamReader reader;
    const int32 count = Play(&reader, {0, 24, 48, 72}, 80);
    ASSERT_TRUE(reader.IsSteady());
    EXPECT_NEAR(reader.GetGap(), 24.0f * kFrame, 0.001f);
    // Seven updates after the one that saw the last start: seventeen frames to go.
    EXPECT_NEAR(reader.NextStartIn(), 17.0f * kFrame, 0.001f);
    EXPECT_EQ(reader.GetStartNumber(), count);
    // Another opponent (or a count that went back, a new match) is read from scratch.
    reader.Watch(1, 0, kFrame);
    EXPECT_FALSE(reader.IsSteady());
    EXPECT_EQ(reader.GetSlot(), 1);
    BattleAIStreamReader again;
    Play(&again, {0, 24, 48, 72}, 80);
    again.Watch(0, 2, kFrame);
    EXPECT_FALSE(again.IsSteady());
}

}  // namespace

}  // namespace BattleAIStreamReaderTests
