#include "render/tbRenderDeviceGL.h"

#include <GLES2/gl2.h>

#include "core/tbAssert.h"
#include "math/tbMatrix4.h"
#include "platform/tbWindowFramebufferPresent.h"
#include "render/tbBackdropBase.h"
#include "render/tbIndexBuffer.h"
#include "render/tbKeptPass.h"
#include "render/tbRenderDevice.h"
#include "render/tbShader.h"
#include "render/tbTargetChanges.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"

namespace {

const tbIndexBuffer* s_boundIndexBuffer = nullptr;
const tbVertexBuffer* s_boundVertexBuffer = nullptr;
tbRenderDeviceGL::Stats s_stats;
int32 s_softwareRasteriser = -1;  ///< -1: not asked yet for this context

const char* const kSamplerNames[tbRenderDeviceGL::kMaxTextureUnits] = {"g_textureSampler0", "g_textureSampler1",
                                                                       "g_textureSampler2", "g_textureSampler3"};

}  // namespace

void tbRenderDeviceGL::SelectTextureUnit(int32 unit) {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    if (device->m_activeTextureUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        device->m_activeTextureUnit = unit;
    }
}

void tbRenderDeviceGL::BindVertexBuffer(const tbVertexBuffer* buffer) {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    const int32 format = buffer->GetFormat();
    if (format != device->m_boundVertexFormat) {
        for (int32 i = 0; i < device->m_maxVertexAttribs; ++i) glDisableVertexAttribArray(i);
        device->m_boundVertexFormat = format;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer->GetGLBuffer());
    s_boundVertexBuffer = buffer;
    const tbVertexFormat::FormatInfo& info = tbVertexFormat::GetFormat(format);
    for (int32 i = 0; info.attributes[i].type != tbVertexFormat::kAttrib_End; ++i) {
        const tbVertexFormat::AttributeTypeInfo& type = tbVertexFormat::GetAttributeType(info.attributes[i].type);
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, type.components, type.glType, type.normalised ? GL_TRUE : GL_FALSE, info.stride,
                              (const void*)(uintptr_t)info.attributes[i].offset);
    }
}

void tbRenderDeviceGL::BindIndexBuffer(const tbIndexBuffer* buffer) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->GetGLBuffer());
    s_boundIndexBuffer = buffer;
}

const tbIndexBuffer* tbRenderDeviceGL::GetBoundIndexBuffer() { return s_boundIndexBuffer; }

const tbVertexBuffer* tbRenderDeviceGL::GetBoundVertexBuffer() { return s_boundVertexBuffer; }

void tbRenderDeviceGL::DrawIndexedTriangles(int32 startIndex, int32 vertCount) {
    TB_ASSERT(vertCount > 0);
    TB_ASSERT(s_boundIndexBuffer != NULL);
    if (vertCount <= 0 || !s_boundIndexBuffer) return;
    TB_ASSERT((startIndex + vertCount) < s_boundIndexBuffer->GetCount(), "%i + %i < %i", startIndex, vertCount,
              s_boundIndexBuffer->GetCount());
    if (tbKeptPass::IsTakingDown()) {
        tbKeptPass::TakeDown(true, startIndex, vertCount, GL_TRIANGLES);
        if (tbKeptPass::IsOnlyTakingDown()) return;
    }
    if (tbBackdropBase::IsWatching()) tbBackdropBase::BeforeDraw(true, startIndex, vertCount);
    tbTargetChanges::AddDraw(true, startIndex, vertCount, GL_TRIANGLES);
    glDrawElements(GL_TRIANGLES, vertCount, s_boundIndexBuffer->GetIndexType(),
                   (const void*)(uintptr_t)(startIndex * s_boundIndexBuffer->GetIndexSize()));
    ++s_stats.drawCalls;
}

void tbRenderDeviceGL::DrawArrays(uint32 mode, int32 vertCount) {
    TB_ASSERT(vertCount > 0);
    if (vertCount <= 0) return;
    if (tbKeptPass::IsTakingDown()) {
        tbKeptPass::TakeDown(false, 0, vertCount, mode);
        if (tbKeptPass::IsOnlyTakingDown()) return;
    }
    if (tbBackdropBase::IsWatching()) tbBackdropBase::BeforeDraw(false, 0, vertCount);
    tbTargetChanges::AddDraw(false, 0, vertCount, mode);
    glDrawArrays(mode, 0, vertCount);
    ++s_stats.drawCalls;
}

void tbRenderDeviceGL::SetMatrix(const tbMatrix4& matrix) {
    glUniformMatrix4fv(tbShader::GetUniformLocation("g_matWVP"), 1, GL_FALSE, matrix.m);
    if (tbShader* shader = tbShader::GetCurrent()) shader->SetLastMatrix(matrix.m);
}

void tbRenderDeviceGL::SetColorUniform(const char* name, uint32 colour) {
    const GLfloat value[4] = {(colour & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f,
                              ((colour >> 16) & 0xff) / 255.0f, ((colour >> 24) & 0xff) / 255.0f};
    glUniform4fv(tbShader::GetUniformLocation(name), 1, value);
}

void tbRenderDeviceGL::BindTexture(int32 unit, const tbTexture* texture) {
    TB_ASSERT(unit >= 0 && unit < kMaxTextureUnits);
    SelectTextureUnit(unit);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->GetGLName() : 0);
    glUniform1i(tbShader::GetUniformLocation(kSamplerNames[unit]), unit);
    SelectTextureUnit(unit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void tbRenderDeviceGL::SetTextureFilter(int32 unit, uint32 filter) {
    SelectTextureUnit(unit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void tbRenderDeviceGL::UnbindTexture1() {
    SelectTextureUnit(1);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void tbRenderDeviceGL::ForgetBindings() {
    s_boundIndexBuffer = nullptr;
    s_boundVertexBuffer = nullptr;
    s_softwareRasteriser = -1;
}

bool tbRenderDeviceGL::IsSoftwareRasteriser() {
    if (s_softwareRasteriser < 0) {
        s_softwareRasteriser = tbWindowFramebufferPresent::SuitsRenderer((const char*)glGetString(GL_RENDERER)) ? 1 : 0;
    }
    return s_softwareRasteriser == 1;
}

void tbRenderDeviceGL::OnVertexBufferDestroyed(const tbVertexBuffer* buffer) {
    if (s_boundVertexBuffer == buffer) s_boundVertexBuffer = nullptr;
}

void tbRenderDeviceGL::OnIndexBufferDestroyed(const tbIndexBuffer* buffer) {
    if (s_boundIndexBuffer == buffer) s_boundIndexBuffer = nullptr;
}

const tbRenderDeviceGL::Stats& tbRenderDeviceGL::GetStats() { return s_stats; }
void tbRenderDeviceGL::ResetStats() { s_stats = Stats(); }
void tbRenderDeviceGL::CountUpload(int64 bytes) { s_stats.uploadedBytes += bytes; }
