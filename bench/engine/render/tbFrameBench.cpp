// Frame cost of the draw path: N palettised 64 x 64 sprites into the main target at k = 4
// (1600 x 900), headless. Each sprite writes its own four vertices and is its own draw call,
// as the sprite drawers do. Later drawers add their own cases here: animated sprites, and
// particle effects with an instanced batch, each drawn in one call.
//
// Anchors in the same run: the frame with nothing in it (what every rendered frame costs
// before its first object), and the same N sprites written into one buffer and drawn in one
// call. With a display (DISPLAY set, the real window path) the present is timed as well:
// the empty frame swapped to the window; without one that case is skipped.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "anim/tbParticleAnimRenderer.h"
#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleEmitter.h"
#include "anim/tbParticleSystem.h"
#include "core/tbCommandLine.h"
#include "core/tbDebugger.h"
#include "data/tbFileReader.h"
#include "math/tbMatrix4.h"
#include "math/tbRandom.h"
#include "render/tbDisplayBackendSDL.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "tbAnbBundleWriter.h"
#include "tbBenchDevice.h"
#include "tbToolFiles.h"

namespace {

struct Vertex {
    f32 x, y, z, u, v;
};

/// One palettised 64 x 64 sprite picture and its 16-colour palette.
struct SpriteTextures {
    SpriteTextures() {
        std::vector<uint32> colours(16);
        for (int32 i = 0; i < 16; ++i) colours[i] = 0xff000000u | (uint32)(i * 0x0f0f0f);
        palette.CreateFromPixels(colours.data(), 16, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
        std::vector<uint32> pixels(64 * 64);
        for (int32 i = 0; i < 64 * 64; ++i) pixels[i] = (i % 7) == 0 ? 0 : colours[1 + (i % 14)];
        sprite.CreateFromPixels(pixels.data(), 64, 64, tbTexture::kFormat_RGBA8888, &palette, 0);
    }
    tbTexture palette;
    tbTexture sprite;
};

/// The main target cleared and the palettised sprite shader set up with both textures.
void BeginSpriteFrame(tbRenderDevice* rd, const SpriteTextures& textures) {
    tbMatrix4 identity;
    tbMatrix4::Identity(&identity);
    tbRenderTarget::Bind(0);
    rd->SetCurrentTarget(0);
    rd->SetViewport(0, 0, 1, 1);
    rd->Clear(true, 0xff000000u, true, 1.0f, 0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    tbShader::GetAnimShader(false, false, true, false, false)->Bind();
    tbRenderDeviceGL::SetMatrix(identity);
    tbRenderDeviceGL::BindTexture(0, &textures.sprite);
    tbRenderDeviceGL::SetTextureFilter(0, GL_NEAREST);
    tbRenderDeviceGL::BindTexture(1, &textures.palette);
    tbRenderDeviceGL::SetTextureFilter(1, GL_NEAREST);
    glUniform4f(tbShader::GetUniformLocation("g_paletteData"), 1.0f, 0.0f, 1.0f, 0.0f);
    tbRenderDeviceGL::BindIndexBuffer(rd->GetQuadIndexBuffer());
}

/// The four vertices of sprite i in frame `frame`: 64 pixels of the 400 x 225 base, in clip space.
void WriteSpriteQuad(Vertex* v, int32 i, int64 frame) {
    const f32 sw = 2.0f * 64.0f / 400.0f, sh = 2.0f * 64.0f / 225.0f;
    const f32 x = -1.0f + (f32)((i * 37 + frame) % 400) / 200.0f;
    const f32 y = -1.0f + (f32)((i * 53) % 225) / 112.5f;
    v[0] = {x, y + sh, 0, 0, 1};
    v[1] = {x + sw, y + sh, 0, 1, 1};
    v[2] = {x, y, 0, 0, 0};
    v[3] = {x + sw, y, 0, 1, 0};
}

void ReportDrawStats(benchmark::State& state, int64 frames) {
    const tbRenderDeviceGL::Stats& stats = tbRenderDeviceGL::GetStats();
    state.counters["draw_calls"] = benchmark::Counter((double)stats.drawCalls / (double)frames);
    state.counters["uploaded_bytes"] = benchmark::Counter((double)stats.uploadedBytes / (double)frames);
}

void BM_PalettisedSprites(benchmark::State& state) {
    tbBenchDevice device("FrameBench");
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    const int32 count = (int32)state.range(0);
    SpriteTextures textures;
    std::vector<std::unique_ptr<tbVertexBuffer>> quads;
    for (int32 i = 0; i < count; ++i) quads.emplace_back(new tbVertexBuffer(0, 4, GL_DYNAMIC_DRAW));

    uint32 targetW = 0, targetH = 0;
    tbRenderTarget::GetTargetSize(0, &targetW, &targetH);
    tbRenderDeviceGL::ResetStats();
    int64 frames = 0;
    for (auto _ : state) {
        BeginSpriteFrame(rd, textures);
        for (int32 i = 0; i < count; ++i) {
            WriteSpriteQuad((Vertex*)quads[i]->GetWriteBuffer(0), i, frames);
            quads[i]->SetVertexCount(4);
            quads[i]->Commit();
            tbRenderDeviceGL::BindVertexBuffer(quads[i].get());
            tbRenderDeviceGL::DrawIndexedTriangles(0, 6);
        }
        glFinish();
        rd->EndFrame();
        ++frames;
    }
    ReportDrawStats(state, frames);
    state.counters["target_w"] = (double)targetW;
    state.counters["target_h"] = (double)targetH;
    state.SetItemsProcessed(frames * count);
}

/// Anchor of the sprite frames: the same N sprites in one vertex buffer and one draw call.
void BM_OneBatchedDraw(benchmark::State& state) {
    tbBenchDevice device("FrameBench");
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    const int32 count = (int32)state.range(0);
    SpriteTextures textures;
    tbVertexBuffer quads(0, 4 * count, GL_DYNAMIC_DRAW);

    tbRenderDeviceGL::ResetStats();
    int64 frames = 0;
    for (auto _ : state) {
        BeginSpriteFrame(rd, textures);
        Vertex* v = (Vertex*)quads.GetWriteBuffer(0);
        for (int32 i = 0; i < count; ++i) WriteSpriteQuad(v + 4 * i, i, frames);
        quads.SetVertexCount(4 * count);
        quads.Commit();
        tbRenderDeviceGL::BindVertexBuffer(&quads);
        tbRenderDeviceGL::DrawIndexedTriangles(0, 6 * count);
        glFinish();
        rd->EndFrame();
        ++frames;
    }
    ReportDrawStats(state, frames);
    state.SetItemsProcessed(frames * count);
}

/// Anchor of the rendered frames: a frame with nothing in it, the passes' own work only.
void BM_EmptyFrame(benchmark::State& state) {
    tbBenchDevice device("FrameBench");
    tbRenderDeviceGL::ResetStats();
    int64 frames = 0;
    for (auto _ : state) {
        device.RenderFrame(1.0f / 60.0f);
        ++frames;
    }
    ReportDrawStats(state, frames);
}

/// The empty frame presented: rendered, then swapped to the window (which waits for the
/// frame). Only on the real window path; headless runs have no swap worth timing.
void BM_EmptyFramePresent(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: the present is timed on the window path only (run under xvfb-run)");
        return;
    }
    tbBenchDevice device("FrameBench");
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    const tbDisplayBackendSDL* backend = static_cast<const tbDisplayBackendSDL*>(rd->GetBackend());
    if (!backend || !backend->PresentsToWindow()) {
        state.SkipWithError("no window present: EGL fell back to a pbuffer");
        return;
    }
    const f32 dt = 1.0f / 60.0f;
    for (auto _ : state) {
        rd->Render(dt);
        rd->Present();
    }
}

/// A 4-frame walk of 32 x 32 palettised pictures, 0.05 s a frame.
std::vector<uint8> WalkBundle(const std::vector<uint32>& colours) {
    tbAnbBundleWriter writer;
    for (int32 f = 0; f < 4; ++f) {
        tbAnbBundleWriter::Picture p = tbAnbBundleWriter::SolidPicture(32, 32, 0);
        for (int32 i = 0; i < 32 * 32; ++i) p.pixels[i] = ((i + f * 5) % 9) == 0 ? 0 : colours[1 + ((i / 32 + f) % 14)];
        writer.AddFrame(p, -16.0f, -32.0f);
    }
    const int32 walk = writer.AddSequence("walk");
    for (int32 f = 0; f < 4; ++f) writer.AddSequenceFrame(walk, f, 0.05f);
    return writer.Build();
}

/// Sprites as the game runs them: each anim component updated (timing, matrix, frame
/// choice), then the frame's render with the world pass sorting them; one in `outlineEvery`
/// draws an outline (five draws instead of one).
void BM_AnimatedSprites(benchmark::State& state) {
    tbBenchDevice device("FrameBench");
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    const int32 count = (int32)state.range(0);
    const int32 outlineEvery = (int32)state.range(1);

    std::vector<uint32> colours(16);
    for (int32 i = 0; i < 16; ++i) colours[i] = 0xff000000u | (uint32)(i * 0x0f0f0f);
    tbTexture palette;
    palette.CreateFromPixels(colours.data(), 16, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    std::string error;
    const std::string path = device.Folder() + "/walk.anb";
    if (!tbToolFiles::Write(path, WalkBundle(colours), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    std::vector<std::unique_ptr<tbAnimComponent>> sprites;
    for (int32 i = 0; i < count; ++i) {
        tbAnimComponent* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource(path.c_str(), &palette, false, false);
        anim->PlaySequence("walk", -1, 0.5f + (f32)(i % 7) * 0.25f, false);
        anim->SetPosition(
            tbVector3(-19.0f + (f32)((i * 37) % 380) * 0.1f, -10.0f + (f32)((i * 53) % 220) * 0.1f, (f32)(i % 11)));
        if (outlineEvery > 0 && i % outlineEvery == 0) anim->GetRenderObject().m_outlineColour = 0xff00ffffu;
        sprites.emplace_back(anim);
    }

    const f32 dt = 1.0f / 60.0f;
    tbRenderDeviceGL::ResetStats();
    int64 frames = 0;
    for (auto _ : state) {
        for (auto& anim : sprites) anim->Update(dt);
        rd->Render(dt);
        glFinish();
        rd->EndFrame();
        ++frames;
    }
    ReportDrawStats(state, frames);
    state.SetItemsProcessed(frames * count);
    sprites.clear();
    rd->EndFrame();
    palette.Destroy();
}

/// Eight 16 x 16 frames cut from one 128 x 16 strip: what particles and instances draw.
std::vector<uint8> StripBundle() {
    tbAnbBundleWriter writer;
    writer.SetSingleTexture(true);
    tbAnbBundleWriter::Picture strip = tbAnbBundleWriter::SolidPicture(128, 16, 0);
    for (int32 i = 0; i < 128 * 16; ++i) strip.pixels[i] = 0xff000000u | (uint32)((i % 128) / 16 * 0x1f1f1f);
    for (int32 f = 0; f < 8; ++f) {
        const tbAnbBundleWriter::Quad quad = {-8.0f, -8.0f, (uint16)(16 * f), 0, 16, 16};
        writer.AddFrame(strip, {quad}, -8.0f, 8.0f, -8.0f, 8.0f);
    }
    const int32 spin = writer.AddSequence("spin");
    for (int32 f = 0; f < 8; ++f) writer.AddSequenceFrame(spin, f, 0.05f);
    return writer.Build();
}

/// Two effects of 500 live particles each (anim renderer, frames by age) and an instanced
/// batch of `instances` slots rewritten every frame: particle and instance update plus the
/// frame's render. Each effect and the batch are one draw call each.
void BM_ParticlesAndInstances(benchmark::State& state) {
    tbBenchDevice device("FrameBench");
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    const int32 instances = (int32)state.range(0);
    std::string error;
    const std::string path = device.Folder() + "/strip.anb";
    if (!tbToolFiles::Write(path, StripBundle(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    tbRandom::Seed(7);

    // 500 a second living 1 s: a steady 500 once the first second has run.
    tbParticleScalarConstant rate(500.0f), life(1.0f);
    tbParticleVectorConstant base(tbVector3(-2.0f, -1.0f, 0.0f)), spread(tbVector3(4.0f, 2.0f, 0.0f));
    tbParticleEmissionRate emission;
    emission.m_values[tbParticleEmissionRate::kRate] = &rate;
    tbParticleVelocityRange velocity;
    velocity.m_values[tbParticleVelocityRange::kBase] = &base;
    velocity.m_values[tbParticleVelocityRange::kRange] = &spread;
    tbParticleLifetime lifetime;
    lifetime.m_values[tbParticleLifetime::kBase] = &life;
    tbParticleAnimRenderer renderer;
    renderer.SetAnimResource(path.c_str());
    renderer.SetSequence("spin");
    renderer.m_frameMode = tbParticleAnimRenderer::kFrameMode_Rate;
    renderer.m_frameRate = 20.0f;
    renderer.m_randomFlag = 1;
    renderer.m_renderer.m_computeBounds = 1;
    tbParticleRecord* properties[] = {&emission, &velocity, &lifetime, &renderer};
    tbParticleEmitter emitter;
    emitter.m_capacity = 520;
    emitter.m_arrayFlags = kParticleProp_Velocity | kParticleProp_Life | kParticleProp_InitLife | kParticleProp_Seed;
    emitter.m_properties = properties;
    emitter.m_propertyCount = 4;
    const tbParticleEmitter* emitters[] = {&emitter};

    const f32 dt = 1.0f / 60.0f;
    tbParticleSystem system;
    std::unique_ptr<tbParticleEffectComponent> effects[2];
    for (int32 e = 0; e < 2; ++e) {
        effects[e].reset(system.CreateEffect(1, emitters));
        effects[e]->SetPosition(tbVector3(e ? 8.0f : -8.0f, 0.0f, 0.0f));
        effects[e]->SetEmitting(true);
    }
    for (int32 i = 0; i < 70; ++i) system.Update(dt);

    tbAnimInstanced batch(path.c_str(), instances, 0, false, true);
    batch.SetRenderPass(&passWorld);
    for (int32 i = 0; i < instances; ++i) batch.AddInstance();

    tbRenderDeviceGL::ResetStats();
    int64 frames = 0;
    for (auto _ : state) {
        system.Update(dt);
        for (int32 i = 0; i < instances; ++i) {
            batch.SetInstance(
                i, 0, (int32)((i + frames) % 8),
                tbVector3(-19.0f + (f32)((i * 37 + frames) % 380) * 0.1f, -10.0f + (f32)((i * 53) % 200) * 0.1f, 0.0f),
                (int32)(i % 4));
        }
        batch.Update(dt);
        rd->Render(dt);
        glFinish();
        rd->EndFrame();
        ++frames;
    }
    ReportDrawStats(state, frames);
    state.counters["particles"] = (double)(effects[0]->GetEffect()->m_totalLive + effects[1]->GetEffect()->m_totalLive);
    state.SetItemsProcessed(frames * (1000 + instances));
    for (auto& effect : effects) effect.reset();
    system.DestroyAll();
    rd->EndFrame();
}

}  // namespace

BENCHMARK(BM_ParticlesAndInstances)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnimatedSprites)->Args({200, 0})->Args({200, 4})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PalettisedSprites)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneBatchedDraw)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFramePresent)->Unit(benchmark::kMillisecond)->UseRealTime();
