#include "tbBenchDevice.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/tbCommandLine.h"
#include "core/tbDebugger.h"
#include "data/tbFileReader.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"

tbBenchDevice::tbBenchDevice(const char* name, int width, int height) {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
    }
    char pattern[] = "/tmp/tbbenchXXXXXX";
    if (const char* folder = mkdtemp(pattern)) m_folder = folder;
    setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
    if (chdir(m_folder.c_str()) != 0) {}
    tbFileReader::SetSaveFolderName(name);
    tbFileReader::InitSaveFolder();
    static char arg0[] = "bench";
    static char arg1[] = "-window";
    static char* argv[] = {arg0, arg1, nullptr};
    tbCommandLine::Set(2, argv);
    tbSetDebuggerPresentOverride(0);
    SDL_Init(SDL_INIT_VIDEO);
    tbRenderPass::InstallDeviceHooks();
    m_device.reset(new tbRenderDevice());
    m_device->SetScreenSize(width, height, false);
    m_device->Init();
    m_device->BeginFrame();
}

tbBenchDevice::~tbBenchDevice() {
    m_device.reset();
    SDL_Quit();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

void tbBenchDevice::RenderFrame(float dt) {
    m_device->Render(dt);
    glFinish();
    m_device->EndFrame();
}
