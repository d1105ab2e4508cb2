#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;
class tbActorComponent;

/// The village of death in the reaper's ending: a company of skeletons and zombies marches on
/// the village with the ghosts and the giant skeleton, the villagers flee across the view, and
/// the wedding couple dances on when the reaper married them (or the groom stands alone with his
/// skull when he did not).
class DevedidSceneVillageOfDeath : public CinemaEvent {
public:
    enum State : int32 { kState_March = 0, kState_Flee = 1, kState_Chase = 2 };
    static constexpr int32 kWalkerCount = 8;
    static constexpr int32 kGhostCount = 3;
    static constexpr int32 kVillagerCount = 6;
    /// The save slot's dialogue flag of the wedding the reaper blessed.
    static constexpr uint32 kWeddingFlag = 0x200;
    static constexpr f32 kGroomStep = 2.0f;
    static constexpr f32 kCoupleBack = 10.0f;

    DevedidSceneVillageOfDeath(gkEnv* env, CameraController* controller);

    void Update(float) override {}
    void OnEnterState() override;
    void UpdateState() override;

    tbActor* GetGroom() const { return m_groom.Get(); }
    tbActor* GetBride() const { return m_bride.Get(); }
    tbActorComponent* GetWalker(int32 i) const { return (i >= 0 && i < kWalkerCount) ? m_walkers[i] : nullptr; }
    tbActorComponent* GetVillager(int32 i) const { return (i >= 0 && i < kVillagerCount) ? m_villagers[i] : nullptr; }
    tbActor* GetGiant() const { return m_giant.Get(); }
    int32 GetGhostCount() const { return m_ghostCount; }
    /// The last crossing of the march's chain that fired, 0 before the first.
    int32 GetMarchStep() const { return m_marchStep; }

private:
    void FindCouple();
    void SpawnCompany();
    void March(f32 t);
    void Chase(f32 t);
    /// The walker plays `sequence` and walks `dx` along x at the speed factor.
    void Walk(int32 i, const char* sequence, f32 dx, f32 factor);
    void Poof(int32 i);
    void GiantAct();

    tbActorRef m_groom;
    tbActorRef m_bride;
    bool m_groomSet = false;
    bool m_brideSet = false;
    tbActorRef m_giant;
    tbActorRef m_ghosts[kGhostCount];
    int32 m_ghostCount = 0;
    /// Owned by the walkers' actors, which the scene made and which live as long as the screen.
    tbActorComponent* m_walkers[kWalkerCount] = {};
    tbActorRef m_walkerActors[kWalkerCount];
    tbActorComponent* m_villagers[kVillagerCount] = {};
    tbActorRef m_villagerActors[kVillagerCount];
    int32 m_marchStep = 0;
};
