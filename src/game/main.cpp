// The game's entry: fills the application object's hooks and hands control to it.
#include <sys/resource.h>

#include "app/tbMain.h"
#include "core/tbCommandLine.h"
#include "framework/CrashReport.h"
#include "framework/Game.h"
#include "game/GameAreas.h"

namespace {
// Before main, so that a crash anywhere in start-up is reported.
CrashReport s_crashReport;

void RaiseProcessPriority() {
    // Above normal; without the right to raise it the game runs at the normal priority.
    setpriority(PRIO_PROCESS, 0, -5);
}
}  // namespace

int main(int argc, char** argv) {
    RaiseProcessPriority();
    tbCommandLine::Set(argc, argv);
    if (tbCommandLine::HasSwitch("ppscale")) Game::SetPostProcessScaleMode(true);
    GameAreas::Install();
    tbMain& app = tbMain::GetInstance();
    tbMain::Hooks hooks;
    Game::FillHooks(hooks);
    app.SetHooks(hooks);
    app.Run();
    return 0;
}
