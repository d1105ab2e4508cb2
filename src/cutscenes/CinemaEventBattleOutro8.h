#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class NPCEntity;

/// Story outro 8: an airship bobs with its hatch; its captain climbs out, gems pour while a
/// number counts up, then the ship sinks away.
class CinemaEventBattleOutro8 final : public CinemaEventBattle {
public:
    static constexpr f32 kStartBob = 2.5132742f;
    static constexpr int32 kFirstCount = 5500;
    static constexpr int32 kLastCount = 75000;
    static constexpr int32 kCountStep = 111;

    CinemaEventBattleOutro8(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro8() override;

    void OnEnterState() override;
    void UpdateState() override;

    int32 GetCountedValue() const { return m_counted; }
    int32 GetGemCount() const { return m_gemCounter; }

private:
    NPCEntity* Npc() const;
    void UpdateGems();
    void SpawnGem(const tbVector3& at, int32 frame, f32 depth, f32 fall) const;
    void UpdateShip(Player* fighter);

    tbVector3 m_moveStart;
    tbVector3 m_moveEnd;
    tbTween m_move;
    tbTween m_sink;
    tbTween m_hatch;
    f32 m_bobAngle = kStartBob;
    tbVector3 m_bob;
    tbVector3 m_home;
    int32 m_shipLayer = -1;
    int32 m_hatchLayer = -1;
    tbActorRef m_npc;
    tbActorRef m_number;
    int32 m_counted = 0;
    f32 m_gemTimer = 0.0f;
    f32 m_hatchX = 0.0f;
    f32 m_shipX = 0.0f;
    f32 m_sinkOffset = 0.0f;
    f32 m_shipZ = 0.0f;
    int32 m_gemCounter = 0;
};
