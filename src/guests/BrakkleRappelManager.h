#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "player/CameraBoundComponent.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BrakkleRappel;
class gkEnv;
class tbEnv;
class HudHint;
class tbSoundComponent;
class tbSpawnPoint;

/// One entry of a rappel wave: what rises from (or drops into) the chasm, where, after how much
/// layer travel, and the descent speed it sets when it comes.
struct RappelWaveEntry {
    int32 kind;
    f32 x;
    uint8 fromBelow;
    int32 layer;
    f32 distance;
    f32 speed;
};

/// The chasm descent that opens the guest level: the heroes hang on ropes while the background
/// layers scroll up at the descent speed, and waves of enemies and platforms rise from below,
/// each bound to a scrolling layer so it climbs with the wall. Any bound object still on its way
/// in holds the descent. When the guest rappeller is beaten the heroes drop onto bikes and the
/// bike course takes over. One section at a time, reachable through its instance.
class BrakkleRappelManager : public tbActor, public tbStateListener, public CameraBoundComponent::Counter {
public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Setup = 1,
        kState_SpeedUp = 2,
        kState_Descent = 3,
        kState_PlayersOut = 4,
        kState_GuestBeaten = 5,
        kState_ToBikes = 6,
        kState_Finished = 7,
    };
    enum Mode : int32 { kMode_WaitStart = 0, kMode_WaitGuest = 1, kMode_Waves = 3 };
    enum EntryKind : int32 {
        kEntry_Rat = 0,
        kEntry_RatVariant = 1,
        kEntry_RatSecondVariant = 2,
        kEntry_Hampuf = 3,
        kEntry_HampufVariant = 4,
        kEntry_HampufPattern0 = 5,
        kEntry_HampufPattern3 = 8,
        kEntry_Wizard = 9,
        kEntry_Bubble = 10,
        kEntry_Whelp = 11,
        kEntry_WhelpVariant = 12,
        kEntry_Platform = 13,
        kEntry_Platter = 14,
        kEntry_WaveEnd = 15,
    };
    static constexpr int32 kQueueCapacity = 30;
    static constexpr int32 kWaveCount = 13;
    static constexpr int32 kMaxScrollers = 5;
    static constexpr int32 kOrderCapacity = 8;
    static constexpr uint32 kBlendCurve = 40;
    static constexpr f32 kBlendTime = 0.5f;
    static constexpr int32 kChasmPlatformType = 29;
    static constexpr int32 kGameState_RappelChallenge = 213;
    static constexpr int32 kGuestState_Joined = 19;
    static constexpr int32 kGuestState_Start = 20;
    static constexpr int32 kGuestState_Dying = 4;

    BrakkleRappelManager(tbEnv* env, tbSpawnPoint* spawnPoint);
    ~BrakkleRappelManager() override;
    BrakkleRappelManager(const BrakkleRappelManager&) = delete;
    BrakkleRappelManager& operator=(const BrakkleRappelManager&) = delete;

    static BrakkleRappelManager* GetInstance() { return s_instance; }
    /// The menu text that tells the chasm's moves, shown as the section begins.
    static constexpr const char* kHintKey = "guest_hint_rappel";

    void Update(float dt) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetMode() const { return m_mode; }
    bool IsFinished() const { return m_state.GetState() == kState_Finished; }
    const HudHint* GetHint() const { return m_hint; }
    bool IsStory() const { return m_story != 0; }
    void SetStory(bool on) { m_story = on ? 1 : 0; }

    f32 GetDescentSpeed() const { return m_descentSpeed; }
    /// Stores the speed and hands it, upward, to every layer scroller above the camera; the
    /// first call remembers the first five of them for the waves to bind to.
    void SetDescentSpeed(f32 speed);
    int32 GetScrollerCount() const { return m_scrollerCount; }

    /// Appends an entry; false (logged) when the queue is full.
    bool PushEntry(int32 kind, f32 x, bool fromBelow, int32 layer, f32 distance, f32 speed);
    void ClearQueue();
    int32 GetQueueLength() const { return m_queueLength; }
    int32 GetReadIndex() const { return m_readIndex; }
    const RappelWaveEntry& GetEntry(int32 index) const { return m_queue[index]; }
    /// Queues wave `n` (0 to 12) with the view's edges as they are now.
    void QueueWave(int32 n);
    /// The next wave of the order, refilling it when it is used up; the wave queued.
    int32 QueueNextWave();
    int32 GetOrderLength() const { return m_orderLength; }
    int32 GetOrderWave(int32 index) const { return m_order[index]; }
    /// One frame of the waves: the descent ramp and the release of the entries its travel reaches.
    void UpdateWaves(f32 dt);

    /// A bound object on its way in holds the descent: the speed ramps toward 0 while any does.
    void AddHold();
    void RemoveHold();
    bool IsHeld() const { return m_holdCount > 0; }
    int32 GetHoldCount() const { return m_holdCount; }
    // CameraBoundComponent::Counter
    void AddBoundObject() override { AddHold(); }
    void RemoveBoundObject() override { RemoveHold(); }
    int32 GetBoundCount() const override { return m_holdCount; }
    tbTween& GetBlend() { return m_speedRamp; }
    /// How many times the ramp has restarted.
    int32 GetBlendStarts() const { return m_rampStarts; }

    /// The section's rival on its rope (null once it is gone, or when it could not be made).
    BrakkleRappel* GetGuest() const;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;

private:
    void EnterSetup(gkEnv* screen);
    void EnterDescent();
    void EnterToBikes(gkEnv* screen);
    static BrakkleRappelManager* s_instance;
    /// The travel of each remembered layer this frame, which the bound objects follow.
    static tbVector3 s_layerSteps[kMaxScrollers];

    void RestartRamp(uint32 curve, f32 seconds);
    void Spawn(const RappelWaveEntry& entry);
    f32 LayerTravel(int32 layer);
    void RefillOrder();
    int32 GuestState() const;

    uint8 m_story = 1;
    uint8 m_rappellerStarted = 0;
    int32 m_order[kOrderCapacity] = {};
    int32 m_orderLength = 0;
    int32 m_orderRead = 0;
    tbActorRef m_scrollers[kMaxScrollers];
    int32 m_scrollerCount = 0;
    uint8 m_scrollersKept = 0;
    f32 m_descentSpeed = 0.0f;
    f32 m_rampStart = 0.0f;
    f32 m_rampTarget = 0.0f;
    int32 m_readIndex = 0;
    int32 m_queueLength = 0;
    RappelWaveEntry m_queue[kQueueCapacity] = {};
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    /// Tells the players what this section wants of them when it begins.
    HudHint* m_hint = nullptr;
    int32 m_mode = kMode_WaitStart;
    tbTween m_speedRamp;
    tbActorRef m_guest;
    int32 m_holdCount = 0;
    int32 m_rampStarts = 0;
    tbSpawnPoint* m_spawnPoint = nullptr;
};
