#pragma once

#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The village in panic in the reaper's ending: the people at the windows freak out and flee,
/// the people in the street run back and forth until they have been seen and then run off, the
/// sky darkens in five steps, and the hesmalin appears and laughs.
class DevedidSceneArmory : public CinemaEvent {
public:
    static constexpr int32 kMaxNPC = 24;
    enum Phase : int32 { kPhase_Still = 0, kPhase_Freak = 1, kPhase_Flee = 2 };
    enum Mode : int32 { kMode_Pacing = 0, kMode_Fleeing = 1 };
    static constexpr f32 kSeenFor = 1.0f;
    static constexpr f32 kWindowRange = 5.6f, kStreetRange = 8.8f;
    static constexpr f32 kFreakAt = 0.25f, kWindowsBurstAt = 1.0f, kFleeAt = 1.3f, kCountFor = 0.75f;

    DevedidSceneArmory(gkEnv* env, CameraController* controller);

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetPhase() const { return m_phase; }
    int32 GetWindowCount() const { return m_windowCount; }
    int32 GetStreetCount() const { return m_streetCount; }
    tbActor* GetStreetPerson(int32 i) const {
        return (i >= 0 && i < m_streetCount) ? m_street[i].person.Get() : nullptr;
    }
    int32 GetStreetMode(int32 i) const { return (i >= 0 && i < m_streetCount) ? m_street[i].mode : 0; }
    f32 GetStreetSeen(int32 i) const { return (i >= 0 && i < m_streetCount) ? m_street[i].seen : 0.0f; }
    tbActor* GetHesmalin() const { return m_hesmalin.Get(); }

private:
    struct Person {
        tbActorRef person;
        tbVector3 home;
        f32 timer = 0.0f;
        f32 seen = 0.0f;
        int32 mode = kMode_Pacing;
    };
    void Count();
    void UpdateWindows(f32 dt);
    void UpdateStreet(f32 dt);

    Person m_windows[kMaxNPC];
    int32 m_windowCount = 0;
    Person m_street[kMaxNPC];
    int32 m_streetCount = 0;
    tbActorRef m_hesmalin;
    int32 m_phase = kPhase_Still;
};
