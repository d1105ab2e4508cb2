#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class NPCEntity;

/// Story outro 7: the fighter digs with slashes that throw clods, debris and gems, gives a
/// thumbs-up, and a ship flies off with its NPC.
class CinemaEventBattleOutro7 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro7(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro7() override;

    void OnEnterState() override;
    void UpdateState() override;

    int32 GetSlashCount() const { return m_slashes; }
    int32 GetClodCount() const { return m_clods; }

private:
    NPCEntity* Npc() const;
    void UpdateDig(Player* fighter);

    tbActorRef m_npc;
    tbVector3 m_home;
    int32 m_shipLayer = -1;
    int32 m_slashes = 0;
    int32 m_clods = 0;
    tbTween m_shipA;
    tbTween m_shipB;
};
