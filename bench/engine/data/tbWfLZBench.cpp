// wfLZ decode of a 4 MiB mixed buffer beside LZ4's decode of the same buffer and a plain
// memcpy of its 4 MiB, in the same run.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstring>
#include <random>
#include <vector>

#include "data/tbWfLZ.h"

namespace {

constexpr uint32 kSize = 4u << 20;

// Stretches of text-like repeats, runs and noise, so both decoders see matches and literals.
const std::vector<uint8>& Mixed() {
    static std::vector<uint8> s_data = [] {
        std::vector<uint8> data(kSize);
        std::mt19937 random(1234);
        for (uint32 i = 0; i < kSize;) {
            const uint32 kind = random() % 3, length = 256 + random() % 4096;
            for (uint32 j = 0; j < length && i < kSize; ++j, ++i) {
                data[i] = kind == 0   ? uint8("the quick brown fox "[j % 20])
                          : kind == 1 ? uint8(j / 64)
                                      : uint8(random());
            }
        }
        return data;
    }();
    return s_data;
}

void BM_WfLZDecode(benchmark::State& state) {
    const std::vector<uint8>& input = Mixed();
    std::vector<uint8> work(tbWfLZ::kWorkAreaSize), packed(tbWfLZ::GetMaxCompressedSize(kSize)), out(kSize);
    packed.resize(tbWfLZ::Compress(input.data(), kSize, packed.data(), work.data()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tbWfLZ::Decompress(packed.data(), uint32(packed.size()), out.data(), kSize));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
    state.counters["ratio"] = double(packed.size()) / kSize;
}
BENCHMARK(BM_WfLZDecode)->Unit(benchmark::kMillisecond);

void BM_Lz4Decode(benchmark::State& state) {
    const std::vector<uint8>& input = Mixed();
    std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(int(kSize))));
    std::vector<char> out(kSize);
    packed.resize(size_t(LZ4_compress_default(reinterpret_cast<const char*>(input.data()), packed.data(), int(kSize),
                                              int(packed.size()))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LZ4_decompress_safe(packed.data(), out.data(), int(packed.size()), int(kSize)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
    state.counters["ratio"] = double(packed.size()) / kSize;
}
BENCHMARK(BM_Lz4Decode)->Unit(benchmark::kMillisecond);

void BM_Memcpy4MiB(benchmark::State& state) {
    const std::vector<uint8>& input = Mixed();
    std::vector<uint8> out(kSize);
    for (auto _ : state) {
        std::memcpy(out.data(), input.data(), kSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}
BENCHMARK(BM_Memcpy4MiB)->Unit(benchmark::kMillisecond);

}  // namespace
