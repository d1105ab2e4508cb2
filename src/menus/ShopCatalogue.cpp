#include "menus/ShopCatalogue.h"

#include <cstring>

#include "core/tbAssert.h"

namespace ShopCatalogue {

namespace {

constexpr const char* kRecipeLayout = "menus/recipeShop.mnb";
constexpr const char* kRelicUpgradeLayout = "menus/relicUpgradeShop.mnb";
constexpr const char* kCardLayout = "menus/cardShop.mnb";

// The "fairy" row's goods 4 to 6 are unused; its exit sits at good 7 and is the one labelled
// as done. Two rows carry the name "magic": only the first is ever found.
constexpr ShopDef kShopDefs[kShopCount] = {
    {"health", nullptr, {{10, 3000}, {52, 0}}},
    {"mealticket", nullptr, {{32, 3000}, {52, 0}}},
    {"magic", nullptr, {{11, 3000}, {52, 0}}},
    {"magic", nullptr, {{11, 3000}, {52, 0}}},
    {"chalice", nullptr, {{45, 1500}, {46, 1500}, {52, 0}}},
    {"chaliceDevove", nullptr, {{45, 1500}, {52, 0}}},
    {"armor", nullptr, {{12, 3000}, {17, 3000}, {13, 4000}, {14, 6000}, {15, 6000}, {16, 8000}, {60, 0}}},
    {"armorDevove", nullptr, {{25, 3000}, {27, 3500}, {28, 4000}, {26, 5000}, {29, 8000}, {60, 0}}},
    {"armorDevedid",
     nullptr,
     {{161, 3000}, {165, 3500}, {163, 6000}, {162, 6000}, {164, 5000}, {166, 8000}, {167, 9999}}},
    {"weapon", nullptr, {{21, 4000}, {22, 3000}, {23, 6000}, {52, 0}}},
    {"vevavuzu", nullptr, {{49, 0}, {50, 0}, {51, 0}, {53, 0}}},
    {"relicChest", nullptr, {{60, 0}, {52, 0}}},
    {"relic", nullptr, {{58, 0}, {58, 0}, {58, 0}, {58, 0}, {58, 0}, {58, 0}, {58, 0}}},
    {"relicDevove", nullptr, {{59, 0}, {59, 0}, {59, 0}, {59, 0}, {59, 0}, {59, 0}, {59, 0}}},
    {"relicDevedid", nullptr, {{140, 0}, {140, 0}, {140, 0}, {140, 0}, {140, 0}, {140, 0}, {140, 0}}},
    {"falkesShop", nullptr, {{63, 0}, {66, 3000}, {52, 0}}},
    {"recipe", kRecipeLayout, {{70, 0}, {52, 0}}},
    {"fishingBomb", nullptr, {{95, 1200}, {52, 0}}},
    {"ddvkRelicUpgrade", kRelicUpgradeLayout, {{149, 0}, {52, 0}}},
    {"tilmalShop", nullptr, {{143, 0}, {143, 0}, {143, 0}, {143, 0}, {143, 0}, {143, 0}, {143, 0}, {52, 0}}},
    {"fairy", nullptr, {{230, 0}, {231, 0}, {232, 0}, {233, 0}, {0, 0}, {0, 0}, {0, 0}, {56, 0}}},
    {"relicZovaChest", nullptr, {{60, 0}, {52, 0}}},
    {"zovaUpgrade", nullptr, {{213, 4500}, {214, 6000}, {215, 5000}, {216, 5500}, {0, 0}, {0, 0}, {0, 0}, {52, 0}}},
    {"zovaFancy", nullptr, {{218, 0}, {219, 0}, {221, 0}, {52, 0}}},
    {"zovaFancyGamePlus", nullptr, {{218, 0}, {219, 0}, {221, 0}, {223, 0}, {0, 0}, {0, 0}, {0, 0}, {52, 0}}},
    {"zovaMagic", nullptr, {{186, 3000}, {52, 0}}},
    {"zovaHealth", nullptr, {{185, 3000}, {52, 0}}},
    {"zovaHealthMagic", nullptr, {{185, 3000}, {186, 3}, {52, 0}}},
    {"zovaDecree", nullptr, {{203, 2500}, {204, 2500}, {205, 2500}, {54, 0}}},
    {"zovaArmor", nullptr, {{207, 3000}, {208, 6500}, {209, 5000}, {210, 6500}, {211, 4500}, {212, 9999}, {60, 0}}},
    {"zovaGhostRelic", nullptr, {{199, 6}, {197, 6}, {52, 0}}},
    {"zovaCard", kCardLayout, {{0, 0}, {0, 0}, {52, 0}}},
};

constexpr ArcanaShopDef kArcanaShopDefs[kArcanaCount] = {
    {93, 35, 2500, 0x2}, {99, 36, 2500, 0x80}, {100, 39, 6800, 0x20}, {96, 38, 6800, 0x10},
    {94, 37, 6800, 0x8}, {97, 40, 6800, 0x40}, {101, 42, 9000, 0x4},  {98, 41, 9000, 0x100},
};
constexpr ArcanaShopDef kNoArcana = {0, 0, 0, 0};

constexpr UpgradeStageDef kUpgradeStageDefs[kUpgradeStageCount] = {
    {0, 13}, {1, 14}, {4, 21}, {3, 18}, {2, 17}, {7, 16}, {8, 19}, {6, 15}, {5, 20},
};
constexpr UpgradeStageDef kNoUpgradeStage = {0, 0};
constexpr int32 kFirstUpgradeStage = 13;
constexpr int32 kFirstUpgradeStagePrice = 1000;
constexpr int32 kUpgradeStagePrice = 4000;

struct Ladder {
    int32 item;
    int32 length;
    int32 prices[7];
};
constexpr Ladder kLadders[] = {
    {11, 7, {1500, 2200, 2800, 3400, 4000, 6000, 8000}},
    {66, 2, {3000, 7500}},
    {185, 6, {1000, 3000, 4000, 5000, 6500, 8000}},
    {186, 7, {4, 5, 6, 7, 8, 9, 10}},
};

const Ladder* FindLadder(int32 item) {
    for (const Ladder& ladder : kLadders) {
        if (ladder.item == item) return &ladder;
    }
    return nullptr;
}

}  // namespace

const ShopDef* GetShop(int32 index) { return index >= 0 && index < kShopCount ? &kShopDefs[index] : nullptr; }

int32 FindShop(const char* name) {
    if (!name) return -1;
    for (int32 i = 0; i < kShopCount; ++i) {
        if (std::strcmp(kShopDefs[i].name, name) == 0) return i;
    }
    return -1;
}

const char* GetLayout(int32 index) {
    const ShopDef* def = GetShop(index);
    return def && def->layout ? def->layout : kDefaultLayout;
}

const ArcanaShopDef& GetArcana(int32 index) {
    return index >= 0 && index < kArcanaCount ? kArcanaShopDefs[index] : kNoArcana;
}

const UpgradeStageDef& GetUpgradeStage(int32 index) {
    return index >= 0 && index < kUpgradeStageCount ? kUpgradeStageDefs[index] : kNoUpgradeStage;
}

int32 GetUpgradeStagePrice(int32 stage) {
    return stage == kFirstUpgradeStage ? kFirstUpgradeStagePrice : kUpgradeStagePrice;
}

bool IsExit(int32 item) { return item >= kGood_FirstExit && item <= kGood_LastExit; }

int32 GetLadderPrice(int32 item, uint32 level) {
    const Ladder* ladder = FindLadder(item);
    if (!ladder || level >= uint32(ladder->length)) return -1;
    return ladder->prices[level];
}

int32 GetLadderLength(int32 item) {
    const Ladder* ladder = FindLadder(item);
    return ladder ? ladder->length : 0;
}

}  // namespace ShopCatalogue
