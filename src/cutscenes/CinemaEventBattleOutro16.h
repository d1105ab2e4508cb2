#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "scene/tbActorRef.h"

class NPCEntity;
class Player;
class PotionPillar;
class tbAnimComponent;

/// Story outro 16: Vudi at her table, a guard batting ball toys into the bumpers, a gem spill,
/// a door, the bottle, and the pillars that lift everyone away. While the scene lives before its
/// state 1 the level's ball bumpers score.
class CinemaEventBattleOutro16 final : public CinemaEventBattle {
public:
    static constexpr int32 kPillarCount = 6;
    static constexpr int32 kPickupCount = 7;

    CinemaEventBattleOutro16(gkEnv* env, BattleSceneController* controller);
    /// Switches the bumper scoring off, whatever state the scene ended in.
    ~CinemaEventBattleOutro16() override;

    /// The bottle's bob.
    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetBallCount() const { return m_balls; }
    PotionPillar* GetPillar(int32 i) const;

private:
    NPCEntity* Vudi() const;
    NPCEntity* Guard() const;
    /// The cast found and reset: the bumpers at home, the table and its overlay made on Vudi in
    /// the fighter's palette, the bottle hidden.
    void EnterSetUp(NPCEntity* vudi, tbAnimComponent* vudiAnim, Player* fighter);
    /// Vudi writes, the guard celebrates toward her, the bumper game stops and the door starts.
    void EnterCelebrate(NPCEntity* vudi, tbAnimComponent* vudiAnim);
    /// The table left where Vudi stood; the pillars rise along the view, Vudi riding the first.
    void EnterPillarsRise(NPCEntity* vudi, tbAnimComponent* vudiAnim);
    /// All pillars lift away, the bottle riding the second.
    void EnterPillarsLift();
    void UpdateTable();
    void UpdateGems();
    void UpdateLever();
    void SetDoor(f32 y) const;

    tbActorRef m_pillars[kPillarCount];
    tbActorRef m_guard;
    tbTween m_door;
    int32 m_doorLayer = -1;
    tbAnimComponent* m_table = nullptr;
    tbAnimComponent* m_overlay = nullptr;
    tbActorRef m_vudi;
    tbActorRef m_bottle;
    tbAnimComponent* m_bottleAnim = nullptr;
    f32 m_ballTimer = 0.0f;
    tbActorRef m_heldBall;
    int32 m_balls = 0;
    tbActorRef m_pickups[kPickupCount];
    f32 m_bobPhase = 0.0f;
    bool m_doorShaken = false;
};
