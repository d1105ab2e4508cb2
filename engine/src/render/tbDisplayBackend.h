#pragma once

#include "core/tbTypes.h"

/// What the render device needs of the window system and of EGL. The device's own logic
/// (sizes, modes, settings repairs) talks only to this, so it can run against a scripted
/// backend without a window or a GL context.
class tbDisplayBackend {
public:
    struct Rect {
        int32 x, y, w, h;
    };

    virtual ~tbDisplayBackend() {}

    /// Displays are numbered from 0; the calls below answer false for one that does not exist.
    virtual int32 GetNumDisplays() = 0;
    virtual bool GetDesktopSize(int32 display, int32* w, int32* h) = 0;
    virtual bool GetDisplayBounds(int32 display, Rect* bounds) = 0;
    virtual int32 GetNumDisplayModes(int32 display) = 0;
    virtual bool GetDisplayModeSize(int32 display, int32 index, int32* w, int32* h) = 0;

    /// Creates the window. Positions may be the centred-on-display marker of SDL.
    virtual bool CreateWindow(const char* title, int32 x, int32 y, int32 w, int32 h, uint32 flags) = 0;
    /// Destroys context, surface and display, then the window.
    virtual void DestroyWindow() = 0;
    /// The SDL window, for the assertion handler (null when there is none).
    virtual void* GetSDLWindow() = 0;
    /// The window's size in pixels as GL draws it (may differ from its size in screen points).
    virtual void GetDrawableSize(int32* w, int32* h) = 0;
    virtual void GetWindowPosition(int32* x, int32* y) = 0;
    virtual void SetWindowPosition(int32 x, int32 y) = 0;
    virtual void SetWindowSize(int32 w, int32 h) = 0;
    virtual void SetMinimumSize(int32 w, int32 h) = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual void SetBordered(bool on) = 0;
    /// The display the window is on; negative when unknown.
    virtual int32 GetWindowDisplayIndex() = 0;
    virtual void ShowCursor(bool show) = 0;
    /// Keeps the desktop's screen saver and display sleep off while the game runs.
    virtual void DisableScreenSaver() = 0;

    /// EGL display, surface and context for the current window; false when a step failed.
    virtual bool SetupGL(int32 x, int32 y, int32 w, int32 h, int32 mode) = 0;
    /// 1 waits for vertical sync, 0 does not; false when the driver refuses.
    virtual bool SetSwapInterval(int32 interval) = 0;
    /// Presents the frame; false when the present failed.
    virtual bool SwapBuffers() = 0;
    /// True when SwapBuffers copies the frame's pixels into the window (a software renderer's
    /// present) rather than handing a GL surface over: it can copy them out of another
    /// framebuffer of the window's size just as well.
    virtual bool CopiesOnSwap() { return false; }
    /// The GL framebuffer (and its size) the next SwapBuffers copies from in place of the back
    /// buffer; only where CopiesOnSwap. Every swap returns to the back buffer.
    virtual void SetSwapSource(uint32 framebuffer, int32 width, int32 height) {
        (void)framebuffer;
        (void)width;
        (void)height;
    }
    /// As SetSwapSource, for a framebuffer of another size than the window's: the swap stretches
    /// it over the window rectangle (x, y, w, h), in GL's window coordinates (rows from the
    /// bottom), sampling as a quad with nearest or bilinear filtering would, and shows the rest
    /// of the window black. False where the swap cannot (then nothing is changed).
    virtual bool SetScaledSwapSource(uint32 framebuffer, int32 width, int32 height, const int32 rect[4], bool nearest) {
        (void)framebuffer;
        (void)width;
        (void)height;
        (void)rect;
        (void)nearest;
        return false;
    }
    /// Viewport and scissor to the whole window, depth range 0..1, colour clear.
    virtual void ClearWindow(int32 w, int32 h, uint32 colour) = 0;
};
