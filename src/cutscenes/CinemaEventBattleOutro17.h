#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "math/tbVector3.h"

class tbAnimComponent;
class tbParticleEffectComponent;

/// Story outro 17: a rail grind with sparks and tricks, a teleport, then a fire transformation
/// that lifts the fighter.
class CinemaEventBattleOutro17 final : public CinemaEventBattle {
public:
    static constexpr int32 kStarEmitters = 3;

    CinemaEventBattleOutro17(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro17() override;

    void OnEnterState() override;
    void UpdateState() override;

    int32 GetJumpCount() const { return m_jumps; }
    tbAnimComponent* GetOverlay() const { return m_overlay; }

private:
    void UpdateGrind(Player* fighter);
    void UpdateTransform(Player* fighter);

    /// Also the bob phase of the lift.
    f32 m_jumpTimer = 0.0f;
    f32 m_sparkTimer = 0.0f;
    int32 m_jumps = 0;
    tbVector3 m_liftStart;
    tbVector3 m_liftEnd;
    tbTween m_lift;
    tbTween m_speed;
    f32 m_speedFrom = 0.0f;
    f32 m_speedTo = 0.0f;
    f32 m_speedDelay = 0.0f;
    tbAnimComponent* m_overlay = nullptr;
    tbParticleEffectComponent* m_stars[kStarEmitters] = {};
    tbParticleEffectComponent* m_sparkles = nullptr;
    bool m_wasOnGround = false;
};
