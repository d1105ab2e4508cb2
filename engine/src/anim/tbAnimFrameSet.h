#pragma once

#include "core/tbReferenceCounted.h"
#include "core/tbTypes.h"

class tbAnimFrame;
class tbAnimFrameSet;
class tbTexture;
class tbVertexBuffer;

/// The game's palette table: (palette index) -> palette texture.
using tbAnimPaletteByIndexFn = const tbTexture* (*)(int32 paletteIndex);
/// The game's palette override: (a frame-set reference the hook releases, the bundle's
/// default palette index, the set's palette, out: a shared palette) -> the palette to draw
/// with, or null.
using tbAnimPaletteOverrideFn = const tbTexture* (*)(tbAnimFrameSet* set, int32 defaultPaletteIndex,
                                                     const tbTexture* setPalette, const tbTexture** sharedOut);
extern tbAnimPaletteByIndexFn tbAnimPaletteByIndexHook;
extern tbAnimPaletteOverrideFn tbAnimPaletteOverrideHook;

/// The GPU side of one bundle, shared by every sprite of that path: one vertex buffer with
/// every quad and one frame record per bundle frame.
class tbAnimFrameSet : public tbReferenceCounted {
public:
    enum Flags : uint8 {
        kFlag_Streamed = 0x1,             ///< textures made when first shown, dropped when unused
        kFlag_KeepSequenceDecoded = 0x2,  ///< the playing sequence stays decoded
        kFlag_DecodeOnUse = 0x4,          ///< everything decoded when a sprite takes the set
    };
    /// Count only with the first request of a path.
    struct Options {
        const tbTexture* palette = nullptr;
        uint8 flags = 0;
        uint8 forcePaletteLookup = 0;
    };

    /// The bundle is taken and let go again during construction.
    tbAnimFrameSet(const char* path, const Options& options);
    /// Frees the frames, their override copies and the vertex buffer (through the device's deferred free).
    ~tbAnimFrameSet() override;

    bool IsLoaded() const override { return m_loaded; }

    /// Frame index of the bundle, from the override copies when asked and built; asserts and gives
    /// null past the end.
    tbAnimFrame* GetFrameRecord(uint32 index, bool useOverride) const;
    uint32 GetFrameCount() const { return m_frameCount; }
    /// The palette the set was built against (its first frame's), or null.
    const tbTexture* GetPalette() const;
    uint32 GetNameHash() const { return GetHash(); }
    uint8 GetFlags() const { return m_flags; }
    /// Every frame's quads in one buffer; null without a render device.
    tbVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
    /// Whether BuildTextureOverride's copies exist.
    bool HasOverrideFrames() const { return m_overrideFrames != nullptr; }

    /// Makes copies of every frame bound to palette (once; ClearTextureOverride frees them).
    void BuildTextureOverride(const tbTexture* palette);
    void ClearTextureOverride();
    /// A streamed set only: decodes every frame and keeps it (DecodeAll), or drops the unused ones
    /// and lets all go when unused again (EvictUnused).
    void DecodeAllFrames();
    void EvictUnusedFrames();
    /// For a streamed set held by at most two references: decodes and keeps every frame (with
    /// kFlag_DecodeOnUse), or lets them go again (Release..., with kFlag_KeepSequenceDecoded).
    void DecodeIfExclusive();
    void ReleaseIfExclusive();

private:
    tbAnimFrame* m_frames = nullptr;
    tbAnimFrame* m_overrideFrames = nullptr;
    tbVertexBuffer* m_vertexBuffer = nullptr;
    uint8 m_flags = 0;
    uint32 m_frameCount = 0;
    bool m_loaded = false;
};
