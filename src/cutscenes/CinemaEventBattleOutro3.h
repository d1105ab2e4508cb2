#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"

/// Story outro 3: the fighter lies flattened while two knights pace, recovers and crosses its arms.
class CinemaEventBattleOutro3 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro3(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro3() override;

    void OnEnterState() override;
    void UpdateState() override;
    f32 GetRightTurnTimer() const { return m_rightTurnTimer; }
    int32 GetRightTurnCount() const { return m_rightTurns; }

private:
    /// The knights' turn countdowns; only the right one turns its knight.
    f32 m_leftTurnTimer = 0.0f;
    f32 m_rightTurnTimer = 0.0f;
    int32 m_rightTurns = 0;
};
