#include "render/tbRenderObjectPostScale.h"

#include <GLES2/gl2.h>

#include "core/tbAssert.h"
#include "render/tbCaptureRenderPass.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"

namespace {

constexpr f32 kCropWidthToHeight = 0.5625f;  // 16:9
constexpr f32 kTimeStep = 1.0f / 60.0f;
constexpr uint32 kBarColour = 0xff000000u;
/// The full-window quad: two triangles.
constexpr int32 kQuadVertices = 6;

// The last frame's destination size, multiplier and crop state: a change means the bars
// of both swap-chain buffers need clearing.
struct FrameState {
    bool known = false;
    uint32 width = 0;
    uint32 height = 0;
    f32 multiplier = 0.0f;
    bool cropped = false;
    int32 extraClears = 0;
    f32 time = 0.0f;
};
FrameState s_frame;

}  // namespace

tbRenderObjectPostScale postScaleObject;

tbRenderObjectPostScale::tbRenderObjectPostScale() = default;
tbRenderObjectPostScale::~tbRenderObjectPostScale() = default;

void tbRenderObjectPostScale::ResetFrameState() { s_frame = FrameState(); }
int32 tbRenderObjectPostScale::GetPendingClears() { return s_frame.extraClears; }

bool tbRenderObjectPostScale::ComputeFitRect(const FitInput& in, Rect* out) {
    *out = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    const f32 W = in.screenWidth, H = in.screenHeight;
    const f32 gw = in.gameWidth;
    const f32 gh = in.cropped ? in.gameWidth * kCropWidthToHeight : in.gameHeight;
    const f32 ww = in.windowWidth, wh = in.windowHeight;
    // A minimised window reports a zero height: there is nothing to fit into, and the
    // ratios below would divide by zero.
    if (!(W > 0.0f && H > 0.0f && gw > 0.0f && gh > 0.0f && ww > 0.0f && wh > 0.0f)) return true;

    f32 sx = 1.0f, sy = 1.0f;
    const f32 screenAspect = W / H;
    const f32 gameAspect = gw / gh;
    if (screenAspect > gameAspect) {
        sx = (H / gh) * gw / W;  // bars left and right
    } else if (screenAspect < gameAspect) {
        sy = (W / gw) * gh / H;  // bars top and bottom
    }
    sx *= in.multiplier;
    sy *= in.multiplier;

    // The screen size can differ from the window's drawable size (borderless covers the
    // display): fit the screen rectangle into the window as well.
    const f32 windowAspect = ww / wh;
    if (windowAspect > screenAspect) {
        sx = W * (wh / H) * sx / ww;
    } else if (windowAspect < screenAspect) {
        sy = H * (ww / W) * sy / wh;
    }

    out->x = 1.0f - (sx + 1.0f) / 2.0f;
    out->width = (sx + 1.0f) / 2.0f - out->x;
    out->y = 1.0f - (sy + 1.0f) / 2.0f;
    out->height = (sy + 1.0f) / 2.0f - out->y;

    bool fills = sx == 1.0f && sy == 1.0f;
    if (in.cropped) {
        fills = false;
        out->height = out->height * 1.7777778f * 0.6f;
    }
    return fills;
}

void tbRenderObjectPostScale::ComputeScreenRect(f32* x, f32* y, f32* width, f32* height, bool* fills) const {
    const tbRenderDevice* device = tbRenderDevice::GetInstance();
    int32 sw = 0, sh = 0, gw = 0, gh = 0, ww = 0, wh = 0;
    device->GetScreenSize(&sw, &sh);
    device->GetGameResolution(&gw, &gh);
    device->GetWindowSize(&ww, &wh);
    FitInput in = {(f32)sw, (f32)sh, (f32)gw, (f32)gh, device->IsCroppedHeight(), device->GetMultiplier(),
                   (f32)ww, (f32)wh};
    Rect rect;
    const bool filled = ComputeFitRect(in, &rect);
    *x = rect.x;
    *y = rect.y;
    *width = rect.width;
    *height = rect.height;
    if (fills) *fills = filled;
}

tbRenderObjectPostScale::Viewport tbRenderObjectPostScale::ComputeCentredViewport(int32 srcWidth, int32 srcHeight,
                                                                                  int32 dstWidth, int32 dstHeight) {
    return Viewport{(dstWidth - srcWidth) / 2, (dstHeight - srcHeight) / 2, srcWidth, srcHeight};
}

tbRenderObjectPostScale::Viewport tbRenderObjectPostScale::ComputeAspectViewport(int32 srcWidth, int32 srcHeight,
                                                                                 int32 dstWidth, int32 dstHeight) {
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return Viewport{0, 0, dstWidth, dstHeight};
    const f32 sw = (f32)srcWidth, sh = (f32)srcHeight, dw = (f32)dstWidth, dh = (f32)dstHeight;
    if (dw / dh == sw / sh) return Viewport{0, 0, dstWidth, dstHeight};
    f32 w = (sw / sh) * dh;
    f32 h = dh;
    if (w > dw) {
        w = dw;
        h = (sh / sw) * dw;
        if (!(h <= dh)) TB_ASSERT_TEXT("scaledHeight <= dstHeightF", "%f > %f", h, dh);
    }
    return Viewport{(int32)((dw - w) * 0.5f + 0.5f), (int32)((dh - h) * 0.5f + 0.5f), (int32)w, (int32)h};
}

tbRenderObjectPostScale::Rect tbRenderObjectPostScale::ViewportToImageRect(const Viewport& viewport, int32 dstWidth,
                                                                           int32 dstHeight, f32 scale) {
    if (dstWidth <= 0 || dstHeight <= 0) return Rect{0.0f, 0.0f, 1.0f, 1.0f};
    const f32 dw = (f32)dstWidth, dh = (f32)dstHeight;
    const f32 w = viewport.width * scale;
    const f32 h = viewport.height * scale;
    const f32 left = viewport.x + (viewport.width - w) * 0.5f;
    const f32 bottom = viewport.y + (viewport.height - h) * 0.5f;
    return Rect{left / dw, (dh - (bottom + h)) / dh, w / dw, h / dh};
}

bool tbRenderObjectPostScale::IsPlainCopy(const Viewport& applied, int32 srcWidth, int32 srcHeight, int32 dstWidth,
                                          int32 dstHeight, f32 scale) {
    return scale == 1.0f && srcWidth > 0 && srcHeight > 0 && srcWidth == dstWidth && srcHeight == dstHeight &&
           applied.x == 0 && applied.y == 0 && applied.width == dstWidth && applied.height == dstHeight;
}

void tbRenderObjectPostScale::ClearBarsIfNeeded(uint32 dstWidth, uint32 dstHeight, f32 multiplier, bool cropped) {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    const bool changed = !s_frame.known || s_frame.width != dstWidth || s_frame.height != dstHeight ||
                         s_frame.multiplier != multiplier || s_frame.cropped != cropped;
    if (changed || multiplier < 0.999f) {
        device->Clear(true, kBarColour, false, 1.0f, 0);
        s_frame.known = true;
        s_frame.width = dstWidth;
        s_frame.height = dstHeight;
        s_frame.multiplier = multiplier;
        s_frame.cropped = cropped;
        // The other buffer of the swap chain still shows the old bars.
        if (s_frame.extraClears < 1) s_frame.extraClears = 1;
    } else if (s_frame.extraClears > 0) {
        device->Clear(true, kBarColour, false, 1.0f, 0);
        --s_frame.extraClears;
    }
}

void tbRenderObjectPostScale::ApplyViewport(const Viewport& viewport) {
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDepthRangef(0.0f, 1.0f);
}

void tbRenderObjectPostScale::Draw() {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    const f32 multiplier = device->GetMultiplier();
    const bool cropped = device->IsCroppedHeight();

    uint32 dstW = 0, dstH = 0;
    tbRenderTarget::GetTargetSize(device->GetCurrentTarget(), &dstW, &dstH);
    ClearBarsIfNeeded(dstW, dstH, multiplier, cropped);

    const f32 exponent = GammaExponent(device->GetGamma());
    const bool gamma = exponent != 1.0f || tbShader::IsPostProcessShaderLoaded();
    m_program = tbShader::GetPostProcessScaleShader(gamma);
    s_frame.time += kTimeStep;
    m_program->Bind();

    uint32 srcW = 0, srcH = 0;
    tbRenderTarget::GetTargetSize(m_sourceTarget, &srcW, &srcH);
    const Sizes sizes = {(int32)srcW, (int32)srcH, (int32)dstW, (int32)dstH};
    const f32 quadScale = cropped ? PlaceCroppedImage(sizes, multiplier) : PlaceImage(sizes);
    if (!gamma && ShownByPresent(sizes, quadScale)) return;
    DrawScaledQuad(gamma, exponent);
}

// The image rectangle follows the viewport actually used, in every branch, so the
// mouse maps onto the image also while it is cropped, letterboxed or shown 1:1.

f32 tbRenderObjectPostScale::PlaceImage(const Sizes& sizes) {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    glUniform4f(tbShader::GetUniformLocation("g_scale"), 1.0f, 1.0f, 0.0f, 0.0f);
    f32 x, y, w, h;
    bool fills = false;
    ComputeScreenRect(&x, &y, &w, &h, &fills);
    if (m_destinationTarget == tbRenderTarget::kTarget_None) fills = true;
    device->SetGameImageRect(0.0f, 0.0f, 1.0f, 1.0f);
    if (m_scaleMode == kScale_PixelPerfect) {
        const Viewport viewport = ComputeCentredViewport(sizes.sw, sizes.sh, sizes.dw, sizes.dh);
        ApplyViewport(viewport);
        const Rect rect = ViewportToImageRect(viewport, sizes.dw, sizes.dh, 1.0f);
        device->SetGameImageRect(rect.x, rect.y, rect.width, rect.height);
    } else if (!fills) {
        device->SetGameImageRect(x, y, w, h);
        device->SetViewport(x, y, w, h);
    }
    return 1.0f;
}

f32 tbRenderObjectPostScale::PlaceCroppedImage(const Sizes& sizes, f32 multiplier) {
    glUniform4f(tbShader::GetUniformLocation("g_scale"), multiplier, multiplier, 0.0f, 0.0f);
    const Viewport viewport = m_scaleMode == kScale_PixelPerfect
                                  ? ComputeCentredViewport(sizes.sw, sizes.sh, sizes.dw, sizes.dh)
                                  : ComputeAspectViewport(sizes.sw, sizes.sh, sizes.dw, sizes.dh);
    ApplyViewport(viewport);
    const Rect rect = ViewportToImageRect(viewport, sizes.dw, sizes.dh, multiplier);
    tbRenderDevice::GetInstance()->SetGameImageRect(rect.x, rect.y, rect.width, rect.height);
    return multiplier;
}

bool tbRenderObjectPostScale::ShownByPresent(const Sizes& sizes, f32 quadScale) {
    // A present that copies the frame into the window anyway can take it from the target
    // itself when this draw would only copy it: each window pixel is then written once. A
    // software renderer spends as long on such a full-window draw as on the rest of a frame.
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    if (!device->CanShowTargetAsFrame() || device->GetCurrentTarget() != tbRenderTarget::kTarget_BackBuffer)
        return false;
    GLint applied[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, applied);
    if (IsPlainCopy(Viewport{applied[0], applied[1], applied[2], applied[3]}, sizes.sw, sizes.sh, sizes.dw, sizes.dh,
                    quadScale) &&
        device->ShowTargetAsFrame(m_sourceTarget)) {
        return true;
    }
    // Any other stretch of the whole image over the viewport the present does on the CPU
    // from the smaller target, far cheaper there than a full-window draw. A screenshot
    // wants the window's picture in GL, so its frame takes the draw.
    const bool screenshot = captureObject && captureObject->IsScreenshotRequested();
    return quadScale == 1.0f && !screenshot && device->ShowTargetScaled(m_sourceTarget, applied, m_nearestSampling);
}

void tbRenderObjectPostScale::DrawScaledQuad(bool gamma, f32 exponent) {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    tbRenderDeviceGL::BindTexture(0, tbRenderTarget::GetTexture(m_sourceTarget));
    if (m_nearestSampling) tbRenderDeviceGL::SetTextureFilter(0, GL_NEAREST);

    tbRenderDeviceGL::BindVertexBuffer(device->GetQuadBuffer());
    if (gamma) {
        int32 ww = 0, wh = 0;
        device->GetWindowSize(&ww, &wh);
        glUniform4f(tbShader::GetUniformLocation("g_gamma"), exponent, s_frame.time, (f32)ww, (f32)wh);
    }

    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    tbRenderDeviceGL::DrawArrays(GL_TRIANGLES, kQuadVertices);

    if (m_nearestSampling) tbRenderDeviceGL::SetTextureFilter(0, GL_LINEAR);
}
