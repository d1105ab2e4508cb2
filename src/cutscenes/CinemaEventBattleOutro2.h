#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"

/// Story outro 2: the fighter runs and jumps to the end marker, celebrates, runs on and jumps away.
class CinemaEventBattleOutro2 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro2(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro2() override;

    void OnEnterState() override;
    void UpdateState() override;

private:
    f32 m_jumpTimer = 0.0f;
};
