// Sound projects ("sound.fev", the text form) from arbitrary bytes, loaded by the event layer
// as the sound manager loads it: then the groups are walked and every event is started,
// stopped, moved and timed through updates of several lengths.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/tbSoundEventSystem.h"
#include "platform/tbSoundOutput.h"
#include "tbFuzzSetup.h"

namespace {
volatile int32 g_sink;
std::string* g_path;

void WalkGroup(tbSoundEventGroup* group, int depth) {
    if (!group || depth > 32) return;
    const char* name = nullptr;
    group->GetInfo(&name);
    group->LoadEventData(0, depth & 1);
    int32 count = 0;
    group->GetNumGroups(&count);
    for (int32 i = 0; i < count && i < 64; ++i) {
        tbSoundEventGroup* child = nullptr;
        group->GetGroupByIndex(i, false, &child);
        WalkGroup(child, depth + 1);
    }
    g_sink = count + (name ? name[0] : 0);
}

int32 OnEvent(tbSoundEventInstance*, int32 type, void*, void*, void*) {
    g_sink = type;
    return 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* folder = std::getenv("TMPDIR");
    g_path = new std::string(std::string(folder && folder[0] ? folder : "/tmp") + "/fuzz_sound_" +
                             std::to_string(getpid()) + ".fev");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    FILE* file = std::fopen(g_path->c_str(), "wb");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    tbSoundEventSystem* system = nullptr;
    if (tbSoundEventSystem::Create(&system) != 0 || !system) return 0;
    tbSoundOutput* output = nullptr;
    system->GetSystemObject(&output);
    output->SetOutput(kSoundOutput_NoSound);
    system->Init(32);
    tbSoundEventProject* project = nullptr;
    if (system->Load(g_path->c_str(), &project) == 0 && project) {
        int32 groups = 0;
        project->GetNumGroups(&groups);
        for (int32 i = 0; i < groups && i < 64; ++i) {
            tbSoundEventGroup* group = nullptr;
            project->GetGroupByIndex(i, false, &group);
            WalkGroup(group, 0);
        }
        const int32 events = system->GetEventCount();
        for (int32 round = 0; round < 3; ++round) {
            for (int32 id = -1; id <= events && id < 256; ++id) {
                tbSoundEventInstance* event = nullptr;
                if (system->GetEventBySystemID(id, 1, &event) != 0 || !event) continue;
                event->SetCallback(&OnEvent, nullptr);
                event->Start();
                tbSoundEventParameter* parameter = nullptr;
                if (event->GetParameterByIndex(round, &parameter) == 0 && parameter) parameter->SetValue(0.5f);
                tbSoundEventInfo info;
                event->GetInfo(&info);
                if (round == 1) event->Stop(id & 1);
                if (round == 2) {
                    system->Update(0.0f);  // the sound starts, and its channel can be moved
                    event->SetChannelPosition(0, 0xFFFFFFFFu, kSoundTimeUnit_Ms);
                }
            }
            for (const f32 dt : {0.0f, 1.0f / 60.0f, 0.5f, 10.0f, 5000.0f}) system->Update(dt);
        }
    }
    system->Release();
    std::remove(g_path->c_str());
    return 0;
}
