#include "render/tbIndexBuffer.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbMemory.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"

tbIndexBuffer::tbIndexBuffer() : m_indexType(GL_UNSIGNED_SHORT) {}

tbIndexBuffer::~tbIndexBuffer() { Destroy(); }

void tbIndexBuffer::Init(int32 count) {
    TB_ASSERT(m_count == 0 && count > 0);
    TB_ASSERT(m_buffer == NULL);
    m_count = count;
    tbRenderDevice::GetInstance()->AddResource(this);
    m_buffer = (uint16*)tbMemory::AllocAligned(count * m_indexSize, 16);
    TB_ASSERT(m_buffer != NULL, "out of memory for %i indices", count);
    memset(m_buffer, 0, count * m_indexSize);
    glGenBuffers(1, &m_glBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_glBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, count * m_indexSize, nullptr, GL_STATIC_DRAW);
}

void tbIndexBuffer::Commit() {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_glBuffer);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, m_count * m_indexSize, m_buffer);
    tbRenderDeviceGL::CountUpload(m_count * m_indexSize);
}

void tbIndexBuffer::Destroy() {
    tbRenderDeviceGL::OnIndexBufferDestroyed(this);
    if (m_glBuffer) {
        glDeleteBuffers(1, &m_glBuffer);
        m_glBuffer = 0;
    }
    if (m_buffer) {
        tbMemory::FreeAligned(m_buffer);
        m_buffer = nullptr;
    }
    m_count = 0;
}

void tbIndexBuffer::Release() {
    if (m_glBuffer) glDeleteBuffers(1, &m_glBuffer);
    m_glBuffer = 0;
}

void tbIndexBuffer::Restore() {
    if (!m_buffer) return;
    glGenBuffers(1, &m_glBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_glBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m_count * m_indexSize, m_buffer, GL_STATIC_DRAW);
}
