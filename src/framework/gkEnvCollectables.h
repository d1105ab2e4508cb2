#pragma once

#include "core/tbTypes.h"

class gkEnv;
class gkEnvPlayer;
class tbActor;
class tbSpawnPoint;

/// The collectables of the gameplay screen's level: it numbers each campaign's coins, fish and
/// merit medals when the level loads, marks the ones the slot holds and hides what is gone;
/// collects or removes the money bags and similar pickups at once; hands a scripted item gift
/// to the first player; and raises the king campaign's card-count notice and the notice of the
/// cards still to be found. The screen owns one
/// and forwards its collectable calls to it.
class gkEnvCollectables {
public:
    explicit gkEnvCollectables(gkEnv& env) : m_env(env) {}
    gkEnvCollectables(const gkEnvCollectables&) = delete;
    gkEnvCollectables& operator=(const gkEnvCollectables&) = delete;

    void AssignRirozudoIds();
    static int32 GetCollectableLevelIndex();
    void GiveItem(int32 itemId, int32 extra, int32 value, f32 delay);
    /// Counts a delayed gift down and gives it in the update its timer runs out.
    void UpdateGift(f32 dt);
    f32 GetGiftTimer() const { return m_giftTimer; }
    void CollectKingHearts();
    void CollectBounceGems(gkEnvPlayer* player);
    void CollectMoneyBags(gkEnvPlayer* player);
    void RemoveMoneyBags(int32 identifier, bool destroy);
    void FlagCollectables();
    void UpdateCardCountPrompt();
    bool IsCardCountPromptPending() const { return m_cardPromptPending != 0; }
    /// Tells the players how many cards are still to be found once a reward has raised the
    /// notice (g_cardNoticePending), as a hint line on the screen when no prompt or dialogue
    /// is up; the notice is then lowered.
    void UpdateCardsLeftNotice();
    bool HasIntroPlayer() const;
    tbActor* FindObjectByName(const char* name);

private:
    /// Player 0 of the gameplay world's screen.
    gkEnvPlayer* GetGiftReceiver() const;
    /// The treasure with a "RIROZUDOID" is in the slot's word of the level's treasure group.
    bool IsTreasureHeld(const tbSpawnPoint& point) const;

    gkEnv& m_env;
    int32 m_giftItem = 0;
    int32 m_giftExtra = 0;
    int32 m_giftValue = 0;
    f32 m_giftTimer = 0.0f;
    uint8 m_cardPromptPending = 0;
};
