#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "scene/tbActorRef.h"

class NPCEntity;
class tbParticleEffectComponent;

/// Story outro 6: a workshop; the fighter repairs and revs up its machine while the pumbis
/// wobbles and trips and the others and the stool are blown away, then it flies off among
/// clouds.
class CinemaEventBattleOutro6 final : public CinemaEventBattle {
public:
    CinemaEventBattleOutro6(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro6() override;

    void OnEnterState() override;
    void UpdateState() override;

    f32 GetRevTimer() const { return m_revTimer; }
    int32 GetCloudCount() const { return m_clouds; }
    /// Clouds of one round: a random draw mod 3, never negative.
    static int32 CloudsOfDraw(uint32 draw);

private:
    NPCEntity* Pumbis() const;
    NPCEntity* Meanie() const;
    void SprayDirt(Player* fighter) const;
    void UpdateStool(Player* fighter);
    void UpdateFlight(Player* fighter);

    tbActorRef m_pumbis;
    f32 m_revTimer = 0.0f;
    f32 m_revInterval = 0.0f;
    tbTween m_stool;
    int32 m_stoolLayer = -1;
    tbActorRef m_meanie;
    f32 m_bobAngle = 0.0f;
    tbParticleEffectComponent* m_leaves = nullptr;
    int32 m_clouds = 0;
};
