#include "tbMain.h"

#include <SDL.h>

#include "tbAssert.h"
#include "tbBootWorld.h"
#include "tbCommandLine.h"
#include "tbGameFlow.h"
#include "tbMemory.h"
#include "tbStorageErrorReporter.h"
#include "tbStore.h"
#include "tbAchievements.h"
#include "tbThread.h"
#include "tbRandom.h"
#include "tbTime.h"

namespace {
// Only the value 1 means "quit"; anything else written here is ignored.
volatile int64 s_quitRequest = 0;

constexpr float kFastFrame = 0.011666667f;
constexpr float kLimiterWarmUp = 3.0f;
constexpr int32 kFastFramesBeforeLimiting = 60;
constexpr int32 kTitleBarPressMessage = 161;
}  // namespace

tbMain& tbMain::GetInstance() {
    static tbMain s_main;
    return s_main;
}

tbMain::tbMain() { m_lockUpdate = tbCommandLine::HasSwitch("lockupdate") ? 1.0f : 0.0f; }

void tbMain::Run() {
    Boot();
    MainLoop();
    Shutdown();
}

void tbMain::RequestQuit() { s_quitRequest = 1; }
bool tbMain::IsQuitRequested() { return s_quitRequest == 1; }
void tbMain::ClearQuitRequest() { s_quitRequest = 0; }

float tbMain::GetClampedFrameTime() const {
    if (m_frameTime < kFixedStep) return kFixedStep;
    if (m_frameTime > kMaxVariableStep) return kMaxVariableStep;
    return m_frameTime;
}

void tbMain::SetDisplaySync(bool vsync, bool variableVsync) {
    m_vsync = vsync;
    m_variableVsync = variableVsync;
}

void tbMain::Boot() {
    // There is no process priority class to raise here; the main thread asks SDL for more.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    tbMemory::Init();
    tbGameFlow::AddWorld(new tbBootWorld());
}

void tbMain::InitStoreClient() { tbStore::Init(); }

void tbMain::CallPreInitHook() {
    if (m_hooks.preInit) m_hooks.preInit();
}

bool tbMain::LoadGlobalPak() {
    // tbPakFile::Acquire("global.pak") into m_globalPak once the archive layer lands.
    tbLog("global.pak skipped: no archive layer\n");
    m_globalPakHeld = false;
    return false;
}

void tbMain::ClearRecorders() {
    for (int32 i = 0; i < kRecorderSlots; ++i) {
        m_recorders[i] = nullptr;
        m_recorderActive[i] = 0;
        m_recorderWasActive[i] = 0;
    }
}

void tbMain::MainLoop() {
    BeginMainLoop();
    while (!m_quitFlag) RunFrame();
}

void tbMain::BeginMainLoop() {
    m_startTicks = tbTime::GetTicks();
    m_previousTicks = m_startTicks;
    tbRandom::Seed(m_startTicks);
    m_quitFlag = false;
    m_stepTotal = 0.0f;
    m_fastFrameCount = 0;
}

void tbMain::RunFrame() {
    ResumeAfterSuspend();
    const float elapsed = MeasureElapsed();
    const float dt = ChooseStep(elapsed);
    m_frameTime = dt;
    m_stepTotal += dt;
    PollEvents();
    if (IsQuitRequested()) m_quitFlag = true;
    UpdateInput(dt);
    UpdateRecorders(dt);
    HandleWindowModeKeys();
    UpdateStorageErrorPrompt(dt);
    UpdateGame(dt);
    PumpPlatformMessages();
    RenderFrame(dt);
    CapFrameRate();
    RunStoreCallbacks();
}

void tbMain::ResumeAfterSuspend() {
    if (!m_suspended) return;
    m_suspended = false;
    // tbKeyboard::Clear() once the keyboard lands.
    if (m_soundPausedBySuspend) {
        SetSoundPaused(false);
        UpdateSoundEvents();
        m_soundPausedBySuspend = false;
    }
}

float tbMain::MeasureElapsed() {
    const uint32 now = tbTime::GetTicks();
    const float elapsed = float(uint32(now - m_previousTicks)) / 1000.0f;
    m_previousTicks = now;
    m_frameTicks = now;
    return elapsed;
}

float tbMain::ChooseStep(float elapsed) {
    if (m_vsync || m_lockUpdate > 0.0f) {
        if (m_vsync && m_lockUpdate == 0.0f) {
            // A driver may ignore the sync setting; frames that come back too fast after the
            // first seconds are then paced here instead.
            if (elapsed < kFastFrame && m_stepTotal > kLimiterWarmUp) {
                ++m_fastFrameCount;
                if (m_fastFrameCount > kFastFramesBeforeLimiting) {
                    const float wait = kFixedStep - elapsed;
                    if (wait > 0.0f) {
                        tbTime::Sleep(wait);
                        m_previousTicks = tbTime::GetTicks();
                    }
                }
            } else if (m_fastFrameCount < kFastFramesBeforeLimiting) {
                m_fastFrameCount = 0;
            }
        }
        return kFixedStep;
    }
    m_fastFrameCount = 0;
    if (!m_variableVsync) return kFixedStep;
    if (elapsed > kMaxVariableStep) return kMaxVariableStep;
    if (elapsed <= 0.0f) return kFixedStep;
    return elapsed;
}

void tbMain::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void tbMain::HandleEvent(const SDL_Event& event) {
    float* raw = m_rawInput.GetValues();
    switch (event.type) {
        case SDL_QUIT:
            RequestQuit();
            m_quitFlag = true;
            break;
        case SDL_WINDOWEVENT:
            // tbRenderDevice::OnWindowResized(w, h) for SDL_WINDOWEVENT_RESIZED once it lands.
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!m_rawInput.HasKeyTable()) break;
            const int32 entry = m_rawInput.FindKey(SDL_GetKeyFromScancode(event.key.keysym.scancode));
            if (entry >= 0) raw[entry] = event.type == SDL_KEYDOWN ? 1.0f : 0.0f;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!m_rawInput.HasKeyTable()) break;
            const int32 entry = tbRawInput::FindMouseButton(event.button.button);
            if (entry >= 0) raw[entry] = event.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f;
            // Button 1 also drives the PC controller's mouse-touch value (tbControllerDevicePC).
            break;
        }
        case SDL_MOUSEWHEEL:
            if (!m_rawInput.HasKeyTable()) break;
            raw[event.wheel.y > 0 ? tbRawInput::kWheelUp : tbRawInput::kWheelDown] = 1.0f;
            break;
        default:
            break;
    }
}

void tbMain::UpdateInput(float dt) {
    // tbInput::Update(dt) once the input system lands.
    (void)dt;
}

void tbMain::UpdateRecorders(float dt) {
    for (int32 i = 0; i < kRecorderSlots; ++i) {
        // tbControllerActRecorder::Update(dt) on m_recorders[i] while the slot is active.
        (void)dt;
        m_recorderWasActive[i] = m_recorderActive[i];
    }
}

void tbMain::HandleWindowModeKeys() {
    // F11 and Alt+Return switch window modes through tbRenderDevice::ApplyWindowMode once the
    // keyboard and the render device land.
}

void tbMain::UpdateStorageErrorPrompt(float dt) { tbStorageErrorReporter::GetInstance().UpdateShownPrompt(dt); }

void tbMain::UpdateGame(float dt) {
    if (tbStorageErrorReporter::GetInstance().IsShown() || m_held) {
        if (m_hooks.updatePaused) m_hooks.updatePaused(dt);
        return;
    }
    UpdateSoundEvents();
    tbAchievements::GetInstance()->UpdateNotifications(dt);
    tbGameFlow::Update(dt);
    if (m_hooks.update) m_hooks.update(dt);
}

void tbMain::PumpPlatformMessages() {
    // SDL's own pump (inside SDL_PollEvent) is the only message queue on this platform.
}

void tbMain::RenderFrame(float dt) {
    // tbRenderDevice::Render(dt) then Present() once the render device lands.
    (void)dt;
}

void tbMain::CapFrameRate() {
    if (m_vsync) return;
    const float elapsed = float(uint32(tbTime::GetTicks() - m_frameTicks)) / 1000.0f;
    float wait = (m_variableVsync ? 1.0f / 120.0f : kFixedStep) - elapsed;
    if (m_lockUpdate > 0.0f) wait = kFixedStep / m_lockUpdate - elapsed;
    if (wait > 0.0f) tbTime::DelayMilliseconds(uint32(wait * 1000.0f));
}

void tbMain::RunStoreCallbacks() { tbStore::RunCallbacks(); }

int tbMain::OnSdlEvent(void* userdata, SDL_Event* event) {
    (void)userdata;
    tbMain& main = GetInstance();
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_RESIZED:
                // Unless quitting: tbRenderDevice::OnWindowResized, then Render(0)/Present twice.
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                main.m_hasFocus = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                main.m_hasFocus = false;
                break;
            default:
                break;
        }
    }
    // A title-bar press starts a modal window drag only on systems with such a message; SDL's
    // window-manager events here never carry it.
    (void)kTitleBarPressMessage;
    return 1;
}

void tbMain::SetSuspended(bool suspended) {
    if (suspended && !m_suspended) {
        m_suspended = true;
        // When the sound manager exists and is not already paused: pause it and remember that.
    } else if (!suspended && m_suspended) {
        m_suspended = false;
        // tbKeyboard reset once the keyboard lands.
        if (m_soundPausedBySuspend) {
            SetSoundPaused(false);
            UpdateSoundEvents();
            m_soundPausedBySuspend = false;
        }
    }
}

void tbMain::Shutdown() {
    tbLog("Shutdown\n");
    RequestQuit();
    tbGameFlow::Shutdown();
    if (m_hooks.shutdown) m_hooks.shutdown();
    tbThread::ShutdownAll();
    tbLog("Threads Shutdown\n");
    DestroyInputSystem();
    FreeFonts();
    ShutdownSound();
    tbLog("Force Exit\n");
    DestroyRenderDevice();
    ReleaseGlobalPak();
    tbStore::Shutdown();
    SDL_Quit();
}

void tbMain::SetSoundPaused(bool paused) {
    // tbSoundManager::SetPaused(paused) once the sound manager lands.
    (void)paused;
}

void tbMain::UpdateSoundEvents() {
    // The sound manager's event-system update once it lands.
}

void tbMain::ReleaseGlobalPak() {
    // Releases the "global.pak" handle once the archive layer lands.
    m_globalPakHeld = false;
}

void tbMain::DestroyInputSystem() {
    // Deletes tbInput and clears its singleton once the input system lands.
}

void tbMain::FreeFonts() {
    // tbFont::FreeAll() once fonts land.
}

void tbMain::ShutdownSound() {
    // tbSoundManager::Shutdown() once the sound manager lands.
}

void tbMain::DestroyRenderDevice() {
    // Deletes the render device (which writes "render.bin") once it lands.
}
