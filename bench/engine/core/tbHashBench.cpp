// Name-hash throughput beside a plain byte sum over the same bytes, so the figures of one
// run read as a ratio (bytes per second of each).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/tbHash.h"
#include "core/tbRandomStream.h"

namespace {

std::vector<char> MakeBytes(size_t n) {
    tbRandomStream random(2024);
    std::vector<char> bytes(n);
    for (char& c : bytes) c = (char)('a' + random.Next() % 26);
    return bytes;
}

// Many short names laid end to end; each benchmark iteration walks all of them.
constexpr size_t kNameCount = 1024;
const std::vector<char>& ShortNamePool() {
    static const std::vector<char> pool = MakeBytes(kNameCount * 32);
    return pool;
}

void BM_HashShortNames(benchmark::State& state) {
    const size_t length = (size_t)state.range(0);
    const char* pool = ShortNamePool().data();
    for (auto _ : state) {
        uint32 acc = 0;
        for (size_t i = 0; i < kNameCount; ++i) acc ^= tbHash::hashlittle(pool + i * 32, length, kNameHashSeed);
        benchmark::DoNotOptimize(acc);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kNameCount * length));
}

uint32 ByteSum(const char* p, size_t n) {
    uint32 sum = 0;
    for (size_t i = 0; i < n; ++i) sum += (uint8)p[i];
    return sum;
}

void BM_ByteSumShortNames(benchmark::State& state) {
    const size_t length = (size_t)state.range(0);
    const char* pool = ShortNamePool().data();
    for (auto _ : state) {
        uint32 acc = 0;
        for (size_t i = 0; i < kNameCount; ++i) {
            benchmark::DoNotOptimize(pool);
            acc += ByteSum(pool + i * 32, length);
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kNameCount * length));
}

constexpr size_t kBlockSize = 64 * 1024;

void BM_HashBlock64K(benchmark::State& state) {
    static const std::vector<char> block = MakeBytes(kBlockSize);
    for (auto _ : state) benchmark::DoNotOptimize(tbHash::hashlittle(block.data(), block.size(), kNameHashSeed));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kBlockSize);
}

void BM_ByteSumBlock64K(benchmark::State& state) {
    static const std::vector<char> block = MakeBytes(kBlockSize);
    for (auto _ : state) {
        const char* p = block.data();
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(ByteSum(p, block.size()));
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kBlockSize);
}

}  // namespace

BENCHMARK(BM_HashShortNames)->Arg(8)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_ByteSumShortNames)->Arg(8)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_HashBlock64K);
BENCHMARK(BM_ByteSumBlock64K);
