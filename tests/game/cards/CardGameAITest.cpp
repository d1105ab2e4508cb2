// The computer opponent's search on small fixture boards: a 3 x 3 field inside its graveyard
// ring, with fixed profiles and seeded random numbers.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "cards/CardGameAI.h"
#include "core/tbRandomStream.h"
#include "math/tbRandom.h"

namespace CardGameAITests {

namespace {

using Model = CardBoardModel;

uint32 Plain(bool other = false) { return CardGameAI::MakeCellWord(0, 0, 0, 0, other ? Model::kWord_Other : 0); }
uint32 Arrows(uint32 up, uint32 left, uint32 down, uint32 right, bool other = false) {
    return CardGameAI::MakeCellWord(up, left, down, right, other ? Model::kWord_Other : 0);
}

/// The 3 x 3 field with gem slots at the given cells.
CardGameAI Field(std::initializer_list<std::pair<int32, int32>> gems) {
    CardGameAI ai{Model()};
    ai.BuildStandardLayout(3);
    for (const auto& gem : gems) ai.Model().gemMask |= Model::Bit(gem.first, gem.second);
    return ai;
}

std::tuple<int32, int32, int32, int32> Key(const CardAIMove& move) {
    return std::make_tuple(move.handSlot, move.x, move.y, move.type);
}

CardAIMove Choose(CardGameAI ai, const CardAIRecord& profile, uint32 seed) {
    tbRandomStream stream;
    stream.Seed(seed);
    tbRandom::Seed(seed);
    return ai.ChooseMove(profile, &stream, 0);
}

/// An open position with gems and a few cards, where the moves score differently.
CardGameAI OpenPosition() {
    CardGameAI ai = Field({{2, 2}, {1, 1}, {3, 3}});
    ai.Model().cells[Model::Cell(1, 2)] = Arrows(1, 0, 0, 1, true);
    ai.Model().cells[Model::Cell(3, 1)] = Arrows(0, 1, 1, 0);
    ai.Model().hands[0][0] = Arrows(1, 1, 0, 0);
    ai.Model().hands[0][1] = Arrows(0, 0, 2, 1);
    ai.Model().hands[0][2] = Plain();
    ai.Model().hands[1][0] = Arrows(1, 0, 1, 0, true);
    ai.Model().hands[1][1] = Arrows(0, 1, 0, 1, true);
    return ai;
}

}  // namespace

// A grave walker in a corner of the graveyard ring can be pushed, though no row or column of
// cells the hand card may stand on leads to it: the cursor path still gets there, stepping to
// the nearest cell of the line beyond, where the player's cursor steps too.
TEST(CardGameAI, TheCursorPathReachesAGraveWalkerInACornerOfTheRing) {
    struct Case {
        int32 x, y, type;
    };
    const Case cases[] = {{4, 4, 0}, {4, 4, 1}, {0, 0, 2}, {0, 0, 3}, {4, 0, 2}, {0, 4, 3}};
    for (const Case& c : cases) {
        CardGameAI ai = Field({});
        ai.Model().slotKinds[Model::Cell(c.x, c.y)] = Model::kSlot_Graveyard;
        ai.Model().cells[Model::Cell(c.x, c.y)] =
            CardGameAI::MakeCellWord(1, 1, 1, 1, Model::kWord_Other | Model::kWord_GraveWalker);
        ai.Model().hands[0][0] = Arrows(2, 0, 0, 0);
        uint8 steps[CardGameAI::kMaxPathSteps] = {};
        const int32 count = ai.FindHintPath(0, c.x, c.y, c.type, 2, 2, steps, CardGameAI::kMaxPathSteps, 0);
        EXPECT_GT(count, 0) << c.x << "," << c.y << " type " << c.type;
        EXPECT_LE(count, 6) << c.x << "," << c.y << " type " << c.type;
    }
    // A straight line still wins over the step aside: right along row 2 to the edge walker.
    CardGameAI ai = Field({});
    ai.Model().cells[Model::Cell(4, 2)] =
        CardGameAI::MakeCellWord(1, 1, 1, 1, Model::kWord_Other | Model::kWord_GraveWalker);
    ai.Model().hands[0][0] = Arrows(2, 0, 0, 0);
    uint8 steps[CardGameAI::kMaxPathSteps] = {};
    ASSERT_EQ(ai.FindHintPath(0, 4, 2, 3, 2, 2, steps, CardGameAI::kMaxPathSteps, 0), 2);
    EXPECT_EQ(steps[0], 3);
    EXPECT_EQ(steps[1], 3);
}

TEST(CardGameAI, AnEmptyHandFindsNoMove) {
    CardGameAI ai = Field({{2, 2}});
    ai.Model().hands[1][0] = Plain(true);
    const CardAIMove move = Choose(ai, CardGameAI::DefaultProfile(), 3);
    EXPECT_EQ(move.type, CardGameAI::kType_None);
    EXPECT_FALSE(move.winning);
}

TEST(CardGameAI, AWinAtDepthOneIsTakenWhenItsWeightIsNegative) {
    // Every cell but the gem is full of the other side's plain cards, but for the mover's own
    // below the gem: pushing that one up onto the gem fills the board with the only gem the
    // mover's. The strong card's pushes elsewhere leave the gem open.
    CardGameAI ai = Field({{2, 2}});
    for (int32 y = 1; y <= 3; ++y) {
        for (int32 x = 1; x <= 3; ++x) {
            if (x != 2 || y != 2) ai.Model().cells[Model::Cell(x, y)] = Plain(true);
        }
    }
    ai.Model().cells[Model::Cell(2, 3)] = Plain();
    ai.Model().hands[0][0] = Arrows(2, 2, 2, 2);
    ai.Model().hands[0][1] = Arrows(1, 0, 0, 0);
    ai.Model().hands[1][0] = Plain(true);
    const CardAIRecord& profile = CardGameAI::DefaultProfile();
    ASSERT_LT(profile.evalWeights[CardGameAI::kWeight_WinDepth1], 0.0f);
    for (uint32 seed = 1; seed <= 8; ++seed) {
        const CardAIMove move = Choose(ai, profile, seed);
        EXPECT_TRUE(move.winning) << seed;
        EXPECT_EQ(std::make_tuple(move.x, move.y, move.type), std::make_tuple(2, 3, 0)) << seed;
    }
}

TEST(CardGameAI, ALineLosingAtDepthTwoIsChosenOnlyWhenEveryLineDoes) {
    // The other side holds the gem; two corners are empty. A placement in either corner lets
    // the other side fill the last one and win; a push of the strong card leaves both open.
    CardGameAI ai = Field({{2, 2}});
    for (int32 y = 1; y <= 3; ++y) {
        for (int32 x = 1; x <= 3; ++x) ai.Model().cells[Model::Cell(x, y)] = Plain(true);
    }
    ai.Model().cells[Model::Cell(1, 1)] = ai.Model().cells[Model::Cell(3, 3)] = 0;
    ai.Model().cells[Model::Cell(2, 1)] = Plain();
    ai.Model().hands[0][0] = Plain();
    ai.Model().hands[1][0] = Plain(true);
    for (uint32 seed = 1; seed <= 4; ++seed) {
        // Every line loses at depth 2: one of them is still played.
        const CardAIMove lost = Choose(ai, CardGameAI::DefaultProfile(), seed);
        EXPECT_EQ(lost.type, CardGameAI::kType_Place) << seed;
        EXPECT_FALSE(lost.winning) << seed;
    }
    ai.Model().hands[0][1] = Arrows(0, 0, 2, 0);
    for (uint32 seed = 1; seed <= 4; ++seed) {
        const CardAIMove move = Choose(ai, CardGameAI::DefaultProfile(), seed);
        EXPECT_EQ(move.handSlot, 1) << seed;
        EXPECT_NE(move.type, CardGameAI::kType_Place) << seed;
        EXPECT_NE(move.type, CardGameAI::kType_None) << seed;
    }
}

TEST(CardGameAI, RandomnessPicksAmongTheTopCandidates) {
    const CardGameAI ai = OpenPosition();
    // Without randomness the best is chosen whatever the draw.
    CardAIRecord exact = CardGameAI::DefaultProfile();
    exact.evalWeights[CardGameAI::kWeight_Randomness] = 0.0f;
    const CardAIMove best = Choose(ai, exact, 1);
    ASSERT_NE(best.type, CardGameAI::kType_None);
    for (uint32 seed = 2; seed <= 12; ++seed) EXPECT_EQ(Key(Choose(ai, exact, seed)), Key(best)) << seed;

    // The built-in profile (randomness 10) falls to the list's last entry whenever r > 27, where
    // r is the draw after the stream's own; a draw of 0 keeps the best.
    std::set<std::tuple<int32, int32, int32, int32>> lowest;
    int32 high = 0;
    for (uint32 seed = 1; seed <= 60; ++seed) {
        tbRandom::Seed(seed);
        const uint32 r = tbRandom::Next() % 271u;
        const CardAIMove move = Choose(ai, CardGameAI::DefaultProfile(), seed);
        if (r == 0) {
            EXPECT_EQ(Key(move), Key(best)) << seed;
        }
        if (r > 27) {
            lowest.insert(Key(move));
            ++high;
        }
    }
    ASSERT_GT(high, 0);
    EXPECT_EQ(lowest.size(), 1u);
    EXPECT_NE(*lowest.begin(), Key(best));
}

TEST(CardGameAI, TheSearchIsTheSameForTheSameSeed) {
    const CardGameAI ai = OpenPosition();
    for (uint32 seed : {5u, 77u}) {
        EXPECT_EQ(Key(Choose(ai, CardGameAI::DefaultProfile(), seed)),
                  Key(Choose(ai, CardGameAI::DefaultProfile(), seed)));
    }
}

}  // namespace CardGameAITests
