#pragma once

#include "core/tbTypes.h"

class tbIndexBuffer;
class tbTexture;
class tbVertexBuffer;
struct tbMatrix4;

/// The draw path over OpenGL ES 2.0: buffer, texture and uniform binding and the draw calls
/// that every drawer goes through.
class tbRenderDeviceGL {
public:
    static constexpr int32 kMaxTextureUnits = 4;

    /// Binds the buffer and points the attributes of its format at it; switching formats
    /// first disables every attribute array.
    static void BindVertexBuffer(const tbVertexBuffer* buffer);
    /// Binds the index buffer DrawIndexedTriangles reads (remembered for the draw; must not be null).
    static void BindIndexBuffer(const tbIndexBuffer* buffer);
    static const tbIndexBuffer* GetBoundIndexBuffer();
    /// The buffer the last BindVertexBuffer bound (GL's binding may have moved on since).
    static const tbVertexBuffer* GetBoundVertexBuffer();
    /// Triangles from indexCount indices of the bound index buffer from startIndex; asserts and draws
    /// nothing without one or for a count of 0.
    static void DrawIndexedTriangles(int32 startIndex, int32 indexCount);
    /// The first vertexCount vertices of the bound vertex buffer as GL primitives of mode.
    static void DrawArrays(uint32 mode, int32 vertexCount);

    /// "g_matWVP" of the current shader.
    static void SetMatrix(const tbMatrix4& matrix);
    /// A colour word (bytes red, green, blue, alpha) as a vec4 uniform.
    static void SetColorUniform(const char* name, uint32 colour);
    /// Binds texture (null unbinds) to unit 0 to 3 and its sampler uniform, clamped at the edges.
    static void BindTexture(int32 unit, const tbTexture* texture);
    /// The GL min and mag filter of the texture bound to unit.
    static void SetTextureFilter(int32 unit, uint32 filter);
    /// Unbinds unit 1 (the palette), leaving unit 1 selected.
    static void UnbindTexture1();

    /// Selects a texture unit through the device's cache.
    static void SelectTextureUnit(int32 unit);

    /// Drops what is remembered of GL bindings (a new context knows none of them).
    static void ForgetBindings();
    /// The current context draws on the CPU (a software rasteriser), asked once a context.
    static bool IsSoftwareRasteriser();
    /// Forgets the buffer if it is the one remembered as bound, so no draw reaches a freed one.
    static void OnIndexBufferDestroyed(const tbIndexBuffer* buffer);
    static void OnVertexBufferDestroyed(const tbVertexBuffer* buffer);

    /// Counts for measurements: draw calls issued and bytes sent to the GPU.
    struct Stats {
        int64 drawCalls = 0;
        int64 uploadedBytes = 0;
    };
    static const Stats& GetStats();
    static void ResetStats();
    /// Adds to the uploaded bytes of GetStats (the buffer and texture uploads call it).
    static void CountUpload(int64 bytes);
};
