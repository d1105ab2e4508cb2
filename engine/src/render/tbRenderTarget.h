#pragma once

#include "core/tbTypes.h"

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

    static void Setup(uint32 width, uint32 height);
    static void CreateGLObjects();
    static void Release();
    static void Bind(uint32 index);
    static void GetTargetSize(uint32 index, uint32* width, uint32* height);
    static tbTexture* GetTexture(uint32 index);
    /// The GL framebuffer of a target; 0 (the window's) for the back buffer.
    static uint32 GetFramebuffer(uint32 index);
    static bool IsSetup();

    /// Re-makes the main target for the device's game resolution and screen size.
    static void ResizeMainTarget();
    /// The main target's size: the base size (the game resolution, 15 pixels lower when
    /// cropped) times the largest whole k >= 1 that fits the screen; the base size itself
    /// with `lowres`.
    static void ComputeMainTargetSize(int32 gameWidth, int32 gameHeight, bool cropped, int32 screenWidth,
                                      int32 screenHeight, bool lowres, uint32* width, uint32* height);

    /// Around a context re-creation: the framebuffer and renderbuffer go and come back; the
    /// colour texture, a render resource, rebuilds itself.
    static void ReleaseGLObjects();
    static void RestoreGLObjects();

    /// A software rasteriser fills a cleared buffer tile by tile and row by row, which costs
    /// it more than copying a whole buffer does. On one, the bound main target's clear of its
    /// whole colour (when `colour`) and depth and stencil (when `depthStencil`) is made as a copy
    /// from a second framebuffer that holds those values: the same bytes. False, with nothing
    /// done, where the caller must clear itself (a graphics card, a scissor or write mask that
    /// keeps part of the target, a clear colour asked for only once).
    static bool ClearByCopy(bool colour, uint32 rgba, bool depthStencil, f32 depth, uint8 stencil);
    /// Whether clears may be copies; on unless a read-back test compares frames without.
    static void SetClearByCopy(bool on);
    /// Clears made as copies so far, for tests and measurements.
    static uint64 GetCopiedClears();
};
