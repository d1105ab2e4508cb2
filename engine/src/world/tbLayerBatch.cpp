#include "world/tbLayerBatch.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "math/tbMathUtil.h"
#include "math/tbMatrix4.h"
#include "render/tbCamera.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"

namespace {}

tbLayerBatch::tbLayerBatch() = default;

tbLayerBatch::~tbLayerBatch() = default;

void tbLayerBatch::GetPaletteCycle(f32* span, f32* length, f32* width) const {
    *width = (f32)(m_palette && m_palette->GetWidth() > 0 ? m_palette->GetWidth() : 1);
    *length = m_palette && m_palette->GetPaletteLength() > 0.0f ? m_palette->GetPaletteLength() : *width;
    *span = *length / *width - m_cycleStart / *width;
}

const tbTexture* tbLayerBatch::GetCurrentTexture() const {
    if (!m_sequence || m_sequenceCount == 0) return m_texture;
    if (m_animFrame >= 0) return m_sequence[uint32(m_animFrame) % m_sequenceCount];
    f32 span, length, width;
    GetPaletteCycle(&span, &length, &width);
    const f32 n = length - m_cycleStart;
    if (!(span > 0.0f) || !(n > 0.0f)) return m_sequence[0];
    const f32 q = std::floor(m_cycleTime * 256.0f) / 256.0f;
    int32 frame;
    if (q >= 0.0f) {
        const f32 r = q / span;
        frame = (int32)(n * (r - std::floor(r)));
    } else {
        const f32 r = std::fabs(q) / span;
        frame = (int32)(n - 1.0f) - (int32)(n * (r - std::floor(r)));
    }
    if (frame < 0) frame = 0;
    return m_sequence[uint32(frame) % m_sequenceCount];
}

void tbLayerBatch::Draw() {
    const tbTexture* texture = GetCurrentTexture();
    if (!m_visible || !texture || !m_vertexBuffer || m_vertexCount == 0 || m_modeEnabled != 1) return;
    const tbRenderPass* pass = tbRenderPass::GetCurrent();
    if (!pass) return;
    tbCamera* camera = pass->GetCamera(m_cameraIndex);
    if (!camera) return;

    const bool tintUsed = m_tint != kNoTint;
    const bool addUsed = (m_addColor & 0x00FFFFFFu) != 0;
    const bool paletteUsed = !m_sequence && m_palette != nullptr;
    const bool paletteStart = m_cycleStart > 1.0f;
    m_program = tbShader::GetAnimShader(tintUsed, paletteStart, paletteUsed, m_opaque != 0, addUsed);
    if (!m_program) return;
    m_program->Bind();

    tbMatrix4 wvp;
    tbMatrix4::MultiplyNew(&wvp, m_transform, camera->GetViewProjection(pass->GetViewIndex()));
    tbRenderDeviceGL::SetMatrix(wvp);
    if (tintUsed) tbRenderDeviceGL::SetColorUniform("g_tint", m_tint);
    if (addUsed) tbRenderDeviceGL::SetColorUniform("g_addColor", m_addColor);

    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);

    tbRenderDeviceGL::BindVertexBuffer(m_vertexBuffer);
    tbRenderDeviceGL::BindIndexBuffer(tbRenderDevice::GetInstance()->GetQuadIndexBuffer());
    tbRenderDeviceGL::BindTexture(0, texture);
    tbRenderDeviceGL::SetTextureFilter(0, GL_NEAREST);
    if (paletteUsed) {
        tbRenderDeviceGL::BindTexture(1, m_palette);
        tbRenderDeviceGL::SetTextureFilter(1, GL_NEAREST);
        f32 span, length, width;
        GetPaletteCycle(&span, &length, &width);
        // An empty or negative span would never let the cycle time come back into range.
        if (span > 0.0f && m_cycleTime > span) m_cycleTime = std::fmod(m_cycleTime, span);
        glUniform4f(tbShader::GetUniformLocation("g_paletteData"), 1.0f - m_cycleStart / width,
                    std::floor(m_cycleTime * 256.0f) / 256.0f, span, 0.0f);
    }
    tbRenderDeviceGL::DrawIndexedTriangles(m_firstVertex / 4 * 6, m_vertexCount / 4 * 6);

    glStencilFunc(GL_ALWAYS, 0, 0);
    glDisable(GL_STENCIL_TEST);
    tbRenderDeviceGL::SetTextureFilter(0, GL_LINEAR);
    if (paletteUsed) tbRenderDeviceGL::SetTextureFilter(1, GL_LINEAR);
}
