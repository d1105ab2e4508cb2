#include "render/tbVertexBuffer.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbMemory.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbVertexFormat.h"

static_assert(tbVertexBuffer::kUsage_Static == GL_STATIC_DRAW && tbVertexBuffer::kUsage_Dynamic == GL_DYNAMIC_DRAW,
              "usage words are GL's");

namespace {
constexpr int32 kLockNoUpload = 4;
constexpr size_t kOverreadSlack = 20;
}  // namespace

tbVertexBuffer::tbVertexBuffer() : m_ownerNode(this) {}

tbVertexBuffer::tbVertexBuffer(int32 format, int32 vertexCount, uint32 usage) : m_ownerNode(this) {
    Init(format, vertexCount, usage);
}

tbVertexBuffer::~tbVertexBuffer() { Destroy(); }

void tbVertexBuffer::Init(int32 format, int32 vertexCount, uint32 usage) {
    if (m_buffer != NULL) TB_ASSERT_TEXT("m_buffer[0] == NULL");
    TB_ASSERT(vertexCount > 0);
    m_format = format;
    m_capacity = vertexCount;
    m_stride = tbVertexFormat::GetFormat(format).stride;
    m_byteSize = m_stride * vertexCount;
    m_usage = usage;
    m_vertexCount = usage == GL_DYNAMIC_DRAW ? 0 : vertexCount;
    tbRenderDevice::GetInstance()->AddResource(this);
    m_buffer = (uint8*)tbMemory::AllocAligned(m_byteSize + kOverreadSlack, 16);
    TB_ASSERT(m_buffer != NULL, "out of memory for %i vertex bytes", m_byteSize);
    memset(m_buffer, 0, m_byteSize + kOverreadSlack);
    glGenBuffers(1, &m_glBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_glBuffer);
    if (usage == GL_DYNAMIC_DRAW) glBufferData(GL_ARRAY_BUFFER, m_byteSize, nullptr, usage);
}

void* tbVertexBuffer::GetWriteBuffer(int32 lockMode) {
    m_lockMode = lockMode;
    return m_buffer;
}

void tbVertexBuffer::SetVertexCount(int32 count) {
    TB_ASSERT(count >= 0 && count <= m_capacity, "%i of %i", count, m_capacity);
    m_vertexCount = count;
}

void tbVertexBuffer::Commit() {
    if (m_lockMode & kLockNoUpload) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_glBuffer);
    if (m_usage == GL_STATIC_DRAW) {
        glBufferData(GL_ARRAY_BUFFER, m_byteSize, m_buffer, GL_STATIC_DRAW);
        tbRenderDeviceGL::CountUpload(m_byteSize);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, m_vertexCount * m_stride, m_buffer);
        tbRenderDeviceGL::CountUpload(m_vertexCount * m_stride);
    }
}

void tbVertexBuffer::Destroy() {
    tbRenderDeviceGL::OnVertexBufferDestroyed(this);
    if (m_glBuffer) {
        glDeleteBuffers(1, &m_glBuffer);
        m_glBuffer = 0;
    }
    if (m_buffer) {
        tbMemory::FreeAligned(m_buffer);
        m_buffer = nullptr;
    }
    m_format = 3;
    m_stride = 0;
}

void tbVertexBuffer::Release() {
    if (m_glBuffer) glDeleteBuffers(1, &m_glBuffer);
    m_glBuffer = 0;
}

void tbVertexBuffer::Restore() {
    if (!m_buffer) return;
    glGenBuffers(1, &m_glBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_glBuffer);
    glBufferData(GL_ARRAY_BUFFER, m_byteSize, m_buffer, m_usage);
}
