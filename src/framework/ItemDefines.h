#pragma once

#include "core/tbTypes.h"

/// One item type: its texts, its picture and what its pickup plays. A key of one blank and an
/// empty key are distinct values; both mean the item has no such text.
struct ItemDefinition {
    const char* name;
    const char* nameKey;
    const char* descriptionKey;
    const char* promptKey;
    const char* iconAnim;
    const char* sequence;
    int32 frame;  ///< -1: frame 0
    int32 collectSound;
    int32 vanishParticle;
    int32 animPalette;    ///< -1: none
    int32 renderPalette;  ///< -1: none
};

/// The item definitions: every collectable, buyable, equippable or displayable thing of the
/// campaigns, by item type.
namespace ItemDefines {

constexpr int32 kItemTypeCount = 254;

enum ItemType : int32 {
    kItem_None = 0,
    kItem_Apple = 1,
    kItem_Carrot = 2,
    kItem_Chicken = 3,
    kItem_MagicSmall = 4,
    kItem_MagicLarge = 5,
    kItem_DevoveMagicSmall = 6,
    kItem_DevoveMagicLarge = 7,
    kItem_ZovaMagicSmall = 8,
    kItem_ZovaMagicLarge = 9,
    kItem_HealthUpgrade = 10,
    kItem_MagicUpgrade = 11,
    kItem_ArmorNormal = 12,
    kItem_ArmorRetrieval = 17,
    kItem_ArmorZare = 19,
    kItem_GorvinBlue = 20,
    kItem_ChargeUpgrade = 21,
    kItem_BigDigUpgrade = 22,
    kItem_SparkUpgrade = 23,
    kItem_DevoveBomb = 24,
    kItem_ArmorDevoveNormal = 25,
    kItem_ArmorDevovePandemonium = 30,
    kItem_SongScroll = 31,
    kItem_MealTicket = 32,
    kItem_RelicTrade = 33,
    kItem_TimeClock = 34,
    kItem_FireWand = 35,
    kItem_PhaseOut = 36,
    kItem_MidasCoin = 39,
    kItem_BouncyBall = 44,
    kItem_Chalice = 45,
    kItem_ChaliceSecond = 46,
    kItem_SpecialPickup = 47,
    kItem_IchorEmpty = 48,
    kItem_IchorHealthMagic = 49,
    kItem_IchorInvincible = 50,
    kItem_IchorCelerity = 51,
    kItem_DevoveCoin = 61,
    kItem_DevoveHealthPotion = 62,
    kItem_DevoveHealthPotionMax = 63,
    kItem_DevoveHealthPotionPickup = 65,
    kItem_DevoveMagicUpgrade = 66,
    kItem_PotionBagBig = 68,
    kItem_DevoveChalicePandemonium = 69,
    /// The alchemist's equipment, the bounce casing to the bladed staff arcana (the potion aside).
    kItem_FirstAlchemyGear = 70,
    kItem_LastAlchemyGear = 101,
    kItem_ArtifactChaos = 102,
    kItem_ArtifactZare = 103,
    kItem_ArtifactGraveGorvin = 104,
    kItem_CustomNone = 105,
    kItem_BloodSkull = 137,
    kItem_DevedidMagicSmall = 138,
    kItem_DevedidMagicLarge = 139,
    kItem_UpgradeWill = 141,
    kItem_UpgradeDarkness = 142,
    kItem_PowerUpRisk = 144,
    kItem_GearWill = 145,
    kItem_GearDarkness = 146,
    kItem_IdleArmCross = 147,
    kItem_DevedidLocket = 148,
    kItem_FirstCurio = 149,
    kItem_SkeletonSummon = 159,
    kItem_LastCurio = 160,
    kItem_Caltrops = 160,
    kItem_ArmorDevedidNormal = 161,
    kItem_ArmorDevedidRail = 163,
    kItem_ArmorDevedidGarish = 166,
    kItem_ArmorDevedidRedirav = 167,
    kItem_ArmorDevedidRediravInitial = 168,
    kItem_CardPickup = 170,
    kItem_FirstMysteryCard = 171,
    kItem_LastNewMysteryCard = 174,
    kItem_LastMysteryCard = 178,
    kItem_FirstCardCheat = 180,
    kItem_LastCardCheat = 182,
    kItem_CardReclaimAll = 183,
    kItem_CrownCoin = 184,
    kItem_ZovaHealthUpgrade = 185,
    kItem_ZovaMagicUpgrade = 186,
    kItem_CardDeck = 187,
    kItem_DuelingGlove = 190,
    kItem_RoyalTrumpets = 194,
    kItem_DaggerLance = 197,
    kItem_HeartHammer = 199,
    kItem_Decree = 200,
    kItem_DecreeSecond = 201,
    kItem_DecreeEmpty = 202,
    kItem_FirstDecreeContent = 203,
    kItem_LastDecreeContent = 205,
    kItem_ZovaWeapon = 206,
    kItem_ArmorZovaNormal = 207,
    kItem_ArmorZovaMagic = 209,
    kItem_ArmorZovaFancy = 212,
    kItem_HealingTears = 213,
    kItem_RollDamage = 216,
    kItem_ZovaIdlePose = 217,
    kItem_FancyHud = 218,
    kItem_CardFinder = 222,
    kItem_FamilyPortrait = 223,
    kItem_FancyCollection = 227,
    kItem_ZovaRose = 228,
    kItem_RelicEmpty = 229,
    kItem_BattleIchorInvincible = 235,
    kItem_BattleChickenFlying = 243,
    kItem_BattleOrb = 252,
};
static_assert(kItem_BattleOrb < kItemTypeCount, "every named item type has a row of the table");

/// The row of an item type; the empty row (type 0) for a type outside 0 to 253.
const ItemDefinition& Get(int32 itemType);
/// The lowest type whose name is `name` (level data refer to items by name); -1 when none.
int32 FindByName(const char* name);

}  // namespace ItemDefines
