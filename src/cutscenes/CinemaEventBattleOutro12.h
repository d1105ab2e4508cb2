#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "scene/tbActorRef.h"

class NPCEntity;

/// Story outro 12: a hat shop; the fighter sweeps, the hat bows, and the fighter high-fives the
/// cashier.
class CinemaEventBattleOutro12 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro12(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro12() override;

    void OnEnterState() override;
    void UpdateState() override;

private:
    tbActorRef m_hat;
    tbActorRef m_cashier;
};
