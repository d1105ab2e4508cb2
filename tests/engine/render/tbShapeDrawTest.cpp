#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "math/tbShape.h"
#include "math/tbShapeOrientedBox.h"
#include "math/tbShapeTriangle.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbShapeDraw.h"
#include "render/tbVertexBuffer.h"
#include "tbGLTestContext.h"
#include "tbTestColours.h"

namespace tbShapeDrawTests {

namespace {

using namespace tbTestColours;

TEST(tbShapeDraw, VertexCostsOfEachShape) {
    tbGLTestContext gl;
    tbShapeDraw draw(&passMenu, 16, 32);
    EXPECT_EQ(48, draw.GetMaxTriangleVerts());
    EXPECT_EQ(64, draw.GetMaxLineVerts());
    const tbShape box(tbVector3(1, 2, 3), 1, 1, 0.5f);

    struct Case {
        const char* what;
        int32 triangles, lines;
    };
    const Case cases[] = {{"outline rect", 0, 8},
                          {"filled rect", 6, 0},
                          {"triangle outline", 0, 6},
                          {"filled triangle", 3, 0},
                          {"quad outline", 0, 8},
                          {"filled quad", 12, 0},
                          {"line", 0, 2}};
    const tbShapeTriangle tri(tbVector3(0, 0, 0), tbVector3(1, 0, 0), tbVector3(0, 1, 0));
    const tbVector3 quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < (int)TB_ARRAY_SIZE(cases); ++i) {
        switch (i) {
            case 0: draw.AddRect(box, kRed, false); break;
            case 1: draw.AddRect(box, kRed, true); break;
            case 2: draw.AddTriangle(tri, kRed, false); break;
            case 3: draw.AddTriangle(tri, kRed, true); break;
            case 4: draw.AddQuadShape(quad, kRed, false); break;
            case 5: draw.AddQuadShape(quad, kRed, true); break;
            case 6: draw.AddLine(quad[0], quad[2], kRed); break;
        }
        EXPECT_EQ(cases[i].triangles, draw.GetTriangleVertCount()) << cases[i].what;
        EXPECT_EQ(cases[i].lines, draw.GetLineVertCount()) << cases[i].what;
        draw.Update(0.0f);
    }

    // The rectangle lies at the near face's depth.
    tbShapeDraw rect(&passMenu, 2, 0);
    rect.AddRect(box, kRed, true);
    rect.Update(0.0f);
    const tbShapeDraw::Vertex* v = (const tbShapeDraw::Vertex*)rect.GetRenderObject().m_triangleBuffer->GetData();
    EXPECT_EQ(0.0f, v[0].x);
    EXPECT_EQ(3.0f, v[0].y);
    EXPECT_EQ(2.5f, v[0].z);
    EXPECT_EQ(kRed, v[0].colour);

    // Without lines there is no line buffer.
    EXPECT_EQ(nullptr, rect.GetRenderObject().m_lineBuffer);
    EXPECT_TRUE(rect.GetRenderObject().IsLinked());
    rect.Release();
    EXPECT_FALSE(rect.GetRenderObject().IsLinked());
    EXPECT_EQ(nullptr, rect.GetRenderObject().m_triangleBuffer);
}

// Drawn through the menu pass into the main target with the screen camera.
class ShapeDrawFrames : public ::testing::Test {
protected:
    ShapeDrawFrames() : m_gl(800, 480) {}

    // The centre pixel of the main target after one frame of the background and menu passes.
    uint32 RenderCentre() {
        tbRenderPass::RenderPass(&passBackground);
        tbRenderPass::RenderPass(&passMenu);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        tbRenderTarget::Bind(0);
        return tbGLTestContext::ReadPixel((int32)w / 2, (int32)h / 2);
    }

    tbGLTestContext m_gl;
};

TEST_F(ShapeDrawFrames, WhatAnUpdateUploadsIsDrawnUntilTheNextUpdate) {
    tbShapeDraw draw(&passMenu, 4, 4);
    draw.SetPosition(tbVector3(0, 0, 5));
    EXPECT_EQ(0xff000000u, RenderCentre());  // nothing uploaded yet

    draw.AddRect(tbShape(tbVector3(0, 0, 0), 2, 2, 0), kRed, true);
    EXPECT_EQ(0xff000000u, RenderCentre());  // added, not yet uploaded
    draw.Update(0.0f);
    EXPECT_EQ(kRed, RenderCentre());
    EXPECT_EQ(kRed, RenderCentre());  // every frame until the next update

    draw.AddRect(tbShape(tbVector3(0, 0, 0), 2, 2, 0), kBlue, true);
    draw.Update(0.0f);
    EXPECT_EQ(kBlue, RenderCentre());

    draw.Update(0.0f);  // nothing added: nothing drawn from now on
    EXPECT_EQ(0xff000000u, RenderCentre());
    EXPECT_EQ(0, draw.GetRenderObject().m_triangleBuffer->GetVertexCount());
}

TEST_F(ShapeDrawFrames, LinesAndPassChanges) {
    tbShapeDraw draw(&passSpare1, 0, 2);
    // A vertical and a horizontal line through the centre.
    draw.AddLine(tbVector3(0, -5, 0), tbVector3(0, 5, 0), kRed);
    draw.AddLine(tbVector3(-5, 0, 0), tbVector3(5, 0, 0), kRed);
    draw.Update(0.0f);
    EXPECT_EQ(0xff000000u, RenderCentre());  // the spare pass is never drawn
    draw.SetRenderPass(&passMenu);
    EXPECT_FALSE(passSpare1.GetObjects().GetHead());
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    RenderCentre();
    const std::vector<uint32> column = tbGLTestContext::ReadPixels((int32)w / 2 - 2, (int32)h / 2 + 30, 5, 1);
    int red = 0;
    for (uint32 p : column) red += p == kRed;
    EXPECT_EQ(1, red);  // one pixel wide
}

void AddAfterRelease() {
    tbGLTestContext gl;
    tbShapeDraw draw(&passMenu, 1, 1);
    draw.Release();
    draw.AddVertex(0, 0, 0, kRed, true);
}

void AddTooManyLines() {
    tbGLTestContext gl;
    tbShapeDraw draw(&passMenu, 4, 1);
    draw.AddRect(tbShape(tbVector3(), 1, 1, 0), kRed, false);
}

void AddTooManyTriangles() {
    tbGLTestContext gl;
    tbShapeDraw draw(&passMenu, 1, 4);
    draw.AddRect(tbShape(tbVector3(), 1, 1, 0), kRed, true);
}

TEST(tbShapeDrawDeathTest, AddsOutsideTheCapacityAssert) {
    EXPECT_EXIT(AddAfterRelease(), ::testing::ExitedWithCode(255), "m_initialized");
    EXPECT_EXIT(AddTooManyLines(), ::testing::ExitedWithCode(255), "m_lineVertCount < m_maxLineVerts");
    EXPECT_EXIT(AddTooManyTriangles(), ::testing::ExitedWithCode(255), "m_triangleVertCount < m_maxTriangleVerts");
}

}  // namespace

}  // namespace tbShapeDrawTests
