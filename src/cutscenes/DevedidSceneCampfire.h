#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class tbActor;
class tbActorComponent;
class tbAnimComponent;

/// The reaper's dream by the camp fire: the fenmok ruzeze runs up, speaks and runs off; the
/// reaper stands, throws off his cloak, flies up, transforms and summons while lightning
/// strikes, and the vignette ends into the credits.
class DevedidSceneCampfire : public CinemaEvent {
public:
    /// The knight starts this far left of the fire.
    static constexpr f32 kKnightStart = 22.4f;
    static constexpr f32 kRunInPlaceFor = 3.0f;
    static constexpr f32 kSpeakAfter = 0.6f;
    /// The knight leaves at 8 of his base 12 units a second.
    static constexpr f32 kLeaveFactor = 8.0f / 12.0f;
    static constexpr f32 kLeaveDx = -16.0f;
    static constexpr tbVector3 kFlight = tbVector3(4.8f, 3.2f, 0.0f);

    DevedidSceneCampfire(gkEnv* env, CameraController* controller, f32 x, f32 y, f32 z);

    void Update(float dt) override;

    tbActor* GetDevedid() const { return m_devedid.Get(); }
    tbActor* GetKnight() const { return m_knightActor.Get(); }
    tbActorComponent* GetKnightMover() const { return m_knightActor.Get() ? m_knight : nullptr; }
    const tbVector3& GetFirePoint() const { return m_fire; }

private:
    void FindDevedid();
    void SetAreas(int32 state, bool force = false);
    void PlaySoundsOnFrames(tbAnimComponent* anim);
    static void SetSpriteZ(tbAnimComponent* anim, f32 z);
    void UpdateArrive(f32 dt, tbActorComponent* knight);
    void UpdateSpeak(tbActorComponent* knight);
    void UpdateCloak(f32 dt, tbAnimComponent* anim, const tbActor* devedid);
    void UpdateFly(f32 dt, tbAnimComponent* anim, tbActor* devedid);
    void UpdateTransform(tbAnimComponent* anim);
    void UpdateSummon(f32 dt, tbAnimComponent* anim);

    CameraController* m_controller;
    tbActorRef m_devedid;
    tbActorRef m_knightActor;
    /// Owned by the knight's actor.
    tbActorComponent* m_knight = nullptr;
    tbTween m_flyX;
    tbTween m_flyY;
    tbVector3 m_start;
    tbVector3 m_target;
    tbVector3 m_fire;
};
