#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleEmitter.h"
#include "anim/tbParticleSystem.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"

namespace tbParticleSystemTests {

namespace {

constexpr f32 kParticleStep = 1.0f / 60.0f;

/// Descriptor records that outlive the emitter built from them (CreateEffect copies all).
struct EffectDescriptor {
    tbParticleEmitter emitter;
    std::vector<std::unique_ptr<tbParticleRecord>> records;
    std::vector<tbParticleRecord*> properties;

    template <typename T, typename... Args>
    T* Value(Args... args) {
        T* value = new T(args...);
        records.emplace_back(value);
        return value;
    }
    template <typename T>
    T* Property() {
        T* property = new T();
        records.emplace_back(property);
        properties.push_back(property);
        return property;
    }
    const tbParticleEmitter* Finish() {
        emitter.m_properties = properties.data();
        emitter.m_propertyCount = (uint32)properties.size();
        return &emitter;
    }
};

EffectDescriptor RateEmitter(f32 rate, uint32 capacity = 1000) {
    EffectDescriptor d;
    d.emitter.m_capacity = capacity;
    d.emitter.m_arrayFlags = kParticleProp_Velocity | kParticleProp_Life | kParticleProp_InitLife;
    d.Property<tbParticleEmissionRate>()->m_values[tbParticleEmissionRate::kRate] =
        d.Value<tbParticleScalarConstant>(rate);
    return d;
}

tbParticleEmitter* EmitterOf(tbParticleEffectComponent* c, uint32 i = 0) { return c->GetEffect()->m_emitters[i]; }

TEST(tbParticleSystemTest, EmissionRateRoundsPerUpdate) {
    // Each update spawns (int)(dt x rate + carried + 0.5) and drops a negative remainder,
    // so at 1/60 s the rates per second come out in steps of 30 and 60.
    const struct {
        f32 rate;
        uint32 perSecond;
    } cases[] = {{10, 20}, {15, 30}, {20, 30}, {30, 60}, {45, 60}, {60, 60}, {90, 120}, {120, 120}, {0, 0}};
    for (const auto& c : cases) {
        EffectDescriptor d = RateEmitter(c.rate);
        const tbParticleEmitter* emitters[] = {d.Finish()};
        tbParticleSystem system;
        std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
        effect->SetEmitting(true);
        for (int i = 0; i < 60; ++i) system.Update(kParticleStep);
        EXPECT_EQ(EmitterOf(effect.get())->GetLiveCount(), c.perSecond) << "rate " << c.rate;
    }
}

TEST(tbParticleSystemTest, BurstSpawnsOnceAndEndsEmission) {
    EffectDescriptor d;
    d.emitter.m_capacity = 64;
    d.Property<tbParticleBurst>()->m_values[tbParticleBurst::kCount] = d.Value<tbParticleScalarConstant>(10.0f);
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
    effect->SetEmitting(true);
    system.Update(kParticleStep);
    EXPECT_EQ(EmitterOf(effect.get())->GetLiveCount(), 10u);
    EXPECT_TRUE(effect->IsEmitting());
    system.Update(kParticleStep);
    EXPECT_EQ(EmitterOf(effect.get())->GetLiveCount(), 10u);
    EXPECT_FALSE(effect->IsEmitting());
}

TEST(tbParticleSystemTest, FullPoolRecyclesTheOldest) {
    for (const f32 fraction : {0.0f, 0.5f}) {
        EffectDescriptor d = RateEmitter(3000.0f, 50);  // 50 wanted per update
        d.emitter.m_recycleFraction = fraction;
        const tbParticleEmitter* emitters[] = {d.Finish()};
        tbParticleSystem system;
        std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
        effect->SetEmitting(true);
        system.Update(kParticleStep);
        system.Update(kParticleStep);
        const tbParticleEmitter* emitter = EmitterOf(effect.get());
        ASSERT_EQ(emitter->GetLiveCount(), 50u);
        uint32 young = 0;
        for (uint32 i = 0; i < 50; ++i) young += emitter->Life()[emitter->GetLiveIndex(i)] < 1.5f * kParticleStep;
        // Half the pool may be taken back: 25 new particles replace the 25 oldest, and the
        // live list stays oldest first.
        EXPECT_EQ(young, fraction > 0.0f ? 25u : 0u) << fraction;
        if (fraction > 0.0f) {
            EXPECT_GT(emitter->Life()[emitter->GetLiveIndex(24)], 1.5f * kParticleStep);
            EXPECT_LT(emitter->Life()[emitter->GetLiveIndex(25)], 1.5f * kParticleStep);
        }
    }
}

TEST(tbParticleSystemTest, LifetimeKillsAndFreedSlotsAreReused) {
    EffectDescriptor d = RateEmitter(60.0f, 8);
    tbParticleLifetime* lifetime = d.Property<tbParticleLifetime>();
    lifetime->m_values[tbParticleLifetime::kBase] = d.Value<tbParticleScalarConstant>(0.06f);
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
    effect->SetEmitting(true);
    // One particle per update, each living 0.06 s (its fourth update kills it): the count
    // settles at 3
    // and the pool of 8 never runs dry.
    for (int i = 0; i < 120; ++i) system.Update(kParticleStep);
    EXPECT_EQ(EmitterOf(effect.get())->GetLiveCount(), 3u);
    EXPECT_EQ(effect->GetEffect()->m_totalLive, 3u);
}

TEST(tbParticleSystemTest, DetachedEffectDrainsThenGoes) {
    EffectDescriptor d = RateEmitter(60.0f);
    d.Property<tbParticleLifetime>()->m_values[tbParticleLifetime::kBase] = d.Value<tbParticleScalarConstant>(0.1f);
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    tbParticleEffectComponent* component = system.CreateEffect(1, emitters);
    tbParticleEffect* effect = component->GetEffect();
    component->SetEmitting(true);
    for (int i = 0; i < 10; ++i) system.Update(kParticleStep);
    EXPECT_FALSE(component->IsDead());
    delete component;  // the owner actor went away
    EXPECT_EQ(effect->m_component, nullptr);
    int updates = 0;
    while (system.GetEffectCount() > 0 && updates < 100) {
        EXPECT_GT(effect->m_totalLive + (updates == 0), 0u);
        system.Update(kParticleStep);
        ++updates;
    }
    EXPECT_EQ(system.GetEffectCount(), 0);
    EXPECT_GE(updates, 6);  // the youngest particles still had about 0.1 s to live
}

TEST(tbParticleSystemTest, KillWhenDetachedAndRemoveEffect) {
    EffectDescriptor d = RateEmitter(60.0f);
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    tbParticleEffectComponent* first = system.CreateEffect(1, emitters);
    first->SetEmitting(true);
    first->SetKillWhenDetached(true);
    system.Update(kParticleStep);
    delete first;
    system.Update(kParticleStep);
    EXPECT_EQ(system.GetEffectCount(), 0);

    std::unique_ptr<tbParticleEffectComponent> second(system.CreateEffect(1, emitters));
    system.RemoveEffect(second.get());
    EXPECT_EQ(system.GetEffectCount(), 0);
    EXPECT_EQ(second->GetEffect(), nullptr);
    EXPECT_TRUE(second->IsDead());
    second->SetEmitting(true);  // harmless without an effect
}

TEST(tbParticleSystemTest, StartDelayAndDuration) {
    EffectDescriptor d = RateEmitter(60.0f);
    d.emitter.m_startDelay = 0.1f;
    d.emitter.m_duration = 0.1f;
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
    effect->SetEmitting(true);
    std::vector<uint32> counts;
    for (int i = 0; i < 20; ++i) {
        system.Update(kParticleStep);
        counts.push_back(EmitterOf(effect.get())->GetLiveCount());
    }
    EXPECT_EQ(counts[4], 0u);  // still waiting at 5/60 s
    EXPECT_GT(counts[6], 0u);
    EXPECT_EQ(counts[19], counts[15]);  // done emitting after its 0.1 s
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_GE(counts[19], 6u);
    EXPECT_LE(counts[19], 8u);
}

TEST(tbParticleSystemTest, MotionAccelerationAndBoundKill) {
    EffectDescriptor d;
    d.emitter.m_capacity = 4;
    d.emitter.m_arrayFlags = kParticleProp_Velocity;
    d.Property<tbParticleBurst>()->m_values[0] = d.Value<tbParticleScalarConstant>(1.0f);
    tbParticleVelocityRange* velocity = d.Property<tbParticleVelocityRange>();
    velocity->m_values[tbParticleVelocityRange::kBase] = d.Value<tbParticleVectorConstant>(tbVector3(6, 0, 0));
    d.Property<tbParticleAcceleration>()->m_values[0] = d.Value<tbParticleVectorConstant>(tbVector3(0, -60, 0));
    tbParticleBoundKill* kill = d.Property<tbParticleBoundKill>();
    kill->m_threshold = -1.0f;
    kill->m_mode = tbParticleBoundKill::kMode_BelowY;
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
    effect->SetPosition(tbVector3(10, 5, 0));
    effect->SetEmitting(true);
    system.Update(kParticleStep);
    const tbParticleEmitter* emitter = EmitterOf(effect.get());
    const tbVector3 p = emitter->Positions()[emitter->GetLiveIndex(0)];
    EXPECT_FLOAT_EQ(p.x, 10.1f);  // spawned at the effect, then moved one step
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    EXPECT_FLOAT_EQ(emitter->Velocities()[emitter->GetLiveIndex(0)].y, -1.0f);
    // y falls past -1 after about 0.46 s: (0.5 a t^2 with a = 60 from y = 5).
    int updates = 1;
    while (emitter->GetLiveCount() > 0 && updates < 100) {
        system.Update(kParticleStep);
        ++updates;
    }
    EXPECT_GE(updates, 26);
    EXPECT_LE(updates, 29);
}

TEST(tbParticleSystemTest, NoOffsetEmittersIgnoreTheEffectPosition) {
    EffectDescriptor d = RateEmitter(60.0f);
    d.emitter.m_noOffset = 1;
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
    effect->SetPosition(tbVector3(10, 5, 0));
    effect->SetEmitting(true);
    system.Update(kParticleStep);
    const tbParticleEmitter* emitter = EmitterOf(effect.get());
    EXPECT_EQ(emitter->Positions()[emitter->GetLiveIndex(0)], tbVector3());
}

TEST(tbParticleSystemTest, EmissionShapesStayInTheirBox) {
    for (const uint32 surface : {0u, 1u}) {
        tbRandom::Seed(1234);
        EffectDescriptor d = RateEmitter(6000.0f, 100);
        tbParticleEmissionShape* shape = d.Property<tbParticleEmissionShape>();
        shape->m_surface = surface;
        shape->m_values[tbParticleEmissionShape::kCentre] = d.Value<tbParticleVectorConstant>(tbVector3(1, 2, 0));
        shape->m_values[tbParticleEmissionShape::kHalfExtents] = d.Value<tbParticleVectorConstant>(tbVector3(2, 1, 0));
        shape->m_values[tbParticleEmissionShape::kShell] = d.Value<tbParticleVectorConstant>(tbVector3(0.5f, 0.5f, 0));
        shape->m_values[tbParticleEmissionShape::kSpeed] = d.Value<tbParticleScalarConstant>(0.0f);
        const tbParticleEmitter* emitters[] = {d.Finish()};
        tbParticleSystem system;
        std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
        effect->SetPosition(tbVector3(100, 0, 0));
        effect->SetEmitting(true);
        system.Update(kParticleStep);
        const tbParticleEmitter* emitter = EmitterOf(effect.get());
        ASSERT_EQ(emitter->GetLiveCount(), 100u);
        for (uint32 i = 0; i < 100; ++i) {
            const tbVector3 p = emitter->Positions()[emitter->GetLiveIndex(i)] - tbVector3(101, 2, 0);
            const f32 ax = AbsF(p.x), ay = AbsF(p.y);
            EXPECT_EQ(p.z, 0.0f);
            if (!surface) {
                EXPECT_LE(ax, 2.0f);
                EXPECT_LE(ay, 1.0f);
            } else {
                // On an x face within the shell (1.5 .. 2.5) or on a y face (0.5 .. 1.5).
                const bool onX = ax >= 1.5f - 1e-4f && ax <= 2.5f + 1e-4f && ay <= 1.5f + 1e-4f;
                const bool onY = ay >= 0.5f - 1e-4f && ay <= 1.5f + 1e-4f && ax <= 2.5f + 1e-4f;
                EXPECT_TRUE(onX || onY) << p.x << "," << p.y;
            }
        }
    }
}

TEST(tbParticleSystemTest, SeededEffectRepeatsItsCounts) {
    auto run = [](uint32 seed) {
        tbRandom::Seed(seed);
        EffectDescriptor d = RateEmitter(40.0f, 64);
        tbParticleEmissionRate* rate = static_cast<tbParticleEmissionRate*>(d.properties[0]);
        rate->m_values[tbParticleEmissionRate::kRateRange] = d.Value<tbParticleScalarConstant>(80.0f);
        tbParticleLifetime* lifetime = d.Property<tbParticleLifetime>();
        lifetime->m_values[tbParticleLifetime::kBase] = d.Value<tbParticleScalarConstant>(0.2f);
        lifetime->m_values[tbParticleLifetime::kRange] = d.Value<tbParticleScalarConstant>(0.3f);
        const tbParticleEmitter* emitters[] = {d.Finish()};
        tbParticleSystem system;
        std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
        effect->SetEmitting(true);
        std::vector<uint32> counts;
        for (int i = 0; i < 90; ++i) {
            system.Update(kParticleStep);
            counts.push_back(effect->GetEffect()->m_totalLive);
        }
        return counts;
    };
    const std::vector<uint32> a = run(77);
    EXPECT_EQ(a, run(77));
    EXPECT_NE(a, run(78));
    // 40 to 120 per second, each living 0.2 to 0.5 s.
    for (size_t i = 30; i < a.size(); ++i) {
        EXPECT_GE(a[i], 5u);
        EXPECT_LE(a[i], 64u);
    }
}

TEST(tbParticleSystemTest, CurvesHoldTheirEndKeys) {
    const tbParticleKey keys[] = {{0.25f, 10.0f, 0}, {0.75f, 20.0f, 0}};
    const tbParticleScalarCurve curve(2.0f, 2, keys);
    const struct {
        f32 t, value;
    } cases[] = {{0.0f, 10.0f}, {0.5f, 10.0f}, {1.0f, 15.0f}, {1.5f, 20.0f}, {1.9f, 20.0f}, {3.0f, 15.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(tbParticleEvaluateScalar(&curve, c.t), c.value) << c.t;
    EXPECT_EQ(tbParticleEvaluateKeys(keys, 0, 0.5f), 0.0f);
    EXPECT_EQ(tbParticleEvaluateKeys(keys, 1, 0.9f), 10.0f);

    const tbParticleKey vectorKeys[] = {{0, 1, 0}, {1, 3, 0}, {0, 5, 0}};
    const tbParticleVectorCurve vector(1.0f, 2, 1, 0, vectorKeys);
    EXPECT_EQ(tbParticleEvaluateVector(&vector, 0.5f), tbVector3(2, 5, 0));
    // A value of another kind, or none, is zero.
    EXPECT_EQ(tbParticleEvaluateScalar(&vector, 0.5f), 0.0f);
    EXPECT_EQ(tbParticleEvaluateVector(nullptr, 0.5f), tbVector3());
}

TEST(tbParticleSystemTest, FindPropertyAndRerandomise) {
    tbRandom::Seed(5);
    EffectDescriptor d = RateEmitter(600.0f);
    tbParticleVelocityRange* velocity = d.Property<tbParticleVelocityRange>();
    velocity->m_values[tbParticleVelocityRange::kBase] = d.Value<tbParticleVectorConstant>(tbVector3(1, 1, 0));
    velocity->m_values[tbParticleVelocityRange::kRange] = d.Value<tbParticleVectorConstant>(tbVector3(2, 0, 0));
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    std::unique_ptr<tbParticleEffectComponent> effect(system.CreateEffect(1, emitters));
    EXPECT_EQ(effect->FindProperty(0, kParticleRecord_Lifetime), nullptr);
    EXPECT_EQ(effect->FindProperty(1, kParticleRecord_EmissionRate), nullptr);
    tbParticleRecord* found = effect->FindProperty(0, kParticleRecord_VelocityRange);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, velocity);  // the effect's own copy
    effect->SetEmitting(true);
    system.Update(kParticleStep);
    tbParticleEmitter* emitter = EmitterOf(effect.get());
    ASSERT_EQ(emitter->GetLiveCount(), 10u);
    const tbVector3 before = emitter->Velocities()[emitter->GetLiveIndex(0)];
    effect->RerandomiseVelocities();
    const tbVector3 after = emitter->Velocities()[emitter->GetLiveIndex(0)];
    EXPECT_NE(before.x, after.x);
    EXPECT_GE(after.x, 1.0f);
    EXPECT_LE(after.x, 3.0f);
    EXPECT_EQ(after.y, 1.0f);
}

TEST(tbParticleSystemDeathTest, LifetimeWithoutLifeArraysAsserts) {
    EffectDescriptor d = RateEmitter(60.0f);
    d.emitter.m_arrayFlags = 0;
    d.Property<tbParticleLifetime>();
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    tbParticleEffectComponent* effect = system.CreateEffect(1, emitters);
    effect->SetEmitting(true);
    EXPECT_EXIT(system.Update(kParticleStep), ::testing::ExitedWithCode(255), "kParticleProp_InitLife");
    delete effect;
}

TEST(tbParticleSystemDeathTest, EmitterInsidePropertiesAsserts) {
    EffectDescriptor inner = RateEmitter(60.0f);
    inner.Finish();
    EffectDescriptor d = RateEmitter(60.0f);
    d.properties.push_back(&inner.emitter);
    const tbParticleEmitter* emitters[] = {d.Finish()};
    tbParticleSystem system;
    tbParticleEffectComponent* effect = system.CreateEffect(1, emitters);
    effect->SetEmitting(true);
    EXPECT_EXIT(system.Update(kParticleStep), ::testing::ExitedWithCode(255), "if\\(!\\(0\\)\\)");
    delete effect;
}

}  // namespace

}  // namespace tbParticleSystemTests
