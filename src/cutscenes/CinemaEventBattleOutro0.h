#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"

/// Story outro 0: the fighter sleeps, shivers, wakes, runs to the end marker and taunts.
class CinemaEventBattleOutro0 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro0(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro0() override;

    void OnEnterState() override;
    void UpdateState() override;

private:
};
