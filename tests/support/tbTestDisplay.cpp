// Bringing up the surfaceless display loads the software driver and builds its screen, and a
// new context fills several megabytes of the driver's tables; together they cost more than most
// tests themselves (under the sanitizers, whose allocator maps every large block afresh, about a
// third of a second a test). Every test makes and ends a render device of its own, whose close
// destroys its context and terminates the display as the game's shutdown does. In a test program
// the surfaceless display stays up instead, and a context that a device gave back is handed to
// the next device that asks for one alike, reset to the state a new context starts in. Surfaces
// still come and go with each device. Displays of a window system are left alone: their
// connection closes with the window.
#include "tbTestDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <vector>

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace {

bool s_keepSurfaceless = false;

struct KeptContext {
    EGLConfig config;
    std::vector<EGLint> attributes;
    EGLContext context;
    bool inUse;
    bool needsReset;
};

std::vector<KeptContext>& KeptContexts() {
    static std::vector<KeptContext> s_kept;
    return s_kept;
}

template <typename Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

EGLDisplay SurfacelessDisplay() {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
}

bool IsKeptDisplay(EGLDisplay display) {
    return s_keepSurfaceless && display != EGL_NO_DISPLAY && display == SurfacelessDisplay();
}

std::vector<EGLint> AttributeList(const EGLint* attributes) {
    std::vector<EGLint> list;
    for (const EGLint* a = attributes; a && *a != EGL_NONE; a += 2) list.insert(list.end(), {a[0], a[1]});
    return list;
}

/// Everything a device may have changed, back to what a new context starts with.
void ResetContextState(EGLDisplay display, EGLSurface draw) {
    EGLint width = 0, height = 0;
    eglQuerySurface(display, draw, EGL_WIDTH, &width);
    eglQuerySurface(display, draw, EGL_HEIGHT, &height);
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    for (GLenum cap : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_POLYGON_OFFSET_FILL, GL_SAMPLE_ALPHA_TO_COVERAGE,
                       GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST}) {
        glDisable(cap);
    }
    glEnable(GL_DITHER);
    glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDepthRangef(0.0f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(~0u);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glLineWidth(1.0f);
    glPolygonOffset(0.0f, 0.0f);
    glSampleCoverage(1.0f, GL_FALSE);
    glHint(GL_GENERATE_MIPMAP_HINT, GL_DONT_CARE);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (GLint unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glUseProgram(0);
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint a = 0; a < attributes; ++a) {
        glDisableVertexAttribArray(GLuint(a));
        glVertexAttrib4f(GLuint(a), 0.0f, 0.0f, 0.0f, 1.0f);
    }
    while (glGetError() != GL_NO_ERROR) {}
}

}  // namespace

namespace tbTestDisplay {

void KeepSurfaceless() { s_keepSurfaceless = true; }

}  // namespace tbTestDisplay

// The engine's calls reach these definitions before the EGL library's: the program's own
// symbols come first.
extern "C" EGLBoolean eglTerminate(EGLDisplay display) {
    static const auto s_terminate = Next<EGLBoolean (*)(EGLDisplay)>("eglTerminate");
    if (IsKeptDisplay(display)) return EGL_TRUE;
    return s_terminate ? s_terminate(display) : EGL_FALSE;
}

extern "C" EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share,
                                       const EGLint* attributes) {
    static const auto s_create =
        Next<EGLContext (*)(EGLDisplay, EGLConfig, EGLContext, const EGLint*)>("eglCreateContext");
    if (!s_create) return EGL_NO_CONTEXT;
    if (!IsKeptDisplay(display) || share != EGL_NO_CONTEXT) return s_create(display, config, share, attributes);
    const std::vector<EGLint> list = AttributeList(attributes);
    for (KeptContext& kept : KeptContexts()) {
        if (!kept.inUse && kept.config == config && kept.attributes == list) {
            kept.inUse = true;
            kept.needsReset = true;
            return kept.context;
        }
    }
    EGLContext context = s_create(display, config, share, attributes);
    if (context != EGL_NO_CONTEXT) KeptContexts().push_back({config, list, context, true, false});
    return context;
}

extern "C" EGLBoolean eglDestroyContext(EGLDisplay display, EGLContext context) {
    static const auto s_destroy = Next<EGLBoolean (*)(EGLDisplay, EGLContext)>("eglDestroyContext");
    for (KeptContext& kept : KeptContexts()) {
        if (kept.context == context && IsKeptDisplay(display)) {
            kept.inUse = false;
            return EGL_TRUE;
        }
    }
    return s_destroy ? s_destroy(display, context) : EGL_FALSE;
}

extern "C" EGLBoolean eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context) {
    static const auto s_makeCurrent =
        Next<EGLBoolean (*)(EGLDisplay, EGLSurface, EGLSurface, EGLContext)>("eglMakeCurrent");
    if (!s_makeCurrent) return EGL_FALSE;
    const EGLBoolean made = s_makeCurrent(display, draw, read, context);
    if (made && context != EGL_NO_CONTEXT) {
        for (KeptContext& kept : KeptContexts()) {
            if (kept.context == context && kept.needsReset) {
                kept.needsReset = false;
                ResetContextState(display, draw);
            }
        }
    }
    return made;
}
