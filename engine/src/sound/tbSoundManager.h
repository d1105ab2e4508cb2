#pragma once

#include "core/tbTypes.h"

class tbSoundEvent;
class tbSoundScene;
class tbSoundOutput;
class tbSoundEventSystem;
class tbSoundEventProject;
class tbSoundEventGroup;
class tbSoundEventInstance;

/// One entry of the game's event table; its position is the event's system id.
struct tbSoundEventEntry {
    const char* name;
    uint32 hash;
};

/// One entry of the game's group table. The manager fills the load state and the group.
struct tbSoundGroupEntry {
    const char* name;
    uint32 hash;
    uint32 spare;
    int32 loadState;  ///< 0 not loaded, 1 loading, 2 loaded
    tbSoundEventGroup* group;
};

/// Called with every event that Play starts; the result is ignored.
typedef int32 (*tbSoundPlayCallback)(tbSoundEvent* event);

/// What the game hands to tbSoundManager::Init.
struct tbSoundInitData {
    const char* project;
    int32 sceneCount;
    const tbSoundEventEntry* events;
    int32 eventCount;
    tbSoundGroupEntry* groups;
    int32 groupCount;
    const void* extra;
    int32 extraCount;
    int32 eventChannels;  ///< the pool holds one slot more
    tbSoundPlayCallback playCallback;
};

/// The engine's single door to audio: starts the event layer, resolves the project's groups
/// for the game, and owns the pool of event slots and the scenes every sound plays through.
class tbSoundManager {
public:
    /// Silent until Init.
    tbSoundManager();
    /// Shuts sound down.
    ~tbSoundManager();
    tbSoundManager(const tbSoundManager&) = delete;
    tbSoundManager& operator=(const tbSoundManager&) = delete;

    /// The process-wide manager, made on first use; Init starts its sound.
    static tbSoundManager& GetInstance();

    /// Starts the event layer, loads the project and resolves the game's groups; the tables in init
    /// must outlive the manager. A failure is logged and leaves the game silent (HasFailed).
    void Init(const tbSoundInitData* init);
    /// Stops everything at once and frees the event layer; Init may run again afterwards.
    void Shutdown();
    /// The event layer's per-frame update: delivers the events' callbacks. The main loop calls it.
    void UpdateEventSystem(f32 dt);

    /// Loads a group's event data, at once or over the next updates; asserts on a name outside the
    /// group table, and a group the project lacks counts as loaded.
    void LoadGroup(const char* name, bool blocking);
    /// Whether the group has finished loading (always true once sound has failed).
    bool IsGroupLoaded(const char* name);
    /// Whether no group is still loading.
    bool AreAllGroupsLoaded();
    /// The event id for a name; -1 when the table has none.
    int32 FindEvent(const char* name) const;
    /// The group table's entry of that name, or null.
    tbSoundGroupEntry* FindGroup(const char* name) const;

    /// Scene index of the sceneCount Init made; asserts and gives null outside.
    tbSoundScene* GetScene(int32 index);
    int32 GetSceneCount() const { return m_sceneCount; }

    /// Starts an event in a free slot of `scene`; null when nothing started (logged).
    tbSoundEvent* Play(int32 eventId, tbSoundScene* scene);
    /// Plays a one-shot event on the first scene and lets its handle go; nothing while sound is not
    /// up or has no scene.
    void PlayOnFirstScene(int32 eventId);
    /// Stops the event playing in scene (after its fade-out time when asked).
    void StopEvent(int32 eventId, int32 scene, bool fadeOut);
    /// Whether the event plays in scene.
    bool IsEventPlaying(int32 eventId, int32 scene);
    /// Whether an instance of the event in scene has played less than seconds so far.
    bool IsEventBeforeTime(int32 eventId, int32 scene, f32 seconds);

    /// Pauses or resumes every playing event; events the game paused itself stay paused.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused != 0; }
    bool IsInitialised() const { return m_initialised != 0; }
    /// Whether Init could not start sound: the game then runs silent and group loads report done.
    bool HasFailed() const { return m_failed != 0; }

    /// The event layer and the output it plays through; null before Init or when the layer could not be made.
    tbSoundEventSystem* GetEventSystem() const { return m_eventSystem; }
    tbSoundOutput* GetOutput() const { return m_system; }
    /// Slots in the event pool.
    int32 GetEventChannelCount() const { return m_eventChannelCount; }
    /// Slot index of the event pool, or null outside it.
    tbSoundEvent* GetEventSlot(int32 index);
    /// The game's own table handed in through Init, kept for it; null without one.
    const void* GetExtraTable() const { return m_extra; }
    int32 GetExtraCount() const { return m_extraCount; }

private:
    void LogDrivers();
    /// Falls back to no output without a device and suits the mix to drivers that need it.
    void ChooseOutput();
    void StartEventSystem(const char* project);
    /// Takes the game's event, group and scene tables and makes the slots they need.
    void TakeTables(const tbSoundInitData* init);
    void ResolveGroups();
    void ResolveGroup(tbSoundEventGroup* group, const char* parentName, int32 parentLength, uint32* hashes,
                      tbSoundEventGroup** groups, int32* recorded);
    static int32 OnEventCallback(tbSoundEventInstance* event, int32 type, void* param1, void* param2, void* userData);

    tbSoundOutput* m_system;
    tbSoundEventSystem* m_eventSystem;
    tbSoundEventProject* m_project;
    int32 m_sceneCount;
    tbSoundScene* m_scenes;
    const tbSoundEventEntry* m_events;
    int32 m_eventCount;
    tbSoundGroupEntry* m_groups;
    int32 m_groupCount;
    const void* m_extra;
    int32 m_extraCount;
    tbSoundPlayCallback m_playCallback;
    int32 m_eventChannelCount;
    tbSoundEvent* m_eventSlots;
    int32 m_eventChannels;
    uint8 m_paused;
    uint8 m_failed;
    uint8 m_initialised;
};
