#pragma once

#include "core/tbTypes.h"
#include "framework/DialogueCardMatch.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class CardGameManager;
class CardMatchLevel;
class tbGameFlowTransitionFade;

/// One card match inside a level: the king hero walks to his seat, the level fades out and
/// freezes, the match plays, the level fades back in and the match's coins, money and
/// achievements are paid out. Its owner updates it once with no time, starts it, updates it
/// every frame and, once it is idle again, plays `m_afterDialogue` and deletes it.
class CardInitiation : public tbComponent,
                       public tbComponentContainer,
                       public tbStateListener,
                       public DialogueCardMatch {
    TB_COMPONENT_TYPE(CardInitiation)

public:
    enum : int32 { kState_Idle = 0, kState_Match = 7, kState_Return = 8 };
    enum : int32 { kResult_Won = 0, kResult_Lost = 1, kResult_Draw = 2 };

    static constexpr f32 kSeatReach = 9.6f;
    static constexpr f32 kSeatHeight = 3.2f;
    static constexpr f32 kCoinSpacing = 2.4f;
    static constexpr f32 kCoinHeight = 2.8f;
    static constexpr int32 kGiveUpChoice = 3;

    CardInitiation(int32 battleIndex, const char* battleName);
    /// The dialogue's card match maker.
    static DialogueCardMatch* Create(int32 battleIndex, const char* battleName);
    ~CardInitiation() override;

    void Start() override;
    bool IsIdle() const;
    void Update(f32 dt) override;
    /// Idle again after its start.
    bool IsDone() const override;
    const char* GetResultKey() const override { return m_afterDialogue; }

    int32 GetState() const { return m_state.GetState(); }
    CardGameManager* GetManager() const { return m_manager; }
    const tbGameFlowTransitionFade* GetFade(int32 index) const { return m_fades[index]; }
    int32 GetFadeIndex() const { return m_fadeIndex; }
    bool IsWalkStarted() const { return m_walkStarted; }
    bool IsPaused() const { return m_paused; }

    /// The opening sound event of a battle by its name.
    static int32 OpeningSound(const char* battleName);
    /// The dialogue row after a match; null for none.
    static const char* AfterMatchDialogue(int32 battle, int32 result, bool firstWin);
    /// Pays out the members' coins and money, unlocks the achievements and saves.
    void Payout(bool sounds);

    bool m_paused = false;
    const char* m_afterDialogue = nullptr;
    bool m_lastRequirementMetBefore = false;
    bool m_wonBefore = false;
    int32 m_result = kResult_Draw;
    int32 m_money = 0;
    int32 m_coins = 0;
    int32 m_coinBit = -1;
    int32 m_retryChoice = 0;

protected:
    void OnEnterState() override;
    void UpdateState() override;

private:
    void EnterMatch();
    void UpdateMatch(f32 dt);
    void EnterReturn();
    void UpdateReturn(f32 dt);
    void SetPaused(bool on);
    void SeekSeat();
    bool IsKingSeated() const;
    bool IsBattleWon() const;
    bool IsChampionBeaten() const;
    void StartMatch();
    void CopyOutcome();
    void MakeFades(int32 inKind);
    void DeleteFade(int32 index);
    void DropCoins(CardMatchLevel& level);
    void UnlockAchievements() const;

    tbSoundComponent m_sound;
    tbStateComponent m_state;
    int32 m_battle;
    CardGameManager* m_manager = nullptr;
    int32 m_fadeIndex = 0;
    tbGameFlowTransitionFade* m_fades[2] = {};
    bool m_walkPending = false;
    bool m_walkStarted = false;
    bool m_musicStarted = false;
    bool m_started = false;
    uint32 m_savedLightColor = 0xFF000000u;
    f32 m_dt = 0.0f;
};
