#include "tbGLTestContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "core/tbCommandLine.h"
#include "core/tbDebugger.h"
#include "data/tbFileReader.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "tbTempFolder.h"

namespace {

int PinIfDriver(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && strstr(info->dlpi_name, "/dri/"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

// EGL unloads the GL driver when the display is terminated; the driver's own leftovers would
// then be reported against an unknown module. Kept loaded, they carry its name, which the
// sanitizer suppressions list.
void PinDriverLibraries() { dl_iterate_phdr(&PinIfDriver, nullptr); }

}  // namespace

tbGLTestContext::tbGLTestContext(int32 width, int32 height, std::vector<std::string> switches,
                                 tbDisplayBackend* backend) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    m_folder.reset(new tbTempFolder());
    tbFileReader::SetSaveFolderName("GLTest");
    tbFileReader::InitSaveFolder();

    m_args = {"test", "-window"};
    for (const std::string& s : switches) m_args.push_back(s);
    for (std::string& s : m_args) m_argv.push_back(&s[0]);
    m_argv.push_back(nullptr);
    tbCommandLine::Set((int32)m_args.size(), m_argv.data());
    tbSetDebuggerPresentOverride(0);

    SDL_Init(SDL_INIT_VIDEO);
    tbRenderPass::InstallDeviceHooks();
    m_device = new tbRenderDevice(backend);
    PinDriverLibraries();
    m_device->SetScreenSize(width, height, false);
    m_device->Init();
    m_device->BeginFrame();
}

tbGLTestContext::~tbGLTestContext() {
    delete m_device;
    SDL_Quit();
    tbCommandLine::Set(0, nullptr);
    tbSetDebuggerPresentOverride(-1);
    m_folder.reset();
}

std::vector<uint32> tbGLTestContext::ReadPixels(int32 x, int32 y, int32 w, int32 h) {
    std::vector<uint32> pixels((size_t)w * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

uint32 tbGLTestContext::ReadPixel(int32 x, int32 y) { return ReadPixels(x, y, 1, 1)[0]; }
