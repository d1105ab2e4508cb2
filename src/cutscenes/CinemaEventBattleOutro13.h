#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "scene/tbActorRef.h"

class NPCEntity;
class tbParticleEffectComponent;

/// Story outro 13: the NPCs flicker away, the stage flickers dark, the fighter stumbles, and
/// lightning reveals a figure in its place.
class CinemaEventBattleOutro13 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro13(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro13() override;

    void OnEnterState() override;
    void UpdateState() override;

    /// Shows the lit layer set and hides the dark one, or the other way round.
    void SetLit(bool lit);
    bool IsLit() const { return m_lit; }

private:
    enum Cast : int32 { kRadar, kHedge, kRedirav, kDarkRirir, kVova, kCastCount };
    NPCEntity* Member(int32 who) const;
    /// While from < t < to the member's anim toggles every update; after to it is hidden.
    void Flicker(int32 who, f32 from, f32 to) const;
    bool StartFlash();

    f32 m_flashTimer = 0.0f;
    tbActorRef m_cast[kCastCount];
    bool m_lit = false;
    tbParticleEffectComponent* m_sweat = nullptr;
};
