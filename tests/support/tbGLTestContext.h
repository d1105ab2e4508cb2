#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/tbTypes.h"

class tbDisplayBackend;
class tbRenderDevice;
class tbTempFolder;

/// A real render device for tests: SDL's video (the dummy driver when there is no display,
/// where EGL runs surfaceless on a pbuffer), a temporary folder as working and save folder,
/// window mode at the given size, Init done and the first frame begun. One per test.
class tbGLTestContext {
public:
    /// Extra command-line switches (e.g. "-lowres") apply to the device's start-up; a backend
    /// given is the device's (it takes it over), else the SDL window with EGL.
    explicit tbGLTestContext(int32 width = 800, int32 height = 480, std::vector<std::string> switches = {},
                             tbDisplayBackend* backend = nullptr);
    ~tbGLTestContext();

    tbRenderDevice* Device() const { return m_device; }
    const tbTempFolder& Folder() const { return *m_folder; }

    /// RGBA words (red lowest) of the bound framebuffer, rows bottom-up.
    static std::vector<uint32> ReadPixels(int32 x, int32 y, int32 w, int32 h);
    static uint32 ReadPixel(int32 x, int32 y);

private:
    tbRenderDevice* m_device = nullptr;
    std::unique_ptr<tbTempFolder> m_folder;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};
