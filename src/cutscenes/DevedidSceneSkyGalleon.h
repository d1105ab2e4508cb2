#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The sky galleon in the reaper's ending: the wamsel laughs, flies up and hovers, bobbing,
/// while he summons the skiffs on; the edge farmer praises him once the camera arrives.
class DevedidSceneSkyGalleon : public CinemaEvent {
public:
    enum State : int32 { kState_Search = 0, kState_Laugh = 1, kState_Rise = 2, kState_Summon = 3 };
    static constexpr f32 kLaughFor = 1.0f;
    static constexpr f32 kRiseFor = 1.8f;
    static constexpr tbVector3 kRise = tbVector3(1.6f, 6.4f, 0.0f);
    static constexpr f32 kBobFor = 0.8f, kBobReach = 0.8f;
    static constexpr f32 kPraiseAt = 11.0f;

    DevedidSceneSkyGalleon(gkEnv* env, CameraController* controller);

    void Update(float) override {}
    void OnEnterState() override;
    void UpdateState() override;

    tbActor* GetFlyer() const { return m_flyer.Get(); }
    const tbVector3& GetTarget() const { return m_target; }
    f32 GetBobOffset() const { return m_bobOffset; }
    bool IsBobFlipped() const { return m_bobFlipped; }

private:
    void FindCast();
    /// Every skiff of the level sets off as the wamsel summons.
    void ReleaseSkiffs();

    tbActorRef m_flyer;
    tbActorRef m_edge;
    tbTween m_bob;
    bool m_bobFlipped = false;
    f32 m_bobOffset = 0.0f;
    tbVector3 m_start;
    tbVector3 m_target;
    tbTween m_moveX;
    tbTween m_moveY;
};
