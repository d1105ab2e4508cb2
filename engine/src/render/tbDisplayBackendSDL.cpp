#include "render/tbDisplayBackendSDL.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include "core/tbAssert.h"
#include "platform/tbWindowFramebufferPresent.h"
#include "render/tbRenderTarget.h"
#include "render/tbTargetChanges.h"

tbDisplayBackendSDL::tbDisplayBackendSDL() {}

tbDisplayBackendSDL::~tbDisplayBackendSDL() { DestroyWindow(); }

int32 tbDisplayBackendSDL::GetNumDisplays() { return SDL_GetNumVideoDisplays(); }

bool tbDisplayBackendSDL::GetDesktopSize(int32 display, int32* w, int32* h) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return false;
    *w = mode.w;
    *h = mode.h;
    return true;
}

bool tbDisplayBackendSDL::GetDisplayBounds(int32 display, Rect* bounds) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(display, &r) != 0) return false;
    *bounds = {r.x, r.y, r.w, r.h};
    return true;
}

int32 tbDisplayBackendSDL::GetNumDisplayModes(int32 display) {
    int32 n = SDL_GetNumDisplayModes(display);
    return n > 0 ? n : 0;
}

bool tbDisplayBackendSDL::GetDisplayModeSize(int32 display, int32 index, int32* w, int32* h) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, index, &mode) != 0) return false;
    *w = mode.w;
    *h = mode.h;
    return true;
}

bool tbDisplayBackendSDL::CreateWindow(const char* title, int32 x, int32 y, int32 w, int32 h, uint32 flags) {
    m_window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (!m_window) tbLog("SDL_CreateWindow failed: %s\n", SDL_GetError());
    return m_window != nullptr;
}

void tbDisplayBackendSDL::DestroyWindow() {
    m_framebufferPresent.reset();
    m_swapSource = SwapSource();
    tbRenderDeviceAngleUtil::Teardown(&m_egl);
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
}

void* tbDisplayBackendSDL::GetSDLWindow() { return m_window; }

void tbDisplayBackendSDL::GetDrawableSize(int32* w, int32* h) {
    *w = *h = 0;
    if (!m_window) return;
    SDL_GL_GetDrawableSize(m_window, w, h);
}

void tbDisplayBackendSDL::GetWindowPosition(int32* x, int32* y) {
    *x = *y = 0;
    if (m_window) SDL_GetWindowPosition(m_window, x, y);
}

void tbDisplayBackendSDL::SetWindowPosition(int32 x, int32 y) {
    if (m_window) SDL_SetWindowPosition(m_window, x, y);
}

void tbDisplayBackendSDL::SetWindowSize(int32 w, int32 h) {
    if (m_window) SDL_SetWindowSize(m_window, w, h);
    // Headless, the pbuffer is the window's picture: it must be as large as the window says.
    tbRenderDeviceAngleUtil::ResizePbuffer(&m_egl, w, h);
}

void tbDisplayBackendSDL::SetMinimumSize(int32 w, int32 h) {
    if (m_window) SDL_SetWindowMinimumSize(m_window, w, h);
}

void tbDisplayBackendSDL::SetFullscreen(bool on) {
    if (m_window) SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN : 0);
}

void tbDisplayBackendSDL::SetBordered(bool on) {
    if (m_window) SDL_SetWindowBordered(m_window, on ? SDL_TRUE : SDL_FALSE);
}

int32 tbDisplayBackendSDL::GetWindowDisplayIndex() { return m_window ? SDL_GetWindowDisplayIndex(m_window) : -1; }

void tbDisplayBackendSDL::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void tbDisplayBackendSDL::DisableScreenSaver() { SDL_DisableScreenSaver(); }

bool tbDisplayBackendSDL::SetSwapInterval(int32 interval) {
    return tbRenderDeviceAngleUtil::SwapInterval(m_egl, interval);
}

bool tbDisplayBackendSDL::SwapBuffers() {
    if (!m_framebufferPresent) return tbRenderDeviceAngleUtil::SwapBuffers(m_egl);
    SwapSource source = m_swapSource;
    m_swapSource = SwapSource();
    // Shown from the main target: where it changed since its last present is known.
    tbWindowFramebufferPresent::Areas* changed = nullptr;
    if (source.framebuffer != 0 && tbRenderTarget::IsSetup() &&
        source.framebuffer == tbRenderTarget::GetFramebuffer(tbRenderTarget::kTarget_Main) &&
        tbTargetChanges::TakeChangedSincePresent(&m_changedRects)) {
        m_changedAreas.clear();
        for (const tbTargetChanges::Rect& r : m_changedRects) m_changedAreas.push_back({r.x0, r.y0, r.x1, r.y1});
        changed = &m_changedAreas;
    }
    if (source.scaled) {
        int32 w = 0, h = 0;
        tbRenderDeviceAngleUtil::GetSurfaceSize(m_egl, &w, &h);
        // GL counts the rectangle's rows from the bottom of the window, the window from its top.
        const tbFrameScaler::Rect rect = {source.rect[0], h - (source.rect[1] + source.rect[3]), source.rect[2],
                                          source.rect[3]};
        return m_framebufferPresent->PresentScaled(source.framebuffer, source.width, source.height, rect,
                                                   source.nearest, changed);
    }
    if (source.framebuffer == 0) tbRenderDeviceAngleUtil::GetSurfaceSize(m_egl, &source.width, &source.height);
    return m_framebufferPresent->Present(source.framebuffer, source.width, source.height, changed);
}

bool tbDisplayBackendSDL::SetScaledSwapSource(uint32 framebuffer, int32 width, int32 height, const int32 rect[4],
                                              bool nearest) {
    if (!m_framebufferPresent || framebuffer == 0 || width <= 0 || height <= 0) return false;
    m_swapSource = SwapSource{framebuffer, width, height, true, {rect[0], rect[1], rect[2], rect[3]}, nearest};
    return true;
}

void tbDisplayBackendSDL::SetSwapSource(uint32 framebuffer, int32 width, int32 height) {
    if (!m_framebufferPresent) return;
    m_swapSource = SwapSource{framebuffer, width, height};
}

void tbDisplayBackendSDL::ClearWindow(int32 w, int32 h, uint32 colour) {
    if (!m_egl.context) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glScissor(0, 0, w, h);
    glViewport(0, 0, w, h);
    glDepthRangef(0.0f, 1.0f);
    glClearColor((colour & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f, ((colour >> 16) & 0xff) / 255.0f,
                 ((colour >> 24) & 0xff) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Last in the file: the window-system header brings X11's macros (None, DisableScreenSaver).
#include <SDL_syswm.h>

bool tbDisplayBackendSDL::SetupGL(int32 /*x*/, int32 /*y*/, int32 w, int32 h, int32 /*mode*/) {
    void* nativeDisplay = nullptr;
    uintptr_t nativeWindow = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (m_window && SDL_GetWindowWMInfo(m_window, &info)) {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (info.subsystem == SDL_SYSWM_X11) {
            nativeDisplay = info.info.x11.display;
            nativeWindow = (uintptr_t)info.info.x11.window;
        }
#endif
    }
    tbWindowFramebufferPresent::ChooseRasteriserThreads();
    if (!tbRenderDeviceAngleUtil::Setup(nativeDisplay, nativeWindow, w, h, &m_egl)) return false;
    // A software renderer's EGL window surface sends each frame to the window system through
    // its socket; read back once into the window's framebuffer (shared memory under X11), the
    // same picture costs a fraction of that. Renderers on a graphics card keep their surface.
    if (m_egl.windowSurface && tbWindowFramebufferPresent::SuitsRenderer((const char*)glGetString(GL_RENDERER)) &&
        tbRenderDeviceAngleUtil::ReplaceWindowSurfaceWithPbuffer(&m_egl, w, h)) {
        m_framebufferPresent.reset(new tbWindowFramebufferPresent(m_window, (const char*)glGetString(GL_EXTENSIONS)));
    }
    return true;
}
