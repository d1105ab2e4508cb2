#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbSoundOutput;
class tbSoundEventSystem;
class tbSoundEventInstance;

/// What a project file knows of an event group: its name and its parent (-1 at the top).
struct tbSoundGroupDesc {
    const char* name;
    int32 parent;
};

/// What a project file knows of an event. Events are numbered by their position; that
/// number is the event's system id.
struct tbSoundEventDesc {
    const char* name;
    int32 group;    ///< index into the project's groups
    f32 length;     ///< seconds of sound; 0: the event has no sound and ends on the next update
    f32 loopStart;  ///< loop region in seconds; used while the loop count allows
    f32 loopEnd;
    int32 loopCount;     ///< -1 endless, 0 plays through once, n repeats the region n times
    int32 maxInstances;  ///< how many may play at once; 0 means 1
    int32 parameterCount;
    f32 fadeOutTime;    ///< seconds a stop with fade-out takes
    uint8 stealOldest;  ///< when every instance plays: take the oldest instead of failing
};

struct tbSoundProjectDesc {
    const tbSoundGroupDesc* groups;
    int32 groupCount;
    const tbSoundEventDesc* events;
    int32 eventCount;
};

enum tbSoundEventCallbackType : int32 {
    kSoundEventCallback_Stolen = 3,
    kSoundEventCallback_Finished = 4,
    kSoundEventCallback_SoundInfo = 8,  ///< second parameter: the tbSoundSample now playing
};

/// Called on the main thread: inside tbSoundEventSystem::Update, or at once when an instance
/// is stolen to play again (the old owner must learn of it before the new one starts it).
typedef int32 (*tbSoundEventCallback)(tbSoundEventInstance* event, int32 type, void* param1, void* param2,
                                      void* userData);

typedef void* (*tbSoundAllocHook)(uint32 size);
typedef void* (*tbSoundReallocHook)(void* block, uint32 size);
typedef void (*tbSoundFreeHook)(void* block);

enum : uint32 {
    kSoundTimeUnit_Ms = 1,
};

enum : int32 {
    kSoundEventMode_Blocking = 0,
    kSoundEventMode_NonBlocking = 1,
};

/// Event-group state bits.
enum : uint32 {
    kSoundGroupState_Loaded = 0x1,
    kSoundGroupState_Loading = 0x2,
};

struct tbSoundAdvancedSettings {
    int32 eventQueueSize = 32;
};

struct tbSoundEventInfo {
    uint32 positionMs = 0;
    uint32 lengthMs = 0;
    int32 instancesActive = 0;
};

/// The sound an event plays: its length and loop region.
class tbSoundSample {
public:
    /// The sample's length and loop region in milliseconds (the only unit); a tbSoundResult code.
    int32 GetLength(uint32* length, uint32 unit) const;
    int32 GetLoopPoints(uint32* start, uint32 startUnit, uint32* end, uint32 endUnit) const;
    /// Repeats of the loop region still to play: -1 endless, 0 none; below -1 is refused.
    int32 SetLoopCount(int32 count);
    int32 GetLoopCount(int32* count) const;

private:
    friend class tbSoundEventInstance;
    friend class tbSoundEventSystem;
    uint32 m_lengthMs = 0;
    uint32 m_loopStartMs = 0;
    uint32 m_loopEndMs = 0;
    int32 m_loopCount = 0;
};

class tbSoundEventParameter {
public:
    /// The parameter's value, kept for the event (the stand-in plays nothing from it).
    int32 SetValue(f32 value);
    int32 GetValue(f32* value) const;

private:
    f32 m_value = 0.0f;
};

/// One playing (or ready) instance of an event.
class tbSoundEventInstance {
public:
    /// Plays the instance from the start (again, when it already plays); a tbSoundResult code, as for
    /// every call of the instance.
    int32 Start();
    /// Finishes at the next update when immediate, else after the event's fade-out time.
    int32 Stop(bool immediate);
    /// A paused instance keeps its position until resumed.
    int32 SetPaused(bool paused);
    int32 GetPaused(bool* paused) const;
    /// Volume clamped to 0 to 1.
    int32 SetVolume(f32 volume);
    int32 GetVolume(f32* volume) const;
    /// Stored only; the units are ignored.
    int32 SetPitch(f32 pitch, int32 units);
    int32 GetPitch(f32* pitch) const;
    /// Called when the instance finishes, is stolen or starts a sound (null: none).
    int32 SetCallback(tbSoundEventCallback callback, void* userData);
    /// The event's parameter index, owned by the instance; *parameter is null on a bad index.
    int32 GetParameterByIndex(int32 index, tbSoundEventParameter** parameter);
    /// Position and length in milliseconds, and how many instances of the event play.
    int32 GetInfo(tbSoundEventInfo* info) const;
    /// Position and velocity in world units; a null pointer leaves that one as it is.
    int32 Set3DAttributes(const tbVector3* position, const tbVector3* velocity);
    int32 Get3DAttributes(tbVector3* position, tbVector3* velocity) const;
    /// Channels of the playing sound: one once the sound has started (the update after Start).
    int32 GetNumChannels(int32* count) const;
    /// Seeks channel 0 to position milliseconds, clamped to the length.
    int32 SetChannelPosition(int32 channel, uint32 position, uint32 unit);

    bool IsPlaying() const { return m_playing; }
    /// The event's number in its project (its place in the event table).
    int32 GetSystemId() const { return m_systemId; }

private:
    friend class tbSoundEventSystem;
    void Finish(int32 callbackType);
    void Advance(f32 dt);

    tbListNode m_activeNode;
    tbSoundEventSystem* m_system = nullptr;
    const tbSoundEventDesc* m_desc = nullptr;
    tbSoundEventParameter* m_parameters = nullptr;
    tbSoundSample m_sample;
    tbSoundEventCallback m_callback = nullptr;
    void* m_userData = nullptr;
    uint64 m_startOrder = 0;
    tbVector3 m_position3d;
    tbVector3 m_velocity3d;
    int32 m_systemId = -1;
    f32 m_position = 0.0f;
    f32 m_volume = 1.0f;
    f32 m_pitch = 0.0f;
    f32 m_fadeRemaining = 0.0f;
    bool m_playing = false;
    bool m_paused = false;
    bool m_stopNow = false;
    bool m_fading = false;
    bool m_soundReported = false;
};

class tbSoundEventGroup {
public:
    /// Name of the group itself (not its path).
    int32 GetInfo(const char** name) const;
    /// The groups directly below this one, and the index-th of them (null past the last); cacheEvents
    /// is ignored.
    int32 GetNumGroups(int32* count) const;
    int32 GetGroupByIndex(int32 index, bool cacheEvents, tbSoundEventGroup** group) const;
    /// Blocking loads at once; non-blocking loads finish during the next update.
    int32 LoadEventData(int32 resource, int32 mode);
    /// The group's load state bits (loaded once its event data is in).
    int32 GetState(uint32* state) const;

private:
    friend class tbSoundEventSystem;
    friend class tbSoundEventProject;
    tbSoundEventSystem* m_system = nullptr;
    const char* m_name = "";
    int32 m_index = 0;
    int32 m_parent = -1;
    uint32 m_state = 0;
};

/// The loaded project: its top-level groups.
class tbSoundEventProject {
public:
    /// The groups at the top of the project, and the index-th of them.
    int32 GetNumGroups(int32* count) const;
    int32 GetGroupByIndex(int32 index, bool cacheEvents, tbSoundEventGroup** group) const;

private:
    friend class tbSoundEventSystem;
    tbSoundEventSystem* m_system = nullptr;
};

/// The event system: loads one project, hands out event instances by system id and moves
/// their time on by the dt given to Update, delivering their callbacks there.
class tbSoundEventSystem {
public:
    /// What a project file may ask of one event; a file asking for more is refused.
    static constexpr int32 kMaxFileInstances = 64;
    static constexpr int32 kMaxFileParameters = 16;
    /// Times are kept in milliseconds of 32 bits.
    static constexpr f32 kMaxFileSeconds = 4294967.0f;

    /// Makes a system and its output (Release frees them); every call answers a tbSoundResult code.
    static int32 Create(tbSoundEventSystem** system);
    /// Where the layer takes its memory from; null hooks restore the C heap.
    static void SetMemoryHooks(tbSoundAllocHook alloc, tbSoundReallocHook realloc, tbSoundFreeHook free);
    /// Makes Load of `path` use this description instead of a file (the game's built-in
    /// project, or a test's). The description must outlive the project; null removes it.
    static void RegisterProject(const char* path, const tbSoundProjectDesc* desc);

    /// The output the system mixes into (owned by the system).
    int32 GetSystemObject(tbSoundOutput** output);
    /// Starts the output; once only, with at least one channel.
    int32 Init(int32 maxChannels);
    /// A registered description, else the text project file at `path`. A missing file gives
    /// an empty project (logged) so that the game runs silently.
    int32 Load(const char* path, tbSoundEventProject** project);
    /// The loaded project at index 0; kSoundResult_InvalidParam for another index or before Load.
    int32 GetProjectByIndex(int32 index, tbSoundEventProject** project);
    /// A free instance of event id (owned by the system), or the oldest playing one stolen (its owner
    /// told) when the event allows; kSoundResult_EventFailed when all play.
    int32 GetEventBySystemID(int32 id, int32 mode, tbSoundEventInstance** event);
    /// The tuning values; SetAdvancedSettings refuses an event queue size below 1.
    int32 GetAdvancedSettings(tbSoundAdvancedSettings* settings) const;
    int32 SetAdvancedSettings(const tbSoundAdvancedSettings* settings);
    /// Moves every playing instance on by dt seconds and delivers the callbacks; finishes the loads.
    int32 Update(f32 dt);
    /// Stops everything without callbacks and frees the system.
    int32 Release();

    /// The loaded project's events and groups, and the instances playing now.
    int32 GetEventCount() const { return m_eventCount; }
    int32 GetGroupCount() const { return m_groupCount; }
    int32 GetActiveInstanceCount() const { return m_active.GetSize(); }

    /// Memory through the hooks of SetMemoryHooks (the C heap without them); Free ignores null.
    static void* Alloc(uint32 size);
    static void Free(void* block);

private:
    friend class tbSoundEventInstance;
    friend class tbSoundEventGroup;
    friend class tbSoundEventProject;
    struct EventRecord;

    tbSoundEventSystem();
    ~tbSoundEventSystem();
    int32 BuildProject(const tbSoundProjectDesc& desc);
    int32 LoadFile(const char* path);
    void FreeProject();

    tbSoundOutput* m_output = nullptr;
    tbSoundEventProject m_project;
    tbSoundEventGroup* m_groups = nullptr;
    int32 m_groupCount = 0;
    EventRecord* m_events = nullptr;
    int32 m_eventCount = 0;
    /// Storage of a project read from a file: the description the records point into.
    tbSoundProjectDesc m_fileDesc = {};
    char* m_fileText = nullptr;
    tbList m_active;
    tbSoundAdvancedSettings m_advanced;
    uint64 m_startCounter = 0;
    int32 m_maxChannels = 0;
    bool m_initialised = false;
    bool m_loaded = false;
};
