#include "render/tbRenderDeviceAngleUtil.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbString.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif
#ifndef EGL_POST_SUB_BUFFER_SUPPORTED_NV
#define EGL_POST_SUB_BUFFER_SUPPORTED_NV 0x30BE
#endif

namespace {

/// A pbuffer of the context's own config, of the given size, made current in place of the
/// state's surface, which is destroyed. The state is unchanged when a step fails.
bool MakePbufferCurrent(tbEGLState* state, int32 width, int32 height) {
    EGLint configId = 0;
    if (!eglQueryContext(state->display, state->context, EGL_CONFIG_ID, &configId)) return false;
    const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(state->display, byId, &config, 1, &count) || count < 1) return false;
    EGLint surfaceTypes = 0;
    if (!eglGetConfigAttrib(state->display, config, EGL_SURFACE_TYPE, &surfaceTypes) ||
        !(surfaceTypes & EGL_PBUFFER_BIT)) {
        return false;
    }
    const EGLint pbufferAttribs[] = {EGL_WIDTH, width > 0 ? width : 1, EGL_HEIGHT, height > 0 ? height : 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(state->display, config, pbufferAttribs);
    if (surface == EGL_NO_SURFACE) return false;
    if (!eglMakeCurrent(state->display, surface, surface, state->context)) {
        eglDestroySurface(state->display, surface);
        return false;
    }
    eglDestroySurface(state->display, state->surface);
    state->surface = surface;
    return true;
}

EGLDisplay GetSurfacelessDisplay() {
    // Asking for the platform by name works whatever EGL_PLATFORM says.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (tbString::ContainsWord(clientExts, "EGL_MESA_platform_surfaceless") &&
        tbString::ContainsWord(clientExts, "EGL_EXT_platform_base")) {
        typedef EGLDisplay (*GetPlatformDisplayFn)(EGLenum, void*, const EGLint*);
        GetPlatformDisplayFn fn = (GetPlatformDisplayFn)eglGetProcAddress("eglGetPlatformDisplayEXT");
        if (fn) {
            EGLDisplay display = fn(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

namespace tbRenderDeviceAngleUtil {

bool Setup(void* nativeDisplay, uintptr_t nativeWindow, int32 width, int32 height, tbEGLState* state) {
    const bool useWindow = nativeWindow != 0;
    EGLDisplay display = useWindow ? eglGetDisplay((EGLNativeDisplayType)nativeDisplay) : GetSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        TB_ASSERT_TEXT("NULL", " Can't get display");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        TB_ASSERT_TEXT("NULL", " Can't initialize egl");
        return false;
    }
    EGLint count = 0;
    if (!eglGetConfigs(display, nullptr, 0, &count)) {
        TB_ASSERT_TEXT("NULL", " Can't get configs");
        eglTerminate(display);
        return false;
    }
    const EGLint configAttribs[] = {EGL_RED_SIZE,
                                    5,
                                    EGL_GREEN_SIZE,
                                    6,
                                    EGL_BLUE_SIZE,
                                    5,
                                    EGL_ALPHA_SIZE,
                                    EGL_DONT_CARE,
                                    EGL_DEPTH_SIZE,
                                    8,
                                    EGL_STENCIL_SIZE,
                                    8,
                                    EGL_SAMPLE_BUFFERS,
                                    0,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_SURFACE_TYPE,
                                    useWindow ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        TB_ASSERT_TEXT("NULL", " Can't choose config");
        eglTerminate(display);
        return false;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (useWindow) {
        // Drivers without the sub-buffer extension reject the attribute outright.
        EGLint surfaceAttribs[3] = {EGL_NONE, EGL_NONE, EGL_NONE};
        if (tbString::ContainsWord(eglQueryString(display, EGL_EXTENSIONS), "EGL_NV_post_sub_buffer")) {
            surfaceAttribs[0] = EGL_POST_SUB_BUFFER_SUPPORTED_NV;
            surfaceAttribs[1] = EGL_FALSE;
        }
        surface = eglCreateWindowSurface(display, config, (EGLNativeWindowType)nativeWindow, surfaceAttribs);
    } else {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, width > 0 ? width : 1, EGL_HEIGHT, height > 0 ? height : 1,
                                         EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
    }
    if (surface == EGL_NO_SURFACE) {
        TB_ASSERT_TEXT("NULL", " Can't create surface");
        eglTerminate(display);
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        TB_ASSERT_TEXT("NULL", " Can't create gl context");
        eglDestroySurface(display, surface);
        eglTerminate(display);
        return false;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        TB_ASSERT_TEXT("NULL", " Can't make context current");
        eglDestroyContext(display, context);
        eglDestroySurface(display, surface);
        eglTerminate(display);
        return false;
    }
    state->display = display;
    state->context = context;
    state->surface = surface;
    state->windowSurface = useWindow;
    return true;
}

void Teardown(tbEGLState* state) {
    if (!state->display) return;
    eglMakeCurrent(state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (state->context) eglDestroyContext(state->display, state->context);
    if (state->surface) eglDestroySurface(state->display, state->surface);
    eglTerminate(state->display);
    *state = tbEGLState();
}

bool ResizePbuffer(tbEGLState* state, int32 width, int32 height) {
    if (!state->display || !state->context || state->windowSurface) return false;
    return MakePbufferCurrent(state, width, height);
}

bool ReplaceWindowSurfaceWithPbuffer(tbEGLState* state, int32 width, int32 height) {
    if (!state->display || !state->context || !state->windowSurface) return false;
    if (!MakePbufferCurrent(state, width, height)) return false;
    state->windowSurface = false;
    return true;
}

bool GetSurfaceSize(const tbEGLState& state, int32* width, int32* height) {
    *width = *height = 0;
    if (!state.display || !state.surface) return false;
    EGLint w = 0, h = 0;
    if (!eglQuerySurface(state.display, state.surface, EGL_WIDTH, &w) ||
        !eglQuerySurface(state.display, state.surface, EGL_HEIGHT, &h)) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool SwapInterval(const tbEGLState& state, int32 interval) {
    if (!state.display) return false;
    return eglSwapInterval(state.display, interval) == EGL_TRUE;
}

bool SwapBuffers(const tbEGLState& state) {
    if (!state.display) return false;
    return eglSwapBuffers(state.display, state.surface) == EGL_TRUE;
}

}  // namespace tbRenderDeviceAngleUtil
