#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Brass Narwhal of the king's ending: the rirozudo boss and the angler fish act out a row
/// of states, each entered from a table and left after its time.
class CinemaEventZovaFlybyBrassNarwhal : public CinemaEventZova {
public:
    static constexpr int32 kBossTypeKey = 109;
    static constexpr int32 kFishTypeKey = 107;
    /// What a state does on entry.
    enum class Entry : uint8 { kFindCast, kBossState, kBossThumbsDown, kFishState, kNothing, kBossCelebrate };
    struct EntryRow {
        int32 state;
        Entry action;
        int32 requested;  ///< the boss or fish state it asks for, -1 for none
    };
    /// How a state is left: after `leaveAfter` seconds to `next` (-1: never), and at `cueAt`
    /// the boss gets `cueState` (-1: no cue).
    struct TimeRow {
        int32 state;
        f32 leaveAfter;
        int32 next;
        f32 cueAt;
        int32 cueState;
    };
    static const EntryRow* FindEntry(int32 state);
    static const TimeRow* FindTimes(int32 state);

    CinemaEventZovaFlybyBrassNarwhal(gkEnv* env, CameraController* controller);

    tbActor* GetBoss() const { return m_boss.Get(); }
    tbActor* GetFish() const { return m_fish.Get(); }

protected:
    void EnterKingState(int32 state) override;
    void UpdateKingState(int32 state) override;

private:
    void RequestBoss(int32 state);
    void RequestFish(int32 state);

    tbActorRef m_boss;
    tbActorRef m_fish;
};
