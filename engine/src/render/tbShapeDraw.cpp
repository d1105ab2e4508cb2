#include "render/tbShapeDraw.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbMemory.h"
#include "math/tbMatrix4.h"
#include "math/tbShape.h"
#include "math/tbShapeTriangle.h"
#include "math/tbVector3.h"
#include "render/tbCamera.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbShader.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"

static_assert(sizeof(tbShapeDraw::Vertex) == 16, "the drawer's vertices are vertex format 1");

tbShapeDraw::tbShapeDraw(tbRenderPass* pass, int32 maxTriangles, int32 maxLines) { Init(maxTriangles, pass, maxLines); }

tbShapeDraw::~tbShapeDraw() { Release(); }

void tbShapeDraw::FreeArrays() {
    tbMemory::FreeAligned(m_lineVerts);
    tbMemory::FreeAligned(m_triangleVerts);
    m_lineVerts = m_triangleVerts = nullptr;
}

void tbShapeDraw::Init(int32 maxTriangles, tbRenderPass* pass, int32 maxLines) {
    FreeArrays();
    // A second Init must not leak the buffers of the first.
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    device->QueueFree(m_renderObject.m_triangleBuffer);
    device->QueueFree(m_renderObject.m_lineBuffer);
    m_renderObject.m_triangleBuffer = m_renderObject.m_lineBuffer = nullptr;

    m_triangleVertCount = m_previousTriangleVertCount = 0;
    m_lineVertCount = m_previousLineVertCount = 0;
    m_maxTriangleVerts = maxTriangles > 0 ? 3 * maxTriangles : 0;
    m_maxLineVerts = maxLines > 0 ? 2 * maxLines : 0;
    if (m_maxTriangleVerts > 0) {
        m_renderObject.m_triangleBuffer =
            new tbVertexBuffer(tbVertexFormat::kFormat_PosColor, m_maxTriangleVerts, GL_DYNAMIC_DRAW);
        m_triangleVerts = (Vertex*)tbMemory::AllocAligned(sizeof(Vertex) * m_maxTriangleVerts, 16);
    }
    if (m_maxLineVerts > 0) {
        m_renderObject.m_lineBuffer =
            new tbVertexBuffer(tbVertexFormat::kFormat_PosColor, m_maxLineVerts, GL_DYNAMIC_DRAW);
        m_lineVerts = (Vertex*)tbMemory::AllocAligned(sizeof(Vertex) * m_maxLineVerts, 16);
    }
    SetRenderPass(pass);
    m_initialized = true;
}

void tbShapeDraw::Release() {
    if (!m_initialized) return;
    if (m_renderPass && m_renderObject.IsLinked()) m_renderPass->RemoveRenderObject(&m_renderObject);
    FreeArrays();
    // The buffers may still be drawn in this frame: the device deletes them after it.
    if (tbRenderDevice::Exists()) {
        tbRenderDevice* device = tbRenderDevice::GetInstance();
        device->QueueFree(m_renderObject.m_triangleBuffer);
        device->QueueFree(m_renderObject.m_lineBuffer);
    } else {
        delete m_renderObject.m_triangleBuffer;
        delete m_renderObject.m_lineBuffer;
    }
    m_renderObject.m_triangleBuffer = m_renderObject.m_lineBuffer = nullptr;
    m_initialized = false;
}

void tbShapeDraw::SetRenderPass(tbRenderPass* pass) {
    if (m_renderPass && m_renderObject.IsLinked()) m_renderPass->RemoveRenderObject(&m_renderObject);
    m_renderPass = pass;
    m_renderObject.m_pass = pass;
    if (pass) pass->AddRenderObject(&m_renderObject);
}

void tbShapeDraw::SetPosition(const tbVector3& position) {
    m_renderObject.m_transform.m[3] = position.x;
    m_renderObject.m_transform.m[7] = position.y;
    m_renderObject.m_transform.m[11] = m_renderObject.m_depthOffset + position.z;
}

void tbShapeDraw::AddVertex(f32 x, f32 y, f32 z, uint32 colour, bool asLine) {
    if (!m_initialized) {
        TB_ASSERT_TEXT("m_initialized");
        return;
    }
    if (asLine) {
        if (!(m_lineVertCount < m_maxLineVerts)) {
            TB_ASSERT_TEXT("m_lineVertCount < m_maxLineVerts", "%i of %i", m_lineVertCount, m_maxLineVerts);
            return;
        }
        m_lineVerts[m_lineVertCount++] = Vertex{x, y, z, colour};
    } else {
        if (!(m_triangleVertCount < m_maxTriangleVerts)) {
            TB_ASSERT_TEXT("m_triangleVertCount < m_maxTriangleVerts", "%i of %i", m_triangleVertCount,
                           m_maxTriangleVerts);
            return;
        }
        m_triangleVerts[m_triangleVertCount++] = Vertex{x, y, z, colour};
    }
}

void tbShapeDraw::AddLine(const tbVector3& a, const tbVector3& b, uint32 colour) {
    AddVertex(a.x, a.y, a.z, colour, true);
    AddVertex(b.x, b.y, b.z, colour, true);
}

void tbShapeDraw::AddTriangle(const tbShapeTriangle& triangle, uint32 colour, bool filled) {
    const tbVector3& a = triangle.GetVertex(0);
    const tbVector3& b = triangle.GetVertex(1);
    const tbVector3& c = triangle.GetVertex(2);
    if (filled) {
        AddVertex(a.x, a.y, a.z, colour, false);
        AddVertex(b.x, b.y, b.z, colour, false);
        AddVertex(c.x, c.y, c.z, colour, false);
    } else {
        AddLine(a, b, colour);
        AddLine(b, c, colour);
        AddLine(c, a, colour);
    }
}

void tbShapeDraw::AddRect(const tbShape& box, uint32 colour, bool filled) {
    const tbVector3& c = box.GetCenterRef();
    const tbVector3& h = box.GetHalfExtentsRef();
    const f32 z = c.z - h.z;
    const f32 left = c.x - h.x, right = c.x + h.x, top = c.y + h.y, bottom = c.y - h.y;
    if (filled) {
        AddVertex(left, top, z, colour, false);
        AddVertex(right, top, z, colour, false);
        AddVertex(right, bottom, z, colour, false);
        AddVertex(left, bottom, z, colour, false);
        AddVertex(right, bottom, z, colour, false);
        AddVertex(left, top, z, colour, false);
    } else {
        const tbVector3 tl(left, top, z), tr(right, top, z), br(right, bottom, z), bl(left, bottom, z);
        AddLine(tl, tr, colour);
        AddLine(tr, br, colour);
        AddLine(br, bl, colour);
        AddLine(bl, tl, colour);
    }
}

void tbShapeDraw::AddQuadShape(const tbVector3 corners[4], uint32 colour, bool filled) {
    if (filled) {
        const tbVector3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
        for (int32 i = 0; i < 4; ++i) {
            AddTriangle(tbShapeTriangle(centre, corners[i], corners[(i + 1) % 4]), colour, true);
        }
    } else {
        for (int32 i = 0; i < 4; ++i) AddLine(corners[i], corners[(i + 1) % 4], colour);
    }
}

void tbShapeDraw::Update(float) {
    tbVertexBuffer* triangles = m_renderObject.m_triangleBuffer;
    if (triangles) {
        if (m_triangleVertCount > 0) {
            memcpy(triangles->GetWriteBuffer(0), m_triangleVerts, sizeof(Vertex) * m_triangleVertCount);
            triangles->SetVertexCount(m_triangleVertCount);
            triangles->Commit();
        } else if (m_previousTriangleVertCount > 0) {
            triangles->SetVertexCount(0);
        }
    }
    tbVertexBuffer* lines = m_renderObject.m_lineBuffer;
    if (lines) {
        if (m_lineVertCount > 0) {
            memcpy(lines->GetWriteBuffer(0), m_lineVerts, sizeof(Vertex) * m_lineVertCount);
            lines->SetVertexCount(m_lineVertCount);
            lines->Commit();
        } else if (m_previousLineVertCount > 0) {
            lines->SetVertexCount(0);
        }
    }
    m_previousTriangleVertCount = m_triangleVertCount;
    m_previousLineVertCount = m_lineVertCount;
    m_triangleVertCount = 0;
    m_lineVertCount = 0;
}

void tbShapeDraw::RenderObject::Draw() {
    tbRenderPass* pass = tbRenderPass::GetCurrent() ? tbRenderPass::GetCurrent() : m_pass;
    tbCamera* camera = pass ? pass->GetCamera(m_cameraIndex) : nullptr;
    if (!camera) return;
    const int32 triangleCount = m_triangleBuffer ? m_triangleBuffer->GetVertexCount() : 0;
    const int32 lineCount = m_lineBuffer ? m_lineBuffer->GetVertexCount() : 0;
    if (triangleCount < 3 && lineCount < 2) return;

    tbMatrix4 wvp;
    tbMatrix4::MultiplyNew(&wvp, m_transform, camera->GetViewProjection(pass->GetViewIndex()));
    tbShader::GetBasicShader()->Bind();

    // Shapes are often translucent: they blend even in passes that do not.
    const bool blendWasOn = glIsEnabled(GL_BLEND) == GL_TRUE;
    if (!blendWasOn) glEnable(GL_BLEND);
    if (m_useStencil) {
        // Pixels the HUD marked are left alone.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xff);
    }
    tbRenderDeviceGL::SetMatrix(wvp);

    if (triangleCount >= 3) {
        tbRenderDeviceGL::BindVertexBuffer(m_triangleBuffer);
        tbRenderDeviceGL::DrawArrays(GL_TRIANGLES, triangleCount);
    }
    if (lineCount >= 2) {
        tbRenderDeviceGL::BindVertexBuffer(m_lineBuffer);
        tbRenderDeviceGL::DrawArrays(GL_LINES, lineCount);
    }

    if (!blendWasOn) glDisable(GL_BLEND);
    if (m_useStencil) {
        glStencilFunc(GL_ALWAYS, 0, 0);
        glDisable(GL_STENCIL_TEST);
    }
}
