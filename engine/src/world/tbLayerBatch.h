#pragma once

#include "core/tbTypes.h"
#include "render/tbRenderObject.h"

class tbShader;
class tbTexture;
class tbVertexBuffer;

/// The draw of one image's tiles of one layer: a vertex range of a shared (or its own static)
/// buffer, drawn as quads through the shared quad index list, only where the stencil is 0.
class tbLayerBatch : public tbRenderObject {
public:
    tbLayerBatch();
    ~tbLayerBatch() override;

    /// Draws the batch's quads in the current pass where the stencil is 0; nothing while hidden or
    /// without a texture or vertices.
    void Draw() override;
    /// Fills layer with what the backdrop base needs to paint this batch instead; false when it cannot.
    bool DescribeBackdrop(const tbRenderPass& pass, tbBackdropBase::Layer* layer) const override;
    /// The batch texture, or the animated sequence's frame.
    const tbTexture* GetCurrentTexture() const;
    /// Wraps the cycle time into the palette's span and gives (span, cycle position).
    void GetPaletteCycle(f32* span, f32* length, f32* width) const;

    tbVertexBuffer* m_vertexBuffer = nullptr;
    tbShader* m_program = nullptr;
    const tbTexture* m_texture = nullptr;
    uint32 m_imageIndex = 0;
    const tbTexture* m_palette = nullptr;
    /// Frames of an animated texture (null: none) and their count.
    const tbTexture* const* m_sequence = nullptr;
    uint32 m_sequenceCount = 0;
    int32 m_animFrame = -1;
    f32 m_cycleTime = 0.0f;
    f32 m_cycleStart = 1.0f;
    int32 m_firstVertex = 0;
    int32 m_vertexCount = 0;
    uint32 m_addColor = 0;
    uint32 m_tint = 0xFFFFFFFFu;
    uint8 m_visible = 1;
    uint32 m_modeEnabled = 1;
    uint8 m_opaque = 0;
    f32 m_renderFactor = 1.0f;
    /// The layer's name, for measurements.
    const char* m_name = nullptr;

private:
    /// What the draw's GL state lets the occlusion weigh, read once before its quads.
    struct ShownState;

    /// Draws the quads from vertex `first` to `end` (and counts their pixels when measuring).
    void DrawQuads(int32 first, int32 end, const tbMatrix4& wvp, const tbTexture* texture, bool tintUsed) const;
    /// Draws the quads that can show: a quad that covers no pixel, whose texels the shader
    /// all throws away, or that lies behind what earlier layer quads of the pass certainly
    /// wrote into the depth buffer, is skipped where enough of them stand in a row.
    /// `inBase` (may be null) flags the quads the backdrop base holds: those are not drawn.
    void DrawShownQuads(const tbMatrix4& wvp, const tbTexture* texture, bool tintUsed, bool addUsed,
                        const uint8* inBase);
    /// The quads of one weighed draw, from vertex `first` to `end`, drawn in runs.
    void DrawShownRuns(int32 first, int32 end, const tbMatrix4& wvp, const tbTexture* texture, bool tintUsed,
                       const ShownState& state);
    /// What this draw sends to the rasteriser, for the backdrop base; false when it is no
    /// plain layer (tinted, an added colour, a palette).
    bool FillBackdrop(const tbMatrix4& wvp, const tbTexture* texture, tbBackdropBase::Layer* layer) const;
    /// Binds the vertices, the quad indices, the texture and, when used, the palette with its cycle.
    void BindBuffers(const tbTexture* texture, bool paletteUsed);
    /// Draws the runs of quads the backdrop base has not painted already.
    void DrawQuadsNotInBase(const uint8* inBase, const tbMatrix4& wvp, const tbTexture* texture, bool tintUsed) const;
};
