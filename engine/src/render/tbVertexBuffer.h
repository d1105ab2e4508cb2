#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "render/tbRenderResource.h"

/// A GL vertex buffer that keeps its data on the CPU for its whole life, so a context
/// re-creation can re-upload it. Dynamic buffers upload only the vertices in use.
class tbVertexBuffer : public tbRenderResource {
public:
    /// The GL usage words, for owners that do not include GL themselves.
    enum Usage : uint32 { kUsage_Static = 0x88E4, kUsage_Dynamic = 0x88E8 };

    tbVertexBuffer();
    /// Same as Init; the device must exist.
    tbVertexBuffer(int32 format, int32 vertexCount, uint32 usage);
    ~tbVertexBuffer() override;

    /// Allocates the CPU copy (cleared) and the GL buffer for vertexCount vertices of a vertex format,
    /// and registers with the device. Once only; a dynamic buffer starts with no vertices in use.
    void Init(int32 format, int32 vertexCount, uint32 usage);

    /// Stores the lock mode (bit 4: the next Commit uploads nothing) and returns the CPU copy.
    void* GetWriteBuffer(int32 lockMode);
    /// How many vertices are in use, 0 to the capacity (asserted).
    void SetVertexCount(int32 count);
    /// Uploads the CPU copy: a static buffer whole, a dynamic one only its vertices in use.
    void Commit();

    void Destroy() override;
    void Release() override;
    void Restore() override;

    /// The vertex format id and its stride in bytes; vertices in use and room for them; the room in bytes.
    int32 GetFormat() const { return m_format; }
    int32 GetStride() const { return m_stride; }
    int32 GetVertexCount() const { return m_vertexCount; }
    int32 GetCapacity() const { return m_capacity; }
    int32 GetByteSize() const { return m_byteSize; }
    /// kUsage_Static or kUsage_Dynamic.
    uint32 GetUsage() const { return m_usage; }
    uint32 GetGLBuffer() const { return m_glBuffer; }
    const void* GetData() const { return m_buffer; }

    /// Free for owners that keep their buffers in a list of their own.
    tbListNode m_ownerNode;

private:
    int32 m_format = 3;
    int32 m_stride = 0;
    int32 m_vertexCount = 0;
    int32 m_capacity = 0;
    int32 m_byteSize = 0;
    uint32 m_usage = 0;
    int32 m_lockMode = 0;
    uint8* m_buffer = nullptr;
    uint32 m_glBuffer = 0;
};
