#pragma once

#include "core/tbTypes.h"
#include "data/tbSceneNode.h"
#include "render/tbRenderObject.h"

class tbAnbFormat;
class tbAnimFrameSet;
class tbCamera;
class tbIndexBuffer;
class tbRenderPass;
class tbTexture;
class tbVertexBuffer;

/// Draws many single-quad frames of one animation bundle from a dynamic vertex buffer in one
/// call: the particles of an emitter, or the instances of an instanced animation. The owner
/// fills the vertex buffer, the texture and the palette; this object only draws them.
class tbParticleEffectAnimRenderer : public tbRenderObject {
public:
    tbParticleEffectAnimRenderer() = default;
    /// Releases the bundle and the frame set.
    ~tbParticleEffectAnimRenderer() override;

    /// Draws the owner's quads from the vertex buffer in one call; nothing without vertices or a texture.
    void Draw() override;

    /// Takes the bundle and the frame set of `path` (default options) and asks the game's
    /// palette override hook for a palette shared by every sprite of the set.
    bool SetAnimResource(const char* path);
    /// Frames are then numbered within the named sequence; an unknown name clears it.
    void SetSequence(const char* name);
    /// Copies the settings of another renderer, with references of its own to the bundle and
    /// frame set; the vertex buffer, the pass link and the transform are not copied.
    void CopySettingsFrom(const tbParticleEffectAnimRenderer& other);
    /// Lets the bundle and frame set go and forgets the sequence and texture.
    void ReleaseResources();

    /// Frames a frame number runs over: the sequence's entries, or the bundle's frames.
    uint32 GetSequenceFrameCount() const;
    uint32 GetBundleFrameCount() const;
    /// The bundle frame of a frame number (the sequence's entry when a sequence is set).
    uint32 GetBundleFrame(uint32 frameNumber) const;
    /// The first quad of a bundle frame: four vertices of five floats (x, y, z, u, v), or null.
    const f32* GetFirstQuad(uint32 bundleFrame) const;
    /// Frame 0's texture, of the palette-override frames when they exist and `useOverride`.
    tbTexture* GetFrameTexture(bool useOverride) const;
    /// Index of the named sequence in the bundle, -1 when there is none.
    int32 FindSequenceIndex(const char* name) const;

    tbAnbFormat* GetBundle() const { return m_bundle; }
    tbAnimFrameSet* GetFrameSet() const { return m_frameSet; }
    /// The shared palette the override hook reported, for sets without a palette of their own.
    const tbTexture* GetSharedPalette() const { return m_sharedPalette; }

    tbAnbFormat* m_bundle = nullptr;
    tbAnimFrameSet* m_frameSet = nullptr;
    tbSceneNode m_sequence;
    uint8 m_rendererFlags = 0;
    uint32 m_tint = 0xFFFFFFFFu;
    uint32 m_addColour = 0;  ///< red, green, blue; used when one of them is non-zero
    uint8 m_stencilMasked = 0;
    tbTexture* m_texture = nullptr;
    tbVertexBuffer* m_vertexBuffer = nullptr;
    const tbTexture* m_palette = nullptr;
    f32 m_paletteCyclePhase = 0.0f;
    uint8 m_computeBounds = 0;  ///< the owner derives the bounds from the vertices it writes

private:
    /// The draw's quads counted where the coverage counts are on.
    void AddCoverage(const tbMatrix4& wvp, int32 indexCount, uint32 tintAlpha) const;
    /// The draw's transform through the pass's camera.
    tbMatrix4 WorldViewProjection(const tbRenderPass& pass, tbCamera& camera);
    /// The quads' index count, as many as the shared indices reach.
    int32 QuadIndexCount(const tbIndexBuffer* indices) const;
    /// Binds the vertices, the texture, the indices and the palette with its cycle.
    void BindBuffers(tbIndexBuffer* indices) const;
    const tbTexture* m_sharedPalette = nullptr;
};
