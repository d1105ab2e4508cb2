#pragma once

#include "core/tbTypes.h"
#include "framework/NPCEventListener.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"

class tbActor;

/// The scholar who buys song scrolls ("ZidevScroll"): at the trigger "Exchange" every scroll
/// collected and not handed in is turned in for 500 gold each, and for each milestone of scrolls
/// turned in that is reached he tosses a paper ball, 0.3 s apart. The game is saved after a
/// conversation with an exchange.
class ZidevScrollBehavior : public NPCBehavior, public NPCEventListener {
public:
    /// What throws the paper ball: (screen, position, facing left) the ball, added to the screen.
    using PaperMaker = tbActor* (*)(tbEnv* env, const tbVector3& position, bool faceLeft);
    static void SetPaperMaker(PaperMaker maker) { s_paperMaker = maker; }

    static constexpr int32 kMilestoneCount = 15;
    static const uint32 kMilestones[kMilestoneCount];
    static constexpr int32 kGoldPerScroll = 500;
    static constexpr uint32 kMet = 0x2;
    static constexpr uint32 kCompleteAt = 41;
    static constexpr int32 kLastScroll = 46;
    static constexpr f32 kTossGap = 0.3f;
    static constexpr int32 kTossFrame = 7;
    static constexpr int32 kReadSound = 287;
    static constexpr f32 kListenerDelay = 1.0f / 30.0f;
    static constexpr f32 kStopDistance = 1.8f;
    static constexpr uint32 kWalksIn = 0x80;
    static constexpr f32 kWalkInSpeed = 15.0f, kJumpFrom = 8.0f;
    static constexpr f32 kJumpGravity = -64.0f, kJumpMinUp = 10.0f;
    static constexpr f32 kOffScreen = 1.6f, kStandLower = 0.8f;

    enum Motion : int32 { kMotion_Standing = 0, kMotion_Rising = 1, kMotion_Falling = 2 };

    explicit ZidevScrollBehavior(const Context& context);
    ~ZidevScrollBehavior() override;

    void Update(float dt) override;
    // NPCEventListener: a conversation that begins stops a hero standing left of him.
    void OnEvent(int32 code) override;

    void SelectDialogue();
    /// The hero answered "Exchange": every scroll waiting is turned in and paid for.
    void Exchange();
    /// The number of milestones equal to `turnedIn`.
    static int32 CountMilestonesAt(uint32 turnedIn);

    uint8 GetTossCount() const { return m_tossCount; }
    bool IsWalkingIn() const { return m_walkingIn != 0; }
    int32 GetMotion() const { return m_motion; }
    bool HasExchanged() const { return m_exchanged != 0; }

private:
    void UpdateTossing(f32 dt);
    /// Placed for a walk-in from the right edge of the view, or on his spot.
    void PlaceOnArrival();
    /// The jump onto his spot and the walk to it; true while either runs.
    bool UpdateArrival(f32 dt);
    void PlaySound(int32 event);

    static PaperMaker s_paperMaker;

    uint8 m_excited = 0;
    tbVector3 m_acceleration;
    tbVector3 m_velocity;
    int32 m_motion = kMotion_Standing;
    uint8 m_walkingIn = 0;
    uint8 m_talkSeen = 0;
    uint8 m_exchanged = 0;
    uint8 m_saveDue = 0;
    tbSoundComponent m_sound;
    tbSoundHandle m_soundHandle;
    f32 m_tossTimer = 0.0f;
    uint8 m_tossCount = 0;
    f32 m_listenerDelay = kListenerDelay;
    bool m_paperThrown = false;
};
