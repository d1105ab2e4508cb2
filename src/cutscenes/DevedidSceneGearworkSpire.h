#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The gearwork spire in the reaper's ending: the sword machine opens, the tip assembler presses,
/// the inventor ratchets back, and the spire's clockwork walkers, rats and knives keep coming.
class DevedidSceneGearworkSpire : public CinemaEvent {
public:
    /// The figures the spire sends, in the order of its spawn timers.
    enum Spawner : int32 { kSpawner_Walker = 0, kSpawner_Rat = 1, kSpawner_Knife = 2, kSpawnerCount = 3 };

    DevedidSceneGearworkSpire(gkEnv* env, CameraController* controller);

    void Update(float) override {}
    void UpdateState() override;

    tbActor* GetSwordMachine() const { return m_swordMachine.Get(); }
    tbActor* GetTipAssembler() const { return m_tipAssembler.Get(); }
    f32 GetTimer(int32 spawner) const { return m_timers[spawner]; }
    int32 GetWalkerCount() const { return m_walkerCount; }

private:
    void FindCast();
    void UpdateSpawners(f32 dt);

    tbActorRef m_pumbis;
    tbActorRef m_swordMachine;
    tbActorRef m_tipAssembler;
    f32 m_timers[kSpawnerCount];
    int32 m_walkerCount = 0;
};
