#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"

/// Story outro 14: a gleam, a blinking idle, and a walk back and forth whose leftward legs play
/// the walk backwards.
class CinemaEventBattleOutro14 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro14(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro14() override;

    void OnEnterState() override;
    void UpdateState() override;

private:
    void Walk(Player* fighter, f32 direction) const;

    f32 m_blinkTimer = 0.0f;
};
