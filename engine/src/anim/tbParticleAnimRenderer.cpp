#include "anim/tbParticleAnimRenderer.h"

#include <GLES2/gl2.h>

#include <cfloat>

#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEmitter.h"
#include "core/tbAssert.h"
#include "core/tbRandomStream.h"
#include "render/tbIndexBuffer.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"

namespace {

uint8 s_randomTable[256];
uint8 s_zeroTable[256];
bool s_randomTableDrawn = false;

/// A frame number in [0, n) for any integer, negative ones included.
uint32 Wrap(int64 value, uint32 n) {
    const int64 r = value % (int64)n;
    return (uint32)(r < 0 ? r + n : r);
}

}  // namespace

tbParticleAnimRenderer::tbParticleAnimRenderer(const tbParticleAnimRenderer& other)
    : tbParticleRecord(other.m_type), m_frameMode(other.m_frameMode), m_frameRate(other.m_frameRate),
      m_firstFrame(other.m_firstFrame), m_spanFlag(other.m_spanFlag), m_randomFlag(other.m_randomFlag),
      m_drawDepth(other.m_drawDepth) {
    m_renderer.CopySettingsFrom(other.m_renderer);
}

tbParticleAnimRenderer::~tbParticleAnimRenderer() { Cleanup(nullptr); }

const uint8* tbParticleAnimRenderer::GetRandomTable() { return s_randomTable; }

bool tbParticleAnimRenderer::SetAnimResource(const char* path) {
    if (!s_randomTableDrawn) {
        s_randomTableDrawn = true;
        // A stream of its own, not the game's: the first renderer of a run would otherwise take
        // 256 draws from the game's stream and no later one would, so everything the game drew
        // after it (a computer's move, a drop) would hang on whether particles were shown before.
        tbRandomStream draws(kRandomTableSeed);
        for (uint8& r : s_randomTable) r = (uint8)(draws.Next() % 256u);
    }
    return m_renderer.SetAnimResource(path);
}

void tbParticleAnimRenderer::Cleanup(tbParticleEffect*) {
    if (m_pass) m_pass->RemoveRenderObject(&m_renderer);
    m_pass = nullptr;
    if (m_renderer.m_vertexBuffer) {
        tbVertexBuffer* buffer = m_renderer.m_vertexBuffer;
        m_renderer.m_vertexBuffer = nullptr;
        if (tbRenderDevice::Exists()) {
            tbRenderDevice::GetInstance()->QueueFree(buffer);
        } else {
            delete buffer;
        }
    }
    m_renderer.ReleaseResources();
}

uint32 tbParticleAnimRenderer::FrameFor(const tbParticleEmitter* emitter, uint16 index, uint32 n, uint32 m) const {
    const uint32* seeds = emitter->Seeds();
    const uint8* table = m_randomFlag ? s_randomTable : s_zeroTable;
    const uint32 r = table[((seeds ? seeds[index] : 0u) + index) % 256u] % n;
    const int64 first = (int64)m_firstFrame;
    switch (m_frameMode) {
        case kFrameMode_Life: {
            const f32 life = emitter->Life()[index];
            const f32 initLife = emitter->InitLife()[index];
            // A particle without a lifetime has no place in its run: it shows the run's start.
            const f32 fraction = initLife > 0.0f ? life / initLife : 0.0f;
            return Wrap(first + r + (int64)((f32)(m - r) * fraction), n);
        }
        case kFrameMode_Rate: {
            const int64 step = (int64)(m_frameRate * emitter->Life()[index]);
            return Wrap(first + r + (int64)Wrap(step, m), n);
        }
        case kFrameMode_RateHeld: {
            int64 step = (int64)(m_frameRate * emitter->Life()[index]);
            if (step > (int64)m - 1) step = (int64)m - 1;
            return Wrap(first + step + r, n);
        }
        default: return Wrap(first + r, n);
    }
}

void tbParticleAnimRenderer::BuildDrawData(tbParticleEffect* effect, tbParticleEmitter* emitter, f32) {
    if (emitter->GetLiveCount() > 0 && m_frameMode == kFrameMode_Life &&
        !(emitter->HasProp(kParticleProp_InitLife) && emitter->HasProp(kParticleProp_Life))) {
        TB_ASSERT_TEXT("system->HasProp( kParticleProp_InitLife ) && system->HasProp( kParticleProp_Life )",
                       "a life frame mode needs the Life and InitLife arrays");
    }
    if (!m_renderer.m_vertexBuffer && !MakeVertexBuffer(effect, *emitter)) return;

    const tbVector3 origin = effect->GetPosition();
    m_renderer.m_transform.m[3] = origin.x;
    m_renderer.m_transform.m[7] = origin.y;
    m_renderer.m_transform.m[11] = origin.z;
    tbVertexBuffer* buffer = m_renderer.m_vertexBuffer;

    const uint32 n = m_renderer.GetSequenceFrameCount();
    const uint32 m = m_spanFlag ? m_renderer.GetBundleFrameCount() : n;
    uint32 live = emitter->GetLiveCount();
    // Nothing to pick a frame from: a sequence or bundle without frames draws nothing.
    if (n == 0 || m == 0) live = 0;
    if (live > m_maxQuads) live = m_maxQuads;

    const QuadExtent extent = WriteQuads(emitter, origin, live, n, m);
    if (m_renderer.m_computeBounds) SetBounds(live, extent);

    m_renderer.m_drawDepth = m_drawDepth;
    m_renderer.m_texture = m_renderer.GetFrameTexture(m_renderer.GetSharedPalette() != nullptr);
    buffer->SetVertexCount((int32)(4 * live));
    buffer->Commit();
}

bool tbParticleAnimRenderer::MakeVertexBuffer(tbParticleEffect* effect, const tbParticleEmitter& emitter) {
    if (emitter.m_capacity == 0 || !tbRenderDevice::Exists()) return false;
    // Particles beyond what the shared quad indices address are not drawn.
    const tbIndexBuffer* indices = tbRenderDevice::GetInstance()->GetQuadIndexBuffer();
    m_maxQuads = emitter.m_capacity;
    if (indices && m_maxQuads > (uint32)indices->GetCount() / 6) {
        m_maxQuads = (uint32)indices->GetCount() / 6;
        tbLog("tbParticleAnimRenderer: %u particles, only %u are drawn\n", emitter.m_capacity, m_maxQuads);
    }
    m_renderer.m_vertexBuffer =
        new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, (int32)(4 * m_maxQuads), GL_DYNAMIC_DRAW);
    m_pass = effect->m_passWorld;
    if (m_pass) m_pass->AddRenderObject(&m_renderer);
    return true;
}

// A particle whose frame has no quad collapses onto its position.
tbParticleAnimRenderer::QuadExtent tbParticleAnimRenderer::WriteQuads(tbParticleEmitter* emitter,
                                                                      const tbVector3& origin, uint32 live, uint32 n,
                                                                      uint32 m) {
    f32* out = static_cast<f32*>(m_renderer.m_vertexBuffer->GetWriteBuffer(0));
    const tbVector3* positions = emitter->Positions();
    const tbVector3* flips = emitter->Flips();
    QuadExtent e{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (uint32 i = 0; i < live; ++i) {
        const uint16 index = emitter->GetLiveIndex(i);
        const f32* quad = m_renderer.GetFirstQuad(m_renderer.GetBundleFrame(FrameFor(emitter, index, n, m)));
        const f32 sx = flips ? flips[index].x : 1.0f;
        const f32 sy = flips ? flips[index].y : 1.0f;
        const tbVector3 p = positions[index] - origin;
        for (uint32 v = 0; v < 4; ++v, out += 5) {
            if (!quad) {
                out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = 0.0f, out[4] = 0.0f;
            } else {
                out[0] = quad[v * 5 + 0] * sx + p.x;
                out[1] = quad[v * 5 + 1] * sy + p.y;
                out[2] = quad[v * 5 + 2] + p.z;
                out[3] = quad[v * 5 + 3];
                out[4] = quad[v * 5 + 4];
            }
            if (out[0] < e.minX) e.minX = out[0];
            if (out[0] > e.maxX) e.maxX = out[0];
            if (out[1] < e.minY) e.minY = out[1];
            if (out[1] > e.maxY) e.maxY = out[1];
        }
    }
    return e;
}

void tbParticleAnimRenderer::SetBounds(uint32 live, const QuadExtent& e) {
    if (live == 0) {
        for (f32& b : m_renderer.m_bounds) b = 0.0f;
        return;
    }
    m_renderer.m_bounds[tbRenderObject::kBounds_HalfWidth] = (e.maxX - e.minX) * 0.5f;
    m_renderer.m_bounds[tbRenderObject::kBounds_HalfHeight] = (e.maxY - e.minY) * 0.5f;
    m_renderer.m_bounds[tbRenderObject::kBounds_CentreX] = (e.maxX + e.minX) * 0.5f;
    m_renderer.m_bounds[tbRenderObject::kBounds_CentreY] = (e.maxY + e.minY) * 0.5f;
}
