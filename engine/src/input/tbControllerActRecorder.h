#pragma once

#include "core/tbTypes.h"

class tbController;

/// One recorded act: 8 bytes, also its form in a recording file.
struct tbControllerAct {
    f32 time;      ///< recorder clock when it happened
    uint16 index;  ///< action index; key number + 255 for key acts; the action count for kind 3
    uint16 kind;   ///< see tbControllerActRecorder::ActKind; 5 and up are the game's own events
};
static_assert(sizeof(tbControllerAct) == 8, "acts are stored as 8 bytes");

/// What the recorder hands the game for every played act of kind 5 and up.
typedef void (*tbControllerActCallback)(void* userData, int32 kind, int32 index);

/// Records one controller's actions (and optionally keys) as timed acts, and plays such a list
/// back so that the controller's action and key queries answer from the recording. With the
/// seed of the global random stream that the file carries, a replay reproduces a run.
class tbControllerActRecorder {
public:
    /// kEnded: the input stopped without a released value (a key let go on the frame after its
    /// press reports none), so a replay must stop holding it without reporting a release.
    enum ActKind { kPressed = 0, kReleased = 1, kHeldAtStart = 2, kStart = 3, kEnded = 4, kGameEvent = 5 };
    static constexpr uint32 kKeyActBase = 255;
    static constexpr uint32 kHeaderBytes = 12;
    static constexpr int32 kCallbackSlots = 4;
    static constexpr uint32 kPageSize = 256;

    /// Neither recording nor playing, with no controller and no acts.
    tbControllerActRecorder();
    ~tbControllerActRecorder();
    tbControllerActRecorder(const tbControllerActRecorder&) = delete;
    tbControllerActRecorder& operator=(const tbControllerActRecorder&) = delete;

    /// The controller recorded from and answered for; not owned.
    void SetController(tbController* controller) { m_controller = controller; }
    tbController* GetController() const { return m_controller; }

    /// Stops recording and playing, rewinds both clocks, clears the callbacks and the disabled
    /// actions; freeActs also drops the recorded acts.
    void Reset(bool freeActs);
    /// Starts or stops recording the controller's actions; starting with reset drops the acts
    /// first and clears the disabled actions (asserts without a controller).
    void SetRecording(bool on, bool reset);
    /// A disabled action is not recorded; needs SetRecording called once before.
    void SetActDisabled(int32 action, bool disabled);
    /// Starts or stops the playback; starting with reset replays from the first act with fresh
    /// state for the controller's actions (and keys when recorded), without reset it resumes.
    void SetPlaying(bool on, bool reset);
    /// Once a frame, after the controller polled: records this frame's changes, or plays the acts
    /// due by the playback clock and ages the held times by dt.
    void Update(f32 dt);
    /// Appends an act, such as a game event of kind 5 and up; logged and dropped when out of memory.
    void PushAct(const tbControllerAct& act);
    /// Hears every played act of kind 5 and up in slot (0 to kCallbackSlots - 1); null clears it.
    void SetCallback(tbControllerActCallback callback, void* userData, int32 slot);

    /// The file image: count, seed, 0, then the acts. Returns the bytes needed; writes only
    /// when dest has room for all of them.
    uint32 BuildImage(void* dest, uint32 capacity) const;
    /// Writes the recording to the save folder; false when the file could not be written.
    bool Save(const char* fileName) const;
    /// Takes the acts of a file image; false (and the recorder left empty) for an image whose
    /// count does not fit its size. With reseed the global random stream gets the stored seed.
    bool Load(const void* fileImage, uint32 size, bool reseed);

    /// The seed the run began with, which Save stores (the main loop sets it when it seeds).
    static void SetRunSeed(uint32 seed);
    static uint32 GetRunSeed();

    bool IsRecording() const { return m_recording != 0; }
    bool IsPlaying() const { return m_playing != 0; }
    /// True once the last Update had no act left to play (and while not playing).
    bool IsFinished() const { return m_finished != 0; }
    /// Whether the controller's keyboard keys are recorded and played too, as acts of key + 255.
    bool RecordsKeys() const { return m_recordKeys != 0; }
    /// Set before SetRecording or SetPlaying with reset; a playback needs it to answer key queries.
    void SetRecordKeys(bool on) { m_recordKeys = on ? 1 : 0; }
    /// Seconds recorded (or played) so far, the time the next act is stamped with (or due by).
    f32 GetRecordClock() const { return m_recordClock; }
    f32 GetPlaybackClock() const { return m_playbackClock; }
    uint32 GetActCount() const;
    /// The act at index in time order; asserts and gives an empty act past the last.
    tbControllerAct GetAct(uint32 index) const;

    /// The played-back action this frame, as the controller's queries answer it: pressed and
    /// released 1 or 0, held the seconds held; 0 when not playing or outside the actions.
    f32 GetPressed(int32 action) const { return InPlayback(action) ? m_pressed[action] : 0.0f; }
    f32 GetHeld(int32 action) const { return InPlayback(action) ? m_held[action] : 0.0f; }
    f32 GetReleased(int32 action) const { return InPlayback(action) ? m_released[action] : 0.0f; }
    /// The same for a key number; 0 unless keys are recorded and playing.
    f32 GetPlaybackKeyPressed(int32 key) const { return KeyInPlayback(key) ? m_keyPressed[key] : 0.0f; }
    f32 GetPlaybackKeyHeld(int32 key) const { return KeyInPlayback(key) ? m_keyHeld[key] : 0.0f; }
    f32 GetPlaybackKeyReleased(int32 key) const { return KeyInPlayback(key) ? m_keyReleased[key] : 0.0f; }

private:
    bool InPlayback(int32 action) const { return m_pressed && action >= 0 && action < m_playbackCount; }
    bool KeyInPlayback(int32 key) const { return m_playing && m_recordKeys && m_keyPressed && key >= 0 && key < 139; }
    void FreeArrays();
    void ZeroPlayback();
    void Record();
    void PlayAct(const tbControllerAct& act);
    bool KeysActive() const;
    void ReportBadAct(const tbControllerAct& act);

    bool AppendAct(const tbControllerAct& act);
    void FreeActs();
    const tbControllerAct& ActAt(uint32 index) const { return m_pages[index / m_pageSize][index % m_pageSize]; }

    // Acts live in fixed pages so that a long recording never moves earlier acts; a loaded
    // recording is one page holding all of its acts.
    tbControllerAct** m_pages;
    uint32 m_pageCount;
    uint32 m_pageSize;
    uint32 m_actCount;
    uint8 m_ownsActs;
    uint8 m_recording;
    f32 m_recordClock;
    uint8 m_playing;
    uint8 m_finished;
    uint8 m_recordKeys;
    f32 m_playbackClock;
    f32* m_held;
    f32* m_pressed;
    f32* m_released;
    int32 m_playbackCount;
    f32* m_keyHeld;
    f32* m_keyPressed;
    f32* m_keyReleased;
    uint8* m_actDisabled;
    uint8* m_actWasActive;
    int32 m_disabledCount;
    uint8 m_keyWasActive[139];
    uint32 m_cursor;
    uint8 m_recordedLastFrame;
    bool m_reportedBadAct;
    tbController* m_controller;
    void* m_userData[kCallbackSlots];
    tbControllerActCallback m_callbacks[kCallbackSlots];
};
