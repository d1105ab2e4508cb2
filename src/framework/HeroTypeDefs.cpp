#include "framework/HeroTypeDefs.h"

#include <initializer_list>

#include "app/tbGameFlow.h"
#include "framework/DevoveItemTable.h"
#include "framework/HeroTypeHooks.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"

namespace {

constexpr HeroTypeDef kHeroDefs[] = {
    {"Gorvin Ruzeze", "menus/gkMapMarker.anb", "HUD/gkArmor.anb", "HUD/HUD.anb", "profileMoney", "HUD/HUD.anb",
     "profileMoney", "player/gkCharacterSelectionIcon.anb", "nodeLevelComplete", "menus/bottomScreenGorvin.anb",
     "objects/dBags.anb", 0xfffcc038u, 0, 0, 1, 1},
    {"Ridizo Zedove", "menus/dvkMapMarker.anb", "HUD/dvkArmor.anb", "HUD/HUD.anb", "profileMoney", "HUD/HUD.anb",
     "devoveProfileCoin", "menus/dvkCharacterSelectIcon.anb", "nodeLevelCompleteDevove", "menus/bottomScreenDevove.anb",
     "objects/dBagsDevove.anb", 0xff00b800u, 236, 3, 2, 2},
    {"Daverav Eruzar", "menus/ddvkMapMarker.anb", "HUD/ddvkArmor.anb", "HUD/HUD.anb", "profileMoney", "HUD/HUD.anb",
     "devedidSkull", "menus/ddvkCharacterSelectIcon.anb", "nodeLevelCompleteDevedid", "menus/bottomScreenDevedid.anb",
     "objects/dBagsDevedid.anb", 0xff78f8dcu, 391, 4, 3, 4},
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

namespace {
// Each hero's label is drawn in its own colour, the light colour's hue in the menus' byte order.
constexpr uint32 kLabelColors[HeroTypeDefs::kHeroTypeCount] = {0xff38c0fcu, 0xff00b800u, 0xffdcf878u, 0xfffcb800u};
constexpr const char* kHeroTypeDefsLabelKeys[HeroTypeDefs::kHeroTypeCount] = {
    "option_gk_subweaponInput", "option_dvk_subweaponInput", "option_ddvk_subweaponInput", "option_zvk_subweaponInput"};
uint32 LabelRow(uint32 heroType) { return heroType < uint32(HeroTypeDefs::kHeroTypeCount) ? heroType : 0u; }
}  // namespace

uint32 HeroTypeDefs::GetLabelColor(uint32 heroType) { return kLabelColors[LabelRow(heroType)]; }
const char* HeroTypeDefs::GetLabelKey(uint32 heroType) { return kHeroTypeDefsLabelKeys[LabelRow(heroType)]; }
// The map marker doubles as the hero's small icon.
const char* HeroTypeDefs::GetIconAnim(uint32 heroType) { return GetHeroDef(heroType).m_mapMarkerAnim; }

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

// --- Campaign items and counts ---------------------------------------------------------------------

namespace {

uint32 TypeOf(uint32 heroType) { return heroType & 0xFFu; }

constexpr int32 kArmorBase[HeroTypeDefs::kHeroTypeCount] = {12, 25, 161, 207};
constexpr int32 kDefaultArmorItem = 12;
constexpr int32 kAlchemistWeaponItem = 24;
constexpr int32 kHeroTypeDefsKingWeaponItem = 206;
constexpr int32 kDefaultWeaponItem = 20;
constexpr uint32 kReaperPlainArmor = 7;
constexpr int32 kFirstKingAbility = 213;
constexpr int32 kLastKingAbility = 221;
constexpr int32 kLastCountedKingAbility = 222;

bool IsKingAbilityOwned(int32 itemType) {
    const HeroTypeHooks& hooks = HeroTypeHooks::Get();
    return hooks.isKingAbilityOwned && hooks.isKingAbilityOwned(itemType);
}

int32 CountBits(uint32 word) {
    int32 n = 0;
    for (; word; word &= word - 1) ++n;
    return n;
}

}  // namespace

int32 HeroTypeDefs::GetArmorItemType(uint32 heroType, uint32 armor) {
    const uint32 type = TypeOf(heroType);
    if (type >= uint32(kHeroTypeCount)) return kDefaultArmorItem;
    const int32 base = kArmorBase[type];
    return armor < 2 ? base : base - 1 + int32(armor);
}

int32 HeroTypeDefs::GetWeaponItemType(uint32 heroType) {
    const uint32 type = TypeOf(heroType);
    if (type == kPlayerType_Devove) return kAlchemistWeaponItem;
    if (type == kPlayerType_Zova) return kHeroTypeDefsKingWeaponItem;
    return kDefaultWeaponItem;
}

uint32 HeroTypeDefs::GetUpgradeBit(int32 itemType) {
    switch (itemType) {
        case 21: return 1u;
        case 22: return 2u;
        case 23: return 4u;
        default: return 0u;
    }
}

bool HeroTypeDefs::HasArmorPalette(uint32 heroType, uint32 armor) {
    return !(TypeOf(heroType) == kPlayerType_Devedid && armor == kReaperPlainArmor);
}

bool HeroTypeDefs::HasAllArmor(uint32 heroType, uint32 mask) {
    switch (TypeOf(heroType)) {
        case kPlayerType_Devove: return (mask & 0x1Fu) == 0x1Fu;
        case kPlayerType_Gorvin:
        case kPlayerType_Devedid:
        case kPlayerType_Zova: return (mask & 0x3Fu) == 0x3Fu;
        default: return true;
    }
}

int32 HeroTypeDefs::CountArmor(uint32 heroType, uint32 mask) {
    const uint32 type = TypeOf(heroType);
    if (type >= uint32(kHeroTypeCount)) return 0;
    return CountBits(mask & (type == kPlayerType_Devedid ? 0x7Fu : 0x3Fu));
}

int32 HeroTypeDefs::GetArmorTotal(uint32 heroType) {
    const uint32 type = TypeOf(heroType);
    if (type >= uint32(kHeroTypeCount)) return 0;
    return type == kPlayerType_Devedid ? 7 : 6;
}

bool HeroTypeDefs::HasAllUpgrades(uint32 heroType, uint32 flags) {
    switch (TypeOf(heroType)) {
        case kPlayerType_Gorvin: return (flags & 0x7u) == 0x7u;
        case kPlayerType_Devove: return g_saveSlot.uMealsToServe != 0;
        case kPlayerType_Devedid: return (flags & 0x1u) != 0;
        case kPlayerType_Zova:
            for (int32 item = kFirstKingAbility; item <= kLastKingAbility; ++item) {
                if (!IsKingAbilityOwned(item)) return false;
            }
            return true;
        default: return true;
    }
}

int32 HeroTypeDefs::CountUpgrades(uint32 heroType, uint32 flags) {
    switch (TypeOf(heroType)) {
        case kPlayerType_Gorvin: return CountBits(flags & 0x7u);
        case kPlayerType_Devove: return g_saveSlot.uMealsToServe != 0 ? 1 : 0;
        case kPlayerType_Devedid: return int32(flags & 0x1u);
        case kPlayerType_Zova: {
            int32 n = 0;
            for (int32 item = kFirstKingAbility; item <= kLastCountedKingAbility; ++item)
                n += IsKingAbilityOwned(item) ? 1 : 0;
            return n;
        }
        default: return 0;
    }
}

int32 HeroTypeDefs::GetUpgradeTotal(uint32 heroType) {
    constexpr int32 kTotals[kHeroTypeCount] = {3, 1, 1, 10};
    const uint32 type = TypeOf(heroType);
    return type < uint32(kHeroTypeCount) ? kTotals[type] : 0;
}

void HeroTypeDefs::MarkSubWeaponCollected(SaveData* slot, int32 n) {
    if (!slot || n < 0 || n >= kSubWeaponCount) return;
    slot->uSubWeaponCollected |= uint64(1) << n;
}

void HeroTypeDefs::GiveGymKit(SaveData* slot) {
    if (!slot) return;
    constexpr int32 kFirstCurio = 13, kLastCurio = 24, kCoinRelic = 5;
    switch (TypeOf(slot->uPlayerType)) {
        case kPlayerType_Devedid:
            for (int32 curio = kFirstCurio; curio <= kLastCurio; ++curio) MarkSubWeaponCollected(slot, curio);
            break;
        case kPlayerType_Gorvin: MarkSubWeaponCollected(slot, kCoinRelic); break;
        default: break;
    }
}

// --- Health ----------------------------------------------------------------------------------------

namespace {
constexpr f32 kReaperPlusFactor = 6.5f;
constexpr int32 kKingPlusHealthLow = 4;
constexpr int32 kKingPlusHealthMid = 6;
constexpr int32 kKingPlusHealthHigh = 8;
constexpr uint32 kKingMidUpgrades = 3;
}  // namespace

uint8 HeroTypeDefs::GetStartMaxHealth() {
    const SaveData& slot = g_saveSlot;
    const int32 h = int32(slot.uPlayerHealthUpgrade);
    const int32 base = 2 * h + 8;
    const bool plus = slot.uGameCompleteCount > 0;
    int32 health = base;
    switch (TypeOf(slot.uPlayerType)) {
        case kPlayerType_Devove: health = base + 2 * int32(slot.uPlayerHealthSpecial); break;
        case kPlayerType_Devedid:
            if (plus) health = int32(f32(base + 2 * int32(slot.uPlayerMagicUpgrade)) * kReaperPlusFactor);
            break;
        case kPlayerType_Zova:
            if (plus) {
                health = slot.uPlayerHealthUpgrade < kKingMidUpgrades              ? kKingPlusHealthLow
                         : slot.uPlayerHealthUpgrade < uint32(kHealthUpgradeCount) ? kKingPlusHealthMid
                                                                                   : kKingPlusHealthHigh;
            }
            break;
        default: break;
    }
    return uint8(health);
}

f32 HeroTypeDefs::GetMaxHealthCap() {
    return (TypeOf(g_saveSlot.uPlayerType) == kPlayerType_Devedid && g_saveSlot.uGameCompleteCount > 0)
               ? kReaperPlusMaxHealthCap
               : kMaxHealthCap;
}

// --- Palettes --------------------------------------------------------------------------------------

namespace {

constexpr int32 kModifierFirstFlag = 113;
constexpr int32 kModifierLastFlagFirstHero = 147;
constexpr int32 kModifierLastFlagOthers = 128;
constexpr int32 kRandomPaletteFlags[] = {148, 149, 150};
constexpr int32 kModifierOffset[HeroTypeDefs::kHeroTypeCount] = {54, 130, 285, 645};
constexpr int32 kRandomFirst[HeroTypeDefs::kHeroTypeCount] = {167, 243, 398, 758};
/// The first hero's random draws 36 to 42, after its 35 modifier looks (draw 35 keeps the armour's).
constexpr int32 kFirstHeroRandomTail[] = {0, 1, 4, 3, 2, 5, 8};
/// The other heroes' draws 17 to 20.
constexpr int32 kRandomTail[HeroTypeDefs::kHeroTypeCount][4] = {
    {0, 0, 0, 0}, {239, 238, 240, 241}, {392, 395, 396, 397}, {534, 537, 536, 535}};
constexpr int32 kSepiaStates[] = {126, 127, 128, 129, 245};
constexpr int32 kKingRichPalette = 540;
constexpr uint32 kKingRichMoney = 99999;
constexpr int32 kReaperAltLookPalette = 394;

/// Palettes by armour 2 to 8: the first hero for player 0 and the others, then the three heroes.
constexpr int32 kArmorPalettes[7][5] = {
    {1, 372, 239, 392, 536}, {4, 369, 240, 393, 538}, {3, 370, 241, 395, 534}, {2, 371, 238, 396, 537},
    {5, 368, -1, 397, 535},  {203, 532, -1, -1, -1},  {202, 533, -1, -1, -1},
};
constexpr int32 kFirstHeroOtherPlayersPalette = 367;
/// -1 in the table above: the hero's base palette; -2: the level's own palette (the alchemist's
/// armour 6).
constexpr int32 kUseBase = -1;
constexpr uint32 kArmorAlchemistLevelLook = 6;

SaveData& SlotOf(int32 slotIndex) {
    if (slotIndex < 0) return g_saveSlot;
    const uint32 index = uint32(slotIndex) < uint32(kSaveSlot_Count + DEBUG_SLOT_COUNT) ? uint32(slotIndex) : 0u;
    return SaveManager::GetSaveData().rSaveSlots[index];
}

/// The modifier look, or -1 when no modifier decides.
int32 ModifierPalette(uint32 type) {
    bool random = false;
    for (int32 flag : kRandomPaletteFlags) random = random || g_sessionManager.IsFlagSet(flag);
    if (random) {
        const uint32 r = tbRandom::Next() % (type == kPlayerType_Gorvin ? 43u : 21u);
        if (type == kPlayerType_Gorvin) {
            if (r <= 34) return kRandomFirst[0] + int32(r);
            if (r == 35) return -1;
            return kFirstHeroRandomTail[r - 36];
        }
        if (r <= 15) return kRandomFirst[type] + int32(r);
        if (r == 16) return HeroTypeDefs::GetBasePalette(type);
        return kRandomTail[type][r - 17];
    }
    const int32 last = type == kPlayerType_Gorvin ? kModifierLastFlagFirstHero : kModifierLastFlagOthers;
    for (int32 flag = kModifierFirstFlag; flag <= last; ++flag) {
        if (g_sessionManager.IsFlagSet(flag)) return flag + kModifierOffset[type];
    }
    return -1;
}

}  // namespace

int32 HeroTypeDefs::GetPaletteIndex(uint32 heroType, uint32 armor, int32 playerIndex, bool useModifiers,
                                    int32 slotIndex) {
    const uint32 type = TypeOf(heroType);
    if (type >= uint32(kHeroTypeCount)) return GetBasePalette(0);
    if (type == kPlayerType_Devedid) {
        const int32 state = tbGameFlow::GetState();
        for (int32 sepia : kSepiaStates) {
            if (state == sepia) return GetBasePalette(type);
        }
    }
    if (useModifiers) {
        const int32 modified = ModifierPalette(type);
        if (modified >= 0) return modified;
    }
    if (type == kPlayerType_Zova) {
        const SaveData& slot = SlotOf(slotIndex);
        if (slot.uGameCompleteCount > 0 && slot.uPlayerMoney >= kKingRichMoney) return kKingRichPalette;
    }
    const bool otherPlayer = playerIndex >= 1;
    if (armor < 2 || armor > 8) {
        return (type == kPlayerType_Gorvin && otherPlayer) ? kFirstHeroOtherPlayersPalette : GetBasePalette(type);
    }
    if (type == kPlayerType_Devove && armor == kArmorAlchemistLevelLook) {
        return int32(g_sessionManager.GetLevelState().m_defaultWord);
    }
    if (type == kPlayerType_Devedid && armor == 3) {
        JoinRecord join;
        g_sessionManager.CopyJoinRecord(
            &join, (playerIndex >= 0 && playerIndex < SessionManager::kMaxPlayers) ? playerIndex : 0);
        if (join.m_word5 != 0) return kReaperAltLookPalette;
    }
    const int32 column = type == kPlayerType_Gorvin ? (otherPlayer ? 1 : 0) : int32(type) + 1;
    const int32 palette = kArmorPalettes[armor - 2][column];
    return palette == kUseBase ? GetBasePalette(type) : palette;
}

// --- The alchemist's equipment ---------------------------------------------------------------------

namespace {

constexpr int32 kHeroTypeDefsFlag_DemoMode = 233;
constexpr int32 kAlchemistStartItems[4] = {70, 82, 76, 88};
constexpr int32 kAlchemistDemoItem = 93;
constexpr uint32 kDemoHealthUpgrades = 3;
constexpr uint32 kDemoMagicUpgrades = 1;

struct LoadoutRange {
    int32 fallback, lowest, highest;
};
constexpr LoadoutRange kLoadoutRanges[HeroTypeDefs::kAlchemyLoadoutEntries] = {
    {70, 70, 75}, {82, 82, 87}, {76, 76, 81}, {88, 88, 92}, {0, 93, 101}};
constexpr int32 kOptionalEntry = 4;

void SetAlchemyItemOwned(SaveData* slot, int32 item) { DevoveItemTable::SetCollected(*slot, item); }

}  // namespace

void HeroTypeDefs::GiveAlchemistStartItems(SaveData* slot) {
    if (!slot || TypeOf(slot->uPlayerType) != kPlayerType_Devove) return;
    if (g_sessionManager.IsFlagSet(kHeroTypeDefsFlag_DemoMode)) {
        g_saveSlot.uPlayerHealthUpgrade = kDemoHealthUpgrades;
        g_saveSlot.uPlayerMagicUpgrade = kDemoMagicUpgrades;
        SetAlchemyItemOwned(slot, kAlchemistDemoItem);
        slot->rPlayerEquipment[4] = kAlchemistDemoItem;
    }
    for (int32 i = 0; i < 4; ++i) {
        SetAlchemyItemOwned(slot, kAlchemistStartItems[i]);
        slot->rPlayerEquipment[i] = uint32(kAlchemistStartItems[i]);
    }
}

void HeroTypeDefs::GiveAlchemistStartItemsTo(int32 slotIndex) {
    GiveAlchemistStartItems(&SlotOf(slotIndex < 0 ? 0 : slotIndex));
}

void HeroTypeDefs::ValidateAlchemyLoadout(SaveData* slot) {
    if (!slot || TypeOf(slot->uPlayerType) != kPlayerType_Devove) return;
    for (int32 i = 0; i < kAlchemyLoadoutEntries; ++i) {
        const int32 item = int32(slot->rPlayerEquipment[i]);
        if (i == kOptionalEntry && item == 0) continue;
        const LoadoutRange& range = kLoadoutRanges[i];
        if (item < range.lowest || item > range.highest || !DevoveItemTable::IsOwnedByCurrentSave(item)) {
            slot->rPlayerEquipment[i] = uint32(range.fallback);
        }
    }
}

// --- Demo mode -------------------------------------------------------------------------------------

namespace {

bool InList(int32 value, std::initializer_list<int32> list) {
    for (int32 v : list) {
        if (v == value) return true;
    }
    return false;
}

void SetDemoLevel(uint8 level) { g_sessionManager.SetDemoLevel(level); }

void AlchemistDemo(gkEnvPlayer* player, int32 state, bool full) {
    SaveData& slot = g_saveSlot;
    int32 stage = 0;
    if (state == 13)
        stage = 0;
    else if (InList(state, {14, 141}))
        stage = 1;
    else if (InList(state, {15, 132, 137}))
        stage = 2;
    else if (InList(state, {16, 120, 133, 139}))
        stage = 5;
    else if (InList(state, {17, 18, 142}))
        stage = 4;
    else if (state == 19)
        stage = 7;
    else if (InList(state, {20, 21, 134}))
        stage = 8;
    else if (state >= 22 && state <= 24)
        stage = 10;
    else if (InList(state, {135, 136, 140, 145}))
        stage = 6;

    slot.uPlayerUpgrades = 0;
    slot.uPlayerHealthUpgrade = 0;
    slot.uPlayerHealthSpecial = 0;
    if (stage == 2) {
        if (full) {
            slot.uPlayerHealthSpecial += 3;
        } else {
            player->SetMaxHealth(14);
            slot.uPlayerHealthUpgrade = 3;
            slot.uPlayerHealthSpecial = 0;
        }
    } else {
        const int32 upgrades = 3 * stage / 10;
        const int32 maxHealth = 2 * upgrades + 8;
        player->SetMaxHealth(maxHealth);
        slot.uPlayerHealthUpgrade = uint32(upgrades);
        if (maxHealth < 20) slot.uPlayerHealthSpecial = 2;
    }
    player->Heal(player->GetMaxHealth());
    if (state >= 13 && state <= 15) SetDemoLevel(uint8(state - 13));
    if (!full) return;

    struct ItemRow {
        std::initializer_list<int32> states;
        std::initializer_list<int32> items;
    };
    static const ItemRow kItemRows[] = {
        {{15, 132, 137}, {93}},
        {{16, 120, 133, 139}, {93, 94, 96, 99}},
        {{17}, {93, 94, 100, 99}},
        {{18, 142}, {93, 96, 100, 99}},
        {{19}, {93, 94, 96, 100, 99, 101, 98}},
        {{20}, {93, 94, 96, 100, 99, 101, 97}},
        {{21, 134}, {93, 94, 96, 100, 99, 98, 97}},
    };
    for (const ItemRow& row : kItemRows) {
        if (!InList(state, row.states)) continue;
        for (int32 item : row.items) SetAlchemyItemOwned(&slot, item);
    }

    int32 unlock = 0;
    if (InList(state, {14, 141, 15, 132, 137}))
        unlock = 1;
    else if (InList(state, {16, 17, 18, 120, 133, 139, 142}))
        unlock = 2;
    else if (InList(state, {19, 20, 21, 134}))
        unlock = 4;
    else if (InList(state, {22, 23, 24, 135, 136, 140, 145}))
        unlock = 100;

    if (slot.uPlayerPotion > 5) slot.uMealsToServe = 1;
    slot.uPlayerPotion = uint32(stage);
    DevoveItemTable::SetCollectedUpToTier(uint8(unlock));
}

void KingDemo(gkEnvPlayer* player, int32 state) {
    SaveData& slot = g_saveSlot;
    if (InList(state, {25, 26, 27, 36})) {
        slot.uPlayerHealthUpgrade = 1;
        slot.uPlayerMagicCurrent = 40;
        slot.uPlayerMagicUpgrade = 1;
        player->SetMaxHealth(10);
        player->SetMaxMagic(40);
        SetDemoLevel(2);
        return;
    }
    const bool first = state >= 30 && state <= 32;
    if (!first && !InList(state, {49, 50})) return;
    slot.uPlayerHealthUpgrade = 4;
    slot.uPlayerMagicCurrent = 50;
    slot.uPlayerMagicUpgrade = 4;
    slot.uSubWeaponCollected |= first ? (0x2000000ull | 0x4000000ull) : (0x20000000ull | (1ull << 32));
    player->SetMaxHealth(14);
    player->SetMaxMagic(50);
    player->SetMagic(50);
    SetDemoLevel(first ? 0 : 1);
}

void ReaperDemo(gkEnvPlayer* player, int32 state) {
    SaveData& slot = g_saveSlot;
    if (state == 13) {
        player->SetMaxHealth(14);
    } else if (state == 20) {
        player->SetMaxHealth(18);
        slot.uPlayerMagicUpgrade = 2;
        slot.rSubWeaponUpgradeLevel[13] = 1;
        slot.uSubWeaponCollected |= 0x10000ull | 0x8000ull;
        player->SetArmor(5);
    } else if (state >= 22 && state <= 24) {
        player->SetMaxHealth(20);
        slot.uPlayerMagicUpgrade = 3;
        slot.uSubWeaponCollected = 0;
        for (int32 relic = 13; relic <= 23; ++relic) {
            slot.uSubWeaponCollected |= 1ull << relic;
            slot.rSubWeaponUpgradeLevel[relic] = 1;
        }
    } else if (state == 126) {
        player->SetMaxHealth(12);
        player->SetMaxMagic(50);
        slot.uPlayerMagicUpgrade = 1;
    } else if (state == 127) {
        player->SetMaxHealth(16);
        player->SetMaxMagic(75);
        slot.uPlayerMagicUpgrade = 2;
    } else if (player->GetMaxHealth() <= 8) {
        player->SetMaxHealth(10);
    }
}

/// The first hero's demo rows: max health and max magic (0 keeps them) and the relic word.
struct FirstHeroDemoRow {
    std::initializer_list<int32> states;
    int32 maxHealth, maxMagic;
    uint32 relics;
};

void FirstHeroDemo(gkEnvPlayer* player, int32 state, bool full) {
    static const FirstHeroDemoRow kRows[] = {
        {{13}, 14, 70, 0x0},
        {{14}, 14, 70, 0x504},
        {{15}, 14, 70, 0x502},
        {{16}, 14, 50, 0x1e5e},
        {{17}, 12, 50, 0x1e6e},
        {{18}, 14, 50, 0x1e76},
        {{19}, 16, 50, 0x1e3e},
        {{20}, 22, 75, 0x1f7e},
        {{21}, 22, 75, 0x1efe},
        {{22, 23, 24}, 24, 100, 0x1ffe},
        {{135, 136, 139, 140, 145}, 16, 100, 0x1ffe},
        {{137}, 12, 0, 0x1e7e},
    };
    SaveData& slot = g_saveSlot;
    const FirstHeroDemoRow* row = nullptr;
    for (const FirstHeroDemoRow& r : kRows) {
        if (InList(state, r.states)) row = &r;
    }
    if (state == 13 || state == 15) {
        slot.uPlayerHealthUpgrade = 3;
        slot.uPlayerMagicCurrent = 70;
        slot.uPlayerMagicUpgrade = 4;
    }
    if (state >= 13 && state <= 15) SetDemoLevel(uint8(state - 13));
    if (state == 13) slot.uSubWeaponCollected = 0;
    if (row) {
        player->SetMaxHealth(row->maxHealth);
        if (row->maxMagic > 0) player->SetMaxMagic(row->maxMagic);
    }
    player->SetMagic(player->GetMaxMagic());
    if (!full) return;
    slot.uSubWeaponCollected = row ? row->relics : 0u;
    player->RefreshSubWeapon();
}

}  // namespace

void HeroTypeDefs::ApplyDemoLoadout(gkEnvPlayer* player, uint32 heroType, bool full) {
    if (!player) return;
    const int32 state = tbGameFlow::GetState();
    switch (TypeOf(heroType)) {
        case kPlayerType_Devove: AlchemistDemo(player, state, full); break;
        case kPlayerType_Zova: KingDemo(player, state); break;
        case kPlayerType_Devedid: ReaperDemo(player, state); break;
        default: FirstHeroDemo(player, state, full); break;
    }
}
