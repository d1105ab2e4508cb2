#include "tbBootWorld.h"

#include <SDL.h>
#include <unistd.h>

#include "tbAssert.h"
#include "tbMain.h"
#include "tbPlatform.h"
#include "tbStorageErrorReporter.h"

tbBootWorld::tbBootWorld() : m_stateComponent(this) {
    m_stateComponent.SetState(0);
    tbMain& main = tbMain::GetInstance();
    main.InitStoreClient();
    const bool ok = ChangeToDataFolder();
    TB_ASSERT(ok, "No data folder found beside the executable (tried data, ../data, PC/data/)");
    StartSdl();
    StartGameControllers();
    tbPlatform::GetInstance().InitLanguageFromStore();
    // The file reader's last-error text is cleared here once the file reader lands.
    main.CallPreInitHook();
    CreateRenderDevice();
    tbStorageErrorReporter::GetInstance();
    RouteBox2DAllocations();
    SetScreenClearColor();
}

tbBootWorld::~tbBootWorld() {
    // Releases "global_vram.pak" and "global_free.pak" once the archive layer lands.
    m_globalFreeHeld = false;
    m_globalVramHeld = false;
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
    // tbControllerDevicePC::ReadEnvironmentMapping() goes first once the controller devices land.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        TB_WARNING("Error Booting SDL Controller - Game pads will not work!! - %s", SDL_GetError());
    }
    // Controllers are polled by the input system, not delivered as events.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
}

void tbBootWorld::CreateRenderDevice() {
    // Creates and initialises the render device once it lands.
}

void tbBootWorld::RouteBox2DAllocations() {
    // Box2D's allocation hooks go to the engine allocator once physics lands.
}

void tbBootWorld::SetScreenClearColor() {
    // tbRenderPass::SetScreenClearColor(0xFF000000) once render passes land.
}

void tbBootWorld::LoadGlobalArchives() {
    tbMain::GetInstance().LoadGlobalPak();
    // "global_vram.pak" and "global_free.pak" are opened into this world's handles once the
    // archive layer lands.
}

void tbBootWorld::CreateInputSystem() {
    // Creates tbInput once the input system lands.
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
        default:
            break;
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
        default:
            break;
    }
}
