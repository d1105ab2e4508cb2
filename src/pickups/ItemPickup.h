#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/Pickup.h"

/// The pickup of every collectable that is not money: food, magic pots, upgrades, armour,
/// relics, song scrolls, meal tickets, cards, key items, collectable coins and skulls, and the
/// versus battle items. The item id chooses the sprite and sound from the item definitions and
/// the reward in ApplyTo.
class Player;
class ItemPickup : public Pickup {
public:
    static constexpr int32 kItemCount = 254;
    static constexpr int32 kTypeKey_SongScroll = 72;
    /// The first hero's fishing rod, "fishingRod" in the item table.
    static constexpr int32 kFishingRodItem = 43;
    static constexpr int32 kTypeKey_Skull = 242;
    static constexpr int32 kTypeKey_Card = 244;
    static constexpr int32 kSkullTotal = 79;

    ItemPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 itemId);
    ~ItemPickup() override;

    /// Ids 0 to 253; anything else gives no reward (logged).
    static bool IsValidItem(int32 itemId) { return itemId >= 0 && itemId < kItemCount; }
    /// The item a small or large magic pot becomes in the running campaign.
    static int32 RemapItem(int32 itemId);
    /// A random card of a class (1 to 4); with `preferNew`, cards the save holds are skipped.
    /// Card 1 while no card data is loaded.
    static int32 PickRandomCard(int32 cardClass, bool preferNew);
    /// A card of card pack 1 to 4 as the pack items give it; card 1 while no card data is
    /// loaded (said once in the log).
    static int32 DrawPackCard(int32 pack, bool preferNew);
    /// Runs the campaign's full-upgrade achievement check.
    static void CheckFullUpgrades(bool armorReward);
    /// Unlocks the campaign's achievement once enough stage collectables are found.
    static void CheckStageCollectables();
    /// The skull counter of the level and whether its final skull was shown.
    static int32 GetSkullsSeen() { return s_skullsSeen; }
    static void ResetLevelItems();
    /// Set by health upgrades; NPC behaviours read it.
    static bool s_healthUpgradeTaken;
    /// While set, the reaper campaign's large kind of item 4/5 becomes item 139; the sepia
    /// flashbacks clear it for their levels.
    static bool s_itemSwap;

    bool ApplyTo(Player* collector) override;
    int32 GetItemId() const override { return m_itemId; }
    void ShowCollectPrompt(f32 seconds) override;
    void OnDestroy() override;
    void OnReturned(tbActor* collector) override;
    /// Changes the item and reloads its sprite, frame and palette.
    void SetItem(int32 itemId);

    void SetFromChest(bool on) { m_fromChest = on ? 1 : 0; }
    bool IsFromChest() const { return m_fromChest != 0; }
    int32 GetSongIndex() const { return m_songIndex; }
    /// A song scroll made without a spawn point names its song here.
    void SetSongIndex(int32 song) { m_songIndex = song; }
    int32 GetCardIndex() const { return m_cardIndex; }
    /// The card a card item made in code gives (a talk's present).
    void SetCardIndex(int32 card) { m_cardIndex = card; }
    bool IsFinalSkull() const { return m_isFinalSkull != 0; }
    /// The delay the last reward gave its item information prompt; below 0 when none opens.
    f32 GetPromptDelay() const { return m_promptDelay; }

private:
    // The constructor's steps, in the order it runs them.
    void ReadPlacedItem(tbSpawnPoint* spawnPoint);
    void SetupArtifact();
    void SetupPicture(bool staysPlaced);
    /// What the item's kind adds: type key, timing, idle style, and whether it is laid out at all.
    void SetupKind(tbSpawnPoint* spawnPoint);
    void SetupSongScroll(tbSpawnPoint* spawnPoint);
    void SetupCard(tbSpawnPoint* spawnPoint);
    void SetupSkull(tbSpawnPoint* spawnPoint);
    void SetupCollectableCoin(tbSpawnPoint* spawnPoint);
    void SetupCurio(tbSpawnPoint* spawnPoint);
    void LoadSprite();
    bool GrantReward(Player* collector);
    bool GrantRestorer(Player* collector, int32 id, bool battle);
    bool GrantUpgradeItem(Player* collector, int32 id);
    bool GrantRelicItem(Player* collector, int32 id);
    bool GrantKeyItem(Player* collector, int32 id);
    bool GrantNumberedReward(Player* collector, const int32 id);
    void GrantCurio(Player* collector, const int32 id);
    bool GrantDecreeContent(Player* collector, const int32 id);
    bool GrantMealTicket();
    bool GrantHealthUpgrade(Player* collector, const int32 id);
    bool GrantMagicUpgrade(Player* collector, const int32 id);
    bool GrantSongScroll(Player* collector);
    bool GrantIchorHealthMagic(const int32 id);
    bool GrantDevoveHealthPotionMax();
    void CollectCoin(Player* collector);
    bool IsShowingCollected() const;
    void Prompt(f32 delay = 1.0f) { m_promptDelay = delay; }

    int32 m_itemId = 0;
    uint8 m_fromChest = 0;
    int32 m_songIndex = 0;
    int32 m_cardIndex = 0;
    uint8 m_isFinalSkull = 0;
    uint8 m_countsSkull = 0;
    f32 m_promptDelay = -1.0f;

    static int32 s_skullsSeen;
    static bool s_finalSkullShown;
};
