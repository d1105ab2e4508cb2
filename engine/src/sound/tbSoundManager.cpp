#include "sound/tbSoundManager.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "platform/tbSoundEventSystem.h"
#include "platform/tbSoundOutput.h"
#include "platform/tbSoundResult.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundScene.h"

namespace {
const int32 kMaxGroups = 256;
const int32 kMaxNameLength = 512;
const int32 kLayerChannels = 256;
const int32 kEventQueueSize = 256;

// The layer's memory comes from the C heap, which is safe on the layer's own threads.
void* SoundAlloc(uint32 size) { return std::malloc(size); }
void* SoundRealloc(void* block, uint32 size) { return std::realloc(block, size); }
void SoundFree(void* block) { std::free(block); }

// A failing layer call is logged and start-up goes on: a machine whose audio cannot start
// still plays the game, silently.
bool ReportInit(int32 result) {
    if (result == kSoundResult_Ok) return false;
    tbLog("tbSoundManager::Init() error %s\n", tbSoundResultString(result));
    return true;
}

void ReportLoadGroup(int32 result) {
    if (result != kSoundResult_Ok) tbLog("tbSoundManager::LoadGroup() error %s\n", tbSoundResultString(result));
}

void CopyUpper(char* out, const char* in, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const char c = in[i];
        out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    out[length] = '\0';
}
}  // namespace

tbSoundManager::tbSoundManager()
    : m_system(nullptr), m_eventSystem(nullptr), m_project(nullptr), m_sceneCount(0), m_scenes(nullptr),
      m_events(nullptr), m_eventCount(0), m_groups(nullptr), m_groupCount(0), m_extra(nullptr), m_extraCount(0),
      m_playCallback(nullptr), m_eventChannelCount(0), m_eventSlots(nullptr), m_eventChannels(0), m_paused(0),
      m_failed(0), m_initialised(0) {}

tbSoundManager::~tbSoundManager() { Shutdown(); }

tbSoundManager& tbSoundManager::GetInstance() {
    static tbSoundManager s_instance;
    return s_instance;
}

void tbSoundManager::Init(const tbSoundInitData* init) {
    TB_ASSERT(init);
    if (!init) return;
    if (m_initialised) {
        tbLog("tbSoundManager::Init() called while running; ignored\n");
        return;
    }
    m_initialised = 1;

    tbSoundEventSystem::SetMemoryHooks(&SoundAlloc, &SoundRealloc, &SoundFree);
    int32 r = tbSoundEventSystem::Create(&m_eventSystem);
    if (ReportInit(r)) {
        m_eventSystem = nullptr;
        m_failed = 1;
    }
    if (m_eventSystem) {
        ReportInit(m_eventSystem->GetSystemObject(&m_system));
    }

    if (m_system) {
        LogDrivers();
        ChooseOutput();
        StartEventSystem(init->project);
    }
    TakeTables(init);

    if (m_eventSystem) {
        tbSoundAdvancedSettings settings;
        ReportLoadGroup(m_eventSystem->GetAdvancedSettings(&settings));
        settings.eventQueueSize = kEventQueueSize;
        ReportLoadGroup(m_eventSystem->SetAdvancedSettings(&settings));
    }

    ResolveGroups();
}

void tbSoundManager::ChooseOutput() {
    int32 drivers = 0;
    int32 r = m_system->GetNumDrivers(&drivers);
    if (r != kSoundResult_Ok) tbLog("No sound device found, continuing without sound.\n");
    if (drivers == 0 || r != kSoundResult_Ok) {
        if (ReportInit(m_system->SetOutput(kSoundOutput_NoSound))) m_failed = 1;
    } else {
        uint32 caps = 0;
        int32 speakerMode = 0;
        r = m_system->GetDriverCaps(0, &caps, &speakerMode);
        if (ReportInit(r)) {
            m_failed = 1;
        } else if (caps & kSoundCaps_HardwareEmulated) {
            // Emulated drivers need a larger mix buffer or they stutter.
            if (ReportInit(m_system->SetDSPBufferSize(1024, 10))) m_failed = 1;
        }
        char name[256];
        r = m_system->GetDriverInfo(0, name, sizeof(name));
        if (ReportInit(r)) {
            m_failed = 1;
        } else if (std::strstr(name, "SigmaTel")) {
            // These chips crackle unless they are fed float samples at their native rate.
            r = m_system->SetSoftwareFormat(48000, kSoundFormat_PcmFloat, 0, 0, kSoundResampler_Linear);
            if (ReportInit(r)) m_failed = 1;
        }
    }
}

void tbSoundManager::StartEventSystem(const char* project) {
    char projectName[kMaxNameLength];
    projectName[0] = '\0';
    if (project) {
        std::strncpy(projectName, project, sizeof(projectName) - 1);
        projectName[sizeof(projectName) - 1] = '\0';
    }

    int32 r = m_eventSystem->Init(kLayerChannels);
    if (r == kSoundResult_OutputCreateBuffer) {
        // The device may refuse our speaker layout; ask for its own, then an older output.
        int32 speakerMode = kSoundSpeaker_Stereo;
        m_system->GetDriverCaps(0, nullptr, &speakerMode);
        m_system->SetSpeakerMode(speakerMode);
        r = m_eventSystem->Init(kLayerChannels);
        if (r == kSoundResult_OutputCreateBuffer) {
            m_system->SetOutput(kSoundOutput_WinMM);
            r = m_eventSystem->Init(kLayerChannels);
        }
    }
    if (ReportInit(r)) m_failed = 1;

    ReportInit(m_system->Set3DNumListeners(1));
    ReportInit(m_eventSystem->Load(projectName, nullptr));
    ReportInit(m_eventSystem->GetProjectByIndex(0, &m_project));
}

void tbSoundManager::TakeTables(const tbSoundInitData* init) {
    m_sceneCount = init->sceneCount > 0 ? init->sceneCount : 0;
    if (m_sceneCount > 0) {
        m_scenes = new tbSoundScene[m_sceneCount];
        for (int32 i = 0; i < m_sceneCount; ++i) m_scenes[i].m_manager = this;
    }

    m_eventChannels = init->eventChannels;
    m_eventChannelCount = init->eventChannels + 1 > 0 ? init->eventChannels + 1 : 0;
    if (m_eventChannelCount > 0) {
        m_eventSlots = new tbSoundEvent[m_eventChannelCount];
        for (int32 i = 0; i < m_eventChannelCount; ++i) m_eventSlots[i].m_slotNumber = i;
    }

    m_events = init->events;
    m_eventCount = init->events ? init->eventCount : 0;
    m_groups = init->groups;
    m_groupCount = init->groups ? init->groupCount : 0;
    m_extra = init->extra;
    m_extraCount = init->extraCount;
    m_playCallback = init->playCallback;
    for (int32 i = 0; i < m_groupCount; ++i) {
        m_groups[i].loadState = 0;
        m_groups[i].group = nullptr;
    }
}

void tbSoundManager::LogDrivers() {
    int32 outputType = kSoundOutput_AutoDetect;
    m_system->GetOutput(&outputType);
    tbLog("Audio Drivers [%s]:\n", tbSoundOutput::GetOutputTypeName(outputType));
    int32 count = 0;
    int32 r = m_system->GetNumDrivers(&count);
    if (r != kSoundResult_Ok) {
        tbLog("  getNumDrivers() returned %d [%s]\n", r, tbSoundResultString(r));
        return;
    }
    for (int32 i = 0; i < count; ++i) {
        char name[128];
        r = m_system->GetDriverInfo(i, name, sizeof(name));
        if (r == kSoundResult_Ok) {
            tbLog("  %d : %s\n", i, name);
        } else {
            tbLog("  %d : error %d [%s]\n", i, r, tbSoundResultString(r));
        }
    }
    int32 selected = 0;
    r = m_system->GetDriver(&selected);
    if (r == kSoundResult_Ok) {
        tbLog("  selected driver: %d\n", selected);
    } else {
        tbLog("  getNumDriver() returned %d [%s]\n", r, tbSoundResultString(r));
    }
}

void tbSoundManager::ResolveGroups() {
    if (!(m_groupCount < kMaxGroups)) TB_ASSERT_TEXT("m_groupCount< 256");
    if (!m_project) return;
    uint32 hashes[kMaxGroups];
    tbSoundEventGroup* groups[kMaxGroups];
    int32 recorded = 0;
    int32 count = 0;
    m_project->GetNumGroups(&count);
    for (int32 i = 0; i < count; ++i) {
        tbSoundEventGroup* group = nullptr;
        if (m_project->GetGroupByIndex(i, false, &group) != kSoundResult_Ok || !group) continue;
        ResolveGroup(group, nullptr, 0, hashes, groups, &recorded);
    }
    for (int32 i = 0; i < m_groupCount; ++i) {
        for (int32 k = 0; k < recorded; ++k) {
            if (hashes[k] == m_groups[i].hash) {
                m_groups[i].group = groups[k];
                break;
            }
        }
    }
}

void tbSoundManager::ResolveGroup(tbSoundEventGroup* group, const char* parentName, int32 parentLength, uint32* hashes,
                                  tbSoundEventGroup** groups, int32* recorded) {
    const char* ownName = "";
    group->GetInfo(&ownName);
    const size_t length = std::strlen(ownName);
    // A name the table cannot hold comes from a damaged project: that branch is left out.
    if (parentName ? (parentLength + length + 1) >= static_cast<size_t>(kMaxNameLength)
                   : length >= static_cast<size_t>(kMaxNameLength)) {
        tbLog("tbSoundManager::Init() error sound group name too long: %.64s...\n", ownName);
        return;
    }
    char name[kMaxNameLength];
    int32 nameLength = 0;
    if (parentName) {
        std::memcpy(name, parentName, static_cast<size_t>(parentLength));
        name[parentLength] = '_';
        CopyUpper(name + parentLength + 1, ownName, length);
        nameLength = parentLength + 1 + static_cast<int32>(length);
    } else {
        CopyUpper(name, ownName, length);
        nameLength = static_cast<int32>(length);
    }
    if (*recorded >= kMaxGroups) {
        if (*recorded == kMaxGroups)
            tbLog("tbSoundManager::Init() error more than 256 sound groups; the rest are ignored\n");
        *recorded = kMaxGroups + 1;
        return;
    }
    hashes[*recorded] = tbHash::HashString(name);
    groups[*recorded] = group;
    ++*recorded;

    int32 count = 0;
    group->GetNumGroups(&count);
    for (int32 i = 0; i < count; ++i) {
        tbSoundEventGroup* child = nullptr;
        if (group->GetGroupByIndex(i, false, &child) != kSoundResult_Ok || !child) continue;
        ResolveGroup(child, name, nameLength, hashes, groups, recorded);
    }
}

void tbSoundManager::Shutdown() {
    for (int32 i = 0; i < m_sceneCount; ++i) m_scenes[i].StopAll(false);
    if (m_eventSystem) m_eventSystem->Update(0.0f);
    delete[] m_scenes;
    m_scenes = nullptr;
    m_sceneCount = 0;
    // Slots still playing (a fade that outlived its scene) let go of their handles first.
    for (int32 i = 0; i < m_eventChannelCount; ++i) {
        if (m_eventSlots[i].m_inUse) m_eventSlots[i].Finish();
    }
    if (m_eventSystem) m_eventSystem->Release();
    m_eventSystem = nullptr;
    m_system = nullptr;
    m_project = nullptr;
    delete[] m_eventSlots;
    m_eventSlots = nullptr;
    m_eventChannelCount = 0;
    m_eventChannels = 0;
    m_events = nullptr;
    m_eventCount = 0;
    m_groups = nullptr;
    m_groupCount = 0;
    m_extra = nullptr;
    m_extraCount = 0;
    m_playCallback = nullptr;
    m_paused = 0;
    m_failed = 0;
    m_initialised = 0;
}

void tbSoundManager::UpdateEventSystem(f32 dt) {
    if (m_eventSystem) m_eventSystem->Update(dt);
}

tbSoundGroupEntry* tbSoundManager::FindGroup(const char* name) const {
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < m_groupCount; ++i) {
        if (m_groups[i].hash == hash) return &m_groups[i];
    }
    return nullptr;
}

int32 tbSoundManager::FindEvent(const char* name) const {
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < m_eventCount; ++i) {
        if (m_events[i].hash == hash) return i;
    }
    return -1;
}

void tbSoundManager::LoadGroup(const char* name, bool blocking) {
    if (m_failed) return;
    tbSoundGroupEntry* entry = FindGroup(name);
    if (!entry) {
        TB_ASSERT_TEXT("0", "unknown sound group %s", name ? name : "(null)");
        return;
    }
    if (!entry->group) {
        // The project lacks the group: there is nothing to wait for, and its events stay silent.
        tbLog("tbSoundManager::LoadGroup() error sound group %s is not in the project\n", name);
        entry->loadState = 2;
        return;
    }
    ReportLoadGroup(entry->group->LoadEventData(0, blocking ? kSoundEventMode_Blocking : kSoundEventMode_NonBlocking));
    entry->loadState = 1;
}

bool tbSoundManager::IsGroupLoaded(const char* name) {
    if (m_failed) return true;
    tbSoundGroupEntry* entry = FindGroup(name);
    if (!entry) return false;
    if (entry->loadState == 1) {
        uint32 state = 0;
        if (entry->group) entry->group->GetState(&state);
        if (!(state & kSoundGroupState_Loading)) entry->loadState = 2;
    }
    return entry->loadState == 2;
}

bool tbSoundManager::AreAllGroupsLoaded() {
    if (m_failed) return true;
    for (int32 i = 0; i < m_groupCount; ++i) {
        tbSoundGroupEntry& entry = m_groups[i];
        if (entry.loadState != 1) continue;
        uint32 state = 0;
        if (entry.group) entry.group->GetState(&state);
        if (state & kSoundGroupState_Loading) return false;
        entry.loadState = 2;
    }
    return true;
}

tbSoundScene* tbSoundManager::GetScene(int32 scene) {
    if (scene < 0 || scene >= m_sceneCount) {
        TB_ASSERT_TEXT("scene < m_sceneCount", "scene %d of %d", scene, m_sceneCount);
        return nullptr;
    }
    return &m_scenes[scene];
}

tbSoundEvent* tbSoundManager::GetEventSlot(int32 index) {
    if (index < 0 || index >= m_eventChannelCount) return nullptr;
    return &m_eventSlots[index];
}

void tbSoundManager::PlayOnFirstScene(int32 eventId) {
    if (!IsInitialised() || GetSceneCount() == 0) return;
    tbSoundHandle handle;
    GetScene(0)->Play(handle, eventId);
    handle.Release();
}

tbSoundEvent* tbSoundManager::Play(int32 eventId, tbSoundScene* scene) {
    tbSoundEvent* slot = nullptr;
    for (int32 i = 0; i < m_eventChannelCount; ++i) {
        if (!m_eventSlots[i].m_inUse) {
            slot = &m_eventSlots[i];
            break;
        }
    }
    // A full pool or a refused instance costs one sound, never the game.
    if (!slot) {
        tbLog("tbSoundManager::Play() error no free event slot for event %d (%d slots)\n", eventId,
              m_eventChannelCount);
        return nullptr;
    }
    if (!m_eventSystem) return nullptr;
    tbSoundEventInstance* event = nullptr;
    const int32 r = m_eventSystem->GetEventBySystemID(eventId, kSoundEventMode_NonBlocking, &event);
    // Every instance busy on an event that does not steal is the event's own rule at work
    // (a sound already playing is not started twice), not a fault: it is skipped quietly.
    if (r == kSoundResult_EventFailed) return nullptr;
    if (r != kSoundResult_Ok) {
        tbLog("tbSoundManager::Play() error %s\n", tbSoundResultString(r));
        if (r == kSoundResult_EventNotFound) return nullptr;
    }
    if (!event) return nullptr;

    slot->m_event = event;
    slot->m_sound = nullptr;
    slot->m_paused = 0;
    slot->m_scene = scene;
    slot->m_eventId = eventId;
    event->SetCallback(&tbSoundManager::OnEventCallback, slot);
    event->Start();
    slot->SetVolume(1.0f);
    slot->m_inUse = 1;

    slot->m_sceneNode.Unlink();
    if (scene) scene->m_playing.PushBack(&slot->m_sceneNode);

    if (m_playCallback) m_playCallback(slot);
    return slot;
}

int32 tbSoundManager::OnEventCallback(tbSoundEventInstance* event, int32 type, void*, void* param2, void* userData) {
    tbSoundEvent* slot = static_cast<tbSoundEvent*>(userData);
    if (!slot || slot->m_event != event) return kSoundResult_Ok;
    if (type == kSoundEventCallback_Stolen || type == kSoundEventCallback_Finished) {
        slot->Finish();
    } else if (type == kSoundEventCallback_SoundInfo) {
        slot->m_sound = static_cast<tbSoundSample*>(param2);
    }
    return kSoundResult_Ok;
}

void tbSoundManager::StopEvent(int32 eventId, int32 scene, bool fadeOut) {
    if (tbSoundScene* s = GetScene(scene)) s->Stop(eventId, fadeOut);
}

bool tbSoundManager::IsEventPlaying(int32 eventId, int32 scene) {
    tbSoundScene* s = GetScene(scene);
    return s && s->IsPlaying(eventId);
}

bool tbSoundManager::IsEventBeforeTime(int32 eventId, int32 scene, f32 seconds) {
    tbSoundScene* s = GetScene(scene);
    return s && s->IsEventBeforeTime(eventId, seconds);
}

void tbSoundManager::SetPaused(bool paused) {
    const uint8 value = paused ? 1 : 0;
    if (m_paused == value) return;
    m_paused = value;
    for (int32 i = 0; i < m_sceneCount; ++i) {
        m_scenes[i].m_playing.ForEach<tbSoundEvent>([paused](tbSoundEvent* event) {
            if (paused) {
                if (!event->m_paused) {
                    event->m_event->SetPaused(true);
                    event->m_paused = 1;
                    event->m_pausedByManager = 1;
                }
            } else if (event->m_pausedByManager) {
                event->m_event->SetPaused(false);
                event->m_paused = 0;
                event->m_pausedByManager = 0;
            }
        });
    }
}
