// Cost of starting, following and finishing sounds through the pooled slots, beside the
// same frames with nothing started; and event look-up by name beside a std::unordered_map
// of the same names, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>

#include "core/tbHash.h"
#include "platform/tbSoundEventSystem.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"

namespace {
const tbSoundGroupDesc kGroups[] = {{"fx", -1}};
const tbSoundEventDesc kEvents[] = {
    {"hit", 0, 0.05f, 0.0f, 0.0f, 0, 64, 0, 0.0f, 0},
    {"step", 0, 0.2f, 0.0f, 0.0f, 0, 64, 0, 0.0f, 0},
};
const tbSoundProjectDesc kProject = {kGroups, 1, kEvents, 2};
tbSoundEventEntry s_events[] = {{"hit", 0}, {"step", 0}};

void StartManager(int32 channels) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tbSoundEventSystem::RegisterProject("bench.fev", &kProject);
    for (tbSoundEventEntry& e : s_events) e.hash = tbHash::HashString(e.name);
    tbSoundInitData init = {};
    init.project = "bench.fev";
    init.sceneCount = 3;
    init.events = s_events;
    init.eventCount = 2;
    init.eventChannels = channels;
    tbSoundManager::GetInstance().Init(&init);
}

// One frame of a busy scene: a burst of sounds started and followed, then the layer's update.
void BM_PlayAndFinish(benchmark::State& state) {
    const int32 perFrame = static_cast<int32>(state.range(0));
    StartManager(256);
    tbSoundManager& manager = tbSoundManager::GetInstance();
    tbSoundScene* scene = manager.GetScene(0);
    tbSoundHandle handles[64];
    for (auto _ : state) {
        for (int32 i = 0; i < perFrame; ++i) scene->Play(handles[i], i & 1);
        manager.UpdateEventSystem(0.1f);
        manager.UpdateEventSystem(0.15f);
        benchmark::DoNotOptimize(handles[0].IsEmpty());
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
    manager.Shutdown();
}
BENCHMARK(BM_PlayAndFinish)->Arg(8)->Arg(64);

// The frames of the case above with no sound started: the event layer's own update.
void BM_UpdateOnly(benchmark::State& state) {
    StartManager(256);
    tbSoundManager& manager = tbSoundManager::GetInstance();
    for (auto _ : state) {
        manager.UpdateEventSystem(0.1f);
        manager.UpdateEventSystem(0.15f);
        benchmark::ClobberMemory();
    }
    manager.Shutdown();
}
BENCHMARK(BM_UpdateOnly);

// Looking an event up by name, as screens do when they start.
void BM_FindEvent(benchmark::State& state) {
    StartManager(16);
    for (auto _ : state) benchmark::DoNotOptimize(tbSoundManager::GetInstance().FindEvent("step"));
    tbSoundManager::GetInstance().Shutdown();
}
BENCHMARK(BM_FindEvent);

void BM_MapFindEvent(benchmark::State& state) {
    std::unordered_map<std::string, int32> events;
    for (int32 i = 0; i < 2; ++i) events.emplace(s_events[i].name, i);
    const char* name = "step";
    for (auto _ : state) {
        benchmark::DoNotOptimize(name);
        const auto it = events.find(name);
        benchmark::DoNotOptimize(it == events.end() ? -1 : it->second);
    }
}
BENCHMARK(BM_MapFindEvent);
}  // namespace
