#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "scene/tbActorRef.h"

class NPCEntity;

/// Story outro 9: the fighter walks with a wolf that runs to keep up and shoots, past the kick
/// and break markers, and celebrates without its helmet.
class CinemaEventBattleOutro9 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro9(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro9() override;

    void OnEnterState() override;
    void UpdateState() override;

private:
    NPCEntity* Wolf() const;
    /// The wolf keeps up while it lags more than `lag` behind; else it plays `rest`.
    void KeepUp(Player* fighter, f32 lag, f32 speed, const char* rest, int32 restLoops) const;
    static void PlayOn(NPCEntity* npc, const char* name, int32 loops);
    void MoveWolf(f32 speed) const;

    tbActorRef m_wolf;
};
