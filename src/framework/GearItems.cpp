#include "framework/GearItems.h"

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "data/tbStringTable.h"
#include "framework/GameStateTable.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/StageItemTotals.h"
#include "framework/TextFormat.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "text/tbTextComponent.h"

namespace {

using namespace ItemDefines;

constexpr uint32 kGearItemsMaxHealthUpgrades = 6;
constexpr uint32 kMaxMagicUpgrades = 7;
constexpr uint32 kSongScrollsGorvin = 46;
constexpr uint32 kSongScrollsDevove = 41;
constexpr uint32 kDevoveCoinsTotal = 420;
constexpr uint32 kSkullsTotal = 100;
constexpr uint32 kZovaCoinsTotal = 135;
constexpr uint32 kLocketPieces = 8;
constexpr int32 kDescriptionLength = 256;
/// Player 0's session record notes the reaper's locket: 1 flashing, 2 the locket is item 36.
constexpr int32 kLocketShowsPhaseOut = 2;
constexpr uint64 kChaliceBits = (uint64(1) << 11) | (uint64(1) << 12);
constexpr uint32 kMealTicketBits = 0x3Fu;

int32 LocketState() { return g_sessionManager.GetPlayerRecord(0).m_heroState; }

int32 WeaponItem(uint32 heroType) {
    if (heroType == kPlayerType_Devove) return kItem_DevoveBomb;
    if (heroType == kPlayerType_Zova) return kItem_ZovaWeapon;
    return kItem_GorvinBlue;
}

int32 ArmorItem(uint32 heroType, uint32 armor) {
    static constexpr int32 kFirst[kPlayerTypeCount] = {12, 25, 161, 207};
    static constexpr int32 kBase[kPlayerTypeCount] = {11, 24, 160, 206};
    if (heroType >= uint32(kPlayerTypeCount)) return 0;
    return armor < 2 ? kFirst[heroType] : kBase[heroType] + int32(armor);
}

uint32 MealTicketsHeld(const SaveData& save) {
    const uint32 collected = uint32(__builtin_popcount(save.uMealTicketCollected & kMealTicketBits));
    const uint32 turnedIn = uint32(__builtin_popcount(save.uMealTicketTurnedIn & kMealTicketBits));
    return collected > turnedIn ? collected - turnedIn : 0;
}

bool HasMealTicketGear(const SaveData& save) {
    const uint32 collected = uint32(__builtin_popcount(save.uMealTicketCollected & kMealTicketBits));
    const uint32 turnedIn = uint32(__builtin_popcount(save.uMealTicketTurnedIn & kMealTicketBits));
    return collected > turnedIn || turnedIn > 0;
}

const char* Lookup(const tbStringTable& strings, const char* key) {
    const char* text = strings.GetString(key);
    return text ? text : key;
}

void SetPlain(tbTextComponent* title, tbTextComponent* description, const tbStringTable& strings, const char* titleKey,
              const char* descriptionKey) {
    if (title) title->SetText(Lookup(strings, titleKey));
    if (description) description->SetText(Lookup(strings, descriptionKey));
}

void SetFormatted(tbTextComponent* title, tbTextComponent* description, const tbStringTable& strings,
                  const char* titleKey, const char* descriptionKey, std::initializer_list<TextFormat::Arg> args) {
    // The counted rows need both texts; a caller that passes one is told so instead of losing
    // the text it did pass.
    if (!title || !description) {
        tbLog("SetItemTexts: \"%s\" writes a title and a description; one of them is missing\n", titleKey);
        if (title) title->SetText(Lookup(strings, titleKey));
        return;
    }
    title->SetText(Lookup(strings, titleKey));
    char buffer[kDescriptionLength];
    TextFormat::Format(buffer, sizeof(buffer), Lookup(strings, descriptionKey), args);
    description->SetText(buffer);
}

struct StageCount {
    uint32 found;
    int32 total;
};

/// The collectables found in the current stage and the stage's total for the item's table.
StageCount CurrentStageCount(int32 itemType) {
    const int32 state = tbGameFlow::GetState();
    const SaveData& save = SaveManager::GetSaveSlot();
    const int32 index = SaveData::GetStageIndex(gkEnv::GetLevelProgressMask(state));
    StageCount count = {save.CountStageCollectablesIn(index), 0};
    if (itemType == kItem_DevoveCoin) count.total = GetStageDevoveCoinTotal(state);
    if (itemType == kItem_BloodSkull) count.total = GetStageSkullTotal(state);
    if (itemType == kItem_CrownCoin) {
        count.total = GetStageZovaCoinTotal(state);
        if (state == GAMESTATE_ZVK_HOUSE) count.found = (save.rRirozudoFlags[0] & 8u) ? 1 : 0;
    }
    return count;
}

}  // namespace

int32 GetGearItem(int32 slot) {
    const SaveData& save = SaveManager::GetSaveSlot();
    const uint32 hero = save.uPlayerType;
    if (hero >= uint32(kPlayerTypeCount) || slot < 0 || slot >= kGearSlotCount) return 0;
    const bool scrolls = save.CountSongScrollsToTurnIn() > 0 || save.CountSongScrollsTurnedIn() > 0;
    switch (slot) {
        case 0:
            if (hero == kPlayerType_Devove) {
                return (uint32(save.uSubWeaponCollected) & ~uint32(kChaliceBits)) != 0 ? kItem_RelicTrade : 0;
            }
            if (hero == kPlayerType_Devedid) {
                return LocketState() == kLocketShowsPhaseOut ? kItem_PhaseOut : kItem_DevedidLocket;
            }
            return WeaponItem(hero);
        case 1: return ArmorItem(hero, save.uPlayerArmor);
        case 2:
            switch (hero) {
                case kPlayerType_Gorvin: return save.uPlayerHealthUpgrade ? kItem_HealthUpgrade : 0;
                case kPlayerType_Devove:
                    return save.uPlayerHealthUpgrade || save.uPlayerMagicUpgrade ? kItem_HealthUpgrade : 0;
                case kPlayerType_Devedid: return save.uPlayerHealthUpgrade ? kItem_GearWill : 0;
                default: return save.uPlayerHealthUpgrade || save.uPlayerMagicUpgrade ? kItem_ZovaHealthUpgrade : 0;
            }
        case 3:
            switch (hero) {
                case kPlayerType_Gorvin: return save.uPlayerMagicUpgrade ? kItem_MagicUpgrade : 0;
                case kPlayerType_Devove:
                    if (save.uSubWeaponCollected & (uint64(1) << 12)) return kItem_DevoveChalicePandemonium;
                    return save.HasChalice() ? kItem_Chalice : 0;
                case kPlayerType_Devedid: return save.uPlayerMagicUpgrade ? kItem_GearDarkness : 0;
                default: return (save.uPlayerUpgrades & (1u << 4)) ? kItem_ZovaIdlePose : 0;
            }
        case 4:
            switch (hero) {
                case kPlayerType_Devedid: return (save.uPlayerUpgrades & 1u) ? kItem_IdleArmCross : 0;
                case kPlayerType_Zova:
                    return ZovaDefines::IsAbilityOwned(ZovaDefines::kAbility_FancyHUD) ||
                                   ZovaDefines::IsAbilityOwned(ZovaDefines::kAbility_FancyHub) ||
                                   ZovaDefines::IsAbilityOwned(ZovaDefines::kAbility_FancyCards)
                               ? kItem_FancyCollection
                               : 0;
                default: return scrolls ? kItem_SongScroll : 0;
            }
        default:
            switch (hero) {
                case kPlayerType_Gorvin: return HasMealTicketGear(save) ? kItem_MealTicket : 0;
                case kPlayerType_Devove: return save.HasAnyStageCollectable() ? kItem_DevoveCoin : 0;
                case kPlayerType_Devedid: return save.HasAnyStageCollectable() ? kItem_BloodSkull : 0;
                default: return save.HasAnyStageCollectable() ? kItem_CrownCoin : 0;
            }
    }
}

void SetItemTexts(int32 itemType, tbTextComponent* title, tbTextComponent* description, const tbStringTable& strings) {
    const SaveData& save = SaveManager::GetSaveSlot();
    const uint32 hero = save.uPlayerType;
    const ItemDefinition& item = ItemDefines::Get(itemType);
    switch (itemType) {
        case kItem_FancyCollection: return;
        case kItem_HealthUpgrade:
        case kItem_ZovaHealthUpgrade:
            if (hero == kPlayerType_Devove) {
                SetFormatted(title, description, strings, "gear_dvk_upgrade_name", "gear_dvk_upgrade_desc",
                             {save.uPlayerHealthUpgrade, save.uPlayerMagicUpgrade, save.GetMaxPotions()});
            } else if (hero == kPlayerType_Zova) {
                SetFormatted(title, description, strings, "gear_zvk_upgrade_name", "gear_zvk_upgrade_desc",
                             {save.uPlayerHealthUpgrade, save.uPlayerMagicUpgrade});
            } else {
                SetFormatted(title, description, strings, "gear_health_name", "gear_health_desc",
                             {save.uPlayerHealthUpgrade, kGearItemsMaxHealthUpgrades});
            }
            return;
        case kItem_MagicUpgrade:
            SetFormatted(title, description, strings, "gear_magic_name", "gear_magic_desc",
                         {save.uPlayerMagicUpgrade, kMaxMagicUpgrades});
            return;
        case kItem_ZovaMagicUpgrade:
            SetFormatted(title, description, strings, "gear_magic_name", "zova_gear_magic_desc",
                         {save.uPlayerMagicUpgrade, kMaxMagicUpgrades});
            return;
        case kItem_SongScroll: {
            const bool devove = hero == kPlayerType_Devove;
            SetFormatted(title, description, strings, devove ? "gear_dvk_songscroll_name" : "gear_songscroll_name",
                         devove ? "gear_dvk_songscroll_desc" : "gear_songscroll_desc",
                         {save.CountSongScrollsTurnedIn(), devove ? kSongScrollsDevove : kSongScrollsGorvin,
                          save.CountSongScrollsToTurnIn()});
            return;
        }
        case kItem_MealTicket:
            SetFormatted(title, description, strings, "gear_mealticket_name", "gear_mealticket_desc",
                         {MealTicketsHeld(save)});
            return;
        case kItem_PhaseOut:
        case kItem_DevedidLocket: {
            // Bits 1 to 8 of the progress word but bit 7 are the locket's pieces.
            uint32 pieces = uint32(__builtin_popcountll(save.uProgressFlags & 0x17Eull));
            if (LocketState() != 0) pieces = kLocketPieces;
            SetFormatted(title, description, strings, "gear_ddvk_locket_name", "gear_ddvk_locket_desc",
                         {pieces, kLocketPieces});
            return;
        }
        case kItem_DevoveCoin:
        case kItem_BloodSkull:
        case kItem_CrownCoin: {
            const StageCount stage = CurrentStageCount(itemType);
            const uint32 total = itemType == kItem_DevoveCoin   ? kDevoveCoinsTotal
                                 : itemType == kItem_BloodSkull ? kSkullsTotal
                                                                : kZovaCoinsTotal;
            const char* titleKey = itemType == kItem_DevoveCoin   ? "gear_dvk_coin_name"
                                   : itemType == kItem_BloodSkull ? "gear_ddvk_skull_name"
                                                                  : "gear_zvk_coin_name";
            const char* descriptionKey = itemType == kItem_DevoveCoin   ? "gear_dvk_coin_desc"
                                         : itemType == kItem_BloodSkull ? "gear_ddvk_skull_desc"
                                                                        : "gear_zvk_coin_desc";
            SetFormatted(title, description, strings, titleKey, descriptionKey,
                         {save.CountStageCollectables() & 0xFFFFu, total, stage.found, stage.total});
            return;
        }
        case kItem_GearWill:
            SetFormatted(title, description, strings, "gear_ddvk_will_name", "gear_ddvk_will_desc",
                         {save.uPlayerHealthUpgrade, save.uPlayerHealthUpgrade + 4});
            return;
        case kItem_GearDarkness:
            SetFormatted(title, description, strings, "gear_ddvk_darkness_name", "gear_ddvk_darkness_desc",
                         {save.uPlayerMagicUpgrade, 20 * save.uPlayerMagicUpgrade + 40});
            return;
        case kItem_SkeletonSummon:
            SetPlain(title, description, strings, item.nameKey,
                     SaveData::UsesRelicInputForCampaign() ? item.descriptionKey : "relic_ddvk_skeleton_desc_lvl1_alt");
            return;
        case kItem_ArmorZovaMagic:
            SetPlain(title, description, strings, item.nameKey,
                     save.uGameCompleteCount ? "armor_zvk_magic_desc_ngplus" : item.descriptionKey);
            return;
        default: SetPlain(title, description, strings, item.nameKey, item.descriptionKey); return;
    }
}
