#pragma once

#include <vector>

#include "core/tbList.h"
#include "core/tbSingleton.h"
#include "core/tbTypes.h"
#include "render/tbDisplaySettings.h"

class tbDisplayBackend;
class tbFileSettings;
class tbIndexBuffer;
class tbRenderResource;
class tbVertexBuffer;
struct tbVector3;

/// The engine's single render device: the game window, its EGL context, the window modes,
/// vertical sync, the logical resolution, the registry of rebuildable GPU resources and the
/// frame (BeginFrame, Render, Present, EndFrame).
class tbRenderDevice : public tbSingleton<tbRenderDevice> {
public:
    enum WindowMode { kMode_Window = 0, kMode_Borderless = 1, kMode_Fullscreen = 2 };
    enum { kFree_Delete = 0 };

    static constexpr int32 kBaseWidth = 400;
    static constexpr int32 kBaseHeight = 240;
    static constexpr int32 kCropPixels = 15;
    static constexpr uint32 kScreenClearColor = 0xff000000u;

    /// Calls into the layers built on the device. Each may be null; the device then does
    /// only its own part of the step.
    struct Hooks {
        void (*renderAllPasses)(f32 dt) = nullptr;  ///< the frame's pass render
        void (*setupPasses)() = nullptr;            ///< pass set-up at Init (re-sizes the main target)
        void (*mainTargetResized)() = nullptr;      ///< the screen camera follows the main target
        void (*pauseSoundForModeSwitch)() = nullptr;
        void (*endFrame)() = nullptr;  ///< per-frame records cleared after present
        void (*shutdown)() = nullptr;  ///< capture object and game camera go first
    };
    /// Installs the layers' hooks (copied); may be called before the device exists.
    static void SetHooks(const Hooks& hooks);
    static const Hooks& GetHooks();

    struct DisplayModeEntry {
        int32 width, height, display;
    };

    /// Takes ownership of the backend; null means the SDL window with EGL. Reads
    /// "render.bin", applies the switches and creates the window and context.
    explicit tbRenderDevice(tbDisplayBackend* backend = nullptr);
    /// Frees the queued resources while the context lives, runs the shutdown hook, then closes the window.
    ~tbRenderDevice();

    /// Shaders, the shared quad buffers, the pass set-up.
    void Init();
    bool IsInitialised() const { return m_initialised; }

    /// The logical resolution in pixels (400 x 240 by default); re-sizes the main target once initialised.
    void SetGameResolution(int32 width, int32 height);
    void GetGameResolution(int32* width, int32* height) const;
    /// Whether kCropPixels rows are cut from the image (see GetScreenOffset).
    void SetCroppedHeight(bool cropped);
    bool IsCroppedHeight() const { return m_croppedHeight; }
    /// (0, -1.5, 0) while the image is cropped, else zero: menus and HUD add it.
    void GetScreenOffset(tbVector3* out) const;

    /// The screen-size multiplier the screen scaling fits the game image with, clamped to 0.1 to 1.
    void SetMultiplier(f32 multiplier);
    f32 GetMultiplier() const { return m_multiplier; }
    /// Stored only: the screen scaling reads it each frame (0.5 is neutral by default).
    void SetGamma(f32 gamma);
    f32 GetGamma() const { return m_gamma; }

    /// Sets the swap interval; a driver that refuses vsync gets a warning and vsync off.
    void SetVsync(bool on);
    bool IsVsync() const { return m_vsync; }
    /// Stored only, for the settings record and the frame pacing that asks.
    void SetVariableVsync(bool on);
    bool IsVariableVsync() const { return m_variableVsync; }
    /// Recorded in the settings; a window takes it at its next mode change.
    void SetBordered(bool bordered);

    /// display -1 means the window's current display.
    void ApplyWindowMode(int32 mode, int32 display);
    /// A WindowMode: the current one and the one before the last ApplyWindowMode.
    int32 GetWindowMode() const { return m_windowMode; }
    int32 GetPreviousWindowMode() const { return m_previousMode; }

    /// Resizes the screen (and the window in window mode) and re-creates the window as needed; zero
    /// sizes are ignored. fromEvent marks a window event, which a pending skip count swallows.
    void SetScreenSize(int32 width, int32 height, bool fromEvent);
    void SetScreenSize(const int32 size[2]) { SetScreenSize(size[0], size[1], false); }
    /// The window system resized the window; borderless mode keeps its screen size.
    void OnWindowResized(int32 width, int32 height);
    /// How many coming resize events to ignore (those the device's own mode change causes).
    void SetResizeSkipCount(int32 count) { m_resizeSkipCount = count; }
    int32 GetResizeSkipCount() const { return m_resizeSkipCount; }

    /// The screen size in pixels: the mode's resolution, which the window matches except borderless.
    void GetScreenSize(int32* w, int32* h) const {
        *w = m_screenSize[0];
        *h = m_screenSize[1];
    }
    /// The window's drawable size in pixels.
    void GetWindowSize(int32* w, int32* h) const {
        *w = m_windowSize[0];
        *h = m_windowSize[1];
    }
    /// The window size to go back to when leaving borderless mode.
    void GetWindowedSize(int32* w, int32* h) const {
        *w = m_windowedSize[0];
        *h = m_windowedSize[1];
    }
    /// The size the last resize event asked for, skipped or not.
    void GetRequestedSize(int32* w, int32* h) const {
        *w = m_requestedSize[0];
        *h = m_requestedSize[1];
    }
    void GetWindowPosition(int32* x, int32* y) const {
        *x = m_position[0];
        *y = m_position[1];
    }
    int32 GetDisplayIndex() const { return m_displayIndex; }
    const std::vector<DisplayModeEntry>& GetDisplayModes() const { return m_displayModes; }
    /// The listed display mode matching the last screen size, or null when none matched.
    const DisplayModeEntry* GetCurrentDisplayMode() const;
    int32 GetNumVideoDisplays() const;

    /// False only while the window is being re-created.
    bool IsWindowReady() const { return m_windowReady; }
    /// True from a mode change until the next Render has run the passes.
    bool IsModeChanged() const { return m_modeChanged; }
    bool IsRenderingOn() const { return m_renderingOn; }
    /// Off stops the pass walk after the current pass (the frame is left unfinished).
    void SetRenderingOn(bool on) { m_renderingOn = on; }
    /// Flips between 0 and 1 on every Render: for effects that alternate frames.
    int32 GetFrameParity(int32 which) const { return m_frameParity[which]; }
    /// The number of the frame being rendered: draws that remember what earlier draws of the
    /// frame did tell frames apart by it, so it is never the number of an earlier frame, not
    /// even of one that a device made before this one rendered.
    uint32 GetFrameNumber() const { return m_frameNumber; }

    /// Game image rectangle as fractions of the window (the screen scaling writes it).
    void SetGameImageRect(f32 x, f32 y, f32 w, f32 h);
    const f32* GetGameImageRect() const { return m_gameImageRect; }
    const f32* GetScreenScale() const { return m_screenScale; }

    /// Re-sizes the main target after a mode change and applies the GL defaults once.
    void BeginFrame();
    /// Numbers the frame, clears what ClearFrames asked for and runs the pass hook with dt in seconds.
    void Render(f32 dt);
    /// Swaps the buffers, then EndFrame frees what was queued.
    void Present();
    /// Deletes the resources queued by QueueFree, then runs the end-frame hook.
    void EndFrame();

    /// Fractions of the current target's size.
    void SetViewport(f32 x, f32 y, f32 w, f32 h);
    /// Fractions of the current target's size, rounded to pixels.
    void SetScissor(f32 x, f32 y, f32 w, f32 h);
    /// Clears the current target; colour is a tbColor word, and clearing depth clears stencil too.
    void Clear(bool clearColour, uint32 colour, bool clearDepth, f32 depth, uint8 stencil);
    /// Clears the whole window to the screen clear colour before each of the next `frames`
    /// frames: a picture that changes size leaves nothing of the old one round its edges.
    void ClearFrames(int32 frames) { m_clearFramesLeft = frames > 0 ? frames : 0; }
    int32 GetClearFramesLeft() const { return m_clearFramesLeft; }

    /// Where the back end's present copies the frame's pixels into the window anyway, the
    /// next Present copies them out of `target` (of the window's size) instead of the back
    /// buffer, saving the full-window draw that would only copy the target there. False, and
    /// nothing changed, where the present shows the back buffer itself.
    bool ShowTargetAsFrame(uint32 target);
    /// As ShowTargetAsFrame for a target of any size: the present stretches it over the window
    /// rectangle `viewport` (GL's x, y, width, height), sampling it as the screen scaling's quad
    /// would with nearest or bilinear filtering, and leaves the rest of the window black.
    bool ShowTargetScaled(uint32 target, const int32 viewport[4], bool nearest);
    /// True when ShowTargetAsFrame can take a target of the window's size.
    bool CanShowTargetAsFrame() const;
    /// The target holding this frame's picture: the back buffer, unless ShowTargetAsFrame
    /// named another. Readers of the finished frame (the screen capture) read it there.
    uint32 GetFrameSource() const { return m_frameSource; }

    /// The render target the viewport and clear calls measure against (only recorded here).
    void SetCurrentTarget(uint32 target) { m_currentTarget = target; }
    uint32 GetCurrentTarget() const { return m_currentTarget; }

    /// Depth and flag of the object being drawn; handed over by the drawers.
    void SetDrawDepth(f32 depth, bool flag) {
        m_drawDepth = depth;
        m_drawDepthFlag = flag;
    }
    f32 GetDrawDepth() const { return m_drawDepth; }
    bool GetDrawDepthFlag() const { return m_drawDepthFlag; }

    /// Registers a resource for ReleaseAll and RestoreAll; adding twice is harmless.
    void AddResource(tbRenderResource* resource);
    /// Deletes the object after the frame has been presented.
    void QueueFree(tbRenderResource* object, int32 kind = kFree_Delete);
    /// Registered resources still alive.
    int32 GetNumResources() const { return m_resources.GetSize(); }

    /// The full-screen quads and the shared quad index buffer, made by Init.
    tbVertexBuffer* GetQuadBuffer() const { return m_quadBuffer; }
    tbVertexBuffer* GetSecondQuadBuffer() const { return m_secondQuadBuffer; }
    tbIndexBuffer* GetQuadIndexBuffer() const { return m_quadIndexBuffer; }

    /// Drops every GL object (CPU copies stay) and rebuilds them: what a context
    /// re-creation does around the new window.
    void ReleaseAll();
    /// Rebuilds every GL object from its CPU copy after ReleaseAll.
    void RestoreAll();

    /// Live values into the settings record.
    void StoreSettings();
    const tbDisplaySettings& GetDisplaySettings() const { return m_settings; }
    /// Writes the record into "render.bin" in the save folder.
    bool WriteSettingsFile();

    /// The window and context back end, owned by the device.
    tbDisplayBackend* GetBackend() const { return m_backend; }

    // Caches of GL state shared with the draw path.
    bool m_cullEnabled = false;
    int32 m_activeTextureUnit = 0;
    int32 m_maxVertexAttribs = 0;
    int32 m_boundVertexFormat = 2;

private:
    void InitSettings();
    /// The defaults, the stored record over them, and a size or position no window can have
    /// put right; gives the first display's desktop size.
    void LoadRepairedSettings(int32* desktopW, int32* desktopH);
    /// The sync and the window mode from the record and the command line.
    void ChooseSyncAndMode(bool variableSwitch);
    /// The display the record names, display 0 where it names none there is.
    void ChooseDisplay(int32 numDisplays);
    void ListDisplayModes(int32 numDisplays);
    /// The window's first size: the record's, held to the desktop where it fills the display.
    void ApplyStartSize(int32 desktopW, int32 desktopH);
    void LoadSettings();
    void SaveSettings();
    void CreateWindow();
    /// The window's flags for its mode.
    uint32 WindowFlags() const;
    /// Makes the window (anew, after a mode change that needs one) and its GL context.
    void OpenWindow(uint32 flags);
    /// The mode's fullscreen, border and place for a window that exists.
    void ApplyWindowMode();
    void ApplyGLDefaults();
    void ResetFrameSource();
    void SelectDisplayMode(int32 width, int32 height);
    void CentreWindow();
    void ClearWindowAfterResize();
    void Close();

    tbDisplayBackend* m_backend = nullptr;
    tbFileSettings* m_settingsFile = nullptr;
    tbDisplaySettings m_settings;

    int32 m_position[2] = {0, 0};  ///< stored window position
    uint32 m_currentTarget = 0xffff;
    uint32 m_frameSource = 0xffff;
    int32 m_clearFramesLeft = 0;
    bool m_windowReady = true;
    f32 m_gamma = 0.5f;
    bool m_vsync = true;
    bool m_variableVsync = false;
    bool m_windowCreated = false;
    bool m_firstResizeDone = false;
    int32 m_displayIndex = 0;
    std::vector<DisplayModeEntry> m_displayModes;
    int32 m_currentDisplayMode = -1;
    int32 m_windowMode = kMode_Window;
    int32 m_previousMode = kMode_Window;
    bool m_recreatePending = false;
    bool m_modeChanged = false;
    int32 m_frameParity[2] = {0, 0};
    uint32 m_frameNumber = 0;
    int32 m_screenSize[2] = {0, 0};
    int32 m_gameResolution[2] = {kBaseWidth, kBaseHeight};
    f32 m_screenScale[2] = {1.0f, 1.0f};
    f32 m_gameImageRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32 m_windowSize[2] = {0, 0};
    int32 m_requestedSize[2] = {0, 0};
    int32 m_windowedSize[2] = {0, 0};
    bool m_glDefaultsPending = true;
    f32 m_multiplier = 1.0f;
    int32 m_resizeSkipCount = 0;
    tbList m_resources;
    tbRenderResource* m_freeListHead = nullptr;
    tbRenderResource* m_freeListTail = nullptr;
    tbIndexBuffer* m_quadIndexBuffer = nullptr;
    tbVertexBuffer* m_secondQuadBuffer = nullptr;
    tbVertexBuffer* m_quadBuffer = nullptr;
    bool m_croppedHeight = true;
    bool m_renderingOn = true;
    bool m_initialised = false;
    f32 m_drawDepth = 0.0f;
    bool m_drawDepthFlag = false;
};
