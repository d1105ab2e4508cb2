#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "math/tbVector3.h"

class tbParticleEffectComponent;

/// Story outro 15: a robed walk in a swapped palette among lightning strikes; the camera rises,
/// the fighter bows and vanishes in a teleport explosion.
class CinemaEventBattleOutro15 final : public CinemaEventBattle {
public:
    static constexpr uint32 kRobedSwap = 5;
    static constexpr int32 kStrikeEvery = 20;

    CinemaEventBattleOutro15(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro15() override;

    void OnEnterState() override;
    void UpdateState() override;

    /// Every layer of the screen that has the palette swap takes it.
    void SetAllLayersPaletteSwap(uint32 swap) const;
    int32 GetStrikeCount() const { return m_strikes; }

private:
    void UpdateWalk(Player* fighter);
    /// Each lightning area of the screen is asked for the state; the number asked.
    int32 AskLightning(int32 state) const;
    void RiseCamera();

    tbVector3 m_riseStart;
    tbVector3 m_riseEnd;
    tbTween m_rise;
    tbParticleEffectComponent* m_leaves = nullptr;
    int32 m_strikes = 0;
};
