#pragma once

#include <memory>
#include <string>

class tbRenderDevice;

/// A headless render device for frame benchmarks: surfaceless EGL without a display, a
/// throw-away save folder (also the working directory), a window of the given size (1600 x
/// 900 unless told), passes installed.
class tbBenchDevice {
public:
    explicit tbBenchDevice(const char* name, int width = 1600, int height = 900);
    ~tbBenchDevice();
    tbBenchDevice(const tbBenchDevice&) = delete;
    tbBenchDevice& operator=(const tbBenchDevice&) = delete;

    const std::string& Folder() const { return m_folder; }
    /// One whole frame of whatever the passes hold: render, wait for the GPU, end the frame.
    /// With nothing added it is the frame benchmarks' anchor, the empty frame.
    void RenderFrame(float dt);

private:
    std::string m_folder;
    std::unique_ptr<tbRenderDevice> m_device;
};
