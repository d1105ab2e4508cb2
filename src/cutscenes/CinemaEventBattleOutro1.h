#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class DevoveEssence;
class NPCEntity;
class Player;
class tbAnimComponent;

/// Story outro 1: Vudi tosses a bottle into her cauldron, a boss essence rises and is drawn into
/// her machine by the lever, then the camera tours the lab while the players line up.
class CinemaEventBattleOutro1 final : public CinemaEventBattle {
public:
    static constexpr int32 kEssenceBoss = 425;
    /// The scene's states, in order.
    enum Stage : int32 {
        kState_FindVudi = 0,
        kState_Pause = 1,
        kState_BottleToss = 2,
        kState_Strike = 3,
        kState_Lever = 4,
        kState_Tour = 5,
    };

    CinemaEventBattleOutro1(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro1() override;

    void OnEnterState() override;
    void UpdateState() override;

    NPCEntity* GetVudi() const;
    DevoveEssence* GetEssence() const;
    tbAnimComponent* GetLever() const { return m_lever; }

private:
    /// A new pan from where the camera is now.
    void StartPan(const tbVector3& end, f32 seconds);
    void FindVudi();
    void UpdateBottleToss(NPCEntity* vudi, tbAnimComponent* vudiAnim);
    void UpdateStrike(Player* fighter, NPCEntity* vudi, tbAnimComponent* vudiAnim, DevoveEssence* essence);
    void RaiseEssence();
    void WalkToLever(NPCEntity* vudi, tbAnimComponent* vudiAnim);
    void UpdateTour();
    void PlayLeverSound(NPCEntity* vudi) const;

    tbActorRef m_vudi;
    tbAnimComponent* m_lever = nullptr;
    tbActorRef m_essence;
    tbVector3 m_panStart;
    tbVector3 m_panEnd;
    tbTween m_panA;
    tbTween m_panB;
    bool m_releaseJump = false;
    tbVector3 m_home;
};
