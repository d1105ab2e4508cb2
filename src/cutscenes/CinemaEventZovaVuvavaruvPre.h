#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "scene/tbActorRef.h"

class CameraController;
class tbActorComponent;

/// The throne room before the king's credits: he flips a coin on the throne while vuvavaruv
/// and mom talk with him, vuvavaruv summons no crown and walks off dejected, mom follows, and
/// the king laughs until the controller ends the level.
class CinemaEventZovaVuvavaruvPre : public CinemaEventZova {
public:
    static constexpr int32 kWorldMusic = 11;
    static constexpr int32 kCoinKind = 6;
    static constexpr int32 kCoinSound = 286, kSummonSound = 773;

    CinemaEventZovaVuvavaruvPre(gkEnv* env, CameraController* controller);

    tbActor* GetKing() const { return m_king.Get(); }
    bool HasTossedCoin() const { return m_coinTossed; }
    int32 GetCoinsTossed() const { return m_coins; }

protected:
    void UpdateKing(f32 dt) override;

private:
    void SetUpCast();
    /// The dialogue of that key starts.
    static void Say(const char* key);
    static bool DialogueAtEnd();
    void TossCoin();
    tbActorComponent* Mover(const tbActorRef& npc, tbActorComponent* mover) const {
        return npc.Get() ? mover : nullptr;
    }
    /// Walks the NPC 15 to the left behind the throne.
    void WalkOff(const tbActorRef& npc, tbActorComponent* mover, const char* sequence, f32 factor);

    CameraController* m_controller;
    tbActorRef m_king;
    tbActorRef m_vuvavaruv;
    tbActorRef m_mom;
    /// Owned by their NPCs; read only while the NPC is there.
    tbActorComponent* m_kingMover = nullptr;
    tbActorComponent* m_vuvavaruvMover = nullptr;
    tbActorComponent* m_momMover = nullptr;
    bool m_coinTossed = false;
    int32 m_coins = 0;
    int32 m_kingFrame = -1;
};
