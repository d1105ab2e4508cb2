#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "render/tbRenderObject.h"

class tbCamera;
class tbKeptTexelDraw;
class tbRenderPass;
class tbShader;
class tbTexture;
class tbVertexBuffer;

/// The drawn part of a sprite: the current frame's quads from the frame set's vertex buffer
/// with its texture, tinted, with an added colour, a palette and an optional outline.
class tbAnimRenderObject : public tbRenderObject {
public:
    using DrawPositionFn = tbVector3 (*)(const tbVector3& position);

    tbAnimRenderObject() = default;

    /// Draws the frame's quads in the current pass (the outline first as offset copies); nothing
    /// without a texture, with alpha 0 or no quads.
    void Draw() override;

    /// Every world sprite drawn opaque black (a flash the game uses).
    static void SetSilhouette(bool on);
    static bool IsSilhouette();
    /// Moves the translation of world sprites at draw time (a distortion of the game's).
    static void SetDrawPositionHook(DrawPositionFn hook);
    static DrawPositionFn GetDrawPositionHook();

    uint32 m_frameNumber = 0;
    uint32 m_tint = 0xFFFFFFFFu;  ///< alpha 0 hides the sprite
    uint32 m_addColour = 0;       ///< used when red, green or blue is non-zero
    f32 m_flash = 0.0f;           ///< brightens the sprite toward white by this much (1 and above: white)
    uint32 m_outlineColour = 0;   ///< an outline is drawn when its alpha is non-zero
    tbShader* m_shader = nullptr;
    tbVertexBuffer* m_vertexBuffer = nullptr;
    uint16 m_firstVertex = 0;
    uint16 m_vertexCount = 0;
    tbTexture* m_texture = nullptr;
    const tbTexture* m_palette = nullptr;
    uint8 m_nearest = 1;
    uint8 m_stencilMasked = 0;
    uint8 m_opaque = 0;
    f32 m_paletteCyclePhase = 0.0f;
    f32 m_paletteCycleStart = 1.0f;

private:
    void DrawOnce(uint32 tint, uint32 addColour, const tbVector3& offset);
    /// The pass's matrix for the sprite moved by `offset` (and the draw position hook, and the
    /// pixel snap); the sprite's own transform is left as it was.
    void PlacedWorldViewProjection(const tbRenderPass& pass, const tbCamera& camera, const tbVector3& offset,
                                   tbMatrix4* wvp);
    /// The shader, buffers, textures and palette of a draw that reaches the target.
    void BindForDraw(bool opaque, bool tintUsed, bool addUsed);
    /// The kept quads drawn inside the stencil where masked, then the filters set back.
    void DrawKept(tbKeptTexelDraw& kept, const tbMatrix4& wvp, bool tintUsed, uint32 tint) const;
    /// The draw's quads counted where the coverage counts are on.
    void AddCoverage(const tbMatrix4& wvp, bool tintUsed, uint32 tint) const;
};
