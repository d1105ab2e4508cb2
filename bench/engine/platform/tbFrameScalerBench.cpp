// The CPU stretch of a software renderer's present: the 1600 x 900 main target over a
// 1920 x 1080 window (by 1.2, the fractional case) and over 3200 x 1800 (by 2), bilinear and
// nearest, read bottom up as GL gives it. Anchor: a plain copy of the same source rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/tbFrameScaler.h"

namespace {

constexpr int32 kSourceWidth = 1600;
constexpr int32 kSourceHeight = 900;

std::vector<uint32> Source() {
    std::vector<uint32> pixels((size_t)kSourceWidth * kSourceHeight);
    uint32 state = 12345u;
    for (uint32& p : pixels) {
        state = state * 1664525u + 1013904223u;
        p = state;
    }
    return pixels;
}

void BM_StretchFrame(benchmark::State& state) {
    const int32 width = (int32)state.range(0), height = (int32)state.range(1);
    const bool nearest = state.range(2) != 0;
    const std::vector<uint32> source = Source();
    std::vector<uint32> window((size_t)width * height);
    tbFrameScaler scaler;
    for (auto _ : state) {
        scaler.Scale({(const uint8*)source.data(), kSourceWidth, kSourceHeight, kSourceWidth * 4, true},
                     {(uint8*)window.data(), width, height, width * 4}, {0, 0, width, height}, nearest);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_CopyFrame(benchmark::State& state) {
    const std::vector<uint32> source = Source();
    std::vector<uint32> window(source.size());
    for (auto _ : state) {
        std::memcpy(window.data(), source.data(), source.size() * sizeof(uint32));
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64)source.size());
}

BENCHMARK(BM_StretchFrame)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3200, 1800, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
