// Overlap tests of the combat and trigger shapes: the oriented-box separating-axis test
// beside the axis-aligned one on the same pairs, so one run reads as a ratio.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/tbRandomStream.h"
#include "math/tbQuaternion.h"
#include "math/tbShape.h"
#include "math/tbShapeOrientedBox.h"

namespace {

constexpr size_t kPairCount = 1024;

f32 Draw(tbRandomStream& random, f32 lo, f32 hi) { return lo + (hi - lo) * (random.Next() % 10000) / 10000.0f; }

struct Pair {
    tbShapeOrientedBox a, b;
};

const std::vector<Pair>& Pairs() {
    static const std::vector<Pair> pairs = [] {
        tbRandomStream random(77);
        std::vector<Pair> out(kPairCount);
        for (Pair& p : out) {
            const tbVector3 axis(0, 0, 1);
            p.a = tbShapeOrientedBox(tbVector3(Draw(random, -4, 4), Draw(random, -4, 4), 0),
                                     tbVector3(Draw(random, 0.2f, 2), Draw(random, 0.2f, 2), 0.5f),
                                     QuatFromAxisAngle(Draw(random, 0, 3.14f), axis));
            p.b = tbShapeOrientedBox(tbVector3(Draw(random, -4, 4), Draw(random, -4, 4), 0),
                                     tbVector3(Draw(random, 0.2f, 2), Draw(random, 0.2f, 2), 0.5f),
                                     QuatFromAxisAngle(Draw(random, 0, 3.14f), axis));
        }
        return out;
    }();
    return pairs;
}

void BM_OrientedBoxOverlaps(benchmark::State& state) {
    const std::vector<Pair>& pairs = Pairs();
    for (auto _ : state) {
        int32 hits = 0;
        for (const Pair& p : pairs) hits += p.a.Overlaps(p.b) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)pairs.size());
}
BENCHMARK(BM_OrientedBoxOverlaps);

void BM_AxisAlignedOverlaps(benchmark::State& state) {
    const std::vector<Pair>& pairs = Pairs();
    for (auto _ : state) {
        int32 hits = 0;
        for (const Pair& p : pairs) hits += static_cast<const tbShape&>(p.a).Overlaps(p.b) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)pairs.size());
}
BENCHMARK(BM_AxisAlignedOverlaps);

}  // namespace
