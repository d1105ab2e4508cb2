#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventBattle.h"
#include "scene/tbActorRef.h"

class NPCEntity;

/// Story outro 19: twenty liquid NPCs in four rows turn into blobs and slide off; the fighter
/// drops in as a blob twice; two NPCs walk past.
class CinemaEventBattleOutro19 final : public CinemaEventBattle {
public:
    static constexpr int32 kRows = 4;
    static constexpr int32 kRowLength = 5;

    CinemaEventBattleOutro19(gkEnv* env, BattleSceneController* controller);
    ~CinemaEventBattleOutro19() override;

    void OnEnterState() override;
    void UpdateState() override;

    NPCEntity* GetSlot(int32 row, int32 i) const;
    int32 GetFilledSlots() const;

private:
    /// On landing the blob idles; at `at` it turns back into the fighter.
    void LandingCheck(Player* fighter, f32 at);
    void UpdateBlobs();
    void UpdateBackRow();

    tbActorRef m_rows[kRows][kRowLength];
    tbActorRef m_darkRirir;
    tbActorRef m_hesmalin;
};
