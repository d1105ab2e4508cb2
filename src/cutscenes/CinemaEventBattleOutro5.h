#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"

/// Story outro 5: the fighter runs left with jumps and a slide while the camera dolly carries
/// the view, then celebrates.
class CinemaEventBattleOutro5 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro5(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro5() override;

    void OnEnterState() override;
    void UpdateState() override;

private:
    void UpdateRun();
    void HoldOnSlide(Player* fighter) const;

    f32 m_jumpTimer = 0.0f;
    tbTween m_slide;
};
