#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class DaveravEruzarEXBoss;
class tbActorComponent;

/// The tower hub of the king's ending: the reaper's EX boss, made by the scene at the marker
/// "devedid", dashes from "run_1" to "run_2" in three timed steps while the bone and apple
/// residents carry their loads.
class CinemaEventZovaFlybyTowerHub : public CinemaEventZova {
public:
    CinemaEventZovaFlybyTowerHub(gkEnv* env, CameraController* controller);

    DaveravEruzarEXBoss* GetBoss() const;
    tbActorComponent* GetBoneMover() const { return m_bone.Get() ? m_boneMover : nullptr; }
    tbActorComponent* GetAppleMover() const { return m_apple.Get() ? m_appleMover : nullptr; }

protected:
    void UpdateKing(f32 dt) override;

private:
    void UpdateResidents();
    void Stop(DaveravEruzarEXBoss* boss);
    void Dash(DaveravEruzarEXBoss* boss, f32 seconds);
    tbVector3 Marker(const char* name) const;

    tbActorRef m_boss;
    tbActorRef m_bone;
    tbActorRef m_apple;
    /// Owned by their NPCs; read only while the NPC is there.
    tbActorComponent* m_boneMover = nullptr;
    tbActorComponent* m_appleMover = nullptr;
};
