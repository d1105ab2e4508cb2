// A physics step of a level with walking characters, beside plain Box2D bodies walking the
// same level in the same run: the characters' own sweeps and contacts against what Box2D's
// solver costs for the same bodies.
#include <box2d/box2d.h>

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
                world.get(), nullptr,
                tbCharacterBodyDef(tbVector3(5.0f + i * 7.0f, 0.3f, 0), tbVector3(0.5f, 1, 0))
                    .Gravity(1.0f)
                    .Priority(1)
                    .PlaceBody());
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
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

/// The same level straight in Box2D: one static body of the same edges, and a dynamic box of
/// the characters' size and friction per character, fixed rotation, its walking speed set
/// every step. Boxes collide with the floor only, as the characters do.
struct PlainLevel {
    explicit PlainLevel(int characters) : world(b2Vec2(0.0f, -32.0f)) {
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        for (int i = 0; i < 3000; ++i) {
            const float x = i * 0.5f;
            const float y = (i / 40) % 2 ? 0.1f : 0.0f;
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(x, y), b2Vec2(x + 0.5f, y));
            b2FixtureDef fixture;
            fixture.shape = &edge;
            fixture.friction = 1.0f;
            fixture.filter.categoryBits = 0x1;
            ground->CreateFixture(&fixture);
        }
        for (int i = 0; i < characters; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.position.Set(5.0f + i * 7.0f, 1.3f);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 1.0f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.friction = 0.3f;
            fixture.density = 1.0f;
            fixture.filter.categoryBits = 0x4;
            fixture.filter.maskBits = 0x1;
            body->CreateFixture(&fixture);
            body->SetLinearVelocity(b2Vec2(i % 2 ? 6.0f : -6.0f, 0.0f));
            movers.push_back(body);
        }
        for (int i = 0; i < 30; ++i) Step();
    }
    void Step() {
        for (b2Body* body : movers) {
            b2Vec2 v = body->GetLinearVelocity();
            const float x = body->GetPosition().x;
            float walk = v.x < 0.0f ? -6.0f : 6.0f;
            if ((x > 1490.0f && walk > 0) || (x < 2.0f && walk < 0)) walk = -walk;
            body->SetLinearVelocity(b2Vec2(walk, v.y));
        }
        world.Step(kDt, tbPhysicsWorldComponent::kVelocityIterations, tbPhysicsWorldComponent::kPositionIterations);
    }

    b2World world;
    std::vector<b2Body*> movers;
};

void BM_PlainBox2DStep(benchmark::State& state) {
    PlainLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.Step();
    state.counters["characters"] = static_cast<double>(state.range(0));
    state.counters["per_character_us"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_PlainBox2DStep)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
