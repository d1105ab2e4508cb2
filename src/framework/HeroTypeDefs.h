#pragma once

#include "core/tbTypes.h"

class gkEnvPlayer;
struct SaveData;

/// The constants of one playable hero type.
struct HeroTypeDef {
    const char* m_name;
    /// The hero's marker on the level maps (also its off-screen icon).
    const char* m_mapMarkerAnim;
    /// The armour icons of the tab menu.
    const char* m_armorAnim;
    /// The bundle that holds the money icon.
    const char* m_hudAnim;
    const char* m_moneyIcon;
    /// The bundle that holds the collectable-coin icon.
    const char* m_coinHudAnim;
    const char* m_coinIcon;
    /// The character icon of the file-select and profile screens.
    const char* m_characterIcon;
    /// The sequence of a completed level's node on the map.
    const char* m_levelCompleteNode;
    /// The tab menu's lower panel.
    const char* m_bottomScreenAnim;
    /// The money bags the hero drops on death.
    const char* m_moneyBagAnim;
    /// Keyboard and controller lighting while the hero plays, an ARGB word.
    uint32 m_lightColor;
    /// The palette of the hero's plain look.
    int32 m_basePalette;
    /// The campaign index handed to the dialogue: its speaker prefix.
    int32 m_dialogueSet;
    /// The campaign number a level keeps when it loads (1 to 4): it skips what other heroes use.
    uint8 m_levelVariant;
    /// The bit of uCampaignsCleared set when the campaign is finished.
    uint32 m_campaignBit;
};

/// One entry of the item slot table: the key under which a challenge stage may grant it.
struct HeroItemSlot {
    const char* m_key;
    /// 1 to 5 the alchemist's arcana, power-ups, visual effects, gestures and others; 0 the
    /// first hero's relics; -1 the empty slot.
    int32 m_kind;
    /// -1 for any hero.
    int32 m_heroType;
    int32 m_itemType;
};

/// The static description of the four playable heroes and the answers to every
/// campaign-dependent question: icons, palettes, item types, completion counts, start health
/// and the loadouts of the alchemist and of demo mode. A hero type is a byte; every lookup with
/// a type of 4 or more answers from the first record or with the value given for other types.
namespace HeroTypeDefs {
constexpr int32 kHeroTypeCount = 4;
constexpr int32 kItemSlotCount = 46;
/// The item type whose icon shows nothing.
constexpr int32 kEmptyItemType = 105;
/// The health upgrades a campaign offers.
constexpr int32 kHealthUpgradeCount = 6;
/// The largest health of a hero, and of a reaper in a new game plus.
constexpr f32 kMaxHealthCap = 20.0f;
constexpr f32 kReaperPlusMaxHealthCap = 169.0f;
/// The relics (bits of uSubWeaponCollected) a save can mark.
constexpr int32 kSubWeaponCount = 37;
/// The alchemist's equipment entries the loadout sets and checks.
constexpr int32 kAlchemyLoadoutEntries = 5;

const HeroTypeDef& GetHeroDef(uint32 heroType);
const char* GetName(uint32 heroType);
const char* GetMapMarkerAnim(uint32 heroType);
const char* GetHudAnim(uint32 heroType);
const char* GetMoneyIcon(uint32 heroType);
const char* GetCoinHudAnim(uint32 heroType);
const char* GetCoinIcon(uint32 heroType);
const char* GetBottomScreenAnim(uint32 heroType);
int32 GetBasePalette(uint32 heroType);
/// What the options show of each hero: its label colour (a menu colour word, 0xAABBGGRR),
/// its label key and the bundle whose "idle" sequence is its icon.
uint32 GetLabelColor(uint32 heroType);
const char* GetLabelKey(uint32 heroType);
const char* GetIconAnim(uint32 heroType);

const HeroItemSlot& GetItemSlot(uint32 index);
/// Entry 0 (the empty item) for an index of 46 or more.
int32 GetItemSlotType(uint32 index);
/// The first of entries 1 to 45 with that item type, else 0.
int32 FindItemSlot(int32 itemType);

// Campaign items and counts; `armor` and `flags` are the slot's uPlayerArmor and
// uPlayerUpgrades, `mask` the low byte of uArmorCollected.
int32 GetArmorItemType(uint32 heroType, uint32 armor);
int32 GetWeaponItemType(uint32 heroType);
/// The uPlayerUpgrades bit of one of the first hero's upgrade items (21, 22, 23), else 0.
uint32 GetUpgradeBit(int32 itemType);
/// False only for the reaper's armour 7, which keeps the plain look.
bool HasArmorPalette(uint32 heroType, uint32 armor);
bool HasAllArmor(uint32 heroType, uint32 mask);
int32 CountArmor(uint32 heroType, uint32 mask);
int32 GetArmorTotal(uint32 heroType);
bool HasAllUpgrades(uint32 heroType, uint32 flags);
int32 CountUpgrades(uint32 heroType, uint32 flags);
int32 GetUpgradeTotal(uint32 heroType);
/// Bit n (0 to 36) of the slot's uSubWeaponCollected; larger n are ignored.
void MarkSubWeaponCollected(SaveData* slot, int32 n);

// Health.
/// The largest health the current slot's hero starts a level with.
uint8 GetStartMaxHealth();
/// 169 for a reaper slot in a new game plus, else 20.
f32 GetMaxHealthCap();

/// The palette of the hero's look for its armour and player number; with `useModifiers` the
/// name-entry modifier flags decide first. slotIndex -1 is the current slot.
int32 GetPaletteIndex(uint32 heroType, uint32 armor, int32 playerIndex, bool useModifiers, int32 slotIndex);

// The alchemist's equipment.
/// For an alchemist slot: the four starting items owned and equipped (and the demo's fifth).
void GiveAlchemistStartItems(SaveData* slot);
/// The same for save slot record slotIndex.
void GiveAlchemistStartItemsTo(int32 slotIndex);
/// For an alchemist slot: every equipment entry 0 to 4 outside its range or not owned takes its
/// default (entry 4 may also be 0, nothing equipped).
void ValidateAlchemyLoadout(SaveData* slot);

/// The practice kit of the developer gyms: the reaper's slot owns his twelve curios (13 to 24)
/// and the first hero's his coin relic (5), so that each can be picked from the inventory there.
void GiveGymKit(SaveData* slot);

/// The health, magic, relics and items of the level entered in demo mode, by hero type.
void ApplyDemoLoadout(gkEnvPlayer* player, uint32 heroType, bool full);
}  // namespace HeroTypeDefs
