#include "anim/tbParticleEffectAnimRenderer.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimBundleCache.h"
#include "anim/tbAnimFrame.h"
#include "anim/tbAnimFrameSet.h"
#include "anim/tbAnimFrameSetCache.h"
#include "anim/tbAnimRenderObject.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "core/tbReferenceHash.h"
#include "math/tbMathUtil.h"
#include "math/tbMatrix4.h"
#include "render/tbCamera.h"
#include "render/tbDrawCoverage.h"
#include "render/tbIndexBuffer.h"
#include "render/tbKeptTexelDraw.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"

tbParticleEffectAnimRenderer::~tbParticleEffectAnimRenderer() { ReleaseResources(); }

void tbParticleEffectAnimRenderer::ReleaseResources() {
    tbAnimFrameSetCache::Release(m_frameSet);
    m_frameSet = nullptr;
    tbAnimBundleCache::Release(m_bundle);
    m_bundle = nullptr;
    m_sequence = tbSceneNode();
    m_texture = nullptr;
    m_sharedPalette = nullptr;
}

bool tbParticleEffectAnimRenderer::SetAnimResource(const char* path) {
    ReleaseResources();
    m_bundle = tbAnimBundleCache::Get(path);
    if (!m_bundle) return false;
    m_frameSet = tbAnimFrameSetCache::Get(path, tbAnimFrameSet::Options());
    if (!m_frameSet) return false;

    // A palettised set draws with its own palette unless the game shares one across it.
    const tbTexture* setPalette = m_frameSet->GetPalette();
    m_palette = setPalette;
    if (tbAnimPaletteOverrideHook) {
        const tbTexture* shared = nullptr;
        const int32 defaultPalette = (int32)m_bundle->GetBundle().GetU32(tbAnbFormat::kDefaultPaletteField);
        const tbTexture* chosen = tbAnimPaletteOverrideHook(tbAnimFrameSetCache::AddReference(m_frameSet),
                                                            defaultPalette, setPalette, &shared);
        if (chosen && shared && !setPalette) {
            m_sharedPalette = chosen;
            m_palette = chosen;
        }
    }
    return true;
}

void tbParticleEffectAnimRenderer::SetSequence(const char* name) {
    m_sequence = m_bundle ? m_bundle->FindSequence(tbHash::HashString(name)) : tbSceneNode();
}

void tbParticleEffectAnimRenderer::CopySettingsFrom(const tbParticleEffectAnimRenderer& other) {
    ReleaseResources();
    tbAnbFormat::GetCache().Assign(m_bundle, other.m_bundle);
    m_frameSet = other.m_frameSet ? tbAnimFrameSetCache::AddReference(other.m_frameSet) : nullptr;
    m_sequence = other.m_sequence;
    m_rendererFlags = other.m_rendererFlags;
    m_tint = other.m_tint;
    m_addColour = other.m_addColour;
    m_stencilMasked = other.m_stencilMasked;
    m_texture = other.m_texture;
    m_palette = other.m_palette;
    m_paletteCyclePhase = other.m_paletteCyclePhase;
    m_computeBounds = other.m_computeBounds;
    m_sharedPalette = other.m_sharedPalette;
    m_cameraIndex = other.m_cameraIndex;
    m_drawDepth = other.m_drawDepth;
    m_flags = other.m_flags;
}

uint32 tbParticleEffectAnimRenderer::GetSequenceFrameCount() const {
    if (m_sequence.IsValid()) return m_sequence.GetU32(tbAnbFormat::kSequenceFrameCountField);
    return GetBundleFrameCount();
}

uint32 tbParticleEffectAnimRenderer::GetBundleFrameCount() const {
    return m_frameSet ? m_frameSet->GetFrameCount() : 0;
}

uint32 tbParticleEffectAnimRenderer::GetBundleFrame(uint32 frameNumber) const {
    if (!m_sequence.IsValid()) return frameNumber;
    return m_sequence.GetChild(frameNumber).GetU32(tbAnbFormat::kEntryFrameField);
}

const f32* tbParticleEffectAnimRenderer::GetFirstQuad(uint32 bundleFrame) const {
    if (!m_frameSet || !m_frameSet->GetVertexBuffer() || bundleFrame >= m_frameSet->GetFrameCount()) return nullptr;
    const tbAnimFrame* frame = m_frameSet->GetFrameRecord(bundleFrame, false);
    if (frame->GetVertexCount() < 4) return nullptr;
    const f32* vertices = static_cast<const f32*>(m_frameSet->GetVertexBuffer()->GetData());
    return vertices + (size_t)frame->GetFirstVertex() * 5;
}

tbTexture* tbParticleEffectAnimRenderer::GetFrameTexture(bool useOverride) const {
    if (!m_frameSet || m_frameSet->GetFrameCount() == 0) return nullptr;
    return m_frameSet->GetFrameRecord(0, useOverride && m_frameSet->HasOverrideFrames())->GetTexture();
}

int32 tbParticleEffectAnimRenderer::FindSequenceIndex(const char* name) const {
    if (!m_bundle) return -1;
    const uint32 count = m_bundle->GetSequenceCount();
    const uint8* keys = m_bundle->GetBundle().GetPtr(tbAnbFormat::kSequenceKeysField, 8 + 4 * count);
    if (!keys) return -1;
    const uint32 hash = tbHash::HashString(name);
    for (uint32 i = 0; i < count; ++i) {
        if (tbBytes::ReadU32(keys + 8 + 4 * i) == hash) return (int32)i;
    }
    return -1;
}

void tbParticleEffectAnimRenderer::AddCoverage(const tbMatrix4& wvp, int32 indexCount, uint32 tintAlpha) const {
    if (!tbDrawCoverage::IsOn()) return;
    tbDrawCoverage::AddQuads(
        tbDrawCoverage::Quads("particles", wvp, m_texture)
            .Vertices(m_vertexBuffer->GetData(), m_vertexBuffer->GetStride(), 0, indexCount / 6 * 4)
            .Discards(true)
            .Indexed(m_palette != nullptr)
            .TintAlpha(tintAlpha)
            .Blending(glIsEnabled(GL_BLEND) == GL_TRUE));
}

// A draw position hook (a distortion of the game's) moves only this draw, not the kept transform.
tbMatrix4 tbParticleEffectAnimRenderer::WorldViewProjection(const tbRenderPass& pass, tbCamera& camera) {
    const f32 savedX = m_transform.m[3], savedY = m_transform.m[7], savedZ = m_transform.m[11];
    const tbAnimRenderObject::DrawPositionFn hook = tbAnimRenderObject::GetDrawPositionHook();
    if (hook && IsWorldPass(&pass)) {
        const tbVector3 moved = hook(tbVector3(savedX, savedY, savedZ));
        m_transform.m[3] = moved.x;
        m_transform.m[7] = moved.y;
        m_transform.m[11] = moved.z;
    }
    tbMatrix4 wvp;
    tbMatrix4::MultiplyNew(&wvp, m_transform, camera.GetViewProjection(pass.GetViewIndex()));
    m_transform.m[3] = savedX;
    m_transform.m[7] = savedY;
    m_transform.m[11] = savedZ;
    return wvp;
}

// The shared quad indices address a limited number of quads; more would read past them.
int32 tbParticleEffectAnimRenderer::QuadIndexCount(const tbIndexBuffer* indices) const {
    int32 indexCount = m_vertexBuffer->GetVertexCount() / 2 * 3;
    if (indices && indexCount > indices->GetCount()) indexCount = indices->GetCount() / 6 * 6;
    return indexCount;
}

void tbParticleEffectAnimRenderer::BindBuffers(tbIndexBuffer* indices) const {
    tbRenderDeviceGL::BindVertexBuffer(m_vertexBuffer);
    tbRenderDeviceGL::BindTexture(0, m_texture);
    tbRenderDeviceGL::SetTextureFilter(0, GL_NEAREST);
    tbRenderDeviceGL::BindIndexBuffer(indices);
    if (!m_palette) return;
    tbRenderDeviceGL::BindTexture(1, m_palette);
    tbRenderDeviceGL::SetTextureFilter(1, GL_NEAREST);
    const f32 w = (f32)(m_palette->GetWidth() > 0 ? m_palette->GetWidth() : 1);
    const f32 used = m_palette->GetPaletteLength() > 0.0f ? m_palette->GetPaletteLength() : w;
    glUniform4f(tbShader::GetUniformLocation("g_paletteData"), 1.0f - 1.0f / w,
                std::floor(m_paletteCyclePhase * 256.0f) / 256.0f, used / w - 1.0f / w, 0.0f);
}

void tbParticleEffectAnimRenderer::Draw() {
    if (!m_vertexBuffer || m_vertexBuffer->GetVertexCount() == 0 || !m_texture) return;
    const tbRenderPass* pass = tbRenderPass::GetCurrent();
    if (!pass) return;
    tbCamera* camera = pass->GetCamera(m_cameraIndex);
    if (!camera) return;
    tbRenderDevice* device = tbRenderDevice::GetInstance();

    uint32 tint = m_tint;
    if (tbAnimRenderObject::IsSilhouette() && IsWorldPass(pass)) tint = kBlack;
    const bool tintUsed = tint != kNoTint;
    const bool addUsed = (m_addColour & 0x00FFFFFFu) != 0;

    const tbMatrix4 wvp = WorldViewProjection(*pass, *camera);
    tbIndexBuffer* indices = device->GetQuadIndexBuffer();
    const int32 indexCount = QuadIndexCount(indices);
    // Particles whose texels are all kept draw the same pixels with the variant that never
    // throws any away.
    tbKeptTexelDraw::Quads quads;
    quads.vertices = m_vertexBuffer->GetData();
    quads.stride = m_vertexBuffer->GetStride();
    quads.indexCount = indexCount;
    quads.wvp = &wvp;
    quads.texture = m_palette == nullptr && (!addUsed || (m_addColour >> 24) == 0) ? m_texture : nullptr;
    tbKeptTexelDraw kept(quads);
    if (kept.OutOfSight()) {
        // None of the state below would serve a draw.
        AddCoverage(wvp, indexCount, tintUsed ? tint >> 24 : 255u);
        return;
    }
    tbShader::GetAnimShader(tintUsed, false, m_palette != nullptr, kept.NoneClear(), addUsed)->Bind();

    BindBuffers(indices);
    tbRenderDeviceGL::SetMatrix(wvp);
    if (tintUsed) tbRenderDeviceGL::SetColorUniform("g_tint", tint);
    if (addUsed) tbRenderDeviceGL::SetColorUniform("g_addColor", m_addColour);
    device->SetDrawDepth(m_drawDepth * camera->GetDepthFactor(pass->GetViewIndex()), false);

    if (m_stencilMasked) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xff);
    }
    kept.Draw();
    AddCoverage(wvp, indexCount, tintUsed ? tint >> 24 : 255u);
    if (m_stencilMasked) {
        glStencilFunc(GL_ALWAYS, 0, 0);
        glDisable(GL_STENCIL_TEST);
    }
    tbRenderDeviceGL::SetTextureFilter(0, GL_LINEAR);
    if (m_palette) tbRenderDeviceGL::SetTextureFilter(1, GL_LINEAR);
}
