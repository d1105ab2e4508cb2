#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Cinder Citadel of the first hero's ending: the knight hops along the wall, seven hops
/// the last one long, leaps, drops his block so the ladder comes down, while the crowd wanders
/// and at last cheers. It acts only while the knight is on screen.
class CinemaEventFlybyCinderCitadel : public CinemaEvent {
public:
    static constexpr int32 kMaxCrowd = 6;
    enum CrowdState : int32 { kCrowd_Still, kCrowd_Walk, kCrowd_Idle, kCrowd_Cheer };

    CinemaEventFlybyCinderCitadel(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    int32 GetHopStep() const { return m_hopStep; }
    int32 GetHopCount() const { return m_hopCount; }
    const tbVector3& GetHopStart() const { return m_hopStart; }
    const tbVector3& GetHopTarget() const { return m_hopTarget; }
    bool IsLadderMoving() const { return m_ladderMoving != 0; }
    int32 GetCrowdCount() const { return m_crowdCount; }
    int32 GetCrowdState(int32 i) const { return (i >= 0 && i < m_crowdCount) ? m_crowdStates[i] : -1; }
    tbActor* GetKnight() const { return m_sfk.Get(); }

private:
    void FindCast();
    void SetUp();
    void MoveCrowd(f32 dt);
    void Hop(f32 dt);

    tbTween m_ladderTween;
    tbVector3 m_ladderStart;
    tbVector3 m_ladderEnd;
    uint8 m_ladderMoving = 0;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    int32 m_ladderLayer = -1;
    int32 m_hopStep = 0;
    int32 m_hopCount = 0;
    tbVector3 m_hopStart;
    tbVector3 m_hopTarget;
    tbTween m_hopTween;
    tbActorRef m_sfk;
    tbActorRef m_crowd[kMaxCrowd];
    uint8 m_celebrators[kMaxCrowd] = {};
    f32 m_crowdTimers[kMaxCrowd] = {};
    f32 m_crowdSpeeds[kMaxCrowd] = {};
    int32 m_crowdStates[kMaxCrowd] = {};
    int32 m_crowdCount = 0;
    uint8 m_combatSet = 0;
};
