// The computer fighters' navigation over the sample data's battle gym (its floor with a gap and
// wrap, platforms, ledge, step, overhang, hanging walls and hazards) and three stage arenas (the
// spring deck, the pistons, the citadel): the graph built from the arena as the match reads it,
// and one route across the gym.
#include <benchmark/benchmark.h>

#include <iterator>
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
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "heroes/HeroClasses.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderDevice.h"
#include "scene/tbEntityFactory.h"
#include "tbBenchDevice.h"
#include "tbBenchSampleGame.h"
#include "tbSampleBattleGym.h"
#include "tbSampleData.h"
#include "text/tbFont.h"
#include "versus/BattleNavArena.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleNavMover.h"
#include "versus/BattleSettings.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
/// Frames after the gym starts: its wrap areas pair and the match reads the arena again.
constexpr int kSettleFrames = 60;

int32 BuildWorld(int32 previous, int32 next) {
    GameStatePopulator::CreateWorldForState(previous, next);
    return 0;
}

void PlayFrame(tbRenderDevice* device) {
    if (tbInput::Exists()) tbInput::Update(kStep);
    tbGameFlow::Update(kStep);
    device->Render(kStep);
    device->Present();
}

/// The arena of a versus state as its match read it; false when the match never started.
bool ReadArena(const std::string& folder, tbRenderDevice* device, int32 stage, BattleNavArena* out,
               std::string* error) {
    const tbBenchSampleGame game(folder, &BuildWorld);
    if (!game.Ok()) {
        *error = game.Error();
        return false;
    }
    BattleSettings::Reset();
    BattleSettings::SetSlotCharacter(0, 0);
    BattleSettings::SetSlotCharacter(1, 0);
    BattleSettings::SetSlotComputerLevel(1, 1);
    tbGameFlow::ChangeState(stage, 0, 0, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 600 && (tbGameFlow::GetState() != stage || tbGameFlow::IsChangingState()); ++i)
        PlayFrame(device);
    for (int i = 0; i < kSettleFrames; ++i) PlayFrame(device);
    const BattleNavManager* nav = GetBattleNavigationData();
    const bool ok = nav && nav->HasArena();
    if (ok) *out = nav->GetArena();
    if (!ok) *error = "the match read no arena";
    BattleSettings::Reset();
    return ok;
}

/// The gym and the stage arenas measured, read once for every benchmark: booting a match costs
/// far more than what is measured.
constexpr int32 kMeasuredStages[] = {GAMESTATE_BATTLE_GYM, GAMESTATE_BATTLE_VUVAVARUV, GAMESTATE_BATTLE_GEARWORK_SPIRE2,
                                     GAMESTATE_BATTLE_CINDER_CITADEL};
const BattleNavArena* ArenaOf(int32 stage, std::string* error) {
    static BattleNavArena arenas[std::size(kMeasuredStages)];
    static bool read = false, ok[std::size(kMeasuredStages)] = {};
    static std::string why;
    if (!read) {
        read = true;
        tbBenchDevice device("BattleNavBench");
        for (size_t i = 0; i < std::size(kMeasuredStages); ++i)
            ok[i] = ReadArena(device.Folder(), tbRenderDevice::GetInstance(), kMeasuredStages[i], &arenas[i], &why);
    }
    for (size_t i = 0; i < std::size(kMeasuredStages); ++i) {
        if (kMeasuredStages[i] == stage && ok[i]) return &arenas[i];
    }
    *error = why.empty() ? "no such arena read" : why;
    return nullptr;
}

void BM_GymRoute(benchmark::State& state) {
    std::string error;
    const BattleNavArena* arena = ArenaOf(GAMESTATE_BATTLE_GYM, &error);
    if (!arena) {
        state.SkipWithError(error.c_str());
        return;
    }
    namespace gym = tbSampleBattleGym;
    BattleNavGraph graph;
    graph.Build(*arena, BattleNavMover());
    // From the floor's far right, over the gap, to the far left floor under the ledge.
    const f32 fromX = 12.0f, toX = gym::kGapX - gym::kGapHalfWidth - 2.0f;
    const int32 from = graph.FindStandingSurface(fromX, gym::kFloorTop);
    const int32 to = graph.FindStandingSurface(toX, gym::kFloorTop);
    BattleNavGraph::Route route;
    if (!graph.FindRoute(from, fromX, to, toX, &route)) {
        state.SkipWithError("no route across the gym");
        return;
    }
    for (auto _ : state) {
        graph.FindRoute(from, fromX, to, toX, &route);
        benchmark::DoNotOptimize(route.count);
    }
    state.counters["links"] = double(route.count);
}

/// An arena's graph: the gym's, the spring deck's, the pistons' (rebuilt every quarter second
/// while they travel) and the citadel's.
void BM_BuildArenaGraph(benchmark::State& state) {
    std::string error;
    const BattleNavArena* arena = ArenaOf(int32(state.range(0)), &error);
    if (!arena) {
        state.SkipWithError(error.c_str());
        return;
    }
    BattleNavGraph graph;
    for (auto _ : state) {
        graph.Build(*arena, BattleNavMover());
        benchmark::DoNotOptimize(graph.GetLinkCount());
    }
    state.counters["boxes"] = double(arena->boxes.size());
    state.counters["surfaces"] = double(graph.GetSurfaceCount());
    state.counters["links"] = double(graph.GetLinkCount());
}

BENCHMARK(BM_BuildArenaGraph)
    ->Arg(GAMESTATE_BATTLE_GYM)
    ->Arg(GAMESTATE_BATTLE_VUVAVARUV)
    ->Arg(GAMESTATE_BATTLE_GEARWORK_SPIRE2)
    ->Arg(GAMESTATE_BATTLE_CINDER_CITADEL)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GymRoute)->Unit(benchmark::kMicrosecond);

}  // namespace
