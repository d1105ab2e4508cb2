#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "scene/tbActorRef.h"

class NPCEntity;

/// Story outro 18: a coronation with five guards and the king; the sleeping fighter is nudged
/// awake and kneels.
class CinemaEventBattleOutro18 final : public CinemaEventBattle {
public:
    static constexpr int32 kGuardCount = 5;

    CinemaEventBattleOutro18(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro18() override;

    void OnEnterState() override;
    void UpdateState() override;

private:
    NPCEntity* Guard(int32 i) const;
    NPCEntity* King() const;
    /// Walks the NPC left to the marker; placed with `arrive` there.
    void WalkTo(NPCEntity* npc, const char* marker, f32 speed, const char* arrive);
    void UpdateCoronation(Player* fighter);

    tbActorRef m_guards[kGuardCount];
    tbActorRef m_king;
};
