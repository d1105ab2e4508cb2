#include "ObjectSoundLog.h"

#include <algorithm>
#include <string>

#include "core/tbHash.h"
#include "platform/tbSoundEventSystem.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"

namespace ObjectSoundLog {
namespace {

constexpr const char kProjectPath[] = "objects_test.fev";
const tbSoundGroupDesc kGroups[] = {{"effect", -1}};

std::vector<std::string> s_names;
std::vector<tbSoundEventDesc> s_descs;
std::vector<tbSoundEventEntry> s_entries;
tbSoundGroupEntry s_groups[1];
tbSoundProjectDesc s_project;
std::vector<int32> s_played;

int32 Record(tbSoundEvent* event) {
    s_played.push_back(event->GetEventId());
    return 0;
}

}  // namespace

void Start(f32 eventSeconds) {
    if (s_names.empty()) {
        for (int32 i = 0; i < kEventCount; ++i) s_names.push_back("event" + std::to_string(i));
        for (int32 i = 0; i < kEventCount; ++i) {
            s_descs.push_back({s_names[size_t(i)].c_str(), 0, 0.5f, 0.0f, 0.0f, 0, 8, 0, 0.1f, 1});
            s_entries.push_back({s_names[size_t(i)].c_str(), tbHash::HashString(s_names[size_t(i)].c_str())});
        }
        s_project = {kGroups, 1, s_descs.data(), kEventCount};
    }
    for (tbSoundEventDesc& desc : s_descs) desc.length = eventSeconds;
    tbSoundEventSystem::RegisterProject(kProjectPath, &s_project);
    s_groups[0] = {"EFFECT", tbHash::HashString("EFFECT"), 0, 0, nullptr};
    tbSoundInitData init = {};
    init.project = kProjectPath;
    init.sceneCount = 3;
    init.events = s_entries.data();
    init.eventCount = kEventCount;
    init.groups = s_groups;
    init.groupCount = 1;
    init.eventChannels = 64;
    init.playCallback = &Record;
    s_played.clear();
    tbSoundManager::GetInstance().Init(&init);
}

void Stop() { tbSoundManager::GetInstance().Shutdown(); }

const std::vector<int32>& Played() { return s_played; }

void Clear() { s_played.clear(); }

int32 Count(int32 event) { return int32(std::count(s_played.begin(), s_played.end(), event)); }

}  // namespace ObjectSoundLog
