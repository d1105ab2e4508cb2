#pragma once

#include "core/tbTypes.h"

/// The constant data behind the shops: every shop name's layout and goods, the stock lists
/// that the shops' placeholder goods draw from, and the price ladders of goods bought level
/// by level. Nothing here is loaded or saved.
namespace ShopCatalogue {

constexpr int32 kGoodCount = 36;
constexpr int32 kShopCount = 32;
constexpr int32 kArcanaCount = 8;
constexpr int32 kUpgradeStageCount = 9;
constexpr const char* kDefaultLayout = "menus/shop.mnb";

/// Goods with a meaning of their own in a record.
enum Good : int32 {
    kGood_None = 0,
    kGood_FirstExit = 52,
    kGood_PondKingExit = 53,
    kGood_RecipeExit = 55,
    kGood_DoneExit = 56,
    kGood_LastExit = 56,
    kGood_Empty = 57,
    kGood_NextRelic = 58,
    kGood_NextArcana = 59,
    kGood_Offer = 60,
    kGood_NextCurio = 140,
    kGood_NextUpgrade = 143,
};

struct Goods {
    int32 item;
    int32 price;
};

struct ShopDef {
    const char* name;
    const char* layout;  ///< null: the default layout
    Goods goods[kGoodCount];
};

/// An arcana the alchemist buys, or trades for the first hero's relic.
struct ArcanaShopDef {
    int32 arcana;
    int32 tradeRelic;
    int32 price;
    uint32 progressMask;
};

/// A will (0 to 5) or darkness (6 to 8) upgrade and the stage that must be cleared first.
struct UpgradeStageDef {
    int32 upgradeNumber;
    int32 stage;
};

/// Row `index` (0 to 31); null outside.
const ShopDef* GetShop(int32 index);
/// The first row named exactly `name`; -1 when none is.
int32 FindShop(const char* name);
const char* GetLayout(int32 index);
const ArcanaShopDef& GetArcana(int32 index);
const UpgradeStageDef& GetUpgradeStage(int32 index);
/// What a will or darkness upgrade of that stage sells for.
int32 GetUpgradeStagePrice(int32 stage);

bool IsExit(int32 item);

/// The price at a level of the goods bought step by step; -1 once the ladder is climbed (or
/// for goods without a ladder).
int32 GetLadderPrice(int32 item, uint32 level);
int32 GetLadderLength(int32 item);

constexpr int32 kPotionUnitPrice = 100;
constexpr int32 kPotionBagPrice = 7500;
/// Meal tickets 3, 4 and 5 first, then any of 0 to 2.
constexpr int32 kMealTicketPrices[3] = {1000, 4500, 6000};
constexpr int32 kLateMealTicketPrice = 6000;

}  // namespace ShopCatalogue
