#include "tbFakeDisplayBackend.h"

namespace {
constexpr uint32 kCentredMask = 0xFFFF0000u;
constexpr uint32 kCentred = 0x2FFF0000u;
}  // namespace

tbFakeDisplayBackend::tbFakeDisplayBackend(int32 count, int32 dw, int32 dh) {
    for (int32 i = 0; i < count; ++i) {
        Display d;
        d.bounds = {i * dw, 0, dw, dh};
        d.modes = {{dw, dh}, {1280, 720}, {800, 600}};
        displays.push_back(d);
    }
}

bool tbFakeDisplayBackend::GetDesktopSize(int32 display, int32* dw, int32* dh) {
    if (display < 0 || display >= (int32)displays.size()) return false;
    *dw = displays[display].bounds.w;
    *dh = displays[display].bounds.h;
    return true;
}

bool tbFakeDisplayBackend::GetDisplayBounds(int32 display, Rect* bounds) {
    if (display < 0 || display >= (int32)displays.size()) return false;
    *bounds = displays[display].bounds;
    return true;
}

int32 tbFakeDisplayBackend::GetNumDisplayModes(int32 display) {
    if (display < 0 || display >= (int32)displays.size()) return 0;
    return (int32)displays[display].modes.size();
}

bool tbFakeDisplayBackend::GetDisplayModeSize(int32 display, int32 index, int32* mw, int32* mh) {
    if (display < 0 || display >= (int32)displays.size()) return false;
    *mw = displays[display].modes[index].first;
    *mh = displays[display].modes[index].second;
    return true;
}

void tbFakeDisplayBackend::CentredPosition(int32 display, int32* cx, int32* cy) const {
    const Rect& b = displays[display].bounds;
    *cx = b.x + (b.w - w) / 2;
    *cy = b.y + (b.h - h) / 2;
}

void tbFakeDisplayBackend::Resolve(int32* px, int32* py) const {
    int32 cx = 0, cy = 0;
    if (((uint32)*px & kCentredMask) == kCentred) {
        CentredPosition((int32)((uint32)*px & 0xFFFF), &cx, &cy);
        *px = cx;
    }
    if (((uint32)*py & kCentredMask) == kCentred) {
        CentredPosition((int32)((uint32)*py & 0xFFFF), &cx, &cy);
        *py = cy;
    }
}

bool tbFakeDisplayBackend::CreateWindow(const char*, int32 px, int32 py, int32 cw, int32 ch, uint32 f) {
    windowExists = true;
    w = cw;
    h = ch;
    flags = f;
    x = px;
    y = py;
    Resolve(&x, &y);
    fullscreen = (f & 1) != 0;
    ++createCount;
    return true;
}

void tbFakeDisplayBackend::DestroyWindow() {
    if (windowExists) ++destroyCount;
    windowExists = false;
}

void tbFakeDisplayBackend::SetWindowPosition(int32 px, int32 py) {
    Resolve(&px, &py);
    x = px;
    y = py;
}

int32 tbFakeDisplayBackend::GetWindowDisplayIndex() {
    if (!windowExists) return -1;
    const int32 cx = x + w / 2;
    for (size_t i = 0; i < displays.size(); ++i) {
        const Rect& b = displays[i].bounds;
        if (cx >= b.x && cx < b.x + b.w) return (int32)i;
    }
    return 0;
}

bool tbFakeDisplayBackend::SetSwapInterval(int32 interval) {
    if (interval != 0 && !swapIntervalWorks) return false;
    lastSwapInterval = interval;
    return true;
}
