#include "render/tbRenderTarget.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbCommandLine.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbTargetChanges.h"
#include "render/tbTexture.h"

namespace {

/// A framebuffer of the target's size and formats holding what a clear leaves: the values
/// last asked for, once they were asked for twice in a row.
struct CleanCopy {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    bool filled = false;
    uint32 rgba = 0;
    f32 depth = 1.0f;
    uint8 stencil = 0;
    /// The last clear colour asked for that the copy does not hold yet.
    bool askedOnce = false;
    uint32 askedRgba = 0;
};

struct Target {
    bool m_setup = false;
    uint32 width = 0;
    uint32 height = 0;
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
    tbTexture* colour = nullptr;
    CleanCopy clean;
};

Target s_targets[tbRenderTarget::kTarget_Count];
bool s_clearByCopy = true;
uint64 s_copiedClears = 0;
/// -1: not asked yet; copies between framebuffers need OpenGL ES 3.
int32 s_blitAvailable = -1;

/// A clear of the bound target reaches every pixel of the buffers it clears: no scissor keeps
/// part of it, no write mask part of a pixel.
bool WholeTargetWritten(const Target& target, bool colour, bool depthStencil) {
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        if (box[0] > 0 || box[1] > 0 || box[0] + box[2] < (GLint)target.width ||
            box[1] + box[3] < (GLint)target.height) {
            return false;
        }
    }
    if (colour) {
        GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        if (!mask[0] || !mask[1] || !mask[2] || !mask[3]) return false;
    }
    if (depthStencil) {
        GLboolean depthMask = GL_FALSE;
        GLint stencilMask = 0;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
        if (!depthMask || (stencilMask & 0xff) != 0xff) return false;
    }
    return true;
}

/// A clear that is no frame start: what it may reach (the scissor box) was written.
void AddClearWrite() {
    if (!glIsEnabled(GL_SCISSOR_TEST)) {
        tbTargetChanges::AddWholeTarget();
        return;
    }
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    tbTargetChanges::AddWrite({box[0], box[1], box[0] + box[2] - 1, box[1] + box[3] - 1});
}

void DeleteCleanCopy(CleanCopy* clean) {
    if (clean->framebuffer) glDeleteFramebuffers(1, &clean->framebuffer);
    if (clean->colour) glDeleteTextures(1, &clean->colour);
    if (clean->depthStencil) glDeleteRenderbuffers(1, &clean->depthStencil);
    *clean = CleanCopy();
}

bool MakeCleanCopy(const Target& target, CleanCopy* clean) {
    glGenFramebuffers(1, &clean->framebuffer);
    glGenTextures(1, &clean->colour);
    glGenRenderbuffers(1, &clean->depthStencil);
    GLint texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glBindTexture(GL_TEXTURE_2D, clean->colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, (GLsizei)target.width, (GLsizei)target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, clean->depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, (GLsizei)target.width, (GLsizei)target.height);
    glBindFramebuffer(GL_FRAMEBUFFER, clean->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, clean->colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, clean->depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, clean->depthStencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    glBindRenderbuffer(GL_RENDERBUFFER, (GLuint)renderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    if (!complete) DeleteCleanCopy(clean);
    return complete;
}

Target* GetTarget(uint32 index) {
    if (!(index < tbRenderTarget::kTarget_Count)) TB_ASSERT_TEXT("index < kTarget_Count", "target %u", index);
    return &s_targets[index < tbRenderTarget::kTarget_Count ? index : 0];
}

void DeleteGLObjects(Target* target) {
    DeleteCleanCopy(&target->clean);
    tbTargetChanges::Forget(target->width, target->height);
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
    tbTargetChanges::Forget(target->width, target->height);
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
    // The next context may be another renderer's.
    s_blitAvailable = -1;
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

void tbRenderTarget::ComputeMainTargetSize(const MainTargetSizing& sizing, uint32* width, uint32* height) {
    const int32 baseW = sizing.gameWidth;
    const int32 baseH = sizing.cropped ? sizing.gameHeight - tbRenderDevice::kCropPixels : sizing.gameHeight;
    int32 w = baseW, h = baseH;
    if (!sizing.lowres && baseW > 0 && baseH > 0) {
        while (w + baseW <= sizing.screenWidth && h + baseH <= sizing.screenHeight) {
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
    MainTargetSizing sizing = {};
    device->GetGameResolution(&sizing.gameWidth, &sizing.gameHeight);
    device->GetScreenSize(&sizing.screenWidth, &sizing.screenHeight);
    sizing.cropped = device->IsCroppedHeight();
    sizing.lowres = tbCommandLine::HasSwitch("lowres");
    uint32 width = 0, height = 0;
    ComputeMainTargetSize(sizing, &width, &height);
    Setup(width, height);
}

void tbRenderTarget::SetClearByCopy(bool on) { s_clearByCopy = on; }

uint64 tbRenderTarget::GetCopiedClears() { return s_copiedClears; }

bool tbRenderTarget::PrepareClearCopy(bool colour, uint32 rgba, bool depthStencil, f32 depth, uint8 stencil) {
    Target* target = GetTarget(kTarget_Main);
    if (!s_clearByCopy || !target->m_setup || !target->framebuffer || (!colour && !depthStencil) ||
        !tbRenderDeviceGL::IsSoftwareRasteriser()) {
        return false;
    }
    if (s_blitAvailable < 0) {
        const char* version = (const char*)glGetString(GL_VERSION);
        s_blitAvailable = version && strncmp(version, "OpenGL ES 3", 11) == 0 ? 1 : 0;
    }
    if (!s_blitAvailable || !WholeTargetWritten(*target, colour, depthStencil)) return false;

    CleanCopy& clean = target->clean;
    const bool sameDepthStencil = !depthStencil || (clean.depth == depth && clean.stencil == stencil);
    const bool sameColour = !colour || clean.rgba == rgba;
    if (!clean.filled || !sameDepthStencil || !sameColour) {
        // A colour asked for once may be a fade's, asked for once a frame: filling the copy
        // would cost a clear of its own each time. The second time in a row it is kept.
        const bool secondTime = !colour || (clean.askedOnce && clean.askedRgba == rgba);
        clean.askedOnce = colour && !secondTime;
        clean.askedRgba = rgba;
        if (!secondTime) return false;
        if (!clean.framebuffer && !MakeCleanCopy(*target, &clean)) {
            s_blitAvailable = 0;
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, clean.framebuffer);
        const uint32 fill = colour ? rgba : clean.rgba;
        glClearColor((fill & 0xff) / 255.0f, ((fill >> 8) & 0xff) / 255.0f, ((fill >> 16) & 0xff) / 255.0f,
                     ((fill >> 24) & 0xff) / 255.0f);
        glClearDepthf(depthStencil ? depth : clean.depth);
        glClearStencil(depthStencil ? stencil : clean.stencil);
        const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (scissorOn) glEnable(GL_SCISSOR_TEST);
        clean.filled = true;
        clean.rgba = fill;
        if (depthStencil) {
            clean.depth = depth;
            clean.stencil = stencil;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    }
    clean.askedOnce = false;
    return true;
}

void tbRenderTarget::CopyClear(bool colour, bool depthStencil, const tbTargetChanges::Rects* rects) {
    Target* target = GetTarget(kTarget_Main);
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    if (scissorOn) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->clean.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer);
    const GLbitfield mask =
        (colour ? GL_COLOR_BUFFER_BIT : 0) | (depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
    if (rects) {
        for (const tbTargetChanges::Rect& r : *rects) {
            glBlitFramebuffer(r.x0, r.y0, r.x1 + 1, r.y1 + 1, r.x0, r.y0, r.x1 + 1, r.y1 + 1, mask, GL_NEAREST);
        }
    } else {
        glBlitFramebuffer(0, 0, (GLint)target->width, (GLint)target->height, 0, 0, (GLint)target->width,
                          (GLint)target->height, mask, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    if (scissorOn) glEnable(GL_SCISSOR_TEST);
    ++s_copiedClears;
}

void tbRenderTarget::Clear(bool colour, uint32 rgba, bool depthStencil, f32 depth, uint8 stencil) {
    const Target* target = GetTarget(kTarget_Main);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const bool main = target->m_setup && (GLuint)bound == target->framebuffer;
    // The whole target to the clear colour, depth 1 and stencil 0: a frame's start, put back
    // where it was written over since the last one.
    const bool start =
        main && colour && depthStencil && depth == 1.0f && stencil == 0 && WholeTargetWritten(*target, true, true);
    const bool copy = main && PrepareClearCopy(colour, rgba, depthStencil, depth, stencil);
    if (start) {
        tbTargetChanges::Rects colourRects, depthStencilRects;
        const bool part = tbTargetChanges::BeginStart(tbTargetChanges::kStart_Clear, rgba, nullptr, copy, &colourRects,
                                                      &depthStencilRects);
        if (copy) {
            // A clear start's colour is put back where its depth and stencil are.
            CopyClear(true, true, part ? &colourRects : nullptr);
            return;
        }
    } else if (main) {
        AddClearWrite();
    }
    if (copy) {
        CopyClear(colour, depthStencil, nullptr);
        return;
    }
    GLbitfield mask = 0;
    if (colour) {
        glClearColor((rgba & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f,
                     ((rgba >> 24) & 0xff) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depthStencil) {
        glClearDepthf(depth);
        glClearStencil(stencil);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (mask) glClear(mask);
}
