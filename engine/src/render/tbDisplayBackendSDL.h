#pragma once

#include "render/tbDisplayBackend.h"
#include "render/tbRenderDeviceAngleUtil.h"

struct SDL_Window;

/// The real backend: an SDL window and the engine's own EGL set-up on its native handle.
/// Where SDL gives no native handle (no window system), EGL runs on a pbuffer instead.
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
    void ClearWindow(int32 w, int32 h, uint32 colour) override;

    /// True when EGL draws into the real window (not a stand-in pbuffer).
    bool HasWindowSurface() const { return m_egl.windowSurface; }

private:
    SDL_Window* m_window = nullptr;
    tbEGLState m_egl;
};
