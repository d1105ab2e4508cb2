#include "app/tbBootWorld.h"

#include <SDL.h>
#include <unistd.h>

#include "app/tbMain.h"
#include "core/tbAssert.h"
#include "core/tbMemory.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsAllocator.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "system/tbStorageErrorReporter.h"

tbBootWorld::tbBootWorld() : m_stateComponent(this) {
    m_stateComponent.SetState(0);
    tbMain& main = tbMain::GetInstance();
    main.InitStoreClient();
    const bool ok = ChangeToDataFolder();
    TB_ASSERT(ok, "No data folder found beside the executable (tried data, ../data, PC/data/)");
    StartSdl();
    StartGameControllers();
    tbPlatform::GetInstance().InitLanguageFromStore();
    tbFileReader::SetLastStorageError("%s", "");
    main.CallPreInitHook();
    CreateRenderDevice();
    tbStorageErrorReporter::GetInstance();
    RouteBox2DAllocations();
    SetScreenClearColor();
}

tbBootWorld::~tbBootWorld() {
    if (m_globalFree) tbPakFile::Release(m_globalFree);
    if (m_globalVram) tbPakFile::Release(m_globalVram);
}

bool tbBootWorld::ChangeToDataFolder() {
    if (char* base = SDL_GetBasePath()) {
        const int changed = chdir(base);
        SDL_free(base);
        if (changed != 0) tbLog("Cannot change into the executable's folder\n");
    }
    static const char* const kCandidates[] = {"data", "../data", "PC/data/"};
    for (const char* folder : kCandidates) {
        if (chdir(folder) == 0) return true;
    }
    return false;
}

void tbBootWorld::StartSdl() {
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    const bool videoOk = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_SetEventFilter(&tbMain::OnSdlEvent, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (!videoOk) TB_ASSERT_TEXT("videoOk", "Error Booting SDL: %s", SDL_GetError());
}

void tbBootWorld::StartGameControllers() {
    tbControllerDevicePC::ReadEnvironmentMapping();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        TB_WARNING("Error Booting SDL Controller - Game pads will not work!! - %s", SDL_GetError());
    }
    // Controllers are polled by the input system, not delivered as events.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
}

namespace {
// A real change of window mode stalls the loop; the next frame resumes sound as after a drag.
void PauseSoundForModeSwitch() { tbMain::GetInstance().SetSuspended(true); }
}  // namespace

void tbBootWorld::CreateRenderDevice() {
    // The device's Init sets the passes up and each Render draws them.
    tbRenderPass::InstallDeviceHooks();
    tbRenderDevice::Hooks hooks = tbRenderDevice::GetHooks();
    hooks.pauseSoundForModeSwitch = &PauseSoundForModeSwitch;
    tbRenderDevice::SetHooks(hooks);
    tbRenderDevice* device = new tbRenderDevice();
    device->Init();
}

void tbBootWorld::RouteBox2DAllocations() { tbPhysicsRouteAllocations(); }

void tbBootWorld::SetScreenClearColor() { tbRenderPass::SetScreenClearColor(0xFF000000); }

void tbBootWorld::LoadGlobalArchives() {
    tbMain::GetInstance().LoadGlobalPak();
    m_globalVram = tbPakFile::Acquire("global_vram.pak", tbMemory::GetResourceHeap());
    m_globalFree = tbPakFile::Acquire("global_free.pak", tbMemory::GetResourceHeap());
}

void tbBootWorld::CreateInputSystem() {
    if (!tbInput::Exists()) tbInput::Create();
}

bool tbBootWorld::CallBootStageHook(int32 stage) {
    tbMain::Hooks::BootStageHook hook = tbMain::GetInstance().GetHooks().onBootStage;
    return hook ? hook(stage) : true;
}

void tbBootWorld::Update(const float& dt) {
    m_lastFrameTime = dt;
    m_stateComponent.Update(dt);
    if (dt != 0.0f) {
        UpdateEnvs(dt);
        m_clock += dt;
    }
}

void tbBootWorld::OnEnterState() {
    switch (m_stateComponent.GetState()) {
        case 0:
            LoadGlobalArchives();
            CreateInputSystem();
            tbMain::GetInstance().ClearRecorders();
            m_stateComponent.SetState(1);
            break;
        case 1:
            CallBootStageHook(1);
            m_stateComponent.SetState(2);
            break;
        case 2:
            if (CallBootStageHook(2)) m_stateComponent.SetState(4);
            break;
        case 3:
            CallBootStageHook(3);
            m_stateComponent.SetState(4);
            break;
        case 4:
            CallBootStageHook(4);
            m_stateComponent.SetState(5);
            break;
        default: break;
    }
}

void tbBootWorld::UpdateState() {
    switch (m_stateComponent.GetState()) {
        case 2:
            if (CallBootStageHook(2)) m_stateComponent.SetState(4);
            break;
        case 5:
            if (CallBootStageHook(5)) m_stateComponent.SetState(6);
            break;
        case 6:
            if (CallBootStageHook(6)) m_stateComponent.SetState(7);
            break;
        default: break;
    }
}
