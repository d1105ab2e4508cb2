#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class gkEnvBanner;

/// The three-line banner that ends a round of the exchange battle when the battleground's
/// clock runs out: the round's result, then the match's, and the change to the next round or
/// back to the arena. The gameplay world holds it as its round-over pause component.
class PassByRoundOver : public tbComponent, public tbComponentContainer, public tbStateListener {
    TB_COMPONENT_TYPE(PassByRoundOver)

public:
    enum Kind : int32 { kKind_Record = 1, kKind_View = 2, kKind_Match = 3 };
    enum Winner : int32 { kWinner_None = 0, kWinner_Player = 1, kWinner_Rival = 2 };
    static constexpr int32 kLines = 3;
    static constexpr int32 kTreasureCap = 5;
    static constexpr int32 kLastRound = 2;

    PassByRoundOver();
    ~PassByRoundOver() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// A side whose health is gone loses (both gone: the player wins); else the larger count
    /// of treasure, at most 5 each, and equal counts give none.
    static int32 DecideWinner(bool playerDown, bool rivalDown, int32 playerTreasure, int32 rivalTreasure);
    /// The keys of the three lines (null for an empty line) for a kind, round, round winner and
    /// the round wins of both sides after this round.
    static void PickKeys(int32 kind, int32 round, int32 winner, int32 playerWins, int32 rivalWins,
                         const char* keys[kLines]);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetWinner() const { return m_winner; }
    bool IsMatchOver() const { return m_matchOver != 0; }
    const char* GetKey(int32 line) const { return line >= 0 && line < kLines ? m_keys[line] : nullptr; }
    gkEnvBanner* GetBanner(int32 line) const { return line >= 0 && line < kLines ? m_banners[line] : nullptr; }

private:
    void Change(int32 gameState, int32 next);
    void PlaceLines();

    tbStateComponent m_state;
    gkEnvBanner* m_banners[kLines] = {};
    const char* m_keys[kLines] = {};
    int32 m_kind = 0;
    int32 m_winner = kWinner_None;
    uint8 m_matchOver = 0;
};
