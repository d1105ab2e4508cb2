#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "anim/tbAnimBundleCache.h"
#include "anim/tbAnimFrameSetCache.h"
#include "anim/tbParticleAnimRenderer.h"
#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleEmitter.h"
#include "anim/tbParticleSystem.h"
#include "core/tbRandomStream.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbVertexBuffer.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbTempFolder.h"
#include "tbTestFrame.h"

namespace tbParticleAnimRendererTests {

namespace {

using Writer = tbAnbBundleWriter;

constexpr f32 kHalf = 0.5001f;  // half a 10-pixel quad, with the seam bleed

/// Four 10 x 10 frames cut from one 40 x 10 strip, centred on the origin; "spin" shows them
/// in order, "empty" has no frames.
std::vector<uint8> SpinBundle() {
    Writer w;
    w.SetSingleTexture(true);
    const uint32 colours[4] = {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xff00ffffu};
    Writer::Picture strip = Writer::SolidPicture(40, 10, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) strip.pixels[y * 40 + x] = colours[x / 10];
    for (int f = 0; f < 4; ++f) {
        const Writer::Quad quad = {-5.0f, -5.0f, (uint16)(10 * f), 0, 10, 10};
        w.AddFrame(f == 0 ? strip : Writer::SolidPicture(40, 10, 0), {quad}, -5.0f, 5.0f, -5.0f, 5.0f);
    }
    const int32 spin = w.AddSequence("spin");
    for (int f = 0; f < 4; ++f) w.AddSequenceFrame(spin, f, 0.1f);
    w.AddSequence("empty");
    return w.Build();
}

/// One emitter: `rate` particles a second (or a burst of `burst`) flying right at 1 unit/s,
/// living `life` seconds, drawn by an anim renderer.
struct EmitterDescriptor {
    tbParticleScalarConstant rateValue{30.0f};
    tbParticleScalarConstant burstValue{0.0f};
    tbParticleScalarConstant lifeValue{0.26f};
    tbParticleVectorConstant velocity{tbVector3(1.0f, 0.0f, 0.0f)};
    tbParticleEmissionRate rate;
    tbParticleBurst burst;
    tbParticleVelocityRange range;
    tbParticleLifetime lifetime;
    tbParticleAnimRenderer renderer;
    tbParticleRecord* properties[4] = {};
    tbParticleEmitter emitter;

    explicit EmitterDescriptor(uint32 burstCount = 0) {
        rate.m_values[tbParticleEmissionRate::kRate] = &rateValue;
        burstValue.m_value = (f32)burstCount;
        burst.m_values[tbParticleBurst::kCount] = &burstValue;
        range.m_values[tbParticleVelocityRange::kBase] = &velocity;
        lifetime.m_values[tbParticleLifetime::kBase] = &lifeValue;
        properties[0] = burstCount ? static_cast<tbParticleRecord*>(&burst) : &rate;
        properties[1] = &range;
        properties[2] = &lifetime;
        properties[3] = &renderer;
        emitter.m_capacity = 50;
        emitter.m_arrayFlags =
            kParticleProp_Velocity | kParticleProp_Life | kParticleProp_InitLife | kParticleProp_Seed;
        emitter.m_properties = properties;
        emitter.m_propertyCount = 4;
    }
};

class tbParticleAnimRendererTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder.WriteFile("spin.anb", SpinBundle()); }

    std::unique_ptr<tbParticleEffectComponent> Create(const EmitterDescriptor& d) {
        const tbParticleEmitter* emitters[] = {&d.emitter};
        return std::unique_ptr<tbParticleEffectComponent>(m_system.CreateEffect(1, emitters));
    }
    static tbParticleAnimRenderer* Renderer(tbParticleEffectComponent* c) {
        return static_cast<tbParticleAnimRenderer*>(c->FindProperty(0, kParticleRecord_AnimRenderer));
    }

    tbGLTestContext m_gl{800, 480};
    tbTempFolder m_folder;
    tbParticleSystem m_system;
};

// The offsets table is the same in every run, and making a renderer takes nothing from the
// engine's stream: were the table drawn from it, the first renderer of a process would shift
// every later draw of the game, so a test's computer players would move by what ran before.
TEST_F(tbParticleAnimRendererTest, TheOffsetsTableIsItsOwnAndTakesNoDrawsFromTheGamesStream) {
    tbRandom::Seed(99);
    const uint32 expected = tbRandomStream(99).Next();
    tbParticleAnimRenderer renderer;
    ASSERT_TRUE(renderer.SetAnimResource("spin.anb"));
    EXPECT_EQ(tbRandom::Next(), expected) << "the renderer drew from the game's stream";
    tbRandomStream table(tbParticleAnimRenderer::kRandomTableSeed);
    const uint8* drawn = tbParticleAnimRenderer::GetRandomTable();
    for (int i = 0; i < 256; ++i) ASSERT_EQ(drawn[i], uint8(table.Next() % 256u)) << "entry " << i;
}

TEST_F(tbParticleAnimRendererTest, SeededEffectGivesFixedCountsFramesAndBounds) {
    tbRandom::Seed(1234);
    EmitterDescriptor d;
    ASSERT_TRUE(d.renderer.SetAnimResource("spin.anb"));
    d.renderer.SetSequence("spin");
    d.renderer.m_frameMode = tbParticleAnimRenderer::kFrameMode_Rate;
    d.renderer.m_frameRate = 8.0f;
    d.renderer.m_randomFlag = 1;
    d.renderer.m_drawDepth = 2.0f;
    d.renderer.m_renderer.m_computeBounds = 1;
    auto component = Create(d);
    component->SetPosition(tbVector3(3.0f, 1.0f, 0.0f));
    component->SetEmitting(true);

    tbParticleAnimRenderer* copy = Renderer(component.get());
    tbParticleEmitter* emitter = component->GetEffect()->m_emitters[0];
    const tbParticleEffectAnimRenderer& ro = copy->m_renderer;
    const uint8* table = tbParticleAnimRenderer::GetRandomTable();
    for (int u = 1; u <= 40; ++u) {
        m_system.Update(kFrame);
        // One particle an update, each living 15 updates (16/60 s is past 0.26 s).
        const uint32 live = (uint32)std::min(u, 15);
        ASSERT_EQ(live, emitter->GetLiveCount()) << "update " << u;
        ASSERT_EQ((int32)(4 * live), ro.m_vertexBuffer->GetVertexCount()) << "update " << u;
        // The youngest is one step from the effect, the oldest `live` steps.
        EXPECT_NEAR((live + 1) / 120.0f, ro.m_bounds[tbRenderObject::kBounds_CentreX], 1e-4f) << u;
        EXPECT_NEAR((live - 1) / 120.0f + kHalf, ro.m_bounds[tbRenderObject::kBounds_HalfWidth], 1e-4f) << u;
        EXPECT_NEAR(0.0f, ro.m_bounds[tbRenderObject::kBounds_CentreY], 1e-4f) << u;
        EXPECT_NEAR(kHalf, ro.m_bounds[tbRenderObject::kBounds_HalfHeight], 1e-4f) << u;
        // Each quad shows the frame its age and its seed give.
        const f32* v = static_cast<const f32*>(ro.m_vertexBuffer->GetData());
        for (uint32 i = 0; i < live; ++i) {
            const uint16 index = emitter->GetLiveIndex(i);
            const uint32 r = table[(emitter->Seeds()[index] + index) % 256] % 4;
            const uint32 frame = (r + (uint32)(8.0f * emitter->Life()[index]) % 4) % 4;
            ASSERT_FLOAT_EQ(0.25f * (f32)frame, v[i * 20 + 3]) << "update " << u << " particle " << i;
        }
    }
    EXPECT_TRUE(ro.IsLinked());
    EXPECT_FLOAT_EQ(3.0f, ro.m_transform.m[3]);
    EXPECT_FLOAT_EQ(1.0f, ro.m_transform.m[7]);
    EXPECT_FLOAT_EQ(2.0f, ro.m_drawDepth);
    EXPECT_NE(nullptr, ro.m_texture);
    EXPECT_EQ(nullptr, d.renderer.m_renderer.m_vertexBuffer);  // the descriptor stays as it was

    // The whole emitter is one draw call.
    tbRenderDeviceGL::ResetStats();
    m_gl.Device()->Render(kFrame);
    const int64 withParticles = tbRenderDeviceGL::GetStats().drawCalls;
    component->SetEmitting(false);
    for (int u = 0; u < 20; ++u) m_system.Update(kFrame);
    EXPECT_EQ(0u, emitter->GetLiveCount());
    EXPECT_EQ(0, ro.m_vertexBuffer->GetVertexCount());
    EXPECT_FALSE(ro.HasBounds());
    tbRenderDeviceGL::ResetStats();
    m_gl.Device()->Render(kFrame);
    EXPECT_EQ(withParticles - 1, tbRenderDeviceGL::GetStats().drawCalls);
}

TEST_F(tbParticleAnimRendererTest, FrameModes) {
    EmitterDescriptor d(1);
    ASSERT_TRUE(d.renderer.SetAnimResource("spin.anb"));
    d.renderer.SetSequence("spin");
    auto component = Create(d);
    component->SetEmitting(true);
    m_system.Update(kFrame);
    tbParticleAnimRenderer* copy = Renderer(component.get());
    tbParticleEmitter* emitter = component->GetEffect()->m_emitters[0];
    ASSERT_EQ(1u, emitter->GetLiveCount());
    const uint16 index = emitter->GetLiveIndex(0);

    using R = tbParticleAnimRenderer;
    struct Case {
        uint32 mode, first;
        f32 life, initLife, rate;
        uint32 m;  // 4: the sequence's run, 6: a longer span
        uint32 frame;
    };
    const Case cases[] = {
        {R::kFrameMode_Fixed, 1, 0.5f, 1.0f, 0.0f, 4, 1},
        {R::kFrameMode_Fixed, 5, 0.5f, 1.0f, 0.0f, 4, 1},
        {R::kFrameMode_Life, 0, 0.5f, 1.0f, 0.0f, 4, 2},
        {R::kFrameMode_Life, 0, 0.99f, 1.0f, 0.0f, 4, 3},
        {R::kFrameMode_Life, 1, 0.5f, 1.0f, 0.0f, 4, 3},
        {R::kFrameMode_Life, 0, 0.9f, 1.0f, 0.0f, 6, 1},
        {R::kFrameMode_Life, 2, 0.5f, 0.0f, 0.0f, 4, 2},  // no lifetime: the run's start
        {R::kFrameMode_Rate, 0, 0.3f, 1.0f, 8.0f, 4, 2},
        {R::kFrameMode_Rate, 0, 0.6f, 1.0f, 8.0f, 4, 0},
        {R::kFrameMode_Rate, 0, 0.7f, 1.0f, 8.0f, 6, 1},
        {R::kFrameMode_Rate, 0, 0.3f, 1.0f, -8.0f, 4, 2},  // backwards, still a frame
        {R::kFrameMode_RateHeld, 0, 0.2f, 1.0f, 8.0f, 4, 1},
        {R::kFrameMode_RateHeld, 0, 0.6f, 1.0f, 8.0f, 4, 3},
        {R::kFrameMode_RateHeld, 0, 0.6f, 1.0f, 8.0f, 6, 0},
        {7, 3, 0.6f, 1.0f, 8.0f, 4, 3},
    };
    for (const Case& c : cases) {
        copy->m_frameMode = c.mode;
        copy->m_firstFrame = c.first;
        copy->m_frameRate = c.rate;
        emitter->Life()[index] = c.life;
        emitter->InitLife()[index] = c.initLife;
        EXPECT_EQ(c.frame, copy->FrameFor(emitter, index, 4, c.m)) << "mode " << c.mode << " life " << c.life;
    }
    // With the random flag the particle's seed picks its offset in the run.
    copy->m_frameMode = R::kFrameMode_Fixed;
    copy->m_firstFrame = 0;
    copy->m_randomFlag = 1;
    const uint8* table = tbParticleAnimRenderer::GetRandomTable();
    EXPECT_EQ(table[(emitter->Seeds()[index] + index) % 256] % 4u, copy->FrameFor(emitter, index, 4, 4));
}

TEST_F(tbParticleAnimRendererTest, SequenceWithoutFramesDrawsNothing) {
    EmitterDescriptor d(3);
    ASSERT_TRUE(d.renderer.SetAnimResource("spin.anb"));
    d.renderer.SetSequence("empty");
    d.renderer.m_frameMode = tbParticleAnimRenderer::kFrameMode_Rate;
    auto component = Create(d);
    component->SetEmitting(true);
    m_system.Update(kFrame);
    EXPECT_EQ(3u, component->GetEffect()->m_totalLive);
    EXPECT_EQ(0, Renderer(component.get())->m_renderer.m_vertexBuffer->GetVertexCount());
    m_gl.Device()->Render(kFrame);
}

TEST_F(tbParticleAnimRendererTest, OneDescriptorMakesManyEffectsAndEveryReferenceIsGivenBack) {
    const int bundles = tbAnimBundleCache::GetLiveCount();
    const int sets = tbAnimFrameSetCache::GetLiveCount();
    {
        EmitterDescriptor d;
        ASSERT_TRUE(d.renderer.SetAnimResource("spin.anb"));
        auto first = Create(d);
        auto second = Create(d);
        first->SetEmitting(true);
        second->SetEmitting(true);
        m_system.Update(kFrame);
        m_system.RemoveEffect(first.get());
        m_system.Update(kFrame);  // the second still draws from the shared set
        EXPECT_EQ(4, Renderer(second.get())->m_renderer.m_vertexBuffer->GetVertexCount() / 2);
        m_gl.Device()->Render(kFrame);
        m_system.DestroyAll();
        EXPECT_EQ(sets + 1, tbAnimFrameSetCache::GetLiveCount());  // the descriptor's own
    }
    m_gl.Device()->EndFrame();
    EXPECT_EQ(bundles, tbAnimBundleCache::GetLiveCount());
    EXPECT_EQ(sets, tbAnimFrameSetCache::GetLiveCount());
}

void LifeModeWithoutLifeArrays() {
    tbGLTestContext gl;
    tbTempFolder folder;
    folder.WriteFile("spin.anb", SpinBundle());
    EmitterDescriptor d(2);
    d.properties[2] = &d.range;  // no lifetime property either
    d.emitter.m_arrayFlags = kParticleProp_Velocity;
    d.renderer.SetAnimResource("spin.anb");
    d.renderer.m_frameMode = tbParticleAnimRenderer::kFrameMode_Life;
    tbParticleSystem system;
    const tbParticleEmitter* emitters[] = {&d.emitter};
    std::unique_ptr<tbParticleEffectComponent> component(system.CreateEffect(1, emitters));
    component->SetEmitting(true);
    system.Update(kFrame);
}

TEST(tbParticleAnimRendererDeathTest, LifeFramesNeedTheLifeArrays) {
    EXPECT_EXIT(LifeModeWithoutLifeArrays(), ::testing::ExitedWithCode(255), "system->HasProp");
}

}  // namespace

}  // namespace tbParticleAnimRendererTests
