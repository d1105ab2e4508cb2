#include "render/tbRenderTarget.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "core/tbAssert.h"
#include "core/tbCommandLine.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"

namespace {

struct Target {
    bool m_setup = false;
    uint32 width = 0;
    uint32 height = 0;
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
    tbTexture* colour = nullptr;
};

Target s_targets[tbRenderTarget::kTarget_Count];

Target* GetTarget(uint32 index) {
    if (!(index < tbRenderTarget::kTarget_Count)) TB_ASSERT_TEXT("index < kTarget_Count", "target %u", index);
    return &s_targets[index < tbRenderTarget::kTarget_Count ? index : 0];
}

void DeleteGLObjects(Target* target) {
    if (target->framebuffer) {
        glDeleteFramebuffers(1, &target->framebuffer);
        glDeleteRenderbuffers(1, &target->depthStencil);
    }
    target->framebuffer = 0;
    target->depthStencil = 0;
}

}  // namespace

void tbRenderTarget::Setup(uint32 width, uint32 height) {
    Target* target = GetTarget(kTarget_Main);
    TB_ASSERT(!target->m_setup);
    target->m_setup = true;
    target->width = width;
    target->height = height;
    target->colour = new tbTexture();
    target->colour->CreateEmpty((int32)width, (int32)height);
    CreateGLObjects();
}

void tbRenderTarget::CreateGLObjects() {
    Target* target = GetTarget(kTarget_Main);
    glGenFramebuffers(1, &target->framebuffer);
    glGenRenderbuffers(1, &target->depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, (GLsizei)target->width, (GLsizei)target->height);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glStencilMask(0xff);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->colour->GetGLName(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target->depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) tbLog("Main render target incomplete: 0x%x\n", status);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glStencilMask(0xff);
}

void tbRenderTarget::Release() {
    Target* target = GetTarget(kTarget_Main);
    if (!target->m_setup) return;
    DeleteGLObjects(target);
    // Deleted at once rather than queued: the framebuffer that used it is already gone.
    delete target->colour;
    target->colour = nullptr;
    target->m_setup = false;
}

void tbRenderTarget::ReleaseGLObjects() {
    Target* target = GetTarget(kTarget_Main);
    if (target->m_setup) DeleteGLObjects(target);
}

void tbRenderTarget::RestoreGLObjects() {
    if (GetTarget(kTarget_Main)->m_setup) CreateGLObjects();
}

void tbRenderTarget::Bind(uint32 index) {
    Target* target = GetTarget(index);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glStencilMask(0xff);
}

void tbRenderTarget::GetTargetSize(uint32 index, uint32* width, uint32* height) {
    if (index == kTarget_BackBuffer) {
        int32 w = 0, h = 0;
        tbRenderDevice::GetInstance()->GetWindowSize(&w, &h);
        *width = (uint32)w;
        *height = (uint32)h;
        return;
    }
    if (index == kTarget_None) {
        *width = *height = 0;
        return;
    }
    Target* target = GetTarget(index);
    *width = target->width;
    *height = target->height;
}

tbTexture* tbRenderTarget::GetTexture(uint32 index) { return GetTarget(index)->colour; }

uint32 tbRenderTarget::GetFramebuffer(uint32 index) {
    if (index == kTarget_BackBuffer) return 0;
    return GetTarget(index)->framebuffer;
}

bool tbRenderTarget::IsSetup() { return s_targets[kTarget_Main].m_setup; }

void tbRenderTarget::ComputeMainTargetSize(int32 gameWidth, int32 gameHeight, bool cropped, int32 screenWidth,
                                           int32 screenHeight, bool lowres, uint32* width, uint32* height) {
    const int32 baseW = gameWidth;
    const int32 baseH = cropped ? gameHeight - tbRenderDevice::kCropPixels : gameHeight;
    int32 w = baseW, h = baseH;
    if (!lowres && baseW > 0 && baseH > 0) {
        while (w + baseW <= screenWidth && h + baseH <= screenHeight) {
            w += baseW;
            h += baseH;
        }
    }
    *width = (uint32)w;
    *height = (uint32)h;
}

void tbRenderTarget::ResizeMainTarget() {
    Release();
    const tbRenderDevice::Hooks& hooks = tbRenderDevice::GetHooks();
    if (hooks.mainTargetResized) hooks.mainTargetResized();
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    int32 gameW = 0, gameH = 0, screenW = 0, screenH = 0;
    device->GetGameResolution(&gameW, &gameH);
    device->GetScreenSize(&screenW, &screenH);
    uint32 width = 0, height = 0;
    ComputeMainTargetSize(gameW, gameH, device->IsCroppedHeight(), screenW, screenH, tbCommandLine::HasSwitch("lowres"),
                          &width, &height);
    Setup(width, height);
}
