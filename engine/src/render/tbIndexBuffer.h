#pragma once

#include "core/tbTypes.h"
#include "render/tbRenderResource.h"

/// A GL buffer of 16-bit indices with its CPU copy. The engine's only one is the device's
/// shared quad index buffer.
class tbIndexBuffer : public tbRenderResource {
public:
    tbIndexBuffer();
    ~tbIndexBuffer() override;

    /// Allocates count cleared indices and the GL buffer, and registers with the device; once only.
    void Init(int32 count);
    /// The CPU copy for the owner to fill before Commit.
    uint16* GetWriteBuffer() { return m_buffer; }
    /// Uploads the CPU copy.
    void Commit();

    void Destroy() override;
    void Release() override;
    void Restore() override;

    int32 GetCount() const { return m_count; }
    uint32 GetIndexType() const { return m_indexType; }
    int32 GetIndexSize() const { return m_indexSize; }
    uint32 GetGLBuffer() const { return m_glBuffer; }
    const uint16* GetData() const { return m_buffer; }

private:
    uint32 m_indexType;
    int32 m_indexSize = 2;
    int32 m_count = 0;
    uint16* m_buffer = nullptr;
    uint32 m_glBuffer = 0;
};
