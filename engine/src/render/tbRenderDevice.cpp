#include "render/tbRenderDevice.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cmath>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbCommandLine.h"
#include "core/tbDebugger.h"
#include "core/tbMessageBox.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "input/tbKeyboard.h"
#include "math/tbVector3.h"
#include "render/tbBackdropBase.h"
#include "render/tbDisplayBackend.h"
#include "render/tbDisplayBackendSDL.h"
#include "render/tbIndexBuffer.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderResource.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"

namespace {

tbRenderDevice::Hooks s_deviceHooks;
/// The last frame number handed out by any device of the process: a device made after another
/// goes on counting from there, so no two frames ever share a number.
uint32 s_lastFrameNumber = 0;

constexpr int32 kMinWindowWidth = 400;
constexpr int32 kMinWindowHeight = 240;
constexpr int32 kLeaveFullscreenDrop = 16;
constexpr int32 kRepairedPosition = 100;
/// A stored window position further off the desktop than this is repaired.
constexpr int32 kLowestWindowPosition = -99;
/// The bound vertex format's cache before any buffer is bound: no format of the engine.
constexpr int32 kNoVertexFormatBound = tbVertexFormat::kFormat_Count;
constexpr int32 kQuadIndexCount = 65532;

const char* WindowTitle() {
    const char* title = tbFileReader::GetWindowTitle();
    return title ? title : "";
}

int32 CentredOn(int32 display) { return (int32)SDL_WINDOWPOS_CENTERED_DISPLAY(display); }

struct QuadVertex {
    f32 x, y, z, u, v;
};
constexpr QuadVertex kScreenQuad[6] = {
    {-1.0f, 1.0f, 0.0f, 0.0f, 1.0f},  {1.0f, 1.0f, 0.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, 0.0f, 0.0f, 0.0f},
    {-1.0f, -1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 1.0f, 1.0f}, {1.0f, -1.0f, 0.0f, 1.0f, 0.0f},
};

tbVertexBuffer* MakeScreenQuad() {
    tbVertexBuffer* buffer = new tbVertexBuffer(0, 6, GL_STATIC_DRAW);
    memcpy(buffer->GetWriteBuffer(0), kScreenQuad, sizeof(kScreenQuad));
    buffer->Commit();
    return buffer;
}

}  // namespace

void tbRenderDevice::SetHooks(const Hooks& hooks) { s_deviceHooks = hooks; }
const tbRenderDevice::Hooks& tbRenderDevice::GetHooks() { return s_deviceHooks; }

tbRenderDevice::tbRenderDevice(tbDisplayBackend* backend) {
    if (s_singleton != NULL) TB_ASSERT_TEXT("s_singleton == NULL");
    // Registered at once: the window creation below already reaches the singleton.
    s_singleton = this;
    m_backend = backend ? backend : new tbDisplayBackendSDL();
    m_settingsFile = new tbFileSettings();
    InitSettings();
}

tbRenderDevice::~tbRenderDevice() {
    if (m_quadBuffer) QueueFree(m_quadBuffer);
    if (m_quadIndexBuffer) QueueFree(m_quadIndexBuffer);
    if (m_secondQuadBuffer) QueueFree(m_secondQuadBuffer);
    m_quadBuffer = m_secondQuadBuffer = nullptr;
    m_quadIndexBuffer = nullptr;
    // The queued objects still need the context to free their GL names.
    EndFrame();
    if (s_deviceHooks.shutdown) s_deviceHooks.shutdown();
    tbRenderTarget::Release();
    tbShader::DestroyAll();
    Close();
    delete m_settingsFile;
    m_settingsFile = nullptr;
    // Resources their owners never freed are cut loose so they do not point at a dead list.
    m_resources.Clear();
    delete m_backend;
    m_backend = nullptr;
    if (s_singleton == this) s_singleton = NULL;
}

void tbRenderDevice::Init() {
    tbShader::BuildAll();
    m_quadBuffer = MakeScreenQuad();

    m_quadIndexBuffer = new tbIndexBuffer();
    m_quadIndexBuffer->Init(kQuadIndexCount);
    uint16* indices = m_quadIndexBuffer->GetWriteBuffer();
    for (int32 quad = 0; quad < kQuadIndexCount / 6; ++quad) {
        const uint16 v = (uint16)(quad * 4);
        uint16* out = indices + quad * 6;
        out[0] = v;
        out[1] = (uint16)(v + 1);
        out[2] = (uint16)(v + 2);
        out[3] = (uint16)(v + 2);
        out[4] = (uint16)(v + 3);
        out[5] = (uint16)(v + 1);
    }
    m_quadIndexBuffer->Commit();

    m_secondQuadBuffer = MakeScreenQuad();

    if (s_deviceHooks.setupPasses) {
        s_deviceHooks.setupPasses();
    } else {
        // Without the pass layer the device still owns a usable main target.
        tbRenderTarget::ResizeMainTarget();
    }
    m_initialised = true;
}

void tbRenderDevice::SetGameResolution(int32 width, int32 height) {
    m_gameResolution[0] = width;
    m_gameResolution[1] = height;
    if (m_initialised) tbRenderTarget::ResizeMainTarget();
}

void tbRenderDevice::GetGameResolution(int32* width, int32* height) const {
    *width = m_gameResolution[0];
    *height = m_gameResolution[1];
}

void tbRenderDevice::SetCroppedHeight(bool cropped) { m_croppedHeight = cropped; }

void tbRenderDevice::GetScreenOffset(tbVector3* out) const {
    *out = m_croppedHeight ? tbVector3(0.0f, -kCropPixels * 0.1f, 0.0f) : tbVector3();
}

void tbRenderDevice::SetMultiplier(f32 multiplier) {
    if (multiplier < tbDisplaySettings::kMinMultiplier) multiplier = tbDisplaySettings::kMinMultiplier;
    if (multiplier > tbDisplaySettings::kMaxMultiplier) multiplier = tbDisplaySettings::kMaxMultiplier;
    if (std::fabs(multiplier - m_multiplier) > 0.0001f) m_multiplier = multiplier;
}

void tbRenderDevice::SetGamma(f32 gamma) { m_gamma = gamma; }

void tbRenderDevice::SetVsync(bool on) {
    m_vsync = on;
    m_settings.vsync = on ? 1 : 0;
    if (on) {
        if (!m_backend->SetSwapInterval(1)) {
            TB_WARNING("Vsync is failing, Switching to non v-sync mode");
            m_vsync = false;
            m_settings.vsync = 0;
            m_backend->SetSwapInterval(0);
        }
    } else {
        m_backend->SetSwapInterval(0);
    }
}

void tbRenderDevice::SetVariableVsync(bool on) {
    m_variableVsync = on;
    m_settings.variableVSync = on ? 1 : 0;
}

void tbRenderDevice::SetBordered(bool bordered) { m_settings.border = bordered ? 1 : 0; }

void tbRenderDevice::SetGameImageRect(f32 x, f32 y, f32 w, f32 h) {
    m_gameImageRect[0] = x;
    m_gameImageRect[1] = y;
    m_gameImageRect[2] = w;
    m_gameImageRect[3] = h;
}

int32 tbRenderDevice::GetNumVideoDisplays() const { return m_backend->GetNumDisplays(); }

const tbRenderDevice::DisplayModeEntry* tbRenderDevice::GetCurrentDisplayMode() const {
    if (m_currentDisplayMode < 0) return nullptr;
    return &m_displayModes[m_currentDisplayMode];
}

void tbRenderDevice::SelectDisplayMode(int32 width, int32 height) {
    for (size_t i = 0; i < m_displayModes.size(); ++i) {
        if (m_displayModes[i].width == width && m_displayModes[i].height == height) {
            m_currentDisplayMode = (int32)i;
            return;
        }
    }
}

void tbRenderDevice::CentreWindow() {
    m_backend->SetWindowPosition(CentredOn(m_displayIndex), CentredOn(m_displayIndex));
    m_backend->GetWindowPosition(&m_position[0], &m_position[1]);
}

// ---------------------------------------------------------------------------------------------
// Settings

void tbRenderDevice::InitSettings() {
    const bool variableSwitch = tbCommandLine::HasSwitch("variablevsync");
    int32 desktopW = 0, desktopH = 0;
    LoadRepairedSettings(&desktopW, &desktopH);
    ChooseSyncAndMode(variableSwitch);
    const int32 numDisplays = m_backend->GetNumDisplays();
    ChooseDisplay(numDisplays);
    ListDisplayModes(numDisplays);
    ApplyStartSize(desktopW, desktopH);

    m_screenScale[0] = m_screenScale[1] = 1.0f;
    m_cullEnabled = false;
    m_activeTextureUnit = 0;
    m_boundVertexFormat = kNoVertexFormatBound;
    m_gameResolution[0] = kBaseWidth;
    m_gameResolution[1] = kBaseHeight;
}

void tbRenderDevice::LoadRepairedSettings(int32* desktopW, int32* desktopH) {
    m_settings = tbDisplaySettings();
    m_settings.windowMode = tbIsDebuggerPresent() ? kMode_Window : kMode_Fullscreen;
    m_settings.gamma = m_gamma;
    m_settings.screenSizeMultiplier = m_multiplier;
    m_backend->GetDesktopSize(0, desktopW, desktopH);
    m_settings.width = *desktopW;
    m_settings.height = *desktopH;

    LoadSettings();

    // A size that cannot be a window (none stored, zero, negative) falls back to the desktop.
    if (m_settings.width <= 0) m_settings.width = *desktopW;
    if (m_settings.height <= 0) m_settings.height = *desktopH;
    if (m_settings.posX < kLowestWindowPosition) m_settings.posX = kRepairedPosition;
    if (m_settings.posY < kLowestWindowPosition) m_settings.posY = kRepairedPosition;
    if (m_settings.width > *desktopW) m_settings.width = *desktopW;
    if (m_settings.height > *desktopH) m_settings.height = *desktopH;
}

void tbRenderDevice::ChooseSyncAndMode(bool variableSwitch) {
    m_vsync = m_settings.vsync != 0;
    if (m_settings.variableVSync > 1) m_settings.variableVSync = 0;
    m_variableVsync = m_settings.variableVSync != 0 || variableSwitch;
    if (m_variableVsync) m_vsync = false;

    m_windowMode = m_settings.windowMode;
    if (tbCommandLine::HasSwitch("fullscreen")) {
        m_windowMode = kMode_Fullscreen;
    } else if (tbCommandLine::HasSwitch("fakefullscreen")) {
        m_windowMode = kMode_Borderless;
    } else if (tbCommandLine::HasSwitch("window")) {
        m_windowMode = kMode_Window;
    }
    if (m_windowMode < kMode_Window || m_windowMode > kMode_Fullscreen) m_windowMode = kMode_Fullscreen;
}

void tbRenderDevice::ChooseDisplay(int32 numDisplays) {
    if (m_settings.monitor < 0 || m_settings.monitor >= numDisplays) {
        tbLog("Display settings: monitor %i is not one of the %i displays; using display 0\n", m_settings.monitor,
              numDisplays);
    }
    if (m_settings.monitor >= numDisplays) m_settings.monitor = 0;
    m_displayIndex = m_settings.monitor;
    if (m_displayIndex < 0 || m_displayIndex >= numDisplays) {
        m_displayIndex = 0;
        if (m_windowMode == kMode_Borderless || m_windowMode == kMode_Fullscreen) {
            m_settings.posX = kRepairedPosition;
            m_settings.posY = kRepairedPosition;
        }
    }
    m_previousMode = m_windowMode;
    m_gamma = m_settings.gamma;
    m_multiplier = m_settings.screenSizeMultiplier;
    m_position[0] = m_settings.posX;
    m_position[1] = m_settings.posY;
}

void tbRenderDevice::ListDisplayModes(int32 numDisplays) {
    m_displayModes.clear();
    for (int32 display = 0; display < numDisplays; ++display) {
        const int32 count = m_backend->GetNumDisplayModes(display);
        for (int32 i = 0; i < count; ++i) {
            DisplayModeEntry entry = {0, 0, display};
            if (m_backend->GetDisplayModeSize(display, i, &entry.width, &entry.height)) m_displayModes.push_back(entry);
        }
    }
}

void tbRenderDevice::ApplyStartSize(int32 desktopW, int32 desktopH) {
    int32 width = m_settings.width;
    int32 height = m_settings.height;
    m_requestedSize[0] = width;
    m_requestedSize[1] = height;
    if (m_windowMode == kMode_Borderless || m_windowMode == kMode_Fullscreen) {
        int32 dw = desktopW, dh = desktopH;
        m_backend->GetDesktopSize(m_displayIndex, &dw, &dh);
        m_requestedSize[0] = m_windowSize[0] = dw;
        m_requestedSize[1] = m_windowSize[1] = dh;
        if (dw < width) width = dw;
        if (dh < height) height = dh;
    }
    m_windowedSize[0] = width;
    m_windowedSize[1] = height;

    SetScreenSize(width, height, false);
}

void tbRenderDevice::StoreSettings() {
    if (m_windowMode != kMode_Fullscreen && m_previousMode != kMode_Fullscreen) {
        m_displayIndex = m_backend->GetWindowDisplayIndex();
    }
    if (m_windowCreated) m_backend->GetWindowPosition(&m_position[0], &m_position[1]);
    if (m_displayIndex < 0 || m_displayIndex >= m_backend->GetNumDisplays()) m_displayIndex = 0;
    m_settings.posX = m_position[0];
    m_settings.posY = m_position[1];
    m_settings.gamma = m_gamma;
    m_settings.windowMode = m_windowMode;
    m_settings.screenSizeMultiplier = m_multiplier;
    m_settings.monitor = m_displayIndex;
    m_settings.width = m_screenSize[0];
    m_settings.height = m_screenSize[1];
}

// ---------------------------------------------------------------------------------------------
// Window, modes and sizes

void tbRenderDevice::CreateWindow() {
    m_modeChanged = true;
    const bool hadDrawn = !m_glDefaultsPending;
    const bool recreate = m_recreatePending;
    if (hadDrawn) {
        StoreSettings();
        // No key may stay held across the window change.
        if (tbKeyboard::Exists()) tbKeyboard::GetInstance()->Clear();
        if (recreate) ReleaseAll();
    }
    const uint32 flags = WindowFlags();
    if ((m_glDefaultsPending && !m_windowCreated) || recreate) OpenWindow(flags);
    ApplyWindowMode();
    if (hadDrawn && recreate) {
        RestoreAll();
        m_glDefaultsPending = true;
    }
    m_recreatePending = false;
    m_windowReady = true;
    m_previousMode = m_windowMode;
}

uint32 tbRenderDevice::WindowFlags() const {
    uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (m_windowMode == kMode_Fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    if (m_windowMode == kMode_Borderless || m_windowMode == kMode_Fullscreen) flags &= ~SDL_WINDOW_RESIZABLE;
    if (m_windowMode == kMode_Borderless) flags |= SDL_WINDOW_BORDERLESS;
    return flags;
}

void tbRenderDevice::OpenWindow(uint32 flags) {
    if (m_windowCreated) {
        m_windowReady = false;
        tbMessageBox::SetGameWindow(nullptr);
        m_backend->DestroyWindow();
        m_windowCreated = false;
    }
    const bool centred = (m_windowMode == kMode_Window && m_previousMode == kMode_Borderless) ||
                         m_windowMode == kMode_Fullscreen || m_previousMode == kMode_Fullscreen;
    int32 x = m_position[0], y = m_position[1];
    if (centred) {
        x = y = CentredOn(m_displayIndex);
        if (m_windowMode == kMode_Fullscreen) m_position[0] = m_position[1] = x;
    }
    const bool created = m_backend->CreateWindow(WindowTitle(), x, y, m_windowSize[0], m_windowSize[1], flags);
    TB_ASSERT(created, "SDL_CreateWindow failed");
    m_windowCreated = created;
    m_backend->GetDrawableSize(&m_windowSize[0], &m_windowSize[1]);
    m_backend->DisableScreenSaver();
    if (centred) m_backend->GetWindowPosition(&m_position[0], &m_position[1]);
    m_backend->SetMinimumSize(kMinWindowWidth, kMinWindowHeight);
    tbMessageBox::SetGameWindow(m_backend->GetSDLWindow());

    const bool success =
        m_backend->SetupGL(m_position[0], m_position[1], m_windowSize[0], m_windowSize[1], m_windowMode);
    TB_ASSERT(success);

    SetVsync(m_vsync);
    m_settings.variableVSync = m_variableVsync ? 1 : 0;
    m_backend->ClearWindow(m_windowSize[0], m_windowSize[1], kScreenClearColor);
    m_backend->SwapBuffers();
    m_backend->ShowCursor(false);
}

void tbRenderDevice::ApplyWindowMode() {
    m_backend->SetMinimumSize(kMinWindowWidth, kMinWindowHeight);
    if (m_windowMode == kMode_Fullscreen) {
        m_backend->SetFullscreen(true);
        return;
    }
    if (m_windowMode == kMode_Window && (m_previousMode == kMode_Borderless || m_previousMode == kMode_Fullscreen)) {
        m_position[1] += kLeaveFullscreenDrop;
    }
    m_backend->SetFullscreen(false);
    m_backend->SetBordered(m_windowMode == kMode_Window && m_settings.border != 0);
    m_backend->SetWindowPosition(m_position[0], m_position[1]);
}

void tbRenderDevice::ClearWindowAfterResize() {
    if ((m_windowMode == kMode_Borderless || m_windowMode == kMode_Fullscreen) &&
        !(m_windowMode == kMode_Fullscreen && !m_firstResizeDone)) {
        m_backend->ClearWindow(m_windowSize[0], m_windowSize[1], kScreenClearColor);
    }
    m_firstResizeDone = true;
}

void tbRenderDevice::OnWindowResized(int32 width, int32 height) {
    if (width == 0 || height == 0) return;
    if (width == m_windowSize[0] && height == m_windowSize[1]) return;
    m_requestedSize[0] = width;
    m_requestedSize[1] = height;
    if (m_resizeSkipCount > 0) {
        --m_resizeSkipCount;
        return;
    }
    SelectDisplayMode(width, height);
    if (m_windowMode != kMode_Borderless) {
        m_screenSize[0] = width;
        m_screenSize[1] = height;
        if (m_windowMode == kMode_Window) {
            m_windowSize[0] = width;
            m_windowSize[1] = height;
            const bool fromBorderless = m_previousMode == kMode_Borderless;
            if (fromBorderless) CentreWindow();
            m_backend->SetWindowSize(width, height);
            if (fromBorderless) CentreWindow();
        }
        CreateWindow();
    }
    ClearWindowAfterResize();
}

void tbRenderDevice::SetScreenSize(int32 width, int32 height, bool fromEvent) {
    if (width == 0 || height == 0) return;
    if (fromEvent && m_resizeSkipCount > 0) {
        --m_resizeSkipCount;
        return;
    }
    SelectDisplayMode(width, height);
    if (!(m_windowMode == kMode_Borderless && fromEvent)) {
        m_screenSize[0] = width;
        m_screenSize[1] = height;
        if (m_windowMode == kMode_Window) {
            m_windowSize[0] = width;
            m_windowSize[1] = height;
            const bool centre = m_windowCreated && !(fromEvent && m_previousMode != kMode_Borderless);
            if (centre) CentreWindow();
            if (m_windowCreated) m_backend->SetWindowSize(width, height);
            if (centre) CentreWindow();
        }
        CreateWindow();
    }
    ClearWindowAfterResize();
}

void tbRenderDevice::ApplyWindowMode(int32 mode, int32 display) {
    if (display == -1) display = m_backend->GetWindowDisplayIndex();
    if (display < 0 || display >= m_backend->GetNumDisplays()) display = 0;
    m_displayIndex = display;
    m_previousMode = m_windowMode;
    m_windowMode = mode;
    const int32 previous = m_previousMode;

    if (previous != mode && s_deviceHooks.pauseSoundForModeSwitch) s_deviceHooks.pauseSoundForModeSwitch();

    if (mode == kMode_Borderless) {
        m_settings.monitor = display;
        tbDisplayBackend::Rect bounds = {0, 0, m_screenSize[0], m_screenSize[1]};
        m_backend->GetDisplayBounds(display, &bounds);
        m_position[0] = bounds.x;
        m_position[1] = bounds.y;
        if (previous != kMode_Borderless) {
            m_windowedSize[0] = m_windowSize[0];
            m_windowedSize[1] = m_windowSize[1];
        }
        m_windowSize[0] = m_screenSize[0] = bounds.w;
        m_windowSize[1] = m_screenSize[1] = bounds.h;
        m_backend->SetWindowPosition(bounds.x, bounds.y);
    } else if (mode == kMode_Fullscreen) {
        m_settings.monitor = display;
        tbDisplayBackend::Rect bounds = {0, 0, 0, 0};
        m_backend->GetDisplayBounds(display, &bounds);
        m_position[0] = bounds.x;
        m_position[1] = bounds.y;
        m_backend->SetBordered(false);
        int32 dw = m_windowSize[0], dh = m_windowSize[1];
        m_backend->GetDesktopSize(display, &dw, &dh);
        if (previous == kMode_Window) {
            m_screenSize[0] = dw;
            m_screenSize[1] = dh;
        }
        m_windowSize[0] = dw;
        m_windowSize[1] = dh;
    } else if (mode == kMode_Window) {
        if (previous == kMode_Borderless) {
            m_backend->SetBordered(m_settings.border != 0);
            m_windowSize[0] = m_screenSize[0] = m_windowedSize[0];
            m_windowSize[1] = m_screenSize[1] = m_windowedSize[1];
            CentreWindow();
        } else if (previous == kMode_Fullscreen) {
            m_windowSize[0] = m_screenSize[0] = m_windowedSize[0];
            m_windowSize[1] = m_screenSize[1] = m_windowedSize[1];
            m_position[1] += kLeaveFullscreenDrop;
            m_backend->SetWindowPosition(m_position[0], m_position[1]);
        }
    }

    m_recreatePending = mode == kMode_Borderless || mode == kMode_Fullscreen || previous == kMode_Borderless ||
                        previous == kMode_Fullscreen;
    m_modeChanged = true;
    CreateWindow();
}

// ---------------------------------------------------------------------------------------------
// Frame

void tbRenderDevice::ApplyGLDefaults() {
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &m_maxVertexAttribs);
    glActiveTexture(GL_TEXTURE0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A fresh context has its own state: the caches must not speak for the old one.
    m_activeTextureUnit = 0;
    m_cullEnabled = false;
    m_boundVertexFormat = kNoVertexFormatBound;
    glDisable(GL_CULL_FACE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glEnable(GL_SCISSOR_TEST);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    tbRenderDeviceGL::ForgetBindings();
}

void tbRenderDevice::BeginFrame() {
    if (m_modeChanged && m_initialised) tbRenderTarget::ResizeMainTarget();
    if (m_glDefaultsPending) {
        ApplyGLDefaults();
        m_glDefaultsPending = false;
    }
}

void tbRenderDevice::Render(f32 dt) {
    m_frameNumber = ++s_lastFrameNumber;
    m_frameParity[0] ^= 1;
    m_frameParity[1] ^= 1;
    // Each frame decides afresh where its picture ends up.
    ResetFrameSource();
    BeginFrame();
    if (m_clearFramesLeft > 0) {
        --m_clearFramesLeft;
        if (m_backend) m_backend->ClearWindow(m_windowSize[0], m_windowSize[1], kScreenClearColor);
    }
    if (s_deviceHooks.renderAllPasses) s_deviceHooks.renderAllPasses(dt);
    m_modeChanged = false;
}

void tbRenderDevice::Present() {
    m_backend->SwapBuffers();
    ResetFrameSource();
    EndFrame();
}

bool tbRenderDevice::CanShowTargetAsFrame() const { return m_backend && m_backend->CopiesOnSwap(); }

bool tbRenderDevice::ShowTargetAsFrame(uint32 target) {
    if (!CanShowTargetAsFrame() || target == tbRenderTarget::kTarget_BackBuffer ||
        target == tbRenderTarget::kTarget_None) {
        return false;
    }
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(target, &w, &h);
    if ((int32)w != m_windowSize[0] || (int32)h != m_windowSize[1]) return false;
    m_backend->SetSwapSource(tbRenderTarget::GetFramebuffer(target), (int32)w, (int32)h);
    m_frameSource = target;
    return true;
}

bool tbRenderDevice::ShowTargetScaled(uint32 target, const int32 viewport[4], bool nearest) {
    if (!CanShowTargetAsFrame() || target == tbRenderTarget::kTarget_BackBuffer ||
        target == tbRenderTarget::kTarget_None) {
        return false;
    }
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(target, &w, &h);
    if (!m_backend->SetScaledSwapSource(tbRenderTarget::GetFramebuffer(target), (int32)w, (int32)h, viewport,
                                        nearest)) {
        return false;
    }
    m_frameSource = target;
    return true;
}

void tbRenderDevice::ResetFrameSource() {
    if (m_frameSource == tbRenderTarget::kTarget_BackBuffer) return;
    m_frameSource = tbRenderTarget::kTarget_BackBuffer;
    if (m_backend) m_backend->SetSwapSource(0, 0, 0);
}

void tbRenderDevice::EndFrame() {
    tbRenderResource* object = m_freeListHead;
    m_freeListHead = m_freeListTail = nullptr;
    while (object) {
        tbRenderResource* next = object->m_freeNext;
        object->m_freeNext = nullptr;
        if (object->m_freeKind == kFree_Delete) {
            object->Destroy();
            delete object;
        }
        object = next;
    }
    if (s_deviceHooks.endFrame) s_deviceHooks.endFrame();
}

void tbRenderDevice::SetViewport(f32 x, f32 y, f32 w, f32 h) {
    uint32 tw = 0, th = 0;
    tbRenderTarget::GetTargetSize(m_currentTarget, &tw, &th);
    const GLint ix = (GLint)(x * tw + 0.5f), iy = (GLint)(y * th + 0.5f);
    const GLsizei iw = (GLsizei)(w * tw + 0.5f), ih = (GLsizei)(h * th + 0.5f);
    glScissor(ix, iy, iw, ih);
    glViewport(ix, iy, iw, ih);
    glDepthRangef(0.0f, 1.0f);
}

void tbRenderDevice::SetScissor(f32 x, f32 y, f32 w, f32 h) {
    uint32 tw = 0, th = 0;
    tbRenderTarget::GetTargetSize(m_currentTarget, &tw, &th);
    glScissor((GLint)(x * tw + 0.5f), (GLint)(y * th + 0.5f), (GLsizei)(w * tw + 0.5f), (GLsizei)(h * th + 0.5f));
}

void tbRenderDevice::Clear(bool clearColour, uint32 colour, bool clearDepth, f32 depth, uint8 stencil) {
    if (m_currentTarget == tbRenderTarget::kTarget_Main) {
        tbBackdropBase::BeforeClear();
        TB_ASSERT(clearColour || clearDepth);
        tbRenderTarget::Clear(clearColour, colour, clearDepth, depth, stencil);
        return;
    }
    GLbitfield mask = 0;
    if (clearColour) {
        glClearColor((colour & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f, ((colour >> 16) & 0xff) / 255.0f,
                     ((colour >> 24) & 0xff) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
        glClearDepthf(depth);
        glClearStencil(stencil);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    TB_ASSERT(mask);
    if (mask) glClear(mask);
}

// ---------------------------------------------------------------------------------------------
// Resources

void tbRenderDevice::AddResource(tbRenderResource* resource) {
    if (!resource->m_listNode.IsLinked()) m_resources.PushBack(&resource->m_listNode);
}

void tbRenderDevice::QueueFree(tbRenderResource* object, int32 kind) {
    if (!object) return;
    if (m_freeListHead) {
        TB_ASSERT(m_freeListTail);
        m_freeListTail->m_freeNext = object;
    } else {
        TB_ASSERT(m_freeListTail == NULL);
        m_freeListHead = object;
    }
    object->m_freeNext = nullptr;
    object->m_freeKind = kind;
    m_freeListTail = object;
}

void tbRenderDevice::ReleaseAll() {
    m_resources.ForEach<tbRenderResource>([](tbRenderResource* r) { r->Release(); });
    tbRenderTarget::ReleaseGLObjects();
    tbShader::ReleaseAll();
}

void tbRenderDevice::RestoreAll() {
    m_resources.ForEach<tbRenderResource>([](tbRenderResource* r) { r->Restore(); });
    tbRenderTarget::RestoreGLObjects();
    tbShader::RestoreAll();
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void tbRenderDevice::Close() {
    StoreSettings();
    WriteSettingsFile();
    m_displayModes.clear();
    m_currentDisplayMode = -1;
    tbMessageBox::SetGameWindow(nullptr);
    m_backend->DestroyWindow();
    m_windowCreated = false;
}

// ---------------------------------------------------------------------------------------------
// render.bin

namespace {
const char* const kSettingsFileName = "render.bin";
const char* const kKeptSettingsFileName = "render.bin.bad";
}  // namespace

void tbRenderDevice::LoadSettings() {
    m_settingsFile->SetRepairLog(kSettingsFileName);
    // A damaged file is kept aside: the defaults written back at exit must not replace it.
    const int32 result =
        m_settingsFile->ReadSealed(kSettingsFileName, tbFileSettings::kCheckKey, kKeptSettingsFileName);
    const int32 version =
        result == tbFileSettings::kRead_Ok ? m_settingsFile->GetInt("version", tbDisplaySettings::kVersion) : 0;
    if (result == tbFileSettings::kRead_Ok && version != m_settings.version) {
        tbLog("%s is of version %i, not %i; the display settings start from their defaults\n", kSettingsFileName,
              version, m_settings.version);
    }
    if (result != tbFileSettings::kRead_Ok || version != m_settings.version) {
        // Unreadable or from another version: start over from the defaults.
        SaveSettings();
    }
    m_settings.LoadFrom(*m_settingsFile);
}

void tbRenderDevice::SaveSettings() { m_settings.SaveTo(*m_settingsFile); }

bool tbRenderDevice::WriteSettingsFile() {
    SaveSettings();
    m_settingsFile->Seal(tbFileSettings::kCheckKey);
    const int32 result = m_settingsFile->Write(kSettingsFileName, tbFileReader::kMode_WriteSave, false);
    if (result != tbFileSettings::kWrite_Ok) tbLog("Could not write %s (%i)\n", kSettingsFileName, result);
    return result == tbFileSettings::kWrite_Ok;
}
