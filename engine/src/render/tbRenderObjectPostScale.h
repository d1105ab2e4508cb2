#pragma once

#include "core/tbTypes.h"
#include "render/tbRenderObject.h"

class tbShader;

/// Draws the main render target onto the back buffer as the last thing of a frame: fitted
/// to the window with the aspect kept (black bars), shrunk by the screen size multiplier,
/// with gamma, or pixel for pixel in the centre. It also tells the device where the game
/// image lies in the window, so the mouse can be mapped into the game.
class tbRenderObjectPostScale : public tbRenderObject {
public:
    enum ScaleMode { kScale_Fit = 0, kScale_PixelPerfect = 2 };

    /// A rectangle as fractions of the window; y counts from the window's top edge.
    struct Rect {
        f32 x, y, width, height;
    };
    /// Pixels of the destination, GL's way: y counts from the bottom.
    struct Viewport {
        int32 x, y, width, height;
    };

    /// What the fit rectangle depends on: the size the image is fitted into, the game
    /// resolution, the crop, the multiplier and the drawable size of the window.
    struct FitInput {
        f32 screenWidth, screenHeight;
        f32 gameWidth, gameHeight;
        bool cropped;
        f32 multiplier;
        f32 windowWidth, windowHeight;
    };

    tbRenderObjectPostScale();
    ~tbRenderObjectPostScale() override;

    /// On: the image is shown 1:1 in the centre; off: fitted to the window.
    void SetPixelPerfect(bool on) { m_scaleMode = on ? kScale_PixelPerfect : kScale_Fit; }
    bool IsPixelPerfect() const { return m_scaleMode == kScale_PixelPerfect; }
    /// Nearest instead of bilinear filtering when the image is stretched.
    void SetNearestSampling(bool on) { m_nearestSampling = on; }
    bool IsNearestSampling() const { return m_nearestSampling; }
    /// The target drawn into: the back buffer (0xffff) unless changed.
    void SetDestinationTarget(uint32 target) { m_destinationTarget = target; }
    uint32 GetDestinationTarget() const { return m_destinationTarget; }

    /// The fit rectangle for the device's current sizes.
    void ComputeScreenRect(f32* x, f32* y, f32* width, f32* height, bool* fills = nullptr) const;

    /// The fit rectangle of the given sizes, centred; returns whether it fills the window.
    /// A degenerate size (a minimised window has zero height) gives the whole window.
    static bool ComputeFitRect(const FitInput& in, Rect* out);
    /// The source pixel for pixel in the middle of the destination.
    static Viewport ComputeCentredViewport(int32 srcWidth, int32 srcHeight, int32 dstWidth, int32 dstHeight);
    /// The largest rectangle of the source's aspect that fits the destination, centred.
    static Viewport ComputeAspectViewport(int32 srcWidth, int32 srcHeight, int32 dstWidth, int32 dstHeight);
    /// Where a viewport's image lies in the window when the quad is drawn at scale inside it.
    static Rect ViewportToImageRect(const Viewport& viewport, int32 dstWidth, int32 dstHeight, f32 scale);

    /// True when the quad, drawn at `scale` into `applied`, puts each source pixel on one
    /// destination pixel of the same place and covers the whole destination: the draw is a
    /// plain copy.
    static bool IsPlainCopy(const Viewport& applied, int32 srcWidth, int32 srcHeight, int32 dstWidth, int32 dstHeight,
                            f32 scale);

    /// The gamma setting (0.5 neutral) as the exponent the program applies.
    static f32 GammaExponent(f32 gamma) { return 1.5f - gamma; }

    void Draw() override;

    /// Forgets the sizes of the last frame and the running time: a new device starts clean.
    static void ResetFrameState();
    /// How many frames from now will still clear the bars without a change.
    static int32 GetPendingClears();
    /// The program the last Draw bound.
    const tbShader* GetLastProgram() const { return m_program; }

private:
    /// The source's and the destination's sizes in pixels.
    struct Sizes {
        int32 sw, sh, dw, dh;
    };

    /// Sets the viewport and the game image rectangle; each gives the quad's scale.
    f32 PlaceImage(const Sizes& sizes);
    f32 PlaceCroppedImage(const Sizes& sizes, f32 multiplier);
    /// Whether the present took the frame from the source target itself, so nothing is drawn.
    bool ShownByPresent(const Sizes& sizes, f32 quadScale);
    void DrawScaledQuad(bool gamma, f32 exponent);
    void ClearBarsIfNeeded(uint32 dstWidth, uint32 dstHeight, f32 multiplier, bool cropped);
    void ApplyViewport(const Viewport& viewport);

    bool m_nearestSampling = false;
    int32 m_scaleMode = kScale_Fit;
    tbShader* m_program = nullptr;
    uint32 m_sourceTarget = 0;
    uint32 m_destinationTarget = 0xffff;
};

/// The one scaling object of the frame, first in the last pass's overlay list.
extern tbRenderObjectPostScale postScaleObject;
