#pragma once

#include "core/tbTypes.h"

/// The engine's EGL set-up. Handles are kept as plain pointers so that no EGL or X11
/// header reaches the engine's headers.
struct tbEGLState {
    void* display = nullptr;
    void* context = nullptr;
    void* surface = nullptr;
    bool windowSurface = false;  ///< false: a pbuffer stands in for the window
};

namespace tbRenderDeviceAngleUtil {

/// Brings up EGL for a native window. With a null native window (no window system, as in
/// headless runs) it takes the surfaceless platform and a pbuffer of the given size.
/// Stores the handles in `state` only when every step succeeded.
bool Setup(void* nativeDisplay, uintptr_t nativeWindow, int32 width, int32 height, tbEGLState* state);

/// Destroys context and surface and terminates the display.
void Teardown(tbEGLState* state);

/// A pbuffer standing in for the window follows the window's size: a new pbuffer of the
/// same config replaces the old one under the same context. Window surfaces are left alone
/// (the window system resizes them).
bool ResizePbuffer(tbEGLState* state, int32 width, int32 height);

/// Trades the window surface for a pbuffer of the same config and size under the same
/// context, for frames that reach the window by another way. False (and the window surface
/// kept) when the config has no pbuffers or a step fails.
bool ReplaceWindowSurfaceWithPbuffer(tbEGLState* state, int32 width, int32 height);

/// The pixel size of the current surface; false (and 0 x 0) without one.
bool GetSurfaceSize(const tbEGLState& state, int32* width, int32* height);

/// eglSwapInterval and eglSwapBuffers on the state's display; false without one or when EGL fails.
bool SwapInterval(const tbEGLState& state, int32 interval);
bool SwapBuffers(const tbEGLState& state);

}  // namespace tbRenderDeviceAngleUtil
