#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

struct tbMatrix4;
class tbTexture;

/// Pixel counts of the quad draws of one frame (layers, figures, particles, text), for
/// measuring what the rasteriser is asked to do: off unless a benchmark or a debug tool turns
/// it on for a frame. Each draw's quads are walked on the CPU as the rasteriser walks them,
/// each taken as the rectangle between its first and last vertex (pixel centres inside it,
/// nearest texel): the pixels it covers, those whose texel the shader discards, those the
/// stencil or the depth the earlier draws left keep out, those it writes fully opaque, and
/// those of its writes that a later opaque write covers again. Clears between passes are not
/// modelled, nor the depth and stencil of draws that do not report here.
class tbDrawCoverage {
public:
    struct Row {
        std::string m_name;
        uint32 m_draws = 0;
        uint32 m_quads = 0;
        uint64 m_covered = 0;        ///< pixel centres inside its quads, on the target
        uint64 m_discarded = 0;      ///< of those, texels the shader throws away
        uint64 m_stencilFailed = 0;  ///< of the rest, where the stencil test keeps it out
        uint64 m_depthFailed = 0;    ///< of the rest, behind what the depth buffer holds
        uint64 m_opaque = 0;         ///< written with alpha 1 (or without blending)
        uint64 m_hidden = 0;         ///< written, then covered by a later opaque write
    };

    /// Turns the count on for a target of this size and forgets the last frame's.
    static void Begin(int32 width, int32 height);
    /// Turns it off; the rows stay until the next Begin.
    static void End();
    static bool IsOn() { return s_on; }

    /// One draw of quads (4 vertices each, x y z u v) as AddQuads reads it, each value named.
    struct Quads {
        /// The draw counted under `drawName`, through `worldViewProj`, sampling `tex` (may be null).
        Quads(const char* drawName, const tbMatrix4& worldViewProj, const tbTexture* tex)
            : name(drawName), wvp(&worldViewProj), texture(tex) {}

        /// `count` vertices from vertex `first` of `data`, `bytes` apart.
        Quads& Vertices(const void* data, int32 bytes, int32 first, int32 count) {
            vertices = data;
            stride = bytes;
            firstVertex = first;
            vertexCount = count;
            return *this;
        }
        /// The shader drops transparent texels.
        Quads& Discards(bool value) {
            discards = value;
            return *this;
        }
        /// The texture holds palette indices (0 transparent).
        Quads& Indexed(bool value) {
            indexed = value;
            return *this;
        }
        /// The tint's alpha (0-255).
        Quads& TintAlpha(uint32 value) {
            tintAlpha = value;
            return *this;
        }
        /// The quads blend over what is below; without blending every texel drawn covers its pixel.
        Quads& Blending(bool value) {
            blending = value;
            return *this;
        }

        const char* name;
        const tbMatrix4* wvp;
        const tbTexture* texture;
        const void* vertices = nullptr;
        int32 stride = 0, firstVertex = 0, vertexCount = 0;
        bool discards = false;
        bool indexed = false;
        uint32 tintAlpha = 255u;
        bool blending = false;
    };
    /// One draw of quads into the current viewport, counted under its name and the current
    /// pass's place in the pass list.
    static void AddQuads(const Quads& quads);

    static const std::vector<Row>& GetRows() { return s_rows; }
    /// The rows as a text table, one draw name a line.
    static std::string Format();

private:
    static bool s_on;
    static std::vector<Row> s_rows;
};
