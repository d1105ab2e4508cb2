#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"

class CameraController;
class tbActor;
class tbActorComponent;
class tbAnimComponent;

/// The camp fire after the credits, in the first hero's ending: the hero sleeps by the fire, a
/// hurt walker limps in and snuggles up to him, the camera sinks a little and then rises far up
/// to the end card among twinkling sparkles; a button then leaves for the splash screen.
class CinemaEventCampfirePost : public CinemaEvent {
public:
    static constexpr int32 kSparkleCount = 8;
    enum Step : int32 { kStep_Limp, kStep_Snuggle, kStep_Sink, kStep_Rise, kStep_EndCard };

    /// (x0, y0, z0) is the controller's spawn position; `controller` may be null.
    CinemaEventCampfirePost(gkEnv* env, CameraController* controller, f32 x0, f32 y0, f32 z0);

    void Update(float dt) override;

    tbActor* GetHero() const { return m_hero; }
    tbActor* GetWalker() const { return m_walker; }
    tbActorComponent* GetWalkerMover() const { return m_walkerMover; }
    tbAnimComponent* GetEndCard() const { return m_endCard; }
    tbAnimComponent* GetSparkle(int32 i) const { return (i >= 0 && i < kSparkleCount) ? m_sparkles[i] : nullptr; }
    f32 GetSparkleTimer(int32 i) const { return (i >= 0 && i < kSparkleCount) ? m_sparkleTimers[i] : 0.0f; }
    /// Asked the game flow for the splash screen.
    bool HasAskedToLeave() const { return m_leaveAsked != 0; }

private:
    /// The camera at the pan's point for the tween's value, following and bounds off.
    void Pan(f32 dt);
    void StartPan(uint32 curve, f32 seconds, f32 rise);
    void Twinkle(f32 dt);
    bool ButtonPressed() const;

    tbAnimComponent* m_sparkles[kSparkleCount] = {};
    f32 m_sparkleTimers[kSparkleCount] = {};
    tbAnimComponent* m_endCard = nullptr;
    tbVector3 m_panStart;
    tbVector3 m_panEnd;
    tbTween m_tween;
    tbActorComponent* m_heroMover = nullptr;
    tbActorComponent* m_walkerMover = nullptr;
    tbActor* m_hero = nullptr;
    tbActor* m_walker = nullptr;
    tbAnimComponent* m_walkerAnim = nullptr;
    uint8 m_leaveAsked = 0;
};
