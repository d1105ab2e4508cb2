#pragma once

#include "core/tbTypes.h"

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
    /// Keyboard and controller lighting while the hero plays, red in the lowest byte.
    uint32 m_lightColor;
    /// The palette of the hero's plain look.
    int32 m_basePalette;
    /// The campaign index handed to the dialogue.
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

/// The static description of the four playable heroes. A hero type is a byte; every lookup with
/// a type of 4 or more answers from the first record.
namespace HeroTypeDefs {
constexpr int32 kHeroTypeCount = 4;
constexpr int32 kItemSlotCount = 46;
/// The item type whose icon shows nothing.
constexpr int32 kEmptyItemType = 105;
/// The health upgrades a campaign offers.
constexpr int32 kHealthUpgradeCount = 6;

const HeroTypeDef& GetHeroDef(uint32 heroType);
const char* GetName(uint32 heroType);
const char* GetMapMarkerAnim(uint32 heroType);
const char* GetHudAnim(uint32 heroType);
const char* GetMoneyIcon(uint32 heroType);
const char* GetCoinHudAnim(uint32 heroType);
const char* GetCoinIcon(uint32 heroType);
const char* GetBottomScreenAnim(uint32 heroType);
int32 GetBasePalette(uint32 heroType);

const HeroItemSlot& GetItemSlot(uint32 index);
/// Entry 0 (the empty item) for an index of 46 or more.
int32 GetItemSlotType(uint32 index);
/// The first of entries 1 to 45 with that item type, else 0.
int32 FindItemSlot(int32 itemType);
}  // namespace HeroTypeDefs
