// The stream reader: an opponent whose moves begin at a steady rhythm, or who begins the same
// move again as soon as it is free, is read as a stream; one whose moves come at uneven times
// after uneven waits (a computer's thinks), or that mixes its moves up, is not.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/BattleAIStreamReader.h"

namespace BattleAIStreamReaderTests {

namespace {

constexpr f32 kFrame = 1.0f / 60.0f;

/// An opponent's moves: the frames they begin on, the state of each (all 102 when empty), and
/// how many frames each lasts before the opponent is free again.
struct Moves {
    std::vector<int32> starts;
    std::vector<int32> states;
    int32 length = 20;
};

/// Feeds `reader` one update a frame for `frames` frames of `moves`.
void Play(BattleAIStreamReader* reader, const Moves& moves, int32 frames, int32 slot = 0) {
    BattleAIStreamReader::Sight sight;
    sight.slot = slot;
    sight.state = 0;
    // The reading starts from the count it first sees.
    reader->Watch(sight, kFrame);
    size_t next = 0;
    int32 endsAt = -1;
    for (int32 f = 0; f < frames; ++f) {
        if (next < moves.starts.size() && moves.starts[next] == f) {
            sight.state = moves.states.empty() ? 102 : moves.states[next];
            ++sight.starts;
            ++next;
            endsAt = f + moves.length;
            sight.freeFor = 0.0f;
        } else if (f >= endsAt) {
            sight.state = 0;
            sight.freeFor += kFrame;
        }
        reader->Watch(sight, kFrame);
    }
}

TEST(BattleAIStreamReaderTest, ReadsAStreamAndNoComputerLikeMoves) {
    struct Case {
        const char* name;
        Moves moves;
        int32 frames;
        bool steady;
        bool rhythmic;
    };
    const Case cases[] = {
        // A person tapping every 24 frames, read after four starts.
        {"rhythm", {{0, 24, 48, 72}, {}, 20}, 80, true, true},
        {"rhythm, one frame off", {{0, 24, 49, 73}, {}, 20}, 80, true, true},
        {"too few starts", {{0, 24, 48}, {}, 20}, 60, false, false},
        // A computer thinking every 28 to 38 frames, its moves short.
        {"uneven", {{0, 28, 66, 96}, {}, 10}, 100, false, false},
        // The stream stopped: the next beat is overdue, and the opponent stands free.
        {"stopped", {{0, 24, 48, 72}, {}, 20}, 72 + 40, false, false},
        // Too slow and too patient: each move can be seen coming.
        {"slow", {{0, 60, 120, 180}, {}, 20}, 190, false, false},
        // A broken rhythm is read again once it holds for four starts.
        {"broken then steady", {{0, 24, 70, 94, 118, 142}, {}, 10}, 150, true, true},
        // Long moves begun again within a tap of being free: no rhythm, but a stream.
        {"eager", {{0, 50, 95, 148}, {}, 40}, 150, true, false},
        {"eager, two moves", {{0, 50, 95, 148}, {102, 104, 102, 104}, 40}, 150, true, false},
        {"eager but mixed", {{0, 50, 95, 148}, {102, 104, 106, 102}, 40}, 150, false, false},
        {"eager, then stands free", {{0, 50, 95, 148}, {}, 40}, 148 + 40 + 20, false, false},
    };
    for (const Case& c : cases) {
        BattleAIStreamReader reader;
        Play(&reader, c.moves, c.frames);
        EXPECT_EQ(reader.IsSteady(), c.steady) << c.name;
        EXPECT_EQ(reader.IsRhythmic(), c.rhythmic) << c.name;
    }
}

// A tap that restarts the swing before it is over keeps the opponent in one state: each restart
// of a move of its own is a start, while a restarting state that is no move (a hurt) is none.
TEST(BattleAIStreamReaderTest, ReadsAMoveBegunAgainBeforeItIsOver) {
    for (const bool inMove : {true, false}) {
        BattleAIStreamReader reader;
        BattleAIStreamReader::Sight sight;
        sight.slot = 0;
        sight.state = 102;
        sight.inMove = inMove;
        for (int32 f = 0; f < 100; ++f) {
            sight.timeInState = f32(f % 24) * kFrame;
            reader.Watch(sight, kFrame);
        }
        EXPECT_EQ(reader.IsRhythmic(), inMove) << "in a move " << inMove;
        EXPECT_EQ(reader.GetStartNumber(), inMove ? 4 : 0) << "in a move " << inMove;
    }
}

TEST(BattleAIStreamReaderTest, ForetellsTheNextBeatAndStartsOverForAnotherOpponent) {
    BattleAIStreamReader reader;
    Play(&reader, {{0, 24, 48, 72}, {}, 20}, 80);
    ASSERT_TRUE(reader.IsRhythmic());
    EXPECT_NEAR(reader.GetGap(), 24.0f * kFrame, 0.001f);
    // Seven updates after the one that saw the last start: seventeen frames to go.
    EXPECT_NEAR(reader.NextStartIn(), 17.0f * kFrame, 0.001f);
    EXPECT_EQ(reader.GetStartNumber(), 4);
    // Another opponent (or a count that went back, a new match) is read from scratch.
    BattleAIStreamReader::Sight other;
    other.slot = 1;
    reader.Watch(other, kFrame);
    EXPECT_FALSE(reader.IsSteady());
    EXPECT_EQ(reader.GetSlot(), 1);
    BattleAIStreamReader again;
    Play(&again, {{0, 24, 48, 72}, {}, 20}, 80);
    BattleAIStreamReader::Sight back;
    back.slot = 0;
    back.starts = 2;
    again.Watch(back, kFrame);
    EXPECT_FALSE(again.IsSteady());
}

}  // namespace

}  // namespace BattleAIStreamReaderTests
