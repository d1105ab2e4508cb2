#include "app/tbMain.h"

#include <SDL.h>

#include "app/tbBootWorld.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbCommandLine.h"
#include "core/tbMemory.h"
#include "core/tbThread.h"
#include "core/tbTime.h"
#include "data/tbPakFile.h"
#include "input/tbControllerActRecorder.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "sound/tbSoundManager.h"
#include "system/tbAchievements.h"
#include "system/tbStorageErrorReporter.h"
#include "system/tbStore.h"
#include "text/tbFont.h"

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
    if (!m_globalPak) m_globalPak = tbPakFile::Acquire("global.pak", tbMemory::GetResourceHeap());
    return m_globalPak != nullptr;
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
    // Recordings store the run's seed so a replay draws the same random numbers.
    tbControllerActRecorder::SetRunSeed(m_startTicks);
    m_quitFlag = false;
    m_stepTotal = 0.0f;
    m_fastFrameCount = 0;
    m_clockTicks = m_startTicks;
    m_aheadOfClock = 0.0f;
}

void tbMain::RunFrame() {
    if (tbRenderDevice::Exists()) {
        const tbRenderDevice* device = tbRenderDevice::GetInstance();
        SetDisplaySync(device->IsVsync(), device->IsVariableVsync());
    }
    ResumeAfterSuspend();
    const float elapsed = MeasureElapsed();
    const float dt = ChooseStep(elapsed);
    HoldToClock(dt);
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
    if (tbKeyboard::Exists()) tbKeyboard::GetInstance()->Clear();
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

void tbMain::HoldToClock(float dt) {
    // Fixed steps on a display faster than 60 Hz (or one that presents at once, or vertical
    // sync with "lockupdate") would run game time ahead of the clock. Whatever the display
    // does, the steps may lead the time really elapsed by one frame at most; a slow frame is
    // forgiven rather than made up later by running fast.
    const uint32 now = tbTime::GetTicks();
    m_aheadOfClock += dt - float(uint32(now - m_clockTicks)) / 1000.0f;
    m_clockTicks = now;
    if (m_aheadOfClock < 0.0f) m_aheadOfClock = 0.0f;
    // Only a lead beyond one step is waited out; the difference is formed after that test, as
    // a negative one has no unsigned value.
    if (m_aheadOfClock <= kFixedStep) return;
    const uint32 waitMs = uint32((m_aheadOfClock - kFixedStep) * 1000.0f);
    if (waitMs == 0) return;
    tbTime::DelayMilliseconds(waitMs);
    const uint32 after = tbTime::GetTicks();
    m_aheadOfClock -= float(uint32(after - now)) / 1000.0f;
    m_clockTicks = after;
    // The wait is not the display's: the fast-frame limiter and the variable step measure
    // the frame without it.
    m_previousTicks = after;
}

void tbMain::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void tbMain::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            RequestQuit();
            m_quitFlag = true;
            break;
        case SDL_WINDOWEVENT:
            // The event filter may already have handed this size over; the same size again
            // does nothing.
            if (event.window.event == SDL_WINDOWEVENT_RESIZED && tbRenderDevice::Exists()) {
                tbRenderDevice::GetInstance()->OnWindowResized(event.window.data1, event.window.data2);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: tbInput::OnSdlEvent(event); break;
        default: break;
    }
}

void tbMain::UpdateInput(float dt) {
    if (tbRenderDevice::Exists()) {
        // The mouse maps onto the game image, which may be letterboxed inside the window.
        const tbRenderDevice* device = tbRenderDevice::GetInstance();
        const f32* rect = device->GetGameImageRect();
        int32 w = 0, h = 0;
        device->GetWindowSize(&w, &h);
        tbControllerDevicePC::SetGameViewRect(rect[0] * w, rect[1] * h, rect[2] * w, rect[3] * h);
    }
    if (tbInput::Exists()) tbInput::Update(dt);
}

void tbMain::UpdateRecorders(float dt) {
    for (int32 i = 0; i < kRecorderSlots; ++i) {
        if (m_recorders[i] && m_recorderActive[i]) m_recorders[i]->Update(dt);
        m_recorderWasActive[i] = m_recorderActive[i];
    }
}

void tbMain::HandleWindowModeKeys() {
    if (!tbKeyboard::Exists() || !tbRenderDevice::Exists()) return;
    tbKeyboard* keyboard = tbKeyboard::GetInstance();
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    static const int32 kF11 = tbKeyboard::FindKeyForKeycode(SDLK_F11);
    static const int32 kReturn = tbKeyboard::FindKeyForKeycode(SDLK_RETURN);
    static const int32 kLeftAlt = tbKeyboard::FindKeyForKeycode(SDLK_LALT);
    static const int32 kRightAlt = tbKeyboard::FindKeyForKeycode(SDLK_RALT);
    if (kF11 >= 0 && keyboard->GetKeyDown(kF11) > 0.0f) {
        device->ApplyWindowMode(device->GetWindowMode() == 0 ? 1 : 0, -1);
    }
    const bool alt =
        (kLeftAlt >= 0 && keyboard->IsKeyActive(kLeftAlt)) || (kRightAlt >= 0 && keyboard->IsKeyActive(kRightAlt));
    if (kReturn >= 0 && keyboard->IsKeyActive(kReturn) && alt) {
        // The keys are forgotten first so the mode switch is not repeated while they are held.
        keyboard->Clear();
        device->ApplyWindowMode(device->GetWindowMode() == 0 ? 2 : 0, -1);
    }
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
    if (!tbRenderDevice::Exists()) return;
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    device->Render(dt);
    device->Present();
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
                // Redraw while the user drags the window edge, so the window never shows junk.
                if (!IsQuitRequested() && tbRenderDevice::Exists()) {
                    tbRenderDevice* device = tbRenderDevice::GetInstance();
                    if (device->IsWindowReady() && device->IsInitialised()) {
                        device->OnWindowResized(event->window.data1, event->window.data2);
                        for (int32 i = 0; i < 2; ++i) {
                            device->Render(0.0f);
                            device->Present();
                        }
                    }
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: main.m_hasFocus = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: main.m_hasFocus = false; break;
            default: break;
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
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (sound.IsInitialised() && !sound.IsPaused()) {
            m_soundPausedBySuspend = true;
            SetSoundPaused(true);
            UpdateSoundEvents();
        }
    } else if (!suspended) {
        ResumeAfterSuspend();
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
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised()) sound.SetPaused(paused);
}

void tbMain::UpdateSoundEvents() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised()) sound.UpdateEventSystem(m_frameTime);
}

void tbMain::ReleaseGlobalPak() {
    if (m_globalPak) tbPakFile::Release(m_globalPak);
    m_globalPak = nullptr;
}

void tbMain::DestroyInputSystem() {
    if (tbInput::Exists()) tbInput::Destroy();
}

void tbMain::FreeFonts() { tbFont::FreeAll(); }

void tbMain::ShutdownSound() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised()) sound.Shutdown();
}

void tbMain::DestroyRenderDevice() {
    // Deleting the device writes the display settings.
    if (tbRenderDevice::Exists()) delete tbRenderDevice::GetInstance();
}
