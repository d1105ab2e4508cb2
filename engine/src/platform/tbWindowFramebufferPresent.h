#pragma once

#include <SDL_rect.h>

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

    /// Inclusive pixels of a GL framebuffer, rows counted from the bottom.
    struct Area {
        int32 x0, y0, x1, y1;
    };
    typedef std::vector<Area> Areas;

    /// Copies the GL framebuffer `framebuffer` (0: the back buffer) of `width` x `height`
    /// into the window and shows it. Where the window is of another size, the top-left part
    /// both share is shown. The GL framebuffer binding and pack state are left as they were.
    /// False when SDL has no framebuffer for the window. `changed`, where given, holds every
    /// pixel of the framebuffer that changed since the last present: where the window shows
    /// that present still, only those are read back and copied.
    bool Present(uint32 framebuffer, int32 width, int32 height, const Areas* changed = nullptr);

    /// Copies the GL framebuffer `framebuffer` of `width` x `height` stretched over `rect` of
    /// the window (rows counted from the top), as a full-window quad sampling it with nearest or
    /// bilinear filtering would draw it; the rest of the window is black. The stretch is done
    /// here on the CPU, from the small frame, instead of as a full-window draw the renderer
    /// would then hand back. State is left as by Present.
    bool PresentScaled(uint32 framebuffer, int32 width, int32 height, const tbFrameScaler::Rect& rect, bool nearest,
                       const Areas* changed = nullptr);

    /// The last present copied only what changed (else the whole frame).
    bool ShowedChangesOnly() const { return m_showedChangesOnly; }

    /// Before the GL context exists: a software rasteriser not told otherwise starts a thread
    /// for every processor of the machine, even where this process may run on two only; the
    /// threads then wait on one another. It is given one thread fewer than the processors the
    /// process may use (the game's own thread needs the other), or none on up to three (the
    /// game's thread rasterises as it flushes).
    static void ChooseRasteriserThreads();

private:
    /// What the window shows: which framebuffer, how, into which image.
    struct Shown {
        const void* pixels = nullptr;
        int32 windowWidth = 0, windowHeight = 0, pitch = 0;
        uint32 framebuffer = 0;
        int32 width = 0, height = 0;
        bool scaled = false, nearest = false;
        tbFrameScaler::Rect rect = {0, 0, 0, 0};
        bool operator==(const Shown& o) const;
        /// What a present of `framebuffer` (`width` x `height`) into `surface` shows, unscaled.
        static Shown Of(const struct SDL_Surface* surface, uint32 framebuffer, int32 width, int32 height);
    };
    /// Reads the areas of the bound framebuffer (`width` wide) into the staging image, which
    /// holds the whole framebuffer as last read.
    void ReadAreas(const Areas& areas, int32 width, int32 height, uint32 format);
    void ReadForStretch(uint32 source, int32 width, int32 height, bool swap, const Areas* changed);
    void StretchChangedAreas(const Areas& changed, const tbFrameScaler::Source& frame,
                             const tbFrameScaler::Target& window, const tbFrameScaler::Rect& rect, bool nearest,
                             bool swap);
    /// The bound framebuffer's areas (`w` x `h`, the window's size) into a window that stores
    /// blue first, noted for the window's update.
    void CopyAreas(const Areas& areas, struct SDL_Surface* surface, int32 w, int32 h);
    /// The whole bound framebuffer, `height` high (its top-left `w` x `h` where the window is
    /// smaller).
    void CopyWhole(struct SDL_Surface* surface, int32 height, int32 w, int32 h);

    SDL_Window* m_window;
    /// The window shows `m_shown`'s framebuffer as last presented (else nothing is known).
    bool m_showing = false;
    Shown m_shown;
    /// GL can read a part of a framebuffer into a part of a larger image (OpenGL ES 3).
    bool m_readsAreas = false;
    bool m_showedChangesOnly = false;
    std::vector<SDL_Rect> m_updates;
    /// GL can hand the rows over top row first (as windows store them), saving a flip.
    bool m_topRowFirst = false;
    /// The GL format the frame is read in and the same layout as SDL names it.
    uint32 m_glReadFormat = 0;
    uint32 m_sdlReadFormat = 0;
    std::vector<uint8> m_staging;
    std::vector<uint8> m_scaled;
    tbFrameScaler m_scaler;
};
