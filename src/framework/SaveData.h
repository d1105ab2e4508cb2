#pragma once

#include "core/tbTypes.h"

/// One play-through of one campaign. Plain numbers and fixed buffers only: slots are copied
/// whole with a byte copy, and every field name is also its key in "saveData.bin".
struct SaveData {
    static constexpr int32 kPlayerNameLength = 28;
    static constexpr int32 kStageCount = 45;
    static constexpr int32 kCardCount = 150;
    static constexpr uint32 kCardCollectedMax = 150;
    static constexpr uint32 kCardDeckSizeMax = 16;
    static constexpr uint32 kCardBattleMax = 64;
    static constexpr uint32 kCardNPCOwnedMax = 30;
    static constexpr uint32 kCardCheatMax = 3;
    static constexpr int32 kCardCopyMax = 99;
    static constexpr int32 kCardUnlimited = -1;
    static constexpr uint64 kChallengeSlotMax = 128;
    static constexpr uint32 kMaxGameCompleteCount = 100;

    uint32 uGameCompleteCount;
    f64 fPlayTime;
    uint64 uProgressFlags;
    uint64 uProgressSecretFlags;
    uint32 uDialogueFlags;
    uint32 uInfoFlags;
    uint32 uMapEncounterFlags;
    uint32 uCurrentMapNode;
    uint32 uPreviousMapNode;
    uint32 uMapActionState;
    uint32 rRirozudoFlags[4];
    char m_rPlayerName[kPlayerNameLength];
    uint32 m_rCheatName;
    uint32 uPlayerType;
    uint32 uPlayerHealthUpgrade;
    uint32 uPlayerHealthSpecial;
    uint32 uPlayerPotion;
    uint32 uPlayerMoney;
    uint32 uPlayerMagicCurrent;
    uint32 uPlayerMagicUpgrade;
    uint32 uPlayerWeapon;
    uint32 uPlayerArmor;
    uint32 uPlayerUpgrades;
    uint32 uPlayerUpgradesActive;
    uint32 uPlayerSubWeaponCurrent;
    uint32 uPlayerSubWeaponSlotCurrent;
    uint64 uSubWeaponCollected;
    uint64 uSubWeaponTurnedIn;
    uint32 rSubWeaponUpgradeLevel[37];
    uint32 uArmorCollected;
    uint32 rChaliceContents[2];
    uint64 uSongScrollsCollected;
    uint64 uSongScrollsTurnedIn;
    uint64 uSongScrollsPlayed;
    uint32 uMealTicketCollected;
    uint32 uMealTicketTurnedIn;
    uint32 uMealsToServe;
    uint32 uGhostRoomsCleared;
    uint32 uHontatLinesHeard;
    uint32 uHontatLinesHeard2;
    uint32 uSambisLinesHeard;
    uint32 uLumbenLinesHeard;
    uint32 uLumbenLinesHeard2;
    uint32 uFishingSpotsFished;
    uint32 uIchorsSampled;
    uint32 uSubweaponTypeKill;
    uint32 rEncounterIndex[12];
    f32 rEncounterPosX[12];
    f32 rEncounterPosY[12];
    uint32 rStats[27];
    uint32 uPlayCoinCount;
    uint64 uCheckPointBreakAll;
    uint32 uDeathPitCount;
    uint32 uMoneySpent;
    uint32 uMoneyLost;
    uint64 uDeathCount;
    uint64 uDeathScreenCount;
    f32 rStageTimes[kStageCount];
    uint32 rStageDeaths[kStageCount];
    uint32 rStageMoney[kStageCount];
    uint32 rStageCompletedCount[kStageCount];
    uint32 uPassByWins;
    uint32 uPassByLosses;
    uint32 uPassByDraws;
    uint32 uAlchemyRecipeLevel;
    uint32 uCoinCollectables;
    uint32 uCoinCollectablesTurnedIn;
    uint32 rPlayerEquipment[10];
    uint32 rPlayerEquipmentCollected[10];
    uint32 rStageCollectables[kStageCount];
    uint32 uKeyItemFlags;
    uint32 uBrakklePayout;
    uint64 uBodyType;
    uint64 uBodyTypeP2;
    uint64 uBodyTextType;
    uint64 uBodyTextTypeNeutral;
    uint64 uProgressFlagsRecruitReward;
    uint32 uPowdersSampled;
    uint32 uEquipmentNotify;
    uint32 uAltModesPlayed;
    uint32 uLastVillage;
    uint32 uTowerFlags;
    uint32 uHubFlags;
    uint32 uDonation;
    uint32 rCardsDeck[16];
    int32 rCardsCollected[kCardCount];
    uint64 rCardBattleWon;
    int32 rCardsCheat[3];
    uint32 rCardStolen[64];
    int32 rCardsLost[kCardCount];
    uint32 rCardNPCOwns[60];
    uint32 uWiltopPurchases;
    uint64 uProgressCoinFlags;
    uint32 uMapReached;
    uint32 uFavoriteFairy;
    /// Money the first hero picked up while phased over ground that lets him through.
    uint32 uPhaseMoney;
    /// Health fish the hero has eaten at fishing spots.
    uint32 uHealthFishEaten;

    /// Clears the slot; with keepProgress only the fields a new play-through starts afresh.
    void Reset(bool keepProgress);
    /// Prepares a finished slot for its next play-through.
    void StartNewGamePlus();

    // Progress queries of the working slot.
    bool HasProgressFlags(uint64 mask) const;
    /// Any bit of the 64-bit mask (low and high words) is set in the progress or secret flags.
    bool HasAnyProgressFlag(uint32 maskLow, uint32 maskHigh) const;
    /// The index of the lowest bit of uProgressFlags that is not set; 64 when every bit is.
    int32 FirstMissingProgressBit() const;
    uint32 CountProgressFlags(uint64 mask, uint64 extra) const;
    /// The ghost rooms that arm the haunted level's big ghost are all cleared: bits 0 to 3 of
    /// uGhostRoomsCleared, bits 0 to 8 in the alchemist's campaign.
    bool AllProgressBitsSet() const;
    /// The big ghost's room is cleared too: bits 0 to 4 (the alchemist's campaign asks the same
    /// nine bits as AllProgressBitsSet, so there the ghost never arms).
    bool AreFirstGhostRoomsCleared() const;
    uint32 CountSongScrollsToTurnIn() const;
    /// The first meal ticket collected and not yet turned in (0 to 5), or 6 when none waits.
    int32 FirstPendingMealTicket() const;
    uint32 CountStageCollectables() const;
    /// Set bits among the low 30 bits of a stage's collectables word; 0 outside 0 to 44.
    uint32 CountStageCollectablesIn(int32 stageIndex) const;
    /// Any stage collectable found, or in the king's campaign the house's coin.
    bool HasAnyStageCollectable() const;
    bool HasChalice() const;
    /// The alchemist's tonic capacity: 10 for the king or once meals are served, else 5.
    uint32 GetMaxPotions() const;
    /// Song scrolls (bits 0 to 46) collected, and turned in.
    uint32 CountSongScrollsCollected() const;
    /// Song scroll `index` (0 to 46) is collected; false outside that range.
    bool HasSongScroll(int32 index) const;
    /// The lowest song scroll collected and not turned in; 47 when none waits.
    int32 FirstSongScrollToTurnIn() const;
    uint32 CountSongScrollsTurnedIn() const;
    /// Raises a relic's upgrade level by one while it is below 1.
    void UpgradeRelic(int32 slot);
    /// The stage index of a stage bit: its lowest set bit; -1 for none or, outside the king's
    /// campaign, a bit above 24.
    static int32 GetStageIndex(uint64 stageBit);
    /// Every bit of the mask is set in uMapEncounterFlags (a bit above 31 never is).
    bool HasCampaignFlags(uint64 mask) const;
    /// A bit of a stage's collection word; false outside 45 stages or 32 bits.
    bool HasCollectedBit(uint32 stage, uint32 bit) const;
    /// Marks the battle won, with the battles linked with it.
    void SetCardBattleWon(uint32 index);
    /// Bit `index` of rCardBattleWon; false outside 0 to 63.
    bool HasCardBattleWon(int32 index) const;

    // The card collection. Counts stay within 0 to 99; -1 marks an unlimited card, which no
    // count change touches.
    void SetCardCount(uint32 cardType, int32 count);
    /// Card entries (of all 150) with a count: owned copies or unlimited.
    uint32 CountCollectedCards() const;
    /// Records a card an opponent took; the 31st pushes the oldest out into rCardsLost.
    void AddNPCOwnedCard(uint32 rCardBattleIndex, uint32 cardType);
    /// Removes one entry of the opponent-held list and closes the gap.
    void RemoveNPCOwnedCard(uint32 index);
    /// The last card id of the collection (ids run from 1).
    static constexpr int32 kLastCardId = 148;
    /// Every card id 1 to 148 is collected, or was lost, or is held by an opponent.
    bool AreAllCardsAccountedFor() const { return CountCardsToFind() == 0; }
    /// The card ids 1 to 148 that are neither collected, nor lost, nor held by an opponent.
    int32 CountCardsToFind() const;
    uint32 GetNPCOwnedCard(uint32 index) const { return index < kCardNPCOwnedMax ? rCardNPCOwns[index * 2] : 0; }
    uint32 GetNPCOwnedBattle(uint32 index) const { return index < kCardNPCOwnedMax ? rCardNPCOwns[index * 2 + 1] : 0; }
    void SetCardStolen(uint32 rCardBattleIndex, uint32 deckIndex, bool stolen);
    bool IsCardStolen(uint32 rCardBattleIndex, uint32 deckIndex) const;
    /// Stores a cheat card (-2, -3 or -4) in the first free entry; a full list drops it.
    void AddCheatCard(int32 cheatCard);
    /// Challenge completion bits of the global save part, per campaign type and slot (< 128).
    static void SetChallengeFlag(bool set, uint32 playerType, uint64 slot);
    static bool HasChallengeFlag(uint32 playerType, uint64 slot);
    /// The slot holds a copy of the card: a count, a positive lost count or a card an NPC
    /// keeps for the player.
    bool HasCard(uint32 card) const;
    /// Every card from 1 to 148 is held, lost or kept by an NPC.
    bool HasSeenAllCards() const;
    /// The share of the 148 cards (numbers 1 to 148) the slot holds, has lost or has given to an
    /// NPC, from 0 to 1.
    f32 GetCardCompletion() const;
    /// Whether the working slot plays the king campaign.
    static bool IsZovaCampaign();
    /// Whether the working slot's campaign uses the relic input scheme.
    static bool UsesRelicInputForCampaign();
    /// Challenge clear bits, kept in the global record's two words per campaign (0 to 3):
    /// bits 0 to 63 in the first, 64 to 127 in the second. Outside them nothing is cleared
    /// and nothing is written.
    static bool IsChallengeCleared(int32 campaign, int32 slot);
    static void SetChallengeCleared(bool set, int32 campaign, int32 slot);

    /// Collected fraction of the campaign; 1.0 when everything is collected, not clamped.
    f32 GetCompletion() const;
    uint32 CountSubWeaponsLow() const;

    // Relics, chalices and the treasure records of chests and gems.
    static constexpr int32 kRirozudoGroup_Count = 4;
    static constexpr int32 kRirozudoBitCount = 32;
    static constexpr int32 kCollectableRelicCount = 37;
    static constexpr int32 kTurnInRelicCount = 13;
    /// False for an index outside 0 to 36.
    bool IsSubWeaponCollected(int32 index) const;
    /// False for an index outside 0 to 12.
    bool IsSubWeaponTurnedIn(int32 index) const;
    /// How many of the two chalice words are empty.
    int32 CountEmptyChalices() const;
    /// A group outside 0 to 3 is a broken invariant (asserted); a bit outside 0 to 31 is
    /// logged and never recorded.
    void SetRirozudoFlag(int32 group, int32 bit);
    bool IsRirozudoFlagSet(int32 group, int32 bit) const;
    uint32 CountSubWeaponsHigh() const;
    /// The king's heirlooms collected: bits 25 to 34 of uSubWeaponCollected.
    uint32 CountHeirlooms() const;
    uint32 SumSubWeaponLevelsHigh() const;
};

/// Set when a reward finds cards of the collection still to be found: the card menus tell the
/// player where the rest may be.
extern bool g_cardNoticePending;

enum PlayerType : uint32 {
    kPlayerType_Gorvin = 0,
    kPlayerType_Devove = 1,
    kPlayerType_Devedid = 2,
    kPlayerType_Zova = 3,
    kPlayerTypeCount = 4,
};
