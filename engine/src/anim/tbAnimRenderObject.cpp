#include "anim/tbAnimRenderObject.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "math/tbMathUtil.h"
#include "math/tbMatrix4.h"
#include "render/tbCamera.h"
#include "render/tbDrawCoverage.h"
#include "render/tbIndexBuffer.h"
#include "render/tbKeptTexelDraw.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"

namespace {

bool s_silhouette = false;
tbAnimRenderObject::DrawPositionFn s_drawPositionHook = nullptr;

constexpr f32 kOutlineStep = 0.1f;
/// Game pixels per world unit: a snapped sprite sits on whole pixels of the target.
constexpr f32 kGamePixelsPerUnit = 10.0f;
/// The palette cycle's phase is held to whole steps of one in this many, as the layers' is.
constexpr f32 kPalettePhaseSteps = 256.0f;

/// The added colour with the flash's grey added to red, green and blue, each held at 255.
uint32 WithFlash(uint32 add, f32 flash) {
    if (!(flash > 0.0f)) return add;
    const uint32 grey = flash >= 1.0f ? 255u : uint32(flash * 255.0f + 0.5f);
    uint32 out = add & 0xFF000000u;
    for (int32 shift = 0; shift < 24; shift += 8) {
        const uint32 channel = ((add >> shift) & 0xFFu) + grey;
        out |= (channel > 255u ? 255u : channel) << shift;
    }
    return out;
}

}  // namespace

void tbAnimRenderObject::SetSilhouette(bool on) { s_silhouette = on; }
bool tbAnimRenderObject::IsSilhouette() { return s_silhouette; }
void tbAnimRenderObject::SetDrawPositionHook(DrawPositionFn hook) { s_drawPositionHook = hook; }
tbAnimRenderObject::DrawPositionFn tbAnimRenderObject::GetDrawPositionHook() { return s_drawPositionHook; }

void tbAnimRenderObject::Draw() {
    if (!m_texture || !m_vertexBuffer || (m_tint >> 24) == 0 || m_vertexCount == 0) return;
    const tbRenderPass* pass = tbRenderPass::GetCurrent();
    if (!pass) return;

    uint32 tint = m_tint;
    if (s_silhouette && IsWorldPass(pass)) tint = kBlack;
    const uint32 add = WithFlash(m_addColour, m_flash);

    if ((m_outlineColour >> 24) == 0) {
        DrawOnce(tint, add, tbVector3());
        return;
    }
    const tbVector3 offsets[4] = {
        tbVector3(-kOutlineStep, 0.0f, kOutlineStep), tbVector3(kOutlineStep, 0.0f, kOutlineStep),
        tbVector3(0.0f, -kOutlineStep, kOutlineStep), tbVector3(0.0f, kOutlineStep, kOutlineStep)};
    const uint32 outlineAdd = m_outlineColour & 0x00FFFFFFu;
    // Nearest-first passes draw the sprite before its outline so the depth test keeps the
    // outline behind; the others paint the outline first and the sprite over it.
    const bool spriteFirst = pass->GetSortFunction() == tbRenderPass::SortAscending;
    if (spriteFirst) DrawOnce(tint, add, tbVector3());
    for (const tbVector3& offset : offsets) DrawOnce(kBlack, outlineAdd, offset);
    if (!spriteFirst) DrawOnce(tint, add, tbVector3());
}

void tbAnimRenderObject::AddCoverage(const tbMatrix4& wvp, bool tintUsed, uint32 tint) const {
    if (!tbDrawCoverage::IsOn()) return;
    tbDrawCoverage::AddQuads(
        tbDrawCoverage::Quads("figures", wvp, m_texture)
            .Vertices(m_vertexBuffer->GetData(), m_vertexBuffer->GetStride(), m_firstVertex, m_vertexCount)
            .Discards(m_opaque == 0)
            .Indexed(m_palette != nullptr)
            .TintAlpha(tintUsed ? tint >> 24 : 255u)
            .Blending(glIsEnabled(GL_BLEND) == GL_TRUE));
}

void tbAnimRenderObject::DrawOnce(uint32 tint, uint32 addColour, const tbVector3& offset) {
    const tbRenderPass* pass = tbRenderPass::GetCurrent();
    tbCamera* camera = pass->GetCamera(m_cameraIndex);
    if (!camera) return;

    const bool tintUsed = tint != kNoTint;
    const bool addUsed = (addColour & 0x00FFFFFFu) != 0;
    tbMatrix4 wvp;
    PlacedWorldViewProjection(*pass, *camera, offset, &wvp);

    // Where the shader throws clear texels away (palette index 0, or alpha 0 with no added
    // alpha), the quad's texels say where it can write at all; where none is clear, the
    // variant that never throws any away draws the same pixels.
    const bool discardsClear = m_opaque == 0 && (m_palette != nullptr || !addUsed || (addColour >> 24) == 0);
    tbKeptTexelDraw::Quads quads;
    quads.vertices = m_vertexBuffer->GetData();
    quads.stride = m_vertexBuffer->GetStride();
    quads.firstIndex = m_firstVertex * 6 / 4;
    quads.indexCount = m_vertexCount / 2 * 3;
    quads.wvp = &wvp;
    quads.texture = discardsClear ? m_texture : nullptr;
    quads.nearest = m_nearest != 0;
    quads.indexed = m_palette != nullptr;
    tbKeptTexelDraw kept(quads);
    if (kept.OutOfSight()) {
        // Nothing of it reaches the target: none of the state below would serve a draw. A
        // scene's figures off screen are most of its figures.
        AddCoverage(wvp, tintUsed, tint);
        return;
    }
    const bool opaque = m_opaque != 0 || (kept.NoneClear() && m_palette == nullptr);
    BindForDraw(opaque, tintUsed, addUsed);
    tbRenderDeviceGL::SetMatrix(wvp);
    const f32 depth = m_drawDepth * camera->GetDepthFactor(pass->GetViewIndex());
    tbRenderDevice::GetInstance()->SetDrawDepth((m_flags & kFlag_Mirrored) ? -depth : depth,
                                                (m_flags & kFlag_DepthFlag) != 0);
    if (tintUsed) tbRenderDeviceGL::SetColorUniform("g_tint", tint);
    if (addUsed) tbRenderDeviceGL::SetColorUniform("g_addColor", addColour);
    DrawKept(kept, wvp, tintUsed, tint);
}

void tbAnimRenderObject::PlacedWorldViewProjection(const tbRenderPass& pass, const tbCamera& camera,
                                                   const tbVector3& offset, tbMatrix4* wvp) {
    const f32 savedX = m_transform.m[3], savedY = m_transform.m[7], savedZ = m_transform.m[11];
    tbVector3 position(savedX + offset.x, savedY + offset.y, savedZ + offset.z);
    if (s_drawPositionHook && IsWorldPass(&pass)) position = s_drawPositionHook(position);
    if (m_flags & kFlag_PixelSnap) {
        uint32 targetW = 0, targetH = 0;
        tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &targetW, &targetH);
        int32 gameW = 0, gameH = 0;
        tbRenderDevice::GetInstance()->GetGameResolution(&gameW, &gameH);
        if (gameW > 0 && targetW > 0) {
            const f32 k = kGamePixelsPerUnit * (f32)targetW / (f32)gameW;
            position.x = std::floor(position.x * k + 0.5f) / k;
            position.y = std::floor(position.y * k + 0.5f) / k;
        }
    }
    m_transform.m[3] = position.x;
    m_transform.m[7] = position.y;
    m_transform.m[11] = position.z;
    tbMatrix4::MultiplyNew(wvp, m_transform, camera.GetViewProjection(pass.GetViewIndex()));
    m_transform.m[3] = savedX;
    m_transform.m[7] = savedY;
    m_transform.m[11] = savedZ;
}

void tbAnimRenderObject::BindForDraw(bool opaque, bool tintUsed, bool addUsed) {
    m_shader = tbShader::GetAnimShader(tintUsed, m_paletteCycleStart > 1.0f, m_palette != nullptr, opaque, addUsed);
    m_shader->Bind();

    tbRenderDeviceGL::BindVertexBuffer(m_vertexBuffer);
    tbRenderDeviceGL::BindTexture(0, m_texture);
    if (m_nearest) tbRenderDeviceGL::SetTextureFilter(0, GL_NEAREST);
    tbRenderDeviceGL::BindIndexBuffer(tbRenderDevice::GetInstance()->GetQuadIndexBuffer());

    if (m_palette) {
        tbRenderDeviceGL::BindTexture(1, m_palette);
        if (m_nearest) tbRenderDeviceGL::SetTextureFilter(1, GL_NEAREST);
        const f32 w = (f32)(m_palette->GetWidth() > 0 ? m_palette->GetWidth() : 1);
        const f32 used = m_palette->GetPaletteLength() > 0.0f ? m_palette->GetPaletteLength() : w;
        const f32 start = m_paletteCycleStart;
        glUniform4f(tbShader::GetUniformLocation("g_paletteData"), 1.0f - start / w,
                    std::floor(m_paletteCyclePhase * kPalettePhaseSteps) / kPalettePhaseSteps, used / w - start / w,
                    0.0f);
    }
}

void tbAnimRenderObject::DrawKept(tbKeptTexelDraw& kept, const tbMatrix4& wvp, bool tintUsed, uint32 tint) const {
    if (m_stencilMasked) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xff);
    }
    kept.Draw();
    AddCoverage(wvp, tintUsed, tint);
    if (m_stencilMasked) {
        glStencilFunc(GL_ALWAYS, 0, 0);
        glDisable(GL_STENCIL_TEST);
    }
    if (m_nearest) {
        tbRenderDeviceGL::SetTextureFilter(0, GL_LINEAR);
        if (m_palette) tbRenderDeviceGL::SetTextureFilter(1, GL_LINEAR);
    }
}
