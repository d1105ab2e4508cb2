// Whole gameplay frames of the sample data: the enemy gym (the hero, the enemies of its first
// room, the hero's attacks and their effects and the HUD) and the first stage (its layers,
// decor and enemies as the level starts), updated and drawn and presented as the main loop
// does, at 1600 x 900 (the main target at k = 4, shown as it is) and at 1920 x 1080 (the same
// target stretched to the window).
//
// Anchor in the same process: the clear-and-swap floor, a frame with nothing in its passes,
// its whole target cleared and its whole picture presented: what a frame costs before the game
// draws anything when everything on screen changes. (A software renderer's frame otherwise
// puts back and presents only what changed since the last one, which for a frame with
// nothing in it is nothing.) Each scene's benchmark measures that
// floor again in its own run, just before the level starts, and reports the ratios of the two:
// of the wall time ("x_floor") and of the process's CPU time, the software renderer's threads
// included ("x_floor_cpu", steadier on a busy machine). Under an X server (DISPLAY set, e.g.
// xvfb-run with a 1920 x 1080 screen) the frames take the real window path, as the game's do;
// without a display they go to a pbuffer, where the screen scaling's draw into it is most of
// the floor.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "heroes/HeroClasses.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbTargetChanges.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "tbBenchDevice.h"
#include "tbBenchSampleGame.h"
#include "tbSampleData.h"
#include "text/tbFont.h"
#include "world/tbEnv.h"
#include "render/tbBackdropBase.h"
#include "render/tbDrawCoverage.h"
#include "render/tbKeptPass.h"
#include "render/tbKeptTexelDraw.h"
#include "world/tbLayerOcclusion.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
/// Frames played before the timing starts: the level fades in and its enemies wake. The timed
/// frames follow at once, while the first room is still full.
constexpr int kWarmUpFrames = 120;
/// Frames of the floor measured inside the gym's own run, after a few untimed ones.
constexpr int kFloorWarmUpFrames = 30;
constexpr int kFloorFrames = 120;
/// The hero attacks (J) for a few frames in every this many: slashes, sparks and hits.
constexpr int kAttackEvery = 24;
constexpr int kAttackFrames = 4;

double ProcessCpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

/// One frame as the main loop runs it: input, the game flow, the render of all passes, present.
void PlayFrame(tbRenderDevice* device) {
    if (tbInput::Exists()) tbInput::Update(kStep);
    tbGameFlow::Update(kStep);
    device->Render(kStep);
    device->Present();
}

/// The floor: the passes rendered with nothing in them, then presented, the whole target cleared
/// and shown.
void FloorFrame(tbRenderDevice* device) {
    const bool changesOnly = tbTargetChanges::IsEnabled();
    tbTargetChanges::SetEnabled(false);
    device->Render(kStep);
    device->Present();
    tbTargetChanges::SetEnabled(changesOnly);
}

void Key(SDL_Scancode key, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    tbInput::OnSdlEvent(e);
}

int32 BuildGymWorld(int32 previous, int32 next) {
    GameStatePopulator::CreateWorldForState(previous, next);
    return 0;
}

/// The game over the sample data as the executable sets it up for play, and back down again.
class GymGame {
public:
    explicit GymGame(const std::string& folder) : m_game(folder, &BuildGymWorld, true) {}
    bool Ok() const { return m_game.Ok(); }
    const std::string& Error() const { return m_game.Error(); }

    /// Changes to `state` and plays until it stands there with no change under way.
    bool Enter(tbRenderDevice* device, int32 state) {
        tbGameFlow::ChangeState(state, 0, 0, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 600 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
            PlayFrame(device);
        }
        return tbGameFlow::GetState() == state && gkWorld::Exists();
    }

private:
    tbBenchSampleGame m_game;
};

void BM_ClearAndSwapFloor(benchmark::State& state) {
    tbBenchDevice device("GameplayFrameBench", (int)state.range(0), (int)state.range(1));
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    for (int i = 0; i < kFloorWarmUpFrames; ++i) FloorFrame(rd);
    const double cpu0 = ProcessCpuSeconds();
    int64 frames = 0;
    for (auto _ : state) {
        FloorFrame(rd);
        ++frames;
    }
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000.0 / double(frames);
}

/// False, with the benchmark skipped on the game's error, when the game could not start.
bool Started(benchmark::State& state, const GymGame& game) {
    if (game.Ok()) return true;
    state.SkipWithError(game.Error().c_str());
    return false;
}

/// The first stage entered and played through its warm-up frames; false (the run skipped, with
/// why) when the game or the scene does not start.
bool EnteredFirstStage(benchmark::State& state, GymGame& game, tbRenderDevice* rd) {
    if (!Started(state, game)) return false;
    if (!game.Enter(rd, GAMESTATE_PLAINS)) {
        state.SkipWithError("the scene never started");
        return false;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) PlayFrame(rd);
    return true;
}

/// One frame of a scene's play, as the main loop runs it; with `attacks` the hero slashes now
/// and then.
class ScenePlay {
public:
    ScenePlay(tbRenderDevice* rd, bool attacks) : m_rd(rd), m_attacks(attacks) {}
    void operator()() {
        const int phase = m_frame % kAttackEvery;
        if (m_attacks && phase == 0) Key(SDL_SCANCODE_J, true);
        if (m_attacks && phase == kAttackFrames) Key(SDL_SCANCODE_J, false);
        PlayFrame(m_rd);
        ++m_frame;
    }

private:
    tbRenderDevice* m_rd;
    bool m_attacks;
    int m_frame = 0;
};

/// A scene's frames beside the floor of the same run; `attacks` has the hero slash now and then.
void SceneFrames(benchmark::State& state, int32 gameState, bool attacks) {
    tbBenchDevice device("GameplayFrameBench", (int)state.range(0), (int)state.range(1));
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    GymGame game(device.Folder());
    if (!Started(state, game)) return;
    // The floor of this very run, before anything is in the passes (and after the first frames,
    // in which the renderer compiles its shaders).
    for (int i = 0; i < kFloorWarmUpFrames; ++i) FloorFrame(rd);
    const double floorCpu0 = ProcessCpuSeconds();
    const auto floorStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kFloorFrames; ++i) FloorFrame(rd);
    const double floorMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - floorStart).count() / kFloorFrames;
    const double floorCpuMs = (ProcessCpuSeconds() - floorCpu0) * 1000.0 / kFloorFrames;

    if (!game.Enter(rd, gameState)) {
        state.SkipWithError("the scene never started");
        return;
    }
    ScenePlay play(rd, attacks);
    for (int i = 0; i < kWarmUpFrames; ++i) play();

    tbKeptPass::ResetStats();
    const double cpu0 = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    int64 frames = 0;
    for (auto _ : state) {
        play();
        ++frames;
    }
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / double(frames);
    const double cpuMs = (ProcessCpuSeconds() - cpu0) * 1000.0 / double(frames);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["floor_cpu_ms"] = floorCpuMs;
    state.counters["x_floor"] = floorMs > 0.0 ? frameMs / floorMs : 0.0;
    state.counters["x_floor_cpu"] = floorCpuMs > 0.0 ? cpuMs / floorCpuMs : 0.0;
    // The share of frames whose HUD stood as the last frame left it.
    state.counters["hud_kept"] = double(tbKeptPass::GetStats().kept) / double(frames);
    // Asked for after the frames: a hero who fell in them reloaded the level and its env.
    tbEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    state.counters["actors"] = double(env ? env->GetRootActor()->GetChildren().GetSize() : 0);
}

void BM_EnemyGymFrame(benchmark::State& state) { SceneFrames(state, GAMESTATE_ENEMY_GYM, true); }
/// The first stage as the player finds it: no keys, the level and its enemies at work.
void BM_FirstStageFrame(benchmark::State& state) { SceneFrames(state, GAMESTATE_PLAINS, false); }
/// The same with every layer quad drawn, also those that cannot show: what leaving them out gains.
void BM_FirstStageFrameEveryQuad(benchmark::State& state) {
    tbLayerOcclusion::SetEnabled(false);
    SceneFrames(state, GAMESTATE_PLAINS, false);
    tbLayerOcclusion::SetEnabled(true);
}

/// The first stage with the hidden layer quads skipped and drawn, in pairs of frames taken
/// in turn in one run: on a shared machine the load moves by more than the cut saves between
/// two runs, within one run it weighs on both halves alike.
void BM_FirstStageFrameCutInTurn(benchmark::State& state) {
    tbBenchDevice device("GameplayFrameBench", (int)state.range(0), (int)state.range(1));
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    GymGame game(device.Folder());
    if (!EnteredFirstStage(state, game, rd)) return;
    double cpu[2] = {0.0, 0.0};
    int64 frames[2] = {0, 0};
    int64 k = 0;
    for (auto _ : state) {
        const int cut = int((k++ / 2) % 2);
        tbLayerOcclusion::SetEnabled(cut != 0);
        const double cpu0 = ProcessCpuSeconds();
        PlayFrame(rd);
        cpu[cut] += ProcessCpuSeconds() - cpu0;
        ++frames[cut];
    }
    tbLayerOcclusion::SetEnabled(true);
    const double everyQuad = frames[0] ? cpu[0] * 1000.0 / double(frames[0]) : 0.0;
    const double leftOut = frames[1] ? cpu[1] * 1000.0 / double(frames[1]) : 0.0;
    state.counters["cpu_ms_every_quad"] = everyQuad;
    state.counters["cpu_ms_left_out"] = leftOut;
    state.counters["cpu_ms_saved"] = everyQuad - leftOut;
}

/// A scene's frames with one of the software renderer's savings on (`use(true)`) and off, in
/// pairs taken in turn in one run, as the cut's benchmark does; `attacks` has the hero slash
/// now and then; `resetStats` starts the saving's own counts once the warm-up is over. CPU ms a
/// frame without and with, in `cpuMs`; false (the run skipped) when the scene does not start.
bool FramesInTurn(benchmark::State& state, int32 gameState, bool attacks, void (*use)(bool), void (*resetStats)(),
                  double cpuMs[2]) {
    tbBenchDevice device("GameplayFrameBench", (int)state.range(0), (int)state.range(1));
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    GymGame game(device.Folder());
    if (!Started(state, game)) return false;
    if (!game.Enter(rd, gameState)) {
        state.SkipWithError("the scene never started");
        return false;
    }
    ScenePlay play(rd, attacks);
    for (int i = 0; i < kWarmUpFrames; ++i) play();
    resetStats();
    double cpu[2] = {0.0, 0.0};
    int64 frames[2] = {0, 0};
    int64 k = 0;
    for (auto _ : state) {
        const int on = int((k++ / 2) % 2);
        use(on != 0);
        const double cpu0 = ProcessCpuSeconds();
        play();
        cpu[on] += ProcessCpuSeconds() - cpu0;
        ++frames[on];
    }
    use(true);
    for (int on = 0; on < 2; ++on) cpuMs[on] = frames[on] ? cpu[on] * 1000.0 / double(frames[on]) : 0.0;
    state.counters["cpu_ms_without"] = cpuMs[0];
    state.counters["cpu_ms_with"] = cpuMs[1];
    state.counters["cpu_ms_saved"] = cpuMs[0] - cpuMs[1];
    return true;
}

/// The plain layers painted on the CPU into the frame's first picture and not (the
/// rasteriser drawing them). The base's own counts show it held its layers on the frames
/// meant to have it.
void BaseInTurn(benchmark::State& state, int32 gameState, bool attacks) {
    double cpuMs[2];
    if (!FramesInTurn(state, gameState, attacks, &tbBackdropBase::SetEnabled, &tbBackdropBase::ResetStats, cpuMs)) {
        return;
    }
    const tbBackdropBase::Stats& stats = tbBackdropBase::GetStats();
    const double based = double(state.iterations()) / 2.0;
    // Of the frames meant to start from the base, the share that did, and what they held.
    state.counters["base_frames"] = based > 0 ? double(stats.frames) / based : 0.0;
    state.counters["quads_in_base"] = stats.frames ? double(stats.quadsInBase) / double(stats.frames) : 0.0;
    state.counters["abandoned"] = double(stats.abandoned);
}

/// Figures drawn only where their texels are not clear, and without the discard where none is,
/// and drawn whole.
void KeptTexelsInTurn(benchmark::State& state, int32 gameState, bool attacks) {
    double cpuMs[2];
    if (!FramesInTurn(state, gameState, attacks, &tbKeptTexelDraw::SetEnabled, &tbKeptTexelDraw::ResetStats, cpuMs)) {
        return;
    }
    const tbKeptTexelDraw::Stats& stats = tbKeptTexelDraw::GetStats();
    const double frames = double(state.iterations()) / 2.0;
    state.counters["cut_quads"] = frames > 0 ? double(stats.cutQuads) / frames : 0.0;
    state.counters["opaque_draws"] = frames > 0 ? double(stats.opaqueDraws) / frames : 0.0;
    state.counters["out_of_sight"] = frames > 0 ? double(stats.outOfSight) / frames : 0.0;
}

void BM_FirstStageFrameBaseInTurn(benchmark::State& state) { BaseInTurn(state, GAMESTATE_PLAINS, false); }
void BM_EnemyGymFrameBaseInTurn(benchmark::State& state) { BaseInTurn(state, GAMESTATE_ENEMY_GYM, true); }
/// Clears of the main target made as copies of a cleared one, and made by the driver.
void ClearCopiesInTurn(benchmark::State& state, int32 gameState, bool attacks) {
    double cpuMs[2];
    FramesInTurn(
        state, gameState, attacks, &tbRenderTarget::SetClearByCopy, [] {}, cpuMs);
}

/// Frames whose start is put back, and whose present is copied, only where frames changed the
/// target, and wholly. The counts say how many of the frames meant to do so did.
void ChangesOnlyInTurn(benchmark::State& state, int32 gameState, bool attacks) {
    double cpuMs[2];
    if (!FramesInTurn(state, gameState, attacks, &tbTargetChanges::SetEnabled, &tbTargetChanges::ResetStats, cpuMs)) {
        return;
    }
    const tbTargetChanges::Stats& stats = tbTargetChanges::GetStats();
    const double frames = double(state.iterations()) / 2.0;
    state.counters["part_starts"] = frames > 0 ? double(stats.starts) / frames : 0.0;
    state.counters["part_presents"] = frames > 0 ? double(stats.presents) / frames : 0.0;
}

/// The HUD left as the last frame drew it wherever its draws are the same, and drawn every
/// frame; the count says how many of the frames meant to keep it did.
void KeptHudInTurn(benchmark::State& state, int32 gameState, bool attacks) {
    double cpuMs[2];
    if (!FramesInTurn(state, gameState, attacks, &tbKeptPass::SetEnabled, &tbKeptPass::ResetStats, cpuMs)) return;
    const double frames = double(state.iterations()) / 2.0;
    state.counters["hud_kept"] = frames > 0 ? double(tbKeptPass::GetStats().kept) / frames : 0.0;
}

void BM_FirstStageFrameKeptHudInTurn(benchmark::State& state) { KeptHudInTurn(state, GAMESTATE_PLAINS, false); }
void BM_EnemyGymFrameKeptHudInTurn(benchmark::State& state) { KeptHudInTurn(state, GAMESTATE_ENEMY_GYM, true); }

void BM_FirstStageFrameChangesOnlyInTurn(benchmark::State& state) { ChangesOnlyInTurn(state, GAMESTATE_PLAINS, false); }
void BM_EnemyGymFrameChangesOnlyInTurn(benchmark::State& state) { ChangesOnlyInTurn(state, GAMESTATE_ENEMY_GYM, true); }

void BM_FirstStageFrameClearCopiesInTurn(benchmark::State& state) { ClearCopiesInTurn(state, GAMESTATE_PLAINS, false); }
void BM_EnemyGymFrameClearCopiesInTurn(benchmark::State& state) { ClearCopiesInTurn(state, GAMESTATE_ENEMY_GYM, true); }
void BM_FirstStageFrameKeptTexelsInTurn(benchmark::State& state) { KeptTexelsInTurn(state, GAMESTATE_PLAINS, false); }
void BM_EnemyGymFrameKeptTexelsInTurn(benchmark::State& state) { KeptTexelsInTurn(state, GAMESTATE_ENEMY_GYM, true); }

/// Not a timing: one frame of the first stage with the layer draws' pixels counted, printed as
/// a table (what each layer covers, discards, writes opaque, and what is drawn again over it).
void BM_FirstStageLayerPixels(benchmark::State& state) {
    tbBenchDevice device("GameplayFrameBench", (int)state.range(0), (int)state.range(1));
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    GymGame game(device.Folder());
    if (!EnteredFirstStage(state, game, rd)) return;
    // The same frame twice: every layer quad drawn, then only those that can show.
    uint64 covered[2] = {0, 0};
    for (auto _ : state) {
        for (int cut = 0; cut < 2; ++cut) {
            tbLayerOcclusion::SetEnabled(cut != 0);
            tbLayerOcclusion::ResetSkipped();
            tbDrawCoverage::Begin(1600, 900);
            rd->Render(kStep);
            rd->Present();
            tbDrawCoverage::End();
            std::fprintf(stderr, "%s:\n%s%llu quads skipped\n", cut ? "only what can show" : "every quad",
                         tbDrawCoverage::Format().c_str(), (unsigned long long)tbLayerOcclusion::GetSkippedQuads());
            for (const tbDrawCoverage::Row& r : tbDrawCoverage::GetRows()) covered[cut] += r.m_covered;
        }
    }
    tbLayerOcclusion::SetEnabled(true);
    state.counters["layer_pixels"] = double(covered[0]);
    state.counters["layer_pixels_cut"] = double(covered[1]);
}

/// Not a timing: one frame of the enemy gym, in play, with every draw's pixels counted.
void BM_EnemyGymDrawPixels(benchmark::State& state) {
    tbBenchDevice device("GameplayFrameBench", (int)state.range(0), (int)state.range(1));
    tbRenderDevice* rd = tbRenderDevice::GetInstance();
    GymGame game(device.Folder());
    if (!Started(state, game)) return;
    if (!game.Enter(rd, GAMESTATE_ENEMY_GYM)) {
        state.SkipWithError("the scene never started");
        return;
    }
    ScenePlay play(rd, true);
    for (int i = 0; i < kWarmUpFrames; ++i) play();
    for (auto _ : state) {
        tbDrawCoverage::Begin(1600, 900);
        play();
        tbDrawCoverage::End();
        std::fprintf(stderr, "%s", tbDrawCoverage::Format().c_str());
    }
}

// A scene's run builds the sample data and boots the level: a fixed number of frames keeps it
// to one run, four seconds of play. Both window sizes: the main target shown as it is, and
// stretched by 1.2.
BENCHMARK(BM_ClearAndSwapFloor)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EnemyGymFrame)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageFrame)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageFrameEveryQuad)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageFrameCutInTurn)
    ->Args({1600, 900})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageFrameBaseInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EnemyGymFrameBaseInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageFrameKeptTexelsInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EnemyGymFrameKeptTexelsInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageFrameChangesOnlyInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EnemyGymFrameChangesOnlyInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageFrameClearCopiesInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EnemyGymFrameClearCopiesInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageFrameKeptHudInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EnemyGymFrameKeptHudInTurn)
    ->Args({1600, 900})
    ->Args({1920, 1080})
    ->Iterations(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstStageLayerPixels)->Args({1600, 900})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnemyGymDrawPixels)->Args({1600, 900})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
