#include "framework/HeroTypeDefs.h"

namespace {

constexpr HeroTypeDef kHeroDefs[] = {
    {"Gorvin Ruzeze", "menus/gkMapMarker.anb", "HUD/gkArmor.anb", "HUD/HUD.anb", "profileMoney", "HUD/HUD.anb",
     "profileMoney", "player/gkCharacterSelectionIcon.anb", "nodeLevelComplete", "menus/bottomScreenGorvin.anb",
     "objects/dBags.anb", 0xfffcc038u, 0, 0, 1, 1},
    {"Ridizo Zedove", "menus/dvkMapMarker.anb", "HUD/dvkArmor.anb", "HUD/HUD.anb", "profileMoney", "HUD/HUD.anb",
     "devoveProfileCoin", "menus/dvkCharacterSelectIcon.anb", "nodeLevelCompleteDevove",
     "menus/bottomScreenDevove.anb", "objects/dBagsDevove.anb", 0xff00b800u, 236, 3, 2, 2},
    {"Daverav Eruzar", "menus/ddvkMapMarker.anb", "HUD/ddvkArmor.anb", "HUD/HUD.anb", "profileMoney", "HUD/HUD.anb",
     "devedidSkull", "menus/ddvkCharacterSelectIcon.anb", "nodeLevelCompleteDevedid",
     "menus/bottomScreenDevedid.anb", "objects/dBagsDevedid.anb", 0xff78f8dcu, 391, 4, 3, 4},
    {"Doro Doduzu", "menus/zvkMapMarker.anb", "HUD/zvkArmor.anb", "HUD/HUD.anb", "profileMoney", "HUD/HUD.anb",
     "zovaCoinIcon", "menus/zvkCharacterSelectIcon.anb", "nodeLevelCompleteZova", "menus/bottomScreenZova.anb",
     "objects/dBagsZova.anb", 0xff00b8fcu, 414, 5, 4, 8},
};
static_assert(TB_ARRAY_SIZE(kHeroDefs) == HeroTypeDefs::kHeroTypeCount, "a record per hero type");

constexpr HeroItemSlot kItemSlots[] = {
    {"none", -1, -1, 105},
    {"burrowBomber", 1, 0, 106},
    {"earthRazer", 1, 0, 107},
    {"bombBurst", 1, 0, 108},
    {"blinkDash", 1, 0, 109},
    {"cashBurst", 1, 0, 110},
    {"runningBoots", 2, 0, 111},
    {"gorvinBladeMax", 2, 0, 112},
    {"featherHat", 2, 0, 113},
    {"doubleJump", 2, 0, 114},
    {"diagonalDrop", 2, 0, 115},
    {"devoveBomb", 2, 0, 116},
    {"gestureRainbowSpit", 4, 0, 117},
    {"gestureWhistle", 4, 0, 118},
    {"gestureAnnoyingLaugh", 4, 0, 119},
    {"gesturePlayDead", 4, 0, 120},
    {"fxBee", 3, 0, 121},
    {"fxGhost", 3, 0, 122},
    {"fxFairy", 3, 0, 123},
    {"fxSparkles", 3, 0, 124},
    {"fxShadow", 3, 0, 125},
    {"fxFire", 3, 0, 126},
    {"superArmor", 5, 0, 127},
    {"fishHead", 5, 0, 128},
    {"EmberBaton", 0, 0, 35},
    {"pifunkRod", 0, 0, 130},
    {"Waver Brooch", 0, 0, 36},
    {"Fishing Rod", 0, 0, 43},
    {"fishingBomb", 0, 0, 95},
    {"Vevavuzu Chalice", 0, 0, 45},
    {"Vevavuzu Chalice", 0, 0, 46},
    {"Flux Sphere", 0, 0, 44},
    {"Throwing Anchor", 0, 0, 38},
    {"launchAnchor", 0, 0, 132},
    {"Grit Knuckles", 0, 0, 37},
    {"lofteskGlove", 0, 0, 131},
    {"Trundle Cog", 0, 0, 40},
    {"cogProjectile", 0, 0, 129},
    {"Gilt Disc", 0, 0, 39},
    {"fleetFlask", 0, 0, 97},
    {"shadowRuzeze", 0, 0, 135},
    {"RotorDagger", 0, 0, 42},
    {"risingDagger", 0, 0, 133},
    {"infiniteDagger", 0, 0, 134},
    {"Clarion", 0, 0, 41},
    {"bodySwap", 5, 0, 136},
};
static_assert(TB_ARRAY_SIZE(kItemSlots) == HeroTypeDefs::kItemSlotCount, "the item slot table has 46 entries");

}  // namespace

const HeroTypeDef& HeroTypeDefs::GetHeroDef(uint32 heroType) {
    const uint32 type = heroType & 0xFFu;
    return kHeroDefs[type < uint32(kHeroTypeCount) ? type : 0];
}

const char* HeroTypeDefs::GetName(uint32 heroType) { return GetHeroDef(heroType).m_name; }
const char* HeroTypeDefs::GetMapMarkerAnim(uint32 heroType) { return GetHeroDef(heroType).m_mapMarkerAnim; }
const char* HeroTypeDefs::GetHudAnim(uint32 heroType) { return GetHeroDef(heroType).m_hudAnim; }
const char* HeroTypeDefs::GetMoneyIcon(uint32 heroType) { return GetHeroDef(heroType).m_moneyIcon; }
const char* HeroTypeDefs::GetCoinHudAnim(uint32 heroType) { return GetHeroDef(heroType).m_coinHudAnim; }
const char* HeroTypeDefs::GetCoinIcon(uint32 heroType) { return GetHeroDef(heroType).m_coinIcon; }
const char* HeroTypeDefs::GetBottomScreenAnim(uint32 heroType) { return GetHeroDef(heroType).m_bottomScreenAnim; }
int32 HeroTypeDefs::GetBasePalette(uint32 heroType) { return GetHeroDef(heroType).m_basePalette; }

const HeroItemSlot& HeroTypeDefs::GetItemSlot(uint32 index) {
    return kItemSlots[index < uint32(kItemSlotCount) ? index : 0];
}

int32 HeroTypeDefs::GetItemSlotType(uint32 index) { return GetItemSlot(index).m_itemType; }

int32 HeroTypeDefs::FindItemSlot(int32 itemType) {
    for (int32 i = 1; i < kItemSlotCount; ++i) {
        if (kItemSlots[i].m_itemType == itemType) return i;
    }
    return 0;
}
