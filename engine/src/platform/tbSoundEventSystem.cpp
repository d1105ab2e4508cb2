#include "platform/tbSoundEventSystem.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "platform/tbSoundOutput.h"
#include "platform/tbSoundResult.h"

namespace {
tbSoundAllocHook s_alloc = nullptr;
tbSoundReallocHook s_realloc = nullptr;
tbSoundFreeHook s_free = nullptr;

struct RegisteredProject {
    char path[256];
    const tbSoundProjectDesc* desc;
};
RegisteredProject s_registered[8];

uint32 SecondsToMs(f32 seconds) {
    if (!(seconds > 0.0f)) return 0;
    return static_cast<uint32>(std::lround(static_cast<double>(seconds) * 1000.0));
}

template <typename T>
T* NewArray(int32 count) {
    if (count <= 0) return nullptr;
    // The allocator takes 32-bit sizes: a larger request must fail, not wrap to a small block.
    const uint64 bytes = uint64(sizeof(T)) * uint64(count);
    if (bytes > 0xFFFFFFFFu) return nullptr;
    void* block = tbSoundEventSystem::Alloc(static_cast<uint32>(bytes));
    if (!block) return nullptr;
    T* items = static_cast<T*>(block);
    for (int32 i = 0; i < count; ++i) new (&items[i]) T();
    return items;
}

template <typename T>
void DeleteArray(T* items, int32 count) {
    if (!items) return;
    for (int32 i = 0; i < count; ++i) items[i].~T();
    tbSoundEventSystem::Free(items);
}
}  // namespace

struct tbSoundEventSystem::EventRecord {
    tbSoundEventDesc desc = {};
    tbSoundEventInstance* instances = nullptr;
    int32 instanceCount = 0;
};

// ---- memory -------------------------------------------------------------------------------

void tbSoundEventSystem::SetMemoryHooks(tbSoundAllocHook alloc, tbSoundReallocHook realloc, tbSoundFreeHook free) {
    s_alloc = alloc;
    s_realloc = realloc;
    s_free = free;
}

void* tbSoundEventSystem::Alloc(uint32 size) { return s_alloc ? s_alloc(size) : std::malloc(size); }

void tbSoundEventSystem::Free(void* block) {
    if (!block) return;
    if (s_free) {
        s_free(block);
    } else {
        std::free(block);
    }
}

// ---- sample and parameter -----------------------------------------------------------------

int32 tbSoundSample::GetLength(uint32* length, uint32 unit) const {
    if (!length || unit != kSoundTimeUnit_Ms) return kSoundResult_InvalidParam;
    *length = m_lengthMs;
    return kSoundResult_Ok;
}

int32 tbSoundSample::GetLoopPoints(uint32* start, uint32 startUnit, uint32* end, uint32 endUnit) const {
    if ((start && startUnit != kSoundTimeUnit_Ms) || (end && endUnit != kSoundTimeUnit_Ms)) {
        return kSoundResult_InvalidParam;
    }
    if (start) *start = m_loopStartMs;
    if (end) *end = m_loopEndMs;
    return kSoundResult_Ok;
}

int32 tbSoundSample::SetLoopCount(int32 count) {
    if (count < -1) return kSoundResult_InvalidParam;
    m_loopCount = count;
    return kSoundResult_Ok;
}

int32 tbSoundSample::GetLoopCount(int32* count) const {
    if (!count) return kSoundResult_InvalidParam;
    *count = m_loopCount;
    return kSoundResult_Ok;
}

int32 tbSoundEventParameter::SetValue(f32 value) {
    m_value = value;
    return kSoundResult_Ok;
}

int32 tbSoundEventParameter::GetValue(f32* value) const {
    if (!value) return kSoundResult_InvalidParam;
    *value = m_value;
    return kSoundResult_Ok;
}

// ---- instance -----------------------------------------------------------------------------

int32 tbSoundEventInstance::Start() {
    if (!m_desc) return kSoundResult_InvalidHandle;
    if (m_playing) m_system->m_active.Remove(&m_activeNode);
    m_playing = true;
    m_paused = false;
    m_stopNow = false;
    m_fading = false;
    m_soundReported = false;
    m_position = 0.0f;
    m_sample.m_loopCount = m_desc->loopCount;
    m_startOrder = ++m_system->m_startCounter;
    m_system->m_active.PushBack(&m_activeNode);
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::Stop(bool immediate) {
    if (!m_desc) return kSoundResult_InvalidHandle;
    if (!m_playing) return kSoundResult_Ok;
    if (immediate || !(m_desc->fadeOutTime > 0.0f)) {
        m_stopNow = true;
    } else if (!m_fading) {
        m_fading = true;
        m_fadeRemaining = m_desc->fadeOutTime;
    }
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::SetPaused(bool paused) {
    if (!m_desc) return kSoundResult_InvalidHandle;
    m_paused = paused;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::GetPaused(bool* paused) const {
    if (!paused) return kSoundResult_InvalidParam;
    *paused = m_paused;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::SetVolume(f32 volume) {
    if (!m_desc) return kSoundResult_InvalidHandle;
    m_volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::GetVolume(f32* volume) const {
    if (!volume) return kSoundResult_InvalidParam;
    *volume = m_volume;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::SetPitch(f32 pitch, int32) {
    if (!m_desc) return kSoundResult_InvalidHandle;
    m_pitch = pitch;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::GetPitch(f32* pitch) const {
    if (!pitch) return kSoundResult_InvalidParam;
    *pitch = m_pitch;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::SetCallback(tbSoundEventCallback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::GetParameterByIndex(int32 index, tbSoundEventParameter** parameter) {
    if (!parameter) return kSoundResult_InvalidParam;
    *parameter = nullptr;
    if (!m_desc || index < 0 || index >= m_desc->parameterCount) return kSoundResult_InvalidParam;
    *parameter = &m_parameters[index];
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::GetInfo(tbSoundEventInfo* info) const {
    if (!info) return kSoundResult_InvalidParam;
    if (!m_desc) return kSoundResult_InvalidHandle;
    info->positionMs = SecondsToMs(m_position);
    info->lengthMs = m_sample.m_lengthMs;
    info->instancesActive = 0;
    const tbSoundEventSystem::EventRecord& record = m_system->m_events[m_systemId];
    for (int32 i = 0; i < record.instanceCount; ++i) info->instancesActive += record.instances[i].m_playing ? 1 : 0;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::Set3DAttributes(const tbVector3* position, const tbVector3* velocity) {
    if (position) m_position3d = *position;
    if (velocity) m_velocity3d = *velocity;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::Get3DAttributes(tbVector3* position, tbVector3* velocity) const {
    if (position) *position = m_position3d;
    if (velocity) *velocity = m_velocity3d;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::GetNumChannels(int32* count) const {
    if (!count) return kSoundResult_InvalidParam;
    *count = (m_playing && m_soundReported && m_sample.m_lengthMs > 0) ? 1 : 0;
    return kSoundResult_Ok;
}

int32 tbSoundEventInstance::SetChannelPosition(int32 channel, uint32 position, uint32 unit) {
    int32 count = 0;
    GetNumChannels(&count);
    if (channel < 0 || channel >= count || unit != kSoundTimeUnit_Ms) return kSoundResult_InvalidParam;
    const uint32 clamped = position > m_sample.m_lengthMs ? m_sample.m_lengthMs : position;
    m_position = static_cast<f32>(clamped) / 1000.0f;
    return kSoundResult_Ok;
}

void tbSoundEventInstance::Finish(int32 callbackType) {
    m_playing = false;
    m_fading = false;
    m_stopNow = false;
    m_system->m_active.Remove(&m_activeNode);
    if (m_callback) m_callback(this, callbackType, nullptr, nullptr, m_userData);
}

void tbSoundEventInstance::Advance(f32 dt) {
    if (m_stopNow) {
        Finish(kSoundEventCallback_Finished);
        return;
    }
    const bool hasSound = m_sample.m_lengthMs > 0;
    if (hasSound && !m_soundReported) {
        m_soundReported = true;
        if (m_callback) m_callback(this, kSoundEventCallback_SoundInfo, nullptr, &m_sample, m_userData);
        if (!m_playing || m_stopNow) {
            if (m_playing) Finish(kSoundEventCallback_Finished);
            return;
        }
    }
    if (m_paused) return;
    if (m_fading) {
        m_fadeRemaining -= dt;
        if (m_fadeRemaining <= 0.0f) {
            Finish(kSoundEventCallback_Finished);
            return;
        }
    }
    m_position += dt;
    const f32 loopStart = static_cast<f32>(m_sample.m_loopStartMs) / 1000.0f;
    const f32 loopEnd = static_cast<f32>(m_sample.m_loopEndMs) / 1000.0f;
    const f32 loopLength = loopEnd - loopStart;
    if (m_sample.m_loopCount != 0 && loopLength > 0.0f && m_position >= loopEnd) {
        // Every repeat the step passed is taken at once: one at a time, a short loop far into a
        // long sound would not end (the subtraction is lost in the position's rounding).
        f64 repeats = std::floor((f64(m_position) - loopEnd) / loopLength) + 1.0;
        if (m_sample.m_loopCount > 0 && repeats > f64(m_sample.m_loopCount)) repeats = f64(m_sample.m_loopCount);
        m_position = static_cast<f32>(f64(m_position) - repeats * loopLength);
        if (m_sample.m_loopCount > 0) m_sample.m_loopCount -= static_cast<int32>(repeats);
    }
    if (m_position >= static_cast<f32>(m_sample.m_lengthMs) / 1000.0f) Finish(kSoundEventCallback_Finished);
}

// ---- groups and project -------------------------------------------------------------------

int32 tbSoundEventGroup::GetInfo(const char** name) const {
    if (!name) return kSoundResult_InvalidParam;
    *name = m_name;
    return kSoundResult_Ok;
}

int32 tbSoundEventGroup::GetNumGroups(int32* count) const {
    if (!count) return kSoundResult_InvalidParam;
    *count = 0;
    for (int32 i = 0; i < m_system->m_groupCount; ++i) *count += m_system->m_groups[i].m_parent == m_index ? 1 : 0;
    return kSoundResult_Ok;
}

int32 tbSoundEventGroup::GetGroupByIndex(int32 index, bool, tbSoundEventGroup** group) const {
    if (!group) return kSoundResult_InvalidParam;
    *group = nullptr;
    int32 seen = 0;
    for (int32 i = 0; i < m_system->m_groupCount; ++i) {
        if (m_system->m_groups[i].m_parent != m_index) continue;
        if (seen++ == index) {
            *group = &m_system->m_groups[i];
            return kSoundResult_Ok;
        }
    }
    return kSoundResult_InvalidParam;
}

int32 tbSoundEventGroup::LoadEventData(int32, int32 mode) {
    if (m_state & kSoundGroupState_Loaded) return kSoundResult_Ok;
    m_state = mode == kSoundEventMode_Blocking ? kSoundGroupState_Loaded : kSoundGroupState_Loading;
    return kSoundResult_Ok;
}

int32 tbSoundEventGroup::GetState(uint32* state) const {
    if (!state) return kSoundResult_InvalidParam;
    *state = m_state;
    return kSoundResult_Ok;
}

int32 tbSoundEventProject::GetNumGroups(int32* count) const {
    if (!count) return kSoundResult_InvalidParam;
    *count = 0;
    for (int32 i = 0; i < m_system->m_groupCount; ++i) *count += m_system->m_groups[i].m_parent < 0 ? 1 : 0;
    return kSoundResult_Ok;
}

int32 tbSoundEventProject::GetGroupByIndex(int32 index, bool, tbSoundEventGroup** group) const {
    if (!group) return kSoundResult_InvalidParam;
    *group = nullptr;
    int32 seen = 0;
    for (int32 i = 0; i < m_system->m_groupCount; ++i) {
        if (m_system->m_groups[i].m_parent >= 0) continue;
        if (seen++ == index) {
            *group = &m_system->m_groups[i];
            return kSoundResult_Ok;
        }
    }
    return kSoundResult_InvalidParam;
}

// ---- system -------------------------------------------------------------------------------

void tbSoundEventSystem::RegisterProject(const char* path, const tbSoundProjectDesc* desc) {
    if (!path) return;
    RegisteredProject* freeEntry = nullptr;
    for (RegisteredProject& entry : s_registered) {
        if (entry.desc && std::strcmp(entry.path, path) == 0) {
            entry.desc = desc;
            return;
        }
        if (!entry.desc && !freeEntry) freeEntry = &entry;
    }
    if (!desc) return;
    TB_ASSERT(freeEntry, "too many registered sound projects");
    if (!freeEntry) return;
    SDL_strlcpy(freeEntry->path, path, sizeof(freeEntry->path));
    freeEntry->desc = desc;
}

int32 tbSoundEventSystem::Create(tbSoundEventSystem** system) {
    if (!system) return kSoundResult_InvalidParam;
    void* block = Alloc(sizeof(tbSoundEventSystem));
    if (!block) {
        *system = nullptr;
        return kSoundResult_Memory;
    }
    *system = new (block) tbSoundEventSystem();
    void* outputBlock = Alloc(sizeof(tbSoundOutput));
    if (!outputBlock) {
        (*system)->Release();
        *system = nullptr;
        return kSoundResult_Memory;
    }
    (*system)->m_output = new (outputBlock) tbSoundOutput();
    return kSoundResult_Ok;
}

tbSoundEventSystem::tbSoundEventSystem() { m_project.m_system = this; }

tbSoundEventSystem::~tbSoundEventSystem() {
    FreeProject();
    if (m_output) {
        m_output->~tbSoundOutput();
        Free(m_output);
    }
}

int32 tbSoundEventSystem::Release() {
    this->~tbSoundEventSystem();
    Free(this);
    return kSoundResult_Ok;
}

int32 tbSoundEventSystem::GetSystemObject(tbSoundOutput** output) {
    if (!output) return kSoundResult_InvalidParam;
    *output = m_output;
    return kSoundResult_Ok;
}

int32 tbSoundEventSystem::Init(int32 maxChannels) {
    if (m_initialised) return kSoundResult_Initialized;
    if (maxChannels <= 0) return kSoundResult_InvalidParam;
    const int32 r = m_output->Start();
    if (r != kSoundResult_Ok) return r;
    m_maxChannels = maxChannels;
    m_initialised = true;
    return kSoundResult_Ok;
}

void tbSoundEventSystem::FreeProject() {
    m_active.Clear();
    for (int32 i = 0; i < m_eventCount; ++i) {
        EventRecord& record = m_events[i];
        for (int32 k = 0; k < record.instanceCount; ++k) {
            DeleteArray(record.instances[k].m_parameters, record.desc.parameterCount);
        }
        DeleteArray(record.instances, record.instanceCount);
    }
    DeleteArray(m_events, m_eventCount);
    DeleteArray(m_groups, m_groupCount);
    Free(const_cast<tbSoundGroupDesc*>(m_fileDesc.groups));
    Free(const_cast<tbSoundEventDesc*>(m_fileDesc.events));
    Free(m_fileText);
    m_fileDesc = tbSoundProjectDesc();
    m_fileText = nullptr;
    m_events = nullptr;
    m_groups = nullptr;
    m_eventCount = 0;
    m_groupCount = 0;
    m_loaded = false;
}

int32 tbSoundEventSystem::BuildProject(const tbSoundProjectDesc& desc) {
    if (desc.groupCount < 0 || desc.eventCount < 0 || (desc.groupCount > 0 && !desc.groups) ||
        (desc.eventCount > 0 && !desc.events)) {
        return kSoundResult_InvalidParam;
    }
    for (int32 i = 0; i < desc.groupCount; ++i) {
        if (desc.groups[i].parent >= i || !desc.groups[i].name) return kSoundResult_BadFormat;
    }
    for (int32 i = 0; i < desc.eventCount; ++i) {
        if (desc.events[i].group < 0 || desc.events[i].group >= desc.groupCount) return kSoundResult_BadFormat;
    }
    m_groups = NewArray<tbSoundEventGroup>(desc.groupCount);
    m_events = NewArray<EventRecord>(desc.eventCount);
    if ((desc.groupCount > 0 && !m_groups) || (desc.eventCount > 0 && !m_events)) {
        FreeProject();
        return kSoundResult_Memory;
    }
    m_groupCount = desc.groupCount;
    m_eventCount = desc.eventCount;
    for (int32 i = 0; i < m_groupCount; ++i) {
        m_groups[i].m_system = this;
        m_groups[i].m_name = desc.groups[i].name;
        m_groups[i].m_index = i;
        m_groups[i].m_parent = desc.groups[i].parent < 0 ? -1 : desc.groups[i].parent;
    }
    for (int32 i = 0; i < m_eventCount; ++i) {
        EventRecord& record = m_events[i];
        record.desc = desc.events[i];
        if (record.desc.parameterCount < 0) record.desc.parameterCount = 0;
        const int32 instanceCount = record.desc.maxInstances > 0 ? record.desc.maxInstances : 1;
        record.instances = NewArray<tbSoundEventInstance>(instanceCount);
        if (!record.instances) {
            FreeProject();
            return kSoundResult_Memory;
        }
        record.instanceCount = instanceCount;
        for (int32 k = 0; k < instanceCount; ++k) {
            tbSoundEventInstance& instance = record.instances[k];
            instance.m_activeNode.SetPayload(&instance);
            instance.m_system = this;
            instance.m_desc = &record.desc;
            instance.m_systemId = i;
            instance.m_sample.m_lengthMs = SecondsToMs(record.desc.length);
            instance.m_sample.m_loopStartMs = SecondsToMs(record.desc.loopStart);
            instance.m_sample.m_loopEndMs = SecondsToMs(record.desc.loopEnd);
            instance.m_sample.m_loopCount = record.desc.loopCount;
            if (record.desc.parameterCount > 0) {
                instance.m_parameters = NewArray<tbSoundEventParameter>(record.desc.parameterCount);
                if (!instance.m_parameters) {
                    FreeProject();
                    return kSoundResult_Memory;
                }
            }
        }
    }
    m_loaded = true;
    return kSoundResult_Ok;
}

int32 tbSoundEventSystem::Load(const char* path, tbSoundEventProject** project) {
    if (!path) return kSoundResult_InvalidParam;
    if (m_loaded) return kSoundResult_Initialized;
    for (const RegisteredProject& entry : s_registered) {
        if (entry.desc && std::strcmp(entry.path, path) == 0) {
            const int32 r = BuildProject(*entry.desc);
            if (r == kSoundResult_Ok && project) *project = &m_project;
            return r;
        }
    }
    const int32 r = LoadFile(path);
    if (r == kSoundResult_FileNotFound) {
        tbLog("Sound project \"%s\" not found, continuing with an empty project.\n", path);
        m_loaded = true;
        if (project) *project = &m_project;
        return kSoundResult_Ok;
    }
    if (r == kSoundResult_Ok && project) *project = &m_project;
    return r;
}

int32 tbSoundEventSystem::GetProjectByIndex(int32 index, tbSoundEventProject** project) {
    if (!project) return kSoundResult_InvalidParam;
    *project = nullptr;
    if (index != 0 || !m_loaded) return kSoundResult_InvalidParam;
    *project = &m_project;
    return kSoundResult_Ok;
}

int32 tbSoundEventSystem::GetEventBySystemID(int32 id, int32, tbSoundEventInstance** event) {
    if (!event) return kSoundResult_InvalidParam;
    *event = nullptr;
    if (!m_initialised) return kSoundResult_Uninitialized;
    if (id < 0 || id >= m_eventCount) return kSoundResult_EventNotFound;
    EventRecord& record = m_events[id];
    tbSoundEventInstance* oldest = nullptr;
    for (int32 i = 0; i < record.instanceCount; ++i) {
        tbSoundEventInstance& instance = record.instances[i];
        if (!instance.m_playing) {
            *event = &instance;
            return kSoundResult_Ok;
        }
        if (!oldest || instance.m_startOrder < oldest->m_startOrder) oldest = &instance;
    }
    if (!record.desc.stealOldest) return kSoundResult_EventFailed;
    oldest->Finish(kSoundEventCallback_Stolen);
    *event = oldest;
    return kSoundResult_Ok;
}

int32 tbSoundEventSystem::GetAdvancedSettings(tbSoundAdvancedSettings* settings) const {
    if (!settings) return kSoundResult_InvalidParam;
    *settings = m_advanced;
    return kSoundResult_Ok;
}

int32 tbSoundEventSystem::SetAdvancedSettings(const tbSoundAdvancedSettings* settings) {
    if (!settings || settings->eventQueueSize <= 0) return kSoundResult_InvalidParam;
    m_advanced = *settings;
    return kSoundResult_Ok;
}

int32 tbSoundEventSystem::Update(f32 dt) {
    if (!m_initialised) return kSoundResult_Uninitialized;
    if (dt < 0.0f) dt = 0.0f;
    for (int32 i = 0; i < m_groupCount; ++i) {
        if (m_groups[i].m_state & kSoundGroupState_Loading) m_groups[i].m_state = kSoundGroupState_Loaded;
    }
    // Instances started by a callback during this walk join the tail and begin next update.
    tbListNode* const last = m_active.GetTail();
    tbListIterator it(m_active);
    while (tbSoundEventInstance* instance = it.NextItem<tbSoundEventInstance>()) {
        const bool wasLast = &instance->m_activeNode == last;
        instance->Advance(dt);
        if (wasLast) break;
    }
    return kSoundResult_Ok;
}

// ---- project files ------------------------------------------------------------------------
//
// A project file is text: a first line "tbsound 1" (with "check=" and the hash of the text
// after it, as the tools write it, so that a damaged copy is refused), then one statement a line ('#' starts a
// comment):
//   group PATH                    declares a group; PATH is names joined by '/'
//   event PATH NAME [key=value]   an event of that group (its groups are declared as needed);
//                                 keys: length, loop=start,end,count, instances, parameters,
//                                 fade, and the flag steal. Times are seconds within the
//                                 millisecond clock, counts within the limits of the header,
//                                 a loop count -1 (endless) or more.
// Events are numbered in file order. Names and paths are kept in the file's own buffer.

namespace {
char* NextToken(char*& cursor) {
    while (*cursor == ' ' || *cursor == '\t') ++cursor;
    if (*cursor == '\0') return nullptr;
    char* token = cursor;
    while (*cursor && *cursor != ' ' && *cursor != '\t') ++cursor;
    if (*cursor) *cursor++ = '\0';
    return token;
}

/// A time in seconds: a finite number the millisecond clock can hold (below zero means none).
bool ParseSeconds(const char* text, f32* out) {
    char* end = nullptr;
    const f32 value = std::strtof(text, &end);
    if (end == text || (*end != '\0' && *end != ',')) return false;
    if (!std::isfinite(value) || value > tbSoundEventSystem::kMaxFileSeconds) return false;
    *out = value;
    return true;
}

/// A count within [low, high].
bool ParseInt(const char* text, int32* out, long low, long high) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || (*end != '\0' && *end != ',')) return false;
    if (value < low || value > high) return false;
    *out = static_cast<int32>(value);
    return true;
}

/// The header's optional "check=" word: the hash of the text after the header line, in hex, as
/// the tools write it. A hand-written project carries none and is read as it stands.
bool CheckMatches(const char* check, const char* rest, size_t size) {
    if (!check) return true;
    if (std::strncmp(check, "check=", 6) != 0) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(check + 6, &end, 16);
    if (end == check + 6 || *end != '\0') return false;
    return uint32(value) == tbHash::hashlittle(rest, size, kNameHashSeed);
}

/// Finds or declares every group along `path` (split in place at '/'); the last one's index.
int32 DeclarePath(char* path, tbSoundGroupDesc* groups, int32* groupCount, int32 capacity) {
    int32 parent = -1;
    char* part = path;
    while (part) {
        char* slash = std::strchr(part, '/');
        if (slash) *slash = '\0';
        if (*part == '\0') return -1;
        int32 found = -1;
        for (int32 i = 0; i < *groupCount; ++i) {
            if (groups[i].parent == parent && std::strcmp(groups[i].name, part) == 0) found = i;
        }
        if (found < 0) {
            if (*groupCount >= capacity) return -1;
            found = (*groupCount)++;
            groups[found].name = part;
            groups[found].parent = parent;
        }
        parent = found;
        part = slash ? slash + 1 : nullptr;
    }
    return parent;
}

/// One option of an event line ("steal", or key=value) read into `desc`; false for one it does
/// not know or cannot read.
bool ReadEventOption(char* option, tbSoundEventDesc* desc) {
    char* value = std::strchr(option, '=');
    if (value) *value++ = '\0';
    if (!value) {
        if (std::strcmp(option, "steal") != 0) return false;
        desc->stealOldest = 1;
        return true;
    }
    if (std::strcmp(option, "length") == 0) return ParseSeconds(value, &desc->length);
    if (std::strcmp(option, "fade") == 0) return ParseSeconds(value, &desc->fadeOutTime);
    if (std::strcmp(option, "instances") == 0)
        return ParseInt(value, &desc->maxInstances, 0, tbSoundEventSystem::kMaxFileInstances);
    if (std::strcmp(option, "parameters") == 0)
        return ParseInt(value, &desc->parameterCount, 0, tbSoundEventSystem::kMaxFileParameters);
    if (std::strcmp(option, "loop") == 0) {
        char* second = std::strchr(value, ',');
        char* third = second ? std::strchr(second + 1, ',') : nullptr;
        return third && ParseSeconds(value, &desc->loopStart) && ParseSeconds(second + 1, &desc->loopEnd) &&
               ParseInt(third + 1, &desc->loopCount, -1, 0x7FFFFFFF);
    }
    return false;
}

/// A project's text as read, and the tables its statements fill (names point into the text).
struct ProjectText {
    char* text = nullptr;
    size_t size = 0;
    tbSoundGroupDesc* groups = nullptr;
    int32 groupCapacity = 0, groupCount = 0;
    tbSoundEventDesc* events = nullptr;
    int32 eventCount = 0;
    void Free() {
        tbSoundEventSystem::Free(text);
        tbSoundEventSystem::Free(groups);
        tbSoundEventSystem::Free(events);
    }
};

/// Reads the whole file and makes room for its tables: every line holds at most one event, every
/// '/' or line at most one more group.
int32 ReadProjectText(const char* path, ProjectText* p) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) return kSoundResult_FileNotFound;
    const Sint64 size = SDL_RWsize(file);
    if (size < 0 || size > (1 << 24)) {
        SDL_RWclose(file);
        tbLog("Sound project \"%s\" cannot be read.\n", path);
        return kSoundResult_BadFormat;
    }
    p->text = static_cast<char*>(tbSoundEventSystem::Alloc(static_cast<uint32>(size) + 1));
    if (!p->text) {
        SDL_RWclose(file);
        return kSoundResult_Memory;
    }
    p->size = SDL_RWread(file, p->text, 1, static_cast<size_t>(size));
    SDL_RWclose(file);
    p->text[p->size] = '\0';
    int32 lines = 1;
    int32 slashes = 0;
    for (size_t i = 0; i < p->size; ++i) {
        lines += p->text[i] == '\n' ? 1 : 0;
        slashes += p->text[i] == '/' ? 1 : 0;
    }
    p->groupCapacity = lines + slashes;
    p->groups = static_cast<tbSoundGroupDesc*>(tbSoundEventSystem::Alloc(sizeof(tbSoundGroupDesc) * p->groupCapacity));
    p->events = static_cast<tbSoundEventDesc*>(tbSoundEventSystem::Alloc(sizeof(tbSoundEventDesc) * lines));
    return p->groups && p->events ? kSoundResult_Ok : kSoundResult_Memory;
}

/// One statement after the header: a group or an event; false where the line is damaged.
bool ReadStatement(const char* keyword, char* cursor, ProjectText* p) {
    if (std::strcmp(keyword, "group") == 0) {
        char* groupPath = NextToken(cursor);
        return groupPath && DeclarePath(groupPath, p->groups, &p->groupCount, p->groupCapacity) >= 0;
    }
    if (std::strcmp(keyword, "event") != 0) return false;
    char* groupPath = NextToken(cursor);
    char* name = NextToken(cursor);
    const int32 group = groupPath ? DeclarePath(groupPath, p->groups, &p->groupCount, p->groupCapacity) : -1;
    if (!name || group < 0) return false;
    tbSoundEventDesc& desc = p->events[p->eventCount++];
    desc = tbSoundEventDesc();
    desc.name = name;
    desc.group = group;
    while (char* option = NextToken(cursor))
        if (!ReadEventOption(option, &desc)) return false;
    return true;
}
}  // namespace

int32 tbSoundEventSystem::LoadFile(const char* path) {
    ProjectText p;
    const int32 read = ReadProjectText(path, &p);
    if (read != kSoundResult_Ok) {
        p.Free();
        return read;
    }
    int32 lineNumber = 0;
    bool sawHeader = false;
    bool ok = true;
    char* line = p.text;
    while (line && ok) {
        ++lineNumber;
        char* next = std::strchr(line, '\n');
        if (next) *next++ = '\0';
        if (char* comment = std::strchr(line, '#')) *comment = '\0';
        if (char* cr = std::strchr(line, '\r')) *cr = '\0';
        char* cursor = line;
        char* keyword = NextToken(cursor);
        line = next;
        if (!keyword) continue;
        if (sawHeader) {
            ok = ReadStatement(keyword, cursor, &p);
            continue;
        }
        char* version = NextToken(cursor);
        ok = std::strcmp(keyword, "tbsound") == 0 && version && std::strcmp(version, "1") == 0;
        sawHeader = true;
        // The rest of the text is still as read: only the header line has been cut up.
        const char* rest = line ? line : p.text + p.size;
        if (ok && !CheckMatches(NextToken(cursor), rest, size_t(p.text + p.size - rest))) {
            tbLog("Sound project \"%s\" is damaged: its text does not match the check in its header.\n", path);
            p.Free();
            return kSoundResult_BadFormat;
        }
    }
    if (!sawHeader || !ok) {
        tbLog("Sound project \"%s\" is damaged at line %d.\n", path, lineNumber);
        p.Free();
        return kSoundResult_BadFormat;
    }
    m_fileText = p.text;
    m_fileDesc.groups = p.groups;
    m_fileDesc.groupCount = p.groupCount;
    m_fileDesc.events = p.events;
    m_fileDesc.eventCount = p.eventCount;
    return BuildProject(m_fileDesc);
}
