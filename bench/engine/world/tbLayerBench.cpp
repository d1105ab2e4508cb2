// Layer rebuild and draw: a three-layer level that fills the view, the camera panning across
// the rebuild thresholds. Per frame: update (camera and layer placement, rebuilds included),
// submit (the passes' draw calls), completion (glFinish); p95 and p99 of the whole frame.
// Its anchor in the same run is the empty frame of the same device: no layers loaded.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/tbCommandLine.h"
#include "core/tbDebugger.h"
#include "data/tbFileReader.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "tbBenchDevice.h"
#include "tbLayerWriter.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint32 kW = 25, kH = 15;  // 16-pixel tiles: one room is one screen

/// Three layers of 24 x 3 screen-sized rooms: the play field and two parallax backgrounds,
/// the farthest one in the second batch (and buffer) of its layer.
tbLayerWriter ThreeLayers() {
    tbLayerWriter w(16, kW, kH);
    tbLayerWriter::Image image;
    image.width = 64;
    image.height = 64;
    image.pixels.resize(64 * 64);
    for (uint32 i = 0; i < 64 * 64; ++i) image.pixels[i] = 0xff000000u | (i * 0x010305u);
    const uint32 tiles = w.AddImage(image);
    std::vector<f32> uvs;
    for (uint32 n = 0; n < 16; ++n) {
        const f32 u = f32(n % 4) / 4.0f, v = f32(n / 4) / 4.0f;
        uvs.insert(uvs.end(), {u, v, u + 0.25f, v + 0.25f});
    }
    const uint32 uvBase = w.AddUvs(uvs);
    const struct {
        const char* name;
        f32 parallax, depth;
        uint32 every;  // one tile in `every` cells
        uint16 batchBit;
    } layers[] = {{"PF_MAIN", 0.0f, 0.0f, 2, 0}, {"BG_NEAR", 0.3f, 20.0f, 2, 0}, {"BG_FAR", 0.6f, 40.0f, 3, 0x1000}};
    for (const auto& l : layers) {
        tbLayerWriter::Layer layer;
        layer.name = l.name;
        layer.parallaxX = layer.parallaxY = l.parallax;
        layer.depth = l.depth;
        layer.batches = {{1, tiles, 0, 0, uvBase}, {0, tiles, 0, 0, uvBase}};
        layer.roomsAcross = 24;
        layer.roomsDown = 3;
        layer.originX = 0.8f;
        layer.originY = 0.8f;
        for (uint32 r = 0; r < 24 * 3; ++r) {
            std::vector<uint16> room(kW * kH, 0);
            for (uint32 t = 0; t < kW * kH; ++t) {
                if ((t + r) % l.every == 0) room[t] = uint16(1 + (l.batchBit | ((t + r) % 16) | 0x8000u));
            }
            layer.rooms.push_back(room);
        }
        w.AddLayer(layer);
    }
    return w;
}

f64 Percentile(std::vector<f64> v, f64 p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * f64(v.size())))];
}

void BM_LayerPanAndDraw(benchmark::State& state) {
    tbBenchDevice device("LayerBench");
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    std::string error;
    if (!ThreeLayers().WriteFile("bench.ltb", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    tbGameCamera camera;
    camera.SetIgnoreBounds(true);
    tbRenderPass::SetGameCamera(&camera);
    tbRenderPass::ResetCameras();
    tbLayerManager layers;
    if (!layers.Load("bench.ltb")) {
        state.SkipWithError("layer file did not load");
        return;
    }
    layers.SetCamera(&camera);
    const f32 speed = (f32)state.range(0) / 10.0f;  // units per frame
    const f32 dt = 1.0f / 60.0f;
    using Clock = std::chrono::steady_clock;
    std::vector<f64> update, submit, finish, total;
    f32 x = 20.0f;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        x += speed;
        if (x > 900.0f) x = 20.0f;
        camera.SetPosition(tbVector3(x, -36.0f + 8.0f * std::sin(x * 0.05f), 0.0f));
        camera.Update(dt);
        layers.Update(dt);
        const Clock::time_point t1 = Clock::now();
        rd->Render(dt);
        const Clock::time_point t2 = Clock::now();
        glFinish();
        const Clock::time_point t3 = Clock::now();
        rd->EndFrame();
        update.push_back(std::chrono::duration<f64, std::milli>(t1 - t0).count());
        submit.push_back(std::chrono::duration<f64, std::milli>(t2 - t1).count());
        finish.push_back(std::chrono::duration<f64, std::milli>(t3 - t2).count());
        total.push_back(std::chrono::duration<f64, std::milli>(t3 - t0).count());
    }
    const f64 frames = f64(total.size());
    auto mean = [frames](const std::vector<f64>& v) {
        f64 s = 0.0;
        for (f64 d : v) s += d;
        return frames > 0 ? s / frames : 0.0;
    };
    state.counters["update_ms"] = mean(update);
    state.counters["submit_ms"] = mean(submit);
    state.counters["finish_ms"] = mean(finish);
    state.counters["frame_p95_ms"] = Percentile(total, 0.95);
    state.counters["frame_p99_ms"] = Percentile(total, 0.99);
    state.counters["update_p99_ms"] = Percentile(update, 0.99);
    state.counters["rebuilds_per_frame"] = frames > 0 ? f64(layers.GetRebuildCount()) / frames : 0.0;
    state.counters["dropped_tiles"] = f64(layers.GetDroppedQuads());
    layers.Unload();
    rd->EndFrame();
    tbRenderPass::SetGameCamera(nullptr);
    tbRenderPass::ResetCameras();
}

void BM_EmptyFrame(benchmark::State& state) {
    tbBenchDevice device("LayerBench");
    for (auto _ : state) device.RenderFrame(1.0f / 60.0f);
}

}  // namespace

// Slow pans rebuild every few dozen frames, fast ones every few frames.
BENCHMARK(BM_LayerPanAndDraw)->Arg(5)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
