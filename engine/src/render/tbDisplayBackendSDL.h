#pragma once

#include <memory>
#include <vector>

#include "platform/tbWindowFramebufferPresent.h"
#include "render/tbDisplayBackend.h"
#include "render/tbRenderDeviceAngleUtil.h"
#include "render/tbTargetChanges.h"

struct SDL_Window;

/// The real backend: an SDL window and the engine's own EGL set-up on its native handle.
/// Where SDL gives no native handle (no window system), EGL runs on a pbuffer instead. A
/// software renderer also draws into a pbuffer, shown through SDL's window framebuffer.
class tbDisplayBackendSDL : public tbDisplayBackend {
public:
    tbDisplayBackendSDL();
    ~tbDisplayBackendSDL() override;

    int32 GetNumDisplays() override;
    bool GetDesktopSize(int32 display, int32* w, int32* h) override;
    bool GetDisplayBounds(int32 display, Rect* bounds) override;
    int32 GetNumDisplayModes(int32 display) override;
    bool GetDisplayModeSize(int32 display, int32 index, int32* w, int32* h) override;

    bool CreateWindow(const char* title, int32 x, int32 y, int32 w, int32 h, uint32 flags) override;
    void DestroyWindow() override;
    void* GetSDLWindow() override;
    void GetDrawableSize(int32* w, int32* h) override;
    void GetWindowPosition(int32* x, int32* y) override;
    void SetWindowPosition(int32 x, int32 y) override;
    void SetWindowSize(int32 w, int32 h) override;
    void SetMinimumSize(int32 w, int32 h) override;
    void SetFullscreen(bool on) override;
    void SetBordered(bool on) override;
    int32 GetWindowDisplayIndex() override;
    void ShowCursor(bool show) override;
    void DisableScreenSaver() override;

    bool SetupGL(int32 x, int32 y, int32 w, int32 h, int32 mode) override;
    bool SetSwapInterval(int32 interval) override;
    bool SwapBuffers() override;
    bool CopiesOnSwap() override { return m_framebufferPresent != nullptr; }
    void SetSwapSource(uint32 framebuffer, int32 width, int32 height) override;
    bool SetScaledSwapSource(uint32 framebuffer, int32 width, int32 height, const int32 rect[4], bool nearest) override;
    void ClearWindow(int32 w, int32 h, uint32 colour) override;

    /// True when EGL draws into the real window (not a stand-in pbuffer).
    bool HasWindowSurface() const { return m_egl.windowSurface; }
    /// True when swapped frames reach the real window: through EGL's window surface, or read
    /// back from a software renderer's pbuffer into the window's framebuffer.
    bool PresentsToWindow() const { return m_egl.windowSurface || m_framebufferPresent != nullptr; }

private:
    SDL_Window* m_window = nullptr;
    tbEGLState m_egl;
    std::unique_ptr<tbWindowFramebufferPresent> m_framebufferPresent;
    struct SwapSource {
        uint32 framebuffer = 0;  ///< 0: the back buffer, of the surface's own size
        int32 width = 0;
        int32 height = 0;
        bool scaled = false;  ///< stretched over `rect` rather than copied to the top left
        int32 rect[4] = {0, 0, 0, 0};
        bool nearest = false;
    } m_swapSource;
    /// What changed in the main target since its last present, as the present takes it.
    tbTargetChanges::Rects m_changedRects;
    tbWindowFramebufferPresent::Areas m_changedAreas;
};
