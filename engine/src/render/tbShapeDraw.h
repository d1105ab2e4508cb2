#pragma once

#include "core/tbTypes.h"
#include "render/tbRenderObject.h"
#include "scene/tbComponent.h"

class tbRenderPass;
class tbShape;
class tbShapeTriangle;
class tbVertexBuffer;
struct tbVector3;

/// Collects coloured lines and triangles during a frame and draws them in one render pass:
/// rectangles, frames, flashes and debug outlines. What an update uploads is drawn every
/// frame until the next update replaces it, so a shape shows while it is added anew before
/// each update.
class tbShapeDraw : public tbComponent {
    TB_COMPONENT_TYPE(tbShapeDraw)

public:
    /// One vertex of vertex format 1: position and colour bytes (red lowest).
    struct Vertex {
        f32 x, y, z;
        uint32 colour;
    };

    /// The embedded render object: one draw per buffer through the "basic" program.
    class RenderObject : public tbRenderObject {
    public:
        void Draw() override;

        tbRenderPass* m_pass = nullptr;
        tbVertexBuffer* m_triangleBuffer = nullptr;
        tbVertexBuffer* m_lineBuffer = nullptr;
        bool m_useStencil = false;
        /// A per-object value that the drawer hands on with each draw; 1 unless an owner sets it.
        f32 m_drawValue = 1.0f;
    };

    /// Same as Init: drawn in pass once initialised. The destructor releases the buffers.
    tbShapeDraw(tbRenderPass* pass, int32 maxTriangles, int32 maxLines);
    ~tbShapeDraw() override;

    /// Capacity for maxTriangles triangles and maxLines lines; a zero count makes no buffer.
    void Init(int32 maxTriangles, tbRenderPass* pass, int32 maxLines);
    /// Unlinks the render object and hands the buffers to the device for deletion.
    void Release();
    bool IsInitialised() const { return m_initialized; }

    /// Moves the render object to pass (null: drawn nowhere).
    void SetRenderPass(tbRenderPass* pass);
    tbRenderPass* GetRenderPass() const { return m_renderPass; }
    /// The drawer's translation; z is added to the render object's depth offset.
    void SetPosition(const tbVector3& position);
    /// Draws with the stencil test the pass sets up (masks, wipes).
    void SetUseStencil(bool on) { m_renderObject.m_useStencil = on; }
    bool IsUsingStencil() const { return m_renderObject.m_useStencil; }
    void SetDrawValue(f32 value) { m_renderObject.m_drawValue = value; }
    f32 GetDrawValue() const { return m_renderObject.m_drawValue; }

    /// One vertex for this update: lines take them in pairs, triangles in threes. Asserts and drops it
    /// when uninitialised or full.
    void AddVertex(f32 x, f32 y, f32 z, uint32 colour, bool asLine);
    /// One line from a to b in world units; colour is a tbColor.
    void AddLine(const tbVector3& a, const tbVector3& b, uint32 colour);
    /// Filled: one triangle; else its three edges as lines.
    void AddTriangle(const tbShapeTriangle& triangle, uint32 colour, bool filled);
    /// The box's rectangle at the depth of its near face (centre z - half extent z): two
    /// triangles filled (6 vertices), else its four edges (8 line vertices).
    void AddRect(const tbShape& box, uint32 colour, bool filled);
    /// Four corners in order round the shape. Filled: four triangles fanned from their
    /// centre; else the closed loop of four lines.
    void AddQuadShape(const tbVector3 corners[4], uint32 colour, bool filled);

    /// Uploads what was added since the last update and starts collecting anew.
    void Update(float dt) override;

    /// Vertices collected since the last update.
    int32 GetTriangleVertCount() const { return m_triangleVertCount; }
    int32 GetLineVertCount() const { return m_lineVertCount; }
    /// The line vertices the last update uploaded (what is drawn until the next update).
    int32 GetDrawnLineVertCount() const { return m_previousLineVertCount; }
    /// The line vertices the last update uploaded, GetDrawnLineVertCount of them; valid until
    /// the next add, which collects into the same array.
    const Vertex* GetDrawnLineVerts() const { return m_lineVerts; }
    /// Capacity in vertices: three per triangle, two per line.
    int32 GetMaxTriangleVerts() const { return m_maxTriangleVerts; }
    int32 GetMaxLineVerts() const { return m_maxLineVerts; }
    const RenderObject& GetRenderObject() const { return m_renderObject; }

private:
    void FreeArrays();

    bool m_initialized = false;
    tbRenderPass* m_renderPass = nullptr;
    int32 m_triangleVertCount = 0;
    int32 m_previousTriangleVertCount = 0;
    int32 m_maxTriangleVerts = 0;
    int32 m_lineVertCount = 0;
    int32 m_previousLineVertCount = 0;
    int32 m_maxLineVerts = 0;
    RenderObject m_renderObject;
    Vertex* m_lineVerts = nullptr;
    Vertex* m_triangleVerts = nullptr;
};
