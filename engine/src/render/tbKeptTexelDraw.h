#pragma once

#include "core/tbTypes.h"

struct tbMatrix4;
class tbTexture;

/// On a software rasteriser every pixel a quad covers runs the whole fragment shader, also
/// where the shader then throws its texel away, and a shader that may throw texels away is
/// shaded after its depth and stencil tests instead of before: about twice the cost of one
/// that never does. A HUD strip whose frame is clear but for a line along its top and bottom
/// costs its whole rectangle. A quad draw through this class looks at the texels its quads
/// can sample first:
///
/// - None of them is clear (alpha 0, or palette index 0): a shader that throws clear texels
///   away would throw none away, so the caller may draw with the variant that does not ask.
///   Every pixel then gets the same colour, depth and stencil as before.
/// - Some are: each quad is drawn only inside scissor boxes holding every pixel that may
///   sample a texel that is not clear (nearest, or any of the four a bilinear sample weighs;
///   a texel or a pixel to spare at each side). The pixels skipped would all have been
///   thrown away, writing nothing, so the frame is the same.
///
/// Only axis-aligned quads through a flat matrix are weighed; on a graphics card, or without a
/// CPU copy of the texture, the quads are drawn as they are. Quads that all lie out of sight
/// (beyond the viewport or the scissor box) are not drawn at all, whatever their texture: the
/// driver would only find that out after the work every draw call costs it.
class tbKeptTexelDraw {
public:
    /// The draw through the shared quad indices (6 a quad) as the caller would make it, of
    /// quads of 4 vertices (x y z u v floats first, vertices 0 and 3 at opposite corners)
    /// sampling `texture` through `wvp`. No texture: nothing is weighed.
    struct Quads {
        const void* vertices = nullptr;
        int32 stride = 0;
        int32 firstIndex = 0;
        int32 indexCount = 0;
        const tbMatrix4* wvp = nullptr;
        const tbTexture* texture = nullptr;
        bool nearest = true;
        /// The shader reads the texel's first byte as a palette index (0 thrown away), not
        /// its alpha.
        bool indexed = false;
    };

    struct Stats {
        uint64 opaqueDraws = 0;  ///< draws that could take the variant that throws nothing away
        uint64 cutQuads = 0;     ///< quads drawn inside boxes
        uint64 boxes = 0;        ///< the boxes they were drawn in
        uint64 outOfSight = 0;   ///< draws skipped whole: none of their quads reach the viewport
    };

    /// On where the renderer is a software rasteriser; the read-back tests compare frames
    /// drawn with and without.
    static void SetEnabled(bool on) { s_enabled = on; }
    static bool IsEnabled() { return s_enabled; }
    static const Stats& GetStats() { return s_stats; }
    static void ResetStats() { s_stats = Stats(); }

    /// The texture's pixels may have changed, or it is gone: what was learnt of its texels is
    /// forgotten (its pixels' writers upload them again, or give it a new id).
    static void Forget(const tbTexture* texture);

    /// Weighs the quads' texels for a shader that throws clear texels away.
    explicit tbKeptTexelDraw(const Quads& quads);

    /// No texel the quads can sample is clear: the shader would throw nothing away.
    bool NoneClear() const { return m_noneClear; }
    /// Every quad lies beyond the viewport or scissor box: the draw would make no fragment.
    bool OutOfSight() const { return m_outOfSight; }
    /// Draws the quads with the current GL state, each inside its boxes where it has some; no
    /// draw at all where they are out of sight.
    void Draw();

private:
    static bool s_enabled;
    static Stats s_stats;

    Quads m_quads;
    /// The quads were weighed (else they are drawn as they are).
    bool m_weighed = false;
    bool m_noneClear = false;
    /// Some quad is drawn inside boxes, or skipped.
    bool m_anyCut = false;
    bool m_outOfSight = false;
};
