#pragma once

#include <vector>

#include "render/tbDisplayBackend.h"

/// A scripted window system for the device's logic: displays side by side, a window whose
/// moves and sizes are recorded, and no GL at all.
class tbFakeDisplayBackend : public tbDisplayBackend {
public:
    struct Display {
        Rect bounds;
        std::vector<std::pair<int32, int32>> modes;
    };

    /// `count` displays of w x h, laid out left to right.
    explicit tbFakeDisplayBackend(int32 count = 1, int32 w = 1920, int32 h = 1080);

    std::vector<Display> displays;
    bool swapIntervalWorks = true;

    bool windowExists = false;
    int32 x = 0, y = 0, w = 0, h = 0;
    uint32 flags = 0;
    bool fullscreen = false;
    bool bordered = true;
    int32 minW = 0, minH = 0;
    int32 createCount = 0;
    int32 destroyCount = 0;
    int32 swapCount = 0;
    int32 lastSwapInterval = -1;

    int32 GetNumDisplays() override { return (int32)displays.size(); }
    bool GetDesktopSize(int32 display, int32* dw, int32* dh) override;
    bool GetDisplayBounds(int32 display, Rect* bounds) override;
    int32 GetNumDisplayModes(int32 display) override;
    bool GetDisplayModeSize(int32 display, int32 index, int32* mw, int32* mh) override;

    bool CreateWindow(const char* title, int32 x, int32 y, int32 w, int32 h, uint32 flags) override;
    void DestroyWindow() override;
    void* GetSDLWindow() override { return nullptr; }
    void GetDrawableSize(int32* dw, int32* dh) override {
        *dw = w;
        *dh = h;
    }
    void GetWindowPosition(int32* px, int32* py) override {
        *px = x;
        *py = y;
    }
    void SetWindowPosition(int32 px, int32 py) override;
    void SetWindowSize(int32 sw, int32 sh) override {
        w = sw;
        h = sh;
    }
    void SetMinimumSize(int32 mw, int32 mh) override {
        minW = mw;
        minH = mh;
    }
    void SetFullscreen(bool on) override { fullscreen = on; }
    void SetBordered(bool on) override { bordered = on; }
    int32 GetWindowDisplayIndex() override;
    void ShowCursor(bool) override {}
    void DisableScreenSaver() override {}

    bool SetupGL(int32, int32, int32, int32, int32) override { return true; }
    bool SetSwapInterval(int32 interval) override;
    bool SwapBuffers() override {
        ++swapCount;
        return true;
    }
    void ClearWindow(int32, int32, uint32) override {}

    /// Where a window of the current size sits when centred on a display.
    void CentredPosition(int32 display, int32* cx, int32* cy) const;

private:
    void Resolve(int32* px, int32* py) const;
};
