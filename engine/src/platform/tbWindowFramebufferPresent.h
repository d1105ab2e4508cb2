#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "platform/tbFrameScaler.h"

struct SDL_Window;

/// Shows frames of a software GL renderer through SDL's window framebuffer, which on X11 is
/// an image in shared memory (MIT-SHM) that the server copies from in one step. The software
/// renderer's own EGL present sends the whole frame over the X socket instead, in dozens of
/// requests: at full-screen sizes the server then spends longer taking a frame in than the
/// game spends drawing it. GL draws into a pbuffer of the window's size (or leaves the frame
/// in a framebuffer of that size); each present reads it back once, straight into the
/// window's image when the layouts agree.
class tbWindowFramebufferPresent {
public:
    /// `extensions` is the GL context's extension list: what it offers decides how frames are
    /// read back.
    tbWindowFramebufferPresent(SDL_Window* window, const char* extensions);

    /// True for GL renderer names of software rasterisers, whose frames live in main memory
    /// anyway: reading them back costs a copy, not a trip across a bus.
    static bool SuitsRenderer(const char* renderer);

    /// Copies the GL framebuffer `framebuffer` (0: the back buffer) of `width` x `height`
    /// into the window and shows it. Where the window is of another size, the top-left part
    /// both share is shown. The GL framebuffer binding and pack state are left as they were.
    /// False when SDL has no framebuffer for the window.
    bool Present(uint32 framebuffer, int32 width, int32 height);

    /// Copies the GL framebuffer `framebuffer` of `width` x `height` stretched over `rect` of
    /// the window (rows counted from the top), as a full-window quad sampling it with nearest or
    /// bilinear filtering would draw it; the rest of the window is black. The stretch is done
    /// here on the CPU, from the small frame, instead of as a full-window draw the renderer
    /// would then hand back. State is left as by Present.
    bool PresentScaled(uint32 framebuffer, int32 width, int32 height, const tbFrameScaler::Rect& rect, bool nearest);

    /// Before the GL context exists: a software rasteriser not told otherwise starts a thread
    /// for every processor of the machine, even where this process may run on two only; the
    /// threads then wait on one another. It is given one thread fewer than the processors the
    /// process may use (the game's own thread needs the other), or one for each of one or two.
    static void ChooseRasteriserThreads();

private:
    SDL_Window* m_window;
    /// GL can hand the rows over top row first (as windows store them), saving a flip.
    bool m_topRowFirst = false;
    /// The GL format the frame is read in and the same layout as SDL names it.
    uint32 m_glReadFormat = 0;
    uint32 m_sdlReadFormat = 0;
    std::vector<uint8> m_staging;
    std::vector<uint8> m_scaled;
    tbFrameScaler m_scaler;
};
