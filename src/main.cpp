// The game's entry: fills the application object's hooks and runs it. Until the game
// framework exists, a small built-in game stands in: it boots through every stage, starts the
// save thread and changes to its first state, whose world holds one empty screen.
#include "tbCommandLine.h"
#include "tbEnv.h"
#include "tbFileReader.h"
#include "tbGameFlow.h"
#include "tbJobQueue.h"
#include "tbMain.h"
#include "tbThread.h"
#include "tbWorld.h"

namespace {
constexpr int32 kSplashState = 288;
constexpr float kSplashDelay = 0.5f;

float s_splashDelay = kSplashDelay;

int32 CreateWorldForState(int32 previousState, int32 newState) {
    (void)previousState;
    (void)newState;
    tbWorld* world = new tbWorld();
    world->AddEnv(new tbEnv());
    tbGameFlow::AddWorld(world);
    return 0;
}

bool OnBootStage(int32 stage) {
    switch (stage) {
        case 1: {
            tbThreadDescription save;
            save.name = "Save Thread";
            save.priority = 2;
            save.stackSize = 0x10000;
            save.queue = tbJobQueue::Create();
            tbThread::CreateThread(save);
            return true;
        }
        case 6:
            s_splashDelay -= tbMain::GetInstance().GetClampedFrameTime();
            if (s_splashDelay > 0.0f) return false;
            tbGameFlow::SetWorldFactory(&CreateWorldForState);
            tbGameFlow::ChangeState(kSplashState, 6, 5);
            return true;
        default:
            return true;
    }
}

void PreInit() {
    // The save folder must exist before the render device reads its display settings.
    tbFileReader::SetSaveFolderName("Platformer");
    tbFileReader::SetWindowTitle("Platformer");
    tbFileReader::InitSaveFolder();
}
void Update(float dt) { (void)dt; }
void UpdatePaused(float dt) { (void)dt; }
void Shutdown() {}
void Spare() {}
bool ReturnToSplash() {
    if (!tbGameFlow::IsChangingState()) tbGameFlow::ChangeState(kSplashState, 0, 0);
    return true;
}
void OnStateSwitch() {}
}  // namespace

int main(int argc, char** argv) {
    tbCommandLine::Set(argc, argv);
    tbMain& app = tbMain::GetInstance();
    tbMain::Hooks hooks;
    hooks.onBootStage = &OnBootStage;
    hooks.preInit = &PreInit;
    hooks.update = &Update;
    hooks.updatePaused = &UpdatePaused;
    hooks.shutdown = &Shutdown;
    hooks.spare5 = &Spare;
    hooks.spare6 = &ReturnToSplash;
    hooks.onStateSwitch = &OnStateSwitch;
    app.SetHooks(hooks);
    app.Run();
    return 0;
}
