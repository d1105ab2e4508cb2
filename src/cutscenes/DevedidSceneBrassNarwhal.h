#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The brass narwhal in the reaper's ending: the queue at the counter shuffles up three times,
/// the treasurer throws the customer in front a money sack, and he walks off with his coins
/// while the queue moves up behind him.
class DevedidSceneBrassNarwhal : public CinemaEvent {
public:
    enum State : int32 { kState_Search = 0, kState_Shuffle = 1, kState_Move = 2, kState_Throw = 3, kState_Leave = 4 };
    static constexpr int32 kMaxQueue = 24;
    static constexpr int32 kRounds = 3;
    static constexpr f32 kStep = 2.4f;
    /// The last of a shuffle starts this long after the first.
    static constexpr f32 kLastStart = 2.2f;
    static constexpr f32 kCatchReach = 1.05f;
    static constexpr f32 kLeaveDx = -29.6f;
    /// The save slot's donation bit that turns the shadow kid back into the boy.
    static constexpr uint32 kNelibFreed = 0x40;

    DevedidSceneBrassNarwhal(gkEnv* env, CameraController* controller);

    void Update(float) override {}
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetQueueCount() const { return m_count; }
    tbActor* GetMember(int32 i) const { return (i >= 0 && i < m_count) ? m_queue[i].Get() : nullptr; }
    f32 GetDelay(int32 i) const { return (i >= 0 && i < m_count) ? m_delays[i] : 0.0f; }
    int32 GetRound() const { return m_round; }
    tbActor* GetFront() const { return m_front.Get(); }
    tbActor* GetSack() const { return m_sack.Get(); }
    int32 GetThrowCount() const { return m_throws; }

private:
    void Search();
    void Append(tbActor* npc);
    /// Each member sets out `kStep` to the right, after its running delay.
    void StartShuffle(f32 running, bool normalise);
    /// Moves the members along their tweens; true while any still waits or moves.
    bool MoveMembers(f32 dt, bool frontKeepsSequence);

    tbActorRef m_queue[kMaxQueue];
    int32 m_count = 0;
    tbVector3 m_start[kMaxQueue];
    tbVector3 m_target[kMaxQueue];
    tbTween m_tweens[kMaxQueue];
    f32 m_delays[kMaxQueue] = {};
    int32 m_round = 0;
    tbActorRef m_front;
    tbActorRef m_treasurer;
    tbActorRef m_sack;
    int32 m_throws = 0;
};
