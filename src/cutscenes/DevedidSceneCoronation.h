#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The coronation in the reaper's ending: the tower's knights kneel one by one, the reaper kneels
/// before the throne, and the hesmalin stands, raises her arms and calls the lightning.
class DevedidSceneCoronation : public CinemaEvent {
public:
    enum State : int32 { kState_Gather = 0, kState_Stand = 1, kState_Raise = 2, kState_Kneel = 3, kState_Bow = 4 };
    static constexpr int32 kMaxKnights = 12;
    static constexpr f32 kGatherFor = 12.0f;
    static constexpr f32 kKneelDelayMax = 0.5f;
    static constexpr f32 kKneelFor = 1.0f;
    static constexpr f32 kBowFor = 2.0f, kBowTweenFor = 1.2f;
    static constexpr tbVector3 kBowDrop = tbVector3(0.0f, -1.6f, 0.0f);
    static constexpr f32 kStandFor = 1.0f;
    static constexpr f32 kStrikeFrom = 0.5f, kStrikeTo = 1.5f;

    DevedidSceneCoronation(gkEnv* env, CameraController* controller);

    void Update(float) override {}
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetKnightCount() const { return m_knightCount; }
    tbActor* GetKnight(int32 i) const { return (i >= 0 && i < m_knightCount) ? m_knights[i].Get() : nullptr; }
    tbActor* GetHesmalin() const { return m_hesmalin.Get(); }
    tbActor* GetDevedid() const { return m_devedid.Get(); }

private:
    void Gather();

    tbActorRef m_knights[kMaxKnights];
    f32 m_delays[kMaxKnights] = {};
    int32 m_knightCount = 0;
    tbActorRef m_hesmalin;
    tbActorRef m_devedid;
    tbTween m_tween;
    tbVector3 m_devedidStart;
};
