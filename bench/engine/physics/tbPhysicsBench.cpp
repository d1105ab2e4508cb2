#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "physics/tbPhysicsBodyDef.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// A level-sized static world: a long floor of short edges with a stair of blocks, plus
/// characters walking back and forth along it.
struct Level {
    explicit Level(int characters) : world(std::make_unique<tbPhysicsWorldComponent>(tbVector3(0, -32, 0))) {
        tbPhysicsBodyDef def;
        ground = std::make_unique<tbPhysicsComponentBox2D>(world.get(), nullptr);
        ground->CreateBody(def);
        for (int i = 0; i < 3000; ++i) {
            const float x = i * 0.5f;
            const float y = (i / 40) % 2 ? 0.1f : 0.0f;
            ground->AddEdgeShape(nullptr, tbVector3(x, y, 0), tbVector3(x + 0.5f, y, 0), 1.0f, 0x1, 0);
        }
        for (int i = 0; i < characters; ++i) {
            tbPhysicsCharacterBox2D* c = tbPhysicsUtils::CreateCharacterBody(
                tbVector3(5.0f + i * 7.0f, 0.3f, 0), tbVector3(0.5f, 1, 0), world.get(), nullptr, 1.0f, 1, true);
            c->SetCollisionFilter(0x4, 0x1);
            c->SetVelocity(tbVector3(i % 2 ? 6.0f : -6.0f, 0, 0));
            movers.emplace_back(c);
        }
        for (int i = 0; i < 30; ++i) Step();
    }
    ~Level() {
        movers.clear();
        ground.reset();
        world.reset();
    }
    void Step() {
        for (auto& c : movers) {
            // Keep walking: turn around at the level's ends.
            tbVector3 v = c->GetVelocity();
            const float x = c->GetPosition().x;
            if ((x > 1490.0f && v.x > 0) || (x < 2.0f && v.x < 0)) v.x = -v.x;
            c->SetVelocity(v);
            c->Update(kDt);
        }
        world->Update(kDt);
    }

    std::unique_ptr<tbPhysicsWorldComponent> world;
    std::unique_ptr<tbPhysicsComponentBox2D> ground;
    std::vector<std::unique_ptr<tbPhysicsCharacterBox2D>> movers;
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.Step();
    state.counters["characters"] = static_cast<double>(state.range(0));
    state.counters["per_character_us"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
