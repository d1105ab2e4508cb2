#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class NPCEntity;

/// Story outro 11: the fighter sits at a window while the NPCs react, two white flashes, then
/// it dashes up and away.
class CinemaEventBattleOutro11 final : public CinemaEventBattle {
public:
    static constexpr f32 kFlashMargin = 1.6f;

    CinemaEventBattleOutro11(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro11() override;

    /// Steps the scene's own drawer, which is in no list.
    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    f32 GetFlashTimer() const { return m_flashTimer; }

private:
    NPCEntity* Cast(int32 index) const;

    f32 m_flashTimer = 0.0f;
    tbCameraShakeRandom m_shake;
    tbVector3 m_baseOffset;
    tbVector3 m_riseStart;
    tbTween m_rise;
    /// "zova", "wamsel", "pumbis", "kelbun", "devedid".
    tbActorRef m_cast[5];
};
