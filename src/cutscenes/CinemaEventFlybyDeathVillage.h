#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class CombatCore;

/// The Village of Death in the first hero's ending: the hero hovers over the square, a ball
/// flies up, and he sweeps across three times, left, right and left, before he summons.
/// Its clock runs from the scene's start.
class CinemaEventFlybyDeathVillage : public CinemaEvent {
public:
    static constexpr int32 kPasses = 3;

    CinemaEventFlybyDeathVillage(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    tbActor* GetHero() const { return m_hero.Get(); }
    CombatCore* GetCombat() const { return m_combat; }
    int32 GetPassCount() const { return m_passes; }
    const tbVector3& GetMoveTarget() const { return m_moveTarget; }
    bool HasSpawnedBall() const { return m_ballSpawned != 0; }
    bool HasCrowdReacted() const { return m_crowdReacted != 0; }

private:
    void SetUp();
    void MakePass(f32 dt);

    tbActorRef m_hero;
    CombatCore* m_combat = nullptr;
    uint8 m_combatSet = 0;
    uint8 m_ballSpawned = 0;
    tbVector3 m_moveStart;
    tbVector3 m_moveTarget;
    tbTween m_tween;
    uint8 m_passes = 0;
    uint8 m_crowdReacted = 0;
};
