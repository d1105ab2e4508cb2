#include "tbSoundTestProject.h"

#include "core/tbHash.h"
#include "platform/tbSoundEventSystem.h"

namespace tbSoundTestProject {
namespace {
const tbSoundGroupDesc kGroups[] = {
    {"music", -1},
    {"effect", -1},
    {"ui", 1},
    {"m", 1},
};

const tbSoundEventDesc kEvents[kEventCount] = {
    {"title", 0, 10.0f, 2.0f, 8.0f, -1, 1, 2, 1.0f, 0}, {"select", 2, 0.5f, 0.0f, 0.0f, 0, 2, 0, 0.0f, 0},
    {"back", 2, 0.25f, 0.0f, 0.0f, 0, 1, 0, 0.0f, 1},   {"roar", 3, 1.0f, 0.0f, 0.0f, 0, 1, 0, 0.0f, 0},
    {"silent", 3, 0.0f, 0.0f, 0.0f, 0, 1, 0, 0.0f, 0},
};

const tbSoundProjectDesc kProject = {kGroups, 4, kEvents, kEventCount};

const char* const kEventNames[kEventCount] = {"music_title", "ui_select", "ui_back", "boss_roar", "silent"};
tbSoundEventEntry s_events[kEventCount];

const char* const kGroupNames[] = {"MUSIC", "EFFECT", "EFFECT_UI", "EFFECT_M", "AMBIENCE"};
tbSoundGroupEntry s_groups[5];
}  // namespace

const char kProjectPath[] = "test.fev";

tbSoundInitData MakeInitData(int32 eventChannels, tbSoundPlayCallback callback) {
    tbSoundEventSystem::RegisterProject(kProjectPath, &kProject);
    for (int32 i = 0; i < kEventCount; ++i) s_events[i] = {kEventNames[i], tbHash::HashString(kEventNames[i])};
    for (int32 i = 0; i < 5; ++i) s_groups[i] = {kGroupNames[i], tbHash::HashString(kGroupNames[i]), 0, 7, nullptr};
    tbSoundInitData init = {};
    init.project = kProjectPath;
    init.sceneCount = 3;
    init.events = s_events;
    init.eventCount = kEventCount;
    init.groups = s_groups;
    init.groupCount = 5;
    init.eventChannels = eventChannels;
    init.playCallback = callback;
    return init;
}

void Init(int32 eventChannels, tbSoundPlayCallback callback) {
    const tbSoundInitData init = MakeInitData(eventChannels, callback);
    tbSoundManager::GetInstance().Init(&init);
}

tbSoundGroupEntry* Groups() { return s_groups; }
int32 GroupCount() { return 5; }

}  // namespace tbSoundTestProject
