#include "render/tbTexturedMesh.h"

#include <GLES2/gl2.h>

#include "math/tbMathUtil.h"
#include "math/tbMatrix4.h"
#include "render/tbCamera.h"
#include "render/tbDrawCoverage.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"

namespace {}

void tbTexturedMesh::SetRenderPass(tbRenderPass* pass) {
    if (IsLinked() && m_pass == pass) return;
    RemoveFromPass();
    m_pass = pass;
    if (pass) pass->AddRenderObject(this);
}

void tbTexturedMesh::RemoveFromPass() {
    if (!IsLinked()) return;
    if (m_pass) {
        m_pass->RemoveRenderObject(this);
    } else {
        m_listNode.Unlink();
    }
}

void tbTexturedMesh::SetPosition(const tbVector3& position) {
    m_transform.m[3] = position.x;
    m_transform.m[7] = position.y;
    m_transform.m[11] = position.z;
}

void tbTexturedMesh::Draw() {
    if (!m_vertexBuffer || !m_texture || (m_tint >> 24) == 0) return;
    // Whole quads only: a partial one would read indices of vertices that are not there.
    const int32 count = (m_vertexCount > 0 ? m_vertexCount : m_vertexBuffer->GetVertexCount()) / 4 * 4;
    if (count <= 0) return;
    const tbRenderPass* pass = tbRenderPass::GetCurrent();
    if (!pass || !tbRenderDevice::Exists()) return;
    tbCamera* camera = pass->GetCamera(m_cameraIndex);
    if (!camera) return;

    const bool tintUsed = m_tint != kNoTint;
    const bool addUsed = (m_addColour & 0x00FFFFFFu) != 0;
    tbShader* shader = tbShader::GetAnimShader(tintUsed, false, m_palette != nullptr, false, addUsed);
    if (!shader) return;
    shader->Bind();

    tbMatrix4 wvp;
    tbMatrix4::MultiplyNew(&wvp, m_transform, camera->GetViewProjection(pass->GetViewIndex()));
    tbRenderDeviceGL::SetMatrix(wvp);
    if (tintUsed) tbRenderDeviceGL::SetColorUniform("g_tint", m_tint);
    if (addUsed) tbRenderDeviceGL::SetColorUniform("g_addColor", m_addColour);

    tbRenderDevice* device = tbRenderDevice::GetInstance();
    tbRenderDeviceGL::BindVertexBuffer(m_vertexBuffer);
    tbRenderDeviceGL::BindIndexBuffer(device->GetQuadIndexBuffer());
    tbRenderDeviceGL::BindTexture(0, m_texture);
    tbRenderDeviceGL::SetTextureFilter(0, GL_NEAREST);
    if (m_palette) {
        tbRenderDeviceGL::BindTexture(1, m_palette);
        tbRenderDeviceGL::SetTextureFilter(1, GL_NEAREST);
        // The whole row from its start, no cycle: the index byte is the palette coordinate.
        const f32 w = f32(m_palette->GetWidth() > 0 ? m_palette->GetWidth() : 1);
        const f32 used = m_palette->GetPaletteLength() > 0.0f ? m_palette->GetPaletteLength() : w;
        glUniform4f(tbShader::GetUniformLocation("g_paletteData"), 1.0f - 1.0f / w, 0.0f, used / w - 1.0f / w, 0.0f);
    }
    if (m_stencilTest) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xff);
    }
    tbRenderDeviceGL::DrawIndexedTriangles(0, count / 4 * 6);
    if (tbDrawCoverage::IsOn()) {
        tbDrawCoverage::AddQuads(tbDrawCoverage::Quads("meshes", wvp, m_texture)
                                     .Vertices(m_vertexBuffer->GetData(), m_vertexBuffer->GetStride(), 0, count)
                                     .Discards(true)
                                     .Indexed(m_palette != nullptr)
                                     .TintAlpha(tintUsed ? m_tint >> 24 : 255u)
                                     .Blending(glIsEnabled(GL_BLEND) == GL_TRUE));
    }
    if (m_stencilTest) {
        glStencilFunc(GL_ALWAYS, 0, 0);
        glDisable(GL_STENCIL_TEST);
    }
    tbRenderDeviceGL::SetTextureFilter(0, GL_LINEAR);
    if (m_palette) tbRenderDeviceGL::SetTextureFilter(1, GL_LINEAR);
}
