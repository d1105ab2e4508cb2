#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "scene/tbActorRef.h"

class CameraController;
class NPCBigGhostBehavior;
class NPCGhostBehavior;
class tbActorComponent;

/// The hall of laurels of the king's ending: the hall darkens, its ghosts drift in, the
/// runners race across, the duelist flies in and, once the lights are back, the ghosts and the
/// duelist chase the first runner until the trap door opens under them.
class CinemaEventZovaFlybyHallOfLaurels : public CinemaEventZova {
public:
    static constexpr int32 kGhostCount = 3;
    static constexpr int32 kRunnerCount = 5;
    static constexpr int32 kDarkPalette = 115;
    static constexpr f32 kTrapDoorDrop = 6.4f;
    static constexpr int32 kDuelistRow = 10;

    CinemaEventZovaFlybyHallOfLaurels(gkEnv* env, CameraController* controller);

    /// The hall's foreground layers take their dark palettes, its backdrop the dark palette of
    /// the palette manager; off gives each its own colours back.
    void SetDark(bool on);
    void OpenTrapDoor();
    /// The five runners set off; the first waits for the chase.
    void StartRunners();

    bool IsDark() const { return m_dark; }
    bool IsTrapDoorOpen() const { return m_trapDoorOpen; }
    tbActor* GetGhost(int32 i) const { return m_ghosts[i].Get(); }
    NPCGhostBehavior* GetGhostGlide(int32 i) const { return m_ghosts[i].Get() ? m_ghostGlides[i] : nullptr; }
    tbActor* GetDuelist() const { return m_duelist.Get(); }
    tbActor* GetFirstRunner() const { return m_runner0.Get(); }

protected:
    void UpdateKing(f32 dt) override;

private:
    void SetUpHall();
    void Glide(int32 ghost, const tbVector3& to, f32 seconds, bool eased);
    void DuelistIdleOnArrival();
    tbActorComponent* DuelistMover() const { return m_duelist.Get() ? m_duelistMover : nullptr; }
    tbActorComponent* RunnerMover() const { return m_runner0.Get() ? m_runner0Mover : nullptr; }

    int32 m_trapDoorLayer = -1;
    tbTween m_trapDoorTween;
    bool m_trapDoorOpen = false;
    bool m_dark = false;
    tbActorRef m_bigGhost;
    tbActorRef m_ghosts[kGhostCount];
    tbActorRef m_duelist;
    tbActorRef m_runner0;
    /// Owned by their NPCs; read only while the NPC is there.
    NPCBigGhostBehavior* m_bigGhostGlide = nullptr;
    NPCGhostBehavior* m_ghostGlides[kGhostCount] = {};
    tbActorComponent* m_runner0Mover = nullptr;
    tbActorComponent* m_duelistMover = nullptr;
};
