#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "render/tbRenderObject.h"

class tbRenderPass;
class tbTexture;
class tbVertexBuffer;

/// Quads of a vertex buffer (four position-and-texture vertices each, in the quad index order
/// top-left, top-right, bottom-left, bottom-right) drawn with one texture, or with a second one
/// that serves as its palette, at the object's translation. The owner keeps the buffer and the
/// textures and links the mesh into a pass while it shows.
class tbTexturedMesh : public tbRenderObject {
public:
    tbTexturedMesh() = default;

    void Draw() override;

    /// Links into the pass, leaving any pass it was in; a null pass only unlinks.
    void SetRenderPass(tbRenderPass* pass);
    /// Unlinks the mesh from its pass, so it is not drawn (GetRenderPass then gives null).
    void RemoveFromPass();
    tbRenderPass* GetRenderPass() const { return IsLinked() ? m_pass : nullptr; }

    /// The translation in world units; z is the depth the pass sorts by.
    void SetPosition(const tbVector3& position);
    tbVector3 GetPosition() const { return tbVector3(m_transform.m[3], m_transform.m[7], m_transform.m[11]); }

    tbVertexBuffer* m_vertexBuffer = nullptr;
    /// Vertices drawn from the start of the buffer: whole quads only; 0 draws the buffer's own
    /// count.
    int32 m_vertexCount = 0;
    const tbTexture* m_texture = nullptr;
    /// The palette the first texture's indices look up; null draws the texture's own colours.
    const tbTexture* m_palette = nullptr;
    uint32 m_tint = 0xFFFFFFFFu;
    /// Used when red, green or blue is non-zero.
    uint32 m_addColour = 0;
    /// Drawn only where the stencil buffer is 0.
    uint8 m_stencilTest = 0;

private:
    tbRenderPass* m_pass = nullptr;
};
