#pragma once

#include "core/tbTypes.h"
#include "data/tbSceneNode.h"

class tbTexture;

/// The drawable form of one bundle frame: where its quads lie in the frame set's vertex
/// buffer, its bounds, its palette and its texture. The texture is unpacked when first
/// needed and, in streamed sets, given back when no sprite shows the frame any more.
class tbAnimFrame {
public:
    enum Flags : uint16 {
        kFlag_OwnsTexture = 0x1,
        kFlag_Evictable = 0x2,
        kFlag_OverrideCopy = 0x8,
    };

    tbAnimFrame() = default;
    /// Frees the textures the frame owns (queued with the device when one exists).
    ~tbAnimFrame();
    tbAnimFrame(const tbAnimFrame&) = delete;
    tbAnimFrame& operator=(const tbAnimFrame&) = delete;

    /// Writes the frame's quad vertices (five floats each) at vertexOut + firstVertex * 5.
    /// With a shared texture the frame never decodes a picture of its own.
    void Build(const tbTexture* palette, const tbSceneNode& frameNode, f32* vertexOut, uint32 firstVertex,
               tbTexture* sharedTexture, bool streamed);
    /// A copy of `source` bound to another palette; it draws the source's quads.
    void BuildCopy(tbAnimFrame* source, const tbTexture* palette, tbTexture* sharedTexture, bool streamed);

    /// Makes the texture when the frame owns one and has none. A damaged picture logs and
    /// leaves the frame without a texture.
    void Decode();
    /// Lets go of an owned texture (freed after the frame is presented); Decode makes it again.
    void DropTexture();
    /// A sprite starts showing the frame.
    void AddUse() {
        if (m_useCount == 0 && (m_flags & kFlag_Evictable)) Decode();
        ++m_useCount;
    }
    /// A sprite stops showing the frame; the last one lets an evictable texture go.
    void Release();
    /// Another texture that lives and dies with the frame's uses.
    void AddExtraTexture(tbTexture* texture);

    /// The number of quad vertices a frame node needs (4 per quad).
    static uint32 CountVertices(const tbSceneNode& frameNode);

    /// The set's shared texture, or the frame's own once decoded (null before, and again once evicted).
    tbTexture* GetTexture() const { return m_texture; }
    const tbTexture* GetPalette() const { return m_palette; }
    uint16 GetFirstVertex() const { return m_firstVertex; }
    uint16 GetVertexCount() const { return m_vertexCount; }
    /// The frame's box in its own pixels, not scaled: its centre, then its size.
    f32 GetCentreX() const { return m_centreX; }
    f32 GetCentreY() const { return m_centreY; }
    f32 GetWidth() const { return m_width; }
    f32 GetHeight() const { return m_height; }
    int16 GetUseCount() const { return m_useCount; }
    uint16 GetFlags() const { return m_flags; }
    /// Whether the texture goes when the last sprite stops showing the frame.
    void SetEvictable(bool evictable);

private:
    struct ExtraTexture {
        tbTexture* texture;
        ExtraTexture* next;
    };
    void FreeExtraTextures();
    void SetBounds(f32 left, f32 right, f32 top, f32 bottom);

    tbSceneNode m_source;
    tbAnimFrame* m_sourceFrame = nullptr;
    ExtraTexture* m_extraTextures = nullptr;
    tbTexture* m_texture = nullptr;
    uint16 m_firstVertex = 0;
    uint16 m_vertexCount = 0;
    f32 m_centreX = 0.0f;
    f32 m_centreY = 0.0f;
    f32 m_width = 0.0f;
    f32 m_height = 0.0f;
    int16 m_useCount = 0;
    const tbTexture* m_palette = nullptr;
    uint16 m_flags = 0;
};
