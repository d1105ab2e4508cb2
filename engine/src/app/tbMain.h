#pragma once

#include "core/tbTypes.h"

union SDL_Event;
class tbControllerActRecorder;
class tbPakFile;

/// The application object: the game fills its hooks and calls Run, which boots, runs the
/// fixed-step main loop until a quit and shuts down.
class tbMain {
public:
    struct Hooks {
        typedef bool (*BootStageHook)(int32 stage);
        typedef void (*VoidHook)();
        typedef void (*UpdateHook)(float dt);
        typedef bool (*BoolHook)();

        BootStageHook onBootStage = nullptr;
        VoidHook preInit = nullptr;
        UpdateHook update = nullptr;
        UpdateHook updatePaused = nullptr;
        VoidHook shutdown = nullptr;
        /// Never called by the engine.
        VoidHook spare5 = nullptr;
        /// Never called by the engine.
        BoolHook spare6 = nullptr;
        /// Called by the game flow when a change makes its new state current.
        VoidHook onStateSwitch = nullptr;
    };

    static constexpr int32 kRecorderSlots = 8;
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr float kMaxVariableStep = 1.0f / 30.0f;

    static tbMain& GetInstance();

    /// The game's hooks, called at boot, each frame and at shutdown (each may be null).
    Hooks& GetHooks() { return m_hooks; }
    void SetHooks(const Hooks& hooks) { m_hooks = hooks; }

    /// Boot, the main loop until a quit is asked for, then shutdown.
    void Run();
    /// Starts the memory manager and queues the boot world, which brings up the other managers in order.
    void Boot();
    /// Runs frames until a quit is asked for.
    void MainLoop();
    /// Stops everything in one written order: the game flow, the game's hook, threads, input, fonts,
    /// sound, the render device, the global archive, the store and SDL.
    void Shutdown();

    /// The loop in pieces, for callers that drive frames themselves.
    void BeginMainLoop();
    /// One frame: picks the step, polls the events, updates input, the game and the display.
    void RunFrame();
    /// True once a quit request ended the loop.
    bool IsLoopDone() const { return m_quitFlag; }

    /// Asks the main loop to end after the current frame.
    static void RequestQuit();
    static bool IsQuitRequested();
    /// Clears the quit request (a fresh run in the same process).
    static void ClearQuitRequest();

    /// The last frame's step in seconds (1/60 under vsync or the update lock).
    float GetFrameTime() const { return m_frameTime; }
    /// The frame's step clamped to [1/60, 1/30].
    float GetClampedFrameTime() const;
    /// Seconds of steps since the loop began.
    float GetStepTotal() const { return m_stepTotal; }
    /// Frames in a row that came back faster than vsync allows; past a threshold the loop paces them.
    int32 GetFastFrameCount() const { return m_fastFrameCount; }

    /// The display's sync flags; the render device owns them once it exists.
    void SetDisplaySync(bool vsync, bool variableVsync);
    /// Above 0: fixed steps, each frame waited out to 1/60 s divided by it (-lockupdate gives 1).
    void SetLockUpdate(float lockUpdate) { m_lockUpdate = lockUpdate; }

    /// Pauses the sound while the application is in the background, and resumes it after.
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return m_suspended; }
    bool HasFocus() const { return m_hasFocus; }
    /// While held, frames run only the game's paused-update hook, not the game flow.
    bool IsHeld() const { return m_held; }
    void SetHeld(bool held) { m_held = held; }

    /// The recorder slot (below kRecorderSlots, unchecked); an active slot's recorder is updated
    /// every frame after input.
    tbControllerActRecorder*& GetRecorder(int32 slot) { return m_recorders[slot]; }
    void SetRecorderActive(int32 slot, bool active) { m_recorderActive[slot] = active ? 1 : 0; }

    /// SDL's event watch: redraws during a window resize and follows focus and suspension.
    static int OnSdlEvent(void* userdata, SDL_Event* event);

    /// Mounts "global.pak" once; false when it is not there.
    bool LoadGlobalPak();
    /// Starts the store layer of this platform.
    void InitStoreClient();
    /// Runs the game's hook that comes before the managers start.
    void CallPreInitHook();
    /// Forgets every input recorder slot.
    void ClearRecorders();

private:
    tbMain();

    // Frame steps, in loop order.
    void ResumeAfterSuspend();
    float MeasureElapsed();
    float ChooseStep(float elapsed);
    /// Waits while the steps taken lead the real time elapsed by more than a frame.
    void HoldToClock(float dt);
    void PollEvents();
    void HandleEvent(const SDL_Event& event);
    void UpdateInput(float dt);
    void UpdateRecorders(float dt);
    void HandleWindowModeKeys();
    void UpdateStorageErrorPrompt(float dt);
    void UpdateGame(float dt);
    void PumpPlatformMessages();
    void RenderFrame(float dt);
    void CapFrameRate();
    void RunStoreCallbacks();

    // Services other parts of the engine provide; each step names what it will call.
    void SetSoundPaused(bool paused);
    void UpdateSoundEvents();
    void ReleaseGlobalPak();
    void DestroyInputSystem();
    void FreeFonts();
    void ShutdownSound();
    void DestroyRenderDevice();

    Hooks m_hooks;
    tbPakFile* m_globalPak = nullptr;
    bool m_suspended = false;
    bool m_soundPausedBySuspend = false;
    int32 m_fastFrameCount = 0;
    uint32 m_startTicks = 0;
    float m_lockUpdate = 0.0f;
    tbControllerActRecorder* m_recorders[kRecorderSlots] = {};
    int32 m_recorderActive[kRecorderSlots] = {};
    int32 m_recorderWasActive[kRecorderSlots] = {};
    float m_frameTime = kFixedStep;
    bool m_hasFocus = true;
    bool m_held = false;

    bool m_vsync = false;
    bool m_variableVsync = false;
    bool m_quitFlag = false;
    float m_stepTotal = 0.0f;
    uint32 m_previousTicks = 0;
    uint32 m_clockTicks = 0;
    /// Seconds of game time taken beyond the real time elapsed (never below zero).
    float m_aheadOfClock = 0.0f;
    uint32 m_frameTicks = 0;
};
