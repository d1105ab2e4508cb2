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
    static void BindIndexBuffer(const tbIndexBuffer* buffer);
    static const tbIndexBuffer* GetBoundIndexBuffer();
    /// The buffer the last BindVertexBuffer bound (GL's binding may have moved on since).
    static const tbVertexBuffer* GetBoundVertexBuffer();
    static void DrawIndexedTriangles(int32 startIndex, int32 indexCount);
    static void DrawArrays(uint32 mode, int32 vertexCount);

    /// "g_matWVP" of the current shader.
    static void SetMatrix(const tbMatrix4& matrix);
    /// A colour word (bytes red, green, blue, alpha) as a vec4 uniform.
    static void SetColorUniform(const char* name, uint32 colour);
    static void BindTexture(int32 unit, const tbTexture* texture);
    static void SetTextureFilter(int32 unit, uint32 filter);
    static void UnbindTexture1();

    /// Selects a texture unit through the device's cache.
    static void SelectTextureUnit(int32 unit);

    /// Drops what is remembered of GL bindings (a new context knows none of them).
    static void ForgetBindings();
    /// The current context draws on the CPU (a software rasteriser), asked once a context.
    static bool IsSoftwareRasteriser();
    static void OnIndexBufferDestroyed(const tbIndexBuffer* buffer);
    static void OnVertexBufferDestroyed(const tbVertexBuffer* buffer);

    /// Counts for measurements: draw calls issued and bytes sent to the GPU.
    struct Stats {
        int64 drawCalls = 0;
        int64 uploadedBytes = 0;
    };
    static const Stats& GetStats();
    static void ResetStats();
    static void CountUpload(int64 bytes);
};
