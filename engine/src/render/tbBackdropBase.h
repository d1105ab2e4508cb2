#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbMatrix4.h"
#include "render/tbTargetChanges.h"

class tbRenderObject;
class tbRenderPass;
class tbTexture;

/// On a software rasteriser every pixel the rasteriser touches costs several nanoseconds, and
/// the farthest layers of a level (a sky, a backdrop) cover the whole screen behind everything
/// else. The world pass draws nearest first with the depth test, so those layers come last and
/// land only where nothing nearer was drawn. This class fills them in on the CPU instead, into
/// the picture the frame starts from (uploaded in place of the colour clear), and the layer
/// draws leave their quads out of the rasteriser's work. The frame stays the same, byte for
/// byte, because of the rules below.
///
/// - Planned at the main target's clear: the trailing run of the world pass's objects (in last
///   frame's order) that describe themselves as plain layers, nearest first with strictly
///   growing depth. Quads whose pixel centres or texel edges lie too close to call (1/64 of a
///   pixel or texel) stay with the rasteriser.
/// - Until a planned layer draws ("pending"), every draw into the main target must leave
///   nothing the base could show through: blending off, every colour channel written, and each
///   written pixel kept from the planned layers by the stencil (the HUD's increment) or by a
///   depth write nearer than all of them. Any other draw, clear or unknown state first puts the
///   clear colour back wherever nothing was drawn yet (a quad that passes only where the depth
///   and stencil still hold their cleared values) and gives the plan up: from there the frame is
///   drawn as without it.
/// - A planned layer's draw checks that it is what was planned (same vertices, matrix, texture,
///   viewport, scissor and state) and then draws only its quads the base does not hold.
/// - After that, a draw that tests depth against where the left-out quads would have written it
///   (farther than them, another test) or writes the stencil first gets their depth written: the
///   left-out quads are drawn with colour writes off.
class tbBackdropBase {
public:
    /// One layer draw as it would go to the rasteriser: quads of 4 vertices (x y z u v floats
    /// first, vertices 0 and 3 at opposite corners) through `wvp`, sampling an RGBA texture
    /// nearest, without tint, added colour or palette.
    struct Layer {
        const tbRenderObject* object = nullptr;
        const tbTexture* texture = nullptr;
        /// The shader throws texels with alpha 0 away (not the opaque variant).
        bool discards = false;
        tbMatrix4 wvp;
        const uint8* vertices = nullptr;
        int32 stride = 0;
        int32 firstVertex = 0;
        int32 vertexCount = 0;
        /// The GL program and the vertex and index buffers the layer draws with (to write the
        /// left-out quads' depth later).
        uint32 program = 0;
        uint32 vertexBuffer = 0;
        uint32 indexBuffer = 0;
    };

    struct Stats {
        uint64 frames = 0;        ///< frames started from a base
        uint64 quadsInBase = 0;   ///< layer quads painted instead of drawn
        uint64 quadsDrawn = 0;    ///< quads of planned layers the rasteriser still drew
        uint64 abandoned = 0;     ///< plans given up (the clear colour put back)
        uint64 depthWrites = 0;   ///< left-out quads' depth written for a later draw
        uint64 partPictures = 0;  ///< pictures painted again only where changed layers lie
        uint64 prefixes = 0;      ///< pictures of the standing far layers alone kept to start from
    };

    /// On by default where the renderer is a software rasteriser; tests compare frames drawn
    /// with and without. Either way the pause after a plan given up ends: the next frame with
    /// the base on plans anew.
    static void SetEnabled(bool on);
    static bool IsEnabled();

    static const Stats& GetStats();
    static void ResetStats();

    /// The frame's clear of the main target's colour, depth and stencil, before the world pass
    /// `world` draws. True when it has cleared the target itself, from a base.
    static bool ClearMainTarget(const tbRenderPass* world, uint32 colour, f32 depth, uint8 stencil);
    /// Any other clear of the main target.
    static void BeforeClear();
    /// After each pass of the frame: the end of the world pass gives up what it did not draw.
    static void AfterPass(const tbRenderPass* pass);

    /// Whether draws must be looked at (a plan is pending or left-out quads have no depth).
    static bool IsWatching() { return s_watching; }
    /// Whether the draw about to be made would leave the plan as it stands (BeforeDraw would
    /// neither give it up nor write depth for it): a draw left unmade must not change it.
    static bool LeavesPlanAlone(bool indexed, int32 first, int32 count);
    /// Puts this frame's starting picture back inside the rectangles, with depth 1 and stencil
    /// 0 there, after the start (which was made from a picture, in part).
    static void PutPictureBackIn(const tbTargetChanges::Rects& rects);
    /// Every draw call, before it goes to GL: indexed (through the bound index buffer, from
    /// `first`) or not, of `count` indices or vertices.
    static void BeforeDraw(bool indexed, int32 first, int32 count);

    /// A layer's draw, with its GL state set: when it is the next planned one, `inBase` gets a
    /// flag for each of its quads (1: held by the base, leave it out) and true is returned;
    /// otherwise the layer draws every quad.
    static bool BeginLayerDraw(const Layer& layer, std::vector<uint8>* inBase);
    /// The end of the draw BeginLayerDraw accepted.
    static void EndLayerDraw();

private:
    static bool s_watching;
};
