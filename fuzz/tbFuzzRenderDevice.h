#pragma once

// A render device for the targets whose readers make GL objects (textures, programs): SDL's
// dummy video driver leaves EGL on its surfaceless platform with a pbuffer, so the objects
// are real. Made once per process and kept to its end.
#include <SDL.h>

#include <cstdlib>

#include "core/tbCommandLine.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"

inline tbRenderDevice* tbFuzzStartRenderDevice() {
    static char program[] = "fuzz";
    static char window[] = "-window";
    static char* argv[] = {program, window, nullptr};
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    tbCommandLine::Set(2, argv);
    SDL_Init(SDL_INIT_VIDEO);
    tbRenderPass::InstallDeviceHooks();
    tbRenderDevice* device = new tbRenderDevice();
    device->SetScreenSize(400, 240, false);
    device->Init();
    device->BeginFrame();
    return device;
}
