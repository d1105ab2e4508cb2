#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "render/tbTargetChanges.h"

class tbTexture;

/// The off-screen main target the game image is drawn into, at a whole multiple of the
/// game's resolution: a colour texture and a depth-stencil renderbuffer on one framebuffer.
/// Passes name their destination by index.
class tbRenderTarget {
public:
    static constexpr uint32 kTarget_Main = 0;
    static constexpr uint32 kTarget_Count = 1;
    static constexpr uint32 kTarget_BackBuffer = 0xffff;
    static constexpr uint32 kTarget_None = 0xfffe;

    /// Makes the main target of width x height pixels (once until Release; asserts otherwise).
    static void Setup(uint32 width, uint32 height);
    /// Makes the framebuffer and depth-stencil renderbuffer around the colour texture; an incomplete
    /// framebuffer is logged.
    static void CreateGLObjects();
    /// Deletes the main target with its texture at once (not queued); Setup may run again.
    static void Release();
    /// Binds the target's framebuffer for drawing (indices below kTarget_Count).
    static void Bind(uint32 index);
    /// Pixels of a target; the back buffer gives the window's size, kTarget_None gives 0 x 0.
    static void GetTargetSize(uint32 index, uint32* width, uint32* height);
    /// The colour texture a target draws into, for sampling it later; null before Setup.
    static tbTexture* GetTexture(uint32 index);
    /// The GL framebuffer of a target; 0 (the window's) for the back buffer.
    static uint32 GetFramebuffer(uint32 index);
    /// Whether the main target exists.
    static bool IsSetup();

    /// Re-makes the main target for the device's game resolution and screen size.
    static void ResizeMainTarget();
    /// What the main target's size follows, in pixels.
    struct MainTargetSizing {
        int32 gameWidth, gameHeight;  ///< the game resolution
        bool cropped;                 ///< the device crops the game's height
        int32 screenWidth, screenHeight;
        bool lowres;  ///< the "lowres" switch: no scaling up
    };
    /// The main target's size: the base size (the game resolution, 15 pixels lower when
    /// cropped) times the largest whole k >= 1 that fits the screen; the base size itself
    /// with `lowres`.
    static void ComputeMainTargetSize(const MainTargetSizing& sizing, uint32* width, uint32* height);

    /// Around a context re-creation: the framebuffer and renderbuffer go and come back; the
    /// colour texture, a render resource, rebuilds itself.
    static void ReleaseGLObjects();
    static void RestoreGLObjects();

    /// The bound main target's clear as the device asks for it. A whole clear to depth 1 and
    /// stencil 0 is a frame's start (see tbTargetChanges): put back only where the frames since
    /// the last start wrote, where that can be known.
    static void Clear(bool colour, uint32 rgba, bool depthStencil, f32 depth, uint8 stencil);

    /// A software rasteriser fills a cleared buffer tile by tile and row by row, which costs
    /// it more than copying a whole buffer does. On one, clears of the bound main target are
    /// made as copies from a second framebuffer that holds the cleared values: the same bytes.
    /// True when that framebuffer holds these values (made or filled now) and the clear of the
    /// bound target would reach every pixel; false where the caller must clear itself (a
    /// graphics card, a scissor or write mask that keeps part of the target, a clear colour
    /// asked for only once so far).
    static bool PrepareClearCopy(bool colour, uint32 rgba, bool depthStencil, f32 depth, uint8 stencil);
    /// The copy PrepareClearCopy made ready: of the whole target, or of the rectangles.
    static void CopyClear(bool colour, bool depthStencil, const tbTargetChanges::Rects* rects);

    /// Whether clears may be copies; on unless a read-back test compares frames without.
    static void SetClearByCopy(bool on);
    /// Clears made as copies so far, for tests and measurements.
    static uint64 GetCopiedClears();
};
