#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/tbBytes.h"
#include "data/tbWfLZ.h"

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
    return size == input.size() &&
           tbWfLZ::Decompress(stream.data(), uint32(stream.size()), back.data(), size) &&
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
        EXPECT_FALSE(tbWfLZ::Decompress(bad.data(), uint32(bad.size()), out.data(),
                                        std::min<uint32>(size, 400)) && size <= 400)
            << c.name;
    }
    EXPECT_FALSE(tbWfLZ::Decompress(good.data(), uint32(good.size()), out.data(), 299));
    EXPECT_FALSE(tbWfLZ::Decompress(good.data(), 10, out.data(), 300));
}
