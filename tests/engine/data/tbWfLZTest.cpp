#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/tbBytes.h"
#include "data/tbWfLZ.h"

namespace tbWfLZTests {

namespace {

std::vector<uint8> Compress(const std::vector<uint8>& input) {
    std::vector<uint8> out(tbWfLZ::GetMaxCompressedSize(uint32(input.size())));
    std::vector<uint8> work(tbWfLZ::kWorkAreaSize);
    out.resize(tbWfLZ::Compress(input.data(), uint32(input.size()), out.data(), work.data()));
    return out;
}

std::vector<uint8> Bytes(std::initializer_list<int> values) {
    std::vector<uint8> out;
    for (int v : values) out.push_back(uint8(v));
    return out;
}

bool RoundTrips(const std::vector<uint8>& input) {
    const std::vector<uint8> stream = Compress(input);
    const uint32 size = tbWfLZ::GetDecompressedSize(stream.data(), uint32(stream.size()));
    std::vector<uint8> back(size + 1);
    return size == input.size() && tbWfLZ::Decompress(stream.data(), uint32(stream.size()), back.data(), size) &&
           (input.empty() || std::memcmp(back.data(), input.data(), input.size()) == 0);
}

}  // namespace

TEST(tbWfLZ, ThreeHundredEqualBytesGiveTheKnownStream) {
    const std::vector<uint8> stream = Compress(std::vector<uint8>(300, 'a'));
    std::vector<uint8> expected = {'W', 'F', 'L', 'Z', 17, 0, 0, 0, 44, 1, 0, 0, 0, 0, 0, 5};
    for (int i = 0; i < 5; ++i) expected.push_back('a');
    for (int b : {1, 0, 255, 0, 1, 0, 32, 0, 0, 0, 0, 0}) expected.push_back(uint8(b));
    EXPECT_EQ(stream, expected);
}

TEST(tbWfLZ, ShortInputsAreLiteralsOfTheFirstBlock) {
    const std::vector<uint8> stream = Compress(Bytes({1, 2, 3, 4, 5}));
    EXPECT_EQ(stream, Bytes({'W', 'F', 'L', 'Z', 9, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 0}));
    EXPECT_EQ(Compress({}).size(), 20u);
    EXPECT_TRUE(RoundTrips({}));
}

TEST(tbWfLZ, LongLiteralRunsAreSplitByEmptyBlocks) {
    std::vector<uint8> input(600);
    std::mt19937 random(7);
    for (uint8& b : input) b = uint8(random());
    const std::vector<uint8> stream = Compress(input);
    ASSERT_EQ(stream.size(), 16u + 600 + 4 + 4 + 4);  // blocks after 255 and 510 literals
    EXPECT_EQ(stream[15], 255);
    EXPECT_EQ(stream.begin()[16 + 255 + 3], 255);
    EXPECT_EQ(tbBytes::ReadU16(&stream[16 + 255]), 0u);
    EXPECT_EQ(stream.begin()[16 + 255 + 4 + 255 + 3], 90);
    EXPECT_TRUE(RoundTrips(input));
}

TEST(tbWfLZ, EveryKindOfInputRoundTrips) {
    std::mt19937 random(42);
    std::vector<std::vector<uint8>> inputs;
    for (uint32 n : {1u, 6u, 7u, 258u, 259u, 260u, 5000u, 70000u}) {
        std::vector<uint8> mixed(n);
        for (uint32 i = 0; i < n; ++i) mixed[i] = (i / 300) % 2 ? uint8(random() % 4) : uint8(i % 251);
        inputs.push_back(mixed);
        inputs.push_back(std::vector<uint8>(n, 0));
    }
    std::string text;
    for (int i = 0; i < 500; ++i) text += "key" + std::to_string(i % 37) + "=X3F800000\n";
    inputs.emplace_back(text.begin(), text.end());
    for (const auto& input : inputs) EXPECT_TRUE(RoundTrips(input)) << input.size();
}

TEST(tbWfLZ, MagicInEitherOrderGivesTheStoredSize) {
    std::vector<uint8> stream = Compress(std::vector<uint8>(40, 'q'));
    EXPECT_EQ(tbWfLZ::GetDecompressedSize(stream.data(), uint32(stream.size())), 40u);
    std::memcpy(stream.data(), "ZLFW", 4);
    EXPECT_EQ(tbWfLZ::GetDecompressedSize(stream.data(), uint32(stream.size())), 40u);
    std::memcpy(stream.data(), "WFLX", 4);
    EXPECT_EQ(tbWfLZ::GetDecompressedSize(stream.data(), uint32(stream.size())), 0u);
    EXPECT_EQ(tbWfLZ::GetDecompressedSize(stream.data(), 15), 0u);
}

TEST(tbWfLZ, DamagedStreamsAreRefused) {
    const std::vector<uint8> good = Compress(std::vector<uint8>(300, 'a'));  // header, 5 literals, 2 matches
    std::vector<uint8> out(400);
    ASSERT_TRUE(tbWfLZ::Decompress(good.data(), uint32(good.size()), out.data(), 300));
    struct Case {
        const char* name;
        size_t at;
        uint8 value;
        uint32 cut;
    } cases[] = {
        {"no terminator", 0, 0, 4},
        {"cut in a block", 0, 0, 6},
        {"literals past the stream", 15, 200, 0},
        {"match before the output", 21, 9, 0},
        {"match of distance 0", 21, 0, 0},
        {"match past the size", 23 + 4, 255, 0},
        {"size larger than the output", 9, 2, 0},
        {"size smaller than the data", 8, 40, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8> bad = good;
        if (c.cut) bad.resize(bad.size() - c.cut);
        if (!c.cut) bad[c.at] = c.value;
        const uint32 size = tbBytes::ReadU32(&bad[8]);
        EXPECT_FALSE(tbWfLZ::Decompress(bad.data(), uint32(bad.size()), out.data(), std::min<uint32>(size, 400)) &&
                     size <= 400)
            << c.name;
    }
    EXPECT_FALSE(tbWfLZ::Decompress(good.data(), uint32(good.size()), out.data(), 299));
    EXPECT_FALSE(tbWfLZ::Decompress(good.data(), 10, out.data(), 300));
}

namespace {

// A stream by hand: `first` literals, then per block {distance, length, literals}.
struct Block {
    uint32 distance, length;
    std::vector<uint8> literals;
};

std::vector<uint8> Stream(const std::vector<uint8>& first, const std::vector<Block>& blocks, uint32* size) {
    std::vector<uint8> s = {'W', 'F', 'L', 'Z', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8(first.size())};
    s.insert(s.end(), first.begin(), first.end());
    *size = uint32(first.size());
    for (const Block& b : blocks) {
        s.insert(s.end(), {uint8(b.distance), uint8(b.distance >> 8), uint8(b.length ? b.length - 4 : 0),
                           uint8(b.literals.size())});
        s.insert(s.end(), b.literals.begin(), b.literals.end());
        *size += b.length + uint32(b.literals.size());
    }
    s.insert(s.end(), {0, 0, 0, 0});
    tbBytes::WriteU32(&s[4], uint32(s.size() - 16));
    tbBytes::WriteU32(&s[8], *size);
    return s;
}

std::vector<uint8> Noise(size_t n, uint32 seed) {
    std::mt19937 random(seed);
    std::vector<uint8> out(n);
    for (uint8& b : out) b = uint8(random());
    return out;
}

// What the format means, one byte at a time.
std::vector<uint8> Reference(const std::vector<uint8>& first, const std::vector<Block>& blocks) {
    std::vector<uint8> out = first;
    for (const Block& b : blocks) {
        for (uint32 i = 0; i < b.length; ++i) out.push_back(out[out.size() - b.distance]);
        out.insert(out.end(), b.literals.begin(), b.literals.end());
    }
    return out;
}

// Decodes into a buffer with guard bytes after the stated size; they must stay untouched.
::testing::AssertionResult DecodesTo(const std::vector<uint8>& stream, const std::vector<uint8>& expected) {
    constexpr size_t kGuard = 64;
    std::vector<uint8> out(expected.size() + kGuard, 0xEE);
    if (!tbWfLZ::Decompress(stream.data(), uint32(stream.size()), out.data(), uint32(expected.size()))) {
        return ::testing::AssertionFailure() << "refused";
    }
    if (!std::equal(expected.begin(), expected.end(), out.begin())) return ::testing::AssertionFailure() << "differs";
    for (size_t i = expected.size(); i < out.size(); ++i) {
        if (out[i] != 0xEE) return ::testing::AssertionFailure() << "wrote past the size at " << i;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Matches closer than their own length repeat their pattern at every distance, both where
// the output has room after the match and where the match ends the output.
TEST(tbWfLZ, OverlappingMatchesRepeatTheirPattern) {
    for (uint32 distance = 1; distance <= 40; ++distance) {
        for (uint32 length : {5u, 6u, 15u, 16u, 17u, 31u, 32u, 33u, 64u, 100u, 259u}) {
            for (size_t tail : {size_t(0), size_t(1), size_t(40)}) {
                const std::vector<uint8> first = Noise(distance, distance);
                const std::vector<Block> blocks = {{distance, length, Noise(tail, length)}};
                uint32 size = 0;
                const std::vector<uint8> stream = Stream(first, blocks, &size);
                EXPECT_TRUE(DecodesTo(stream, Reference(first, blocks)))
                    << "distance " << distance << " length " << length << " tail " << tail;
            }
        }
    }
}

// Literal runs of many lengths and far matches, chained, with and without room after them.
// (A block of no match and no literals ends the stream, so every literal-only block has some.)
TEST(tbWfLZ, LiteralRunsAndFarMatchesAreExact) {
    for (uint32 run = 1; run <= 255; run += run < 40 ? 1 : 17) {
        const std::vector<uint8> first = Noise(255, 1);
        const std::vector<Block> blocks = {{0, 0, Noise(run, run)},
                                           {200, 259, Noise(run, run + 1)},
                                           {uint32(255 + run), 40, {}},
                                           {0, 0, Noise(run % 7 + 1, 3)}};
        uint32 size = 0;
        const std::vector<uint8> stream = Stream(first, blocks, &size);
        EXPECT_TRUE(DecodesTo(stream, Reference(first, blocks))) << run;
        // Cut anywhere, the stream fails cleanly.
        for (size_t cut = 1; cut <= stream.size() - 16; cut += 13) {
            std::vector<uint8> out(size + 64);
            EXPECT_FALSE(tbWfLZ::Decompress(stream.data(), uint32(stream.size() - cut), out.data(), size)) << cut;
        }
    }
}

}  // namespace tbWfLZTests
