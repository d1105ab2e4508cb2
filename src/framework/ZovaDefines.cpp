#include "framework/ZovaDefines.h"

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "system/tbAchievements.h"

namespace {

struct AbilityPrice {
    int32 itemType;
    int32 price;
};
constexpr AbilityPrice kAbilityPrices[] = {{213, 2800},  {214, 3000},  {215, 2200},  {218, 10000},
                                           {219, 10000}, {220, 20000}, {221, 10000}, {223, 99999}};

constexpr uint64 ZovaHigh(uint32 word) { return uint64(word) << 32; }

const ZovaDefines::ConditionRow* s_conditionRows = nullptr;
int32 s_conditionRowCount = 0;
uint32 s_metMask = 0;
int32 s_battleVariant = -1;

bool ZovaInRange(int32 itemType) {
    return itemType >= ZovaDefines::kFirstAbility && itemType <= ZovaDefines::kLastAbility;
}

bool ZovaWithin(uint64 mask, uint64 word) { return (mask & word) == mask; }

/// A 64-bit mask read against the 32-bit encounter word: only a mask without high bits fits.
bool ZovaWithinEncounters(uint64 mask, uint32 word) { return (mask >> 32) == 0 && ZovaWithin(mask, uint64(word)); }

bool ZovaCountsAsGoal(const ZovaMapNodeRecord& row) {
    switch (row.kind) {
        case ZovaNodeKind::kKind_Stage:
        case ZovaNodeKind::kKind_Heirloom:
        case ZovaNodeKind::kKind_Rose:
        case ZovaNodeKind::kKind_FancyShop: return true;
        case ZovaNodeKind::kKind_ScreenEvent:
            // Every screen event but the third of world 3 is left out of the goals.
            return !(row.stageFlag == 0 && (uint32(row.progressMask) & 0x06E00022u) != 0);
        default: return false;
    }
}

const ZovaCrewDef kNoCrew = {ZovaCrewDef::kKind_Progress, 0, ~uint64(0), "", -1, -1, -1, "", -1};

}  // namespace

// --- Crew ---------------------------------------------------------------------------------------------

bool ZovaCrewDef::IsMet(int32 level) const {
    if (mask == 0) return true;
    if (level > 0) return threshold < 0 || threshold <= level - 1;
    const SaveData& slot = SaveManager::GetSaveSlot();
    switch (kind) {
        case kKind_Progress: return slot.HasProgressFlags(mask);
        case kKind_Hub: return (uint32(mask) & slot.uHubFlags) != 0;
        case kKind_Encounter: return ZovaWithin(mask, uint64(slot.uMapEncounterFlags));
        case kKind_Always: return true;
        default: return false;
    }
}

namespace ZovaDefines {

const ZovaCrewDef kZovaCrew[kCrewCount] = {
    {0, 0, 0, "NPCs/bardRuzezeZova.anb", -1, 725, -1, "mbard", -1},
    {0, 0, 0, "NPCs/airshipHelmsman.anb", -1, 725, -1, "mhelmsman", -1},
    {0, 0, 0, "NPCs/roosterGentZova.anb", -1, 725, -1, "mrooster", -1},
    {1, 0, 0x2, "NPCs/doroDoduzuMom.anb", -1, 725, 0, "mmom", -1},
    {0, 0, 0x80, "NPCs/zovaZVK.anb", -1, 723, 0, "mvuvavaruv", -1},
    {0, 0, 0x400000, "NPCs/vevavuzuGuyZova.anb", -1, 722, 1, "macolyte", -1},
    {0, 0, ZovaHigh(0x8), "NPCs/hawfelActor.anb", -1, 726, 2, "mhawfel", -1},
    {2, 0, 0x1000, "enemies/hatRuzezeZova.anb", -1, 725, 2, "mhatknight", -1},
    {0, 0, 0x400, "NPCs/pelmek.anb", -1, 730, 0, "mpelmek", -1},
    {0, 0, 0x200, "NPCs/ghostDuelist.anb", -1, 728, 0, "mghost", -1},
    {0, 0, 0x1000000, "NPCs/horsePersonZova.anb", -1, 733, 1, "mhorse", -1},
    {0, 0, 0x2000000, "NPCs/shoresmanZova.anb", -1, 734, 1, "mshoreman", -1},
    {0, 0, ZovaHigh(0x10), "NPCs/robot.anb", 581, 580, 2, "mrobot", -1},
    {0, 0, 0x100, "NPCs/hedgePupilZova.anb", -1, 732, 0, "mhedge", -1},
    {0, 0, 0x800000, "NPCs/vevavuzuGuyAltZova.anb", -1, 722, 1, "mvevavuzu", -1},
    {3, 0, 0, "NPCs/painter.anb", -1, 738, -1, "mpainter", 5},
    {3, 0, 0, "NPCs/selmik.anb", -1, 736, -1, "mselmik", 4},
    {3, 0, 0, "NPCs/kinesk.anb", -1, 740, -1, "mkinesk", 6},
};

const MapExitLink kMapExitLinks[kMapExitLinkCount] = {
    {tbHash::HashString("_____"), tbHash::HashString("_____"), 0, 0},
    {tbHash::HashString("1_exit_2"), tbHash::HashString("2_start"), 1, 2},
    {tbHash::HashString("2_exit_1"), tbHash::HashString("1_end"), 2, 1},
    {tbHash::HashString("2_exit_2"), tbHash::HashString("3_start"), 2, 3},
    {tbHash::HashString("3_exit_1"), tbHash::HashString("2_end"), 3, 2},
    {tbHash::HashString("3_exit_2"), tbHash::HashString("4_start"), 3, 4},
    {tbHash::HashString("4_exit_1"), tbHash::HashString("3_end"), 4, 3},
};
const uint32 kAirshipNodes[4] = {tbHash::HashString("airship_0"), tbHash::HashString("airship_1"),
                                 tbHash::HashString("airship_2"), tbHash::HashString("airship_3")};
const uint32 kMapStartNodes[4] = {tbHash::HashString("w1_plains_1"), tbHash::HashString("2_start"),
                                  tbHash::HashString("3_start"), tbHash::HashString("4_start")};
const MapAreaLayers kMapAreaLayers[4] = {
    {tbHash::HashString("0_node"), tbHash::HashString("0_path"), tbHash::HashString("0_spline"), "0_cloudcover",
     "cover_1"},
    {0, 0, 0, "1_cloudcover", "1_cloudcover_1"},
    {tbHash::HashString("icons2_0"), tbHash::HashString("paths2_0"), tbHash::HashString("map2_0"), "2_cloudcover",
     nullptr},
    {tbHash::HashString("icons3_0"), tbHash::HashString("paths3_0"), tbHash::HashString("map3_0"), "3_cloudcover",
     nullptr},
};
const uint32 kMapCloudCovers[4][3] = {
    {tbHash::HashString("0_cloudcover_0"), tbHash::HashString("0_cloudcover_2"), 0},
    {tbHash::HashString("1_cloudcover_0"), tbHash::HashString("1_cloudcover_2"), 0},
    {tbHash::HashString("2_cloudcover_0"), tbHash::HashString("2_cloudcover_2"), 0},
    {tbHash::HashString("3_cloudcover_0"), tbHash::HashString("3_cloudcover_2"), 0},
};

// --- Abilities ----------------------------------------------------------------------------------------

uint32 GetAbilityMask(int32 itemType) {
    if (!ZovaInRange(itemType)) return 0;
    return 1u << (itemType - kFirstAbility);
}

bool IsAbilityOwnedInSlot(const SaveData& slot, int32 itemType) {
    return (slot.uPlayerUpgrades & GetAbilityMask(itemType)) != 0;
}

bool IsAbilityOwned(int32 itemType) { return IsAbilityOwnedInSlot(SaveManager::GetSaveSlot(), itemType); }

void SetBattleBackgroundVariant(int32 variant) { s_battleVariant = variant; }

bool IsAbilityActive(int32 itemType) {
    if (!ZovaInRange(itemType)) {
        static bool s_told = false;
        tbLogOnce(s_told, "ZovaDefines: item type %d is not a king ability; it is never active\n", itemType);
        return false;
    }
    if ((itemType == kAbility_FancyHub || itemType == kAbility_FancierHub) && g_currentEnv &&
        g_currentEnv->IsModeBattle() && s_battleVariant >= 0) {
        return itemType == kAbility_FancyHub ? s_battleVariant == 2 : s_battleVariant == 1;
    }
    const SaveData& slot = SaveManager::GetSaveSlot();
    // Another campaign's upgrade bits mean other things: only the king's slot has abilities.
    if (slot.uPlayerType != kPlayerType_Zova) return false;
    const uint32 mask = GetAbilityMask(itemType);
    return (slot.uPlayerUpgrades & mask) != 0 && (slot.uPlayerUpgradesActive & mask) != 0;
}

bool OwnsAbilities218To221() {
    for (int32 type = 218; type <= 221; ++type) {
        if (!IsAbilityOwned(type)) return false;
    }
    return true;
}

bool OwnsAllAbilities() {
    for (int32 type = kFirstAbility; type <= 221; ++type) {
        if (!IsAbilityOwned(type)) return false;
    }
    return true;
}

int32 GetAbilityPrice(int32 itemType) {
    for (const AbilityPrice& row : kAbilityPrices) {
        if (row.itemType == itemType) return row.price;
    }
    return 0;
}

// --- Crew ---------------------------------------------------------------------------------------------

const ZovaCrewDef& GetCrewRow(int32 n) { return n >= 0 && n < kCrewCount ? kZovaCrew[n] : kNoCrew; }

bool IsConditionMetAt(int32 n, int32 level) { return n >= 0 && n < kCrewCount && kZovaCrew[n].IsMet(level); }

int32 FindCrewByAnim(uint32 hash) {
    for (int32 i = 0; i < kCrewCount; ++i) {
        if (tbHash::HashString(kZovaCrew[i].bundle) == hash) return i;
    }
    return -1;
}

int32 GetMissingRecruit(int32 n) {
    int32 missing = 0;
    for (int32 row = kFirstRecruit; row <= kLastRecruit; ++row) {
        if (kZovaCrew[row].IsMet(0)) continue;
        if (missing++ == n) return row;
    }
    return -1;
}

int32 CountRecruits() {
    int32 count = 0;
    for (int32 row = kFirstRecruit; row <= kLastRecruit; ++row) count += kZovaCrew[row].IsMet(0) ? 1 : 0;
    return count;
}

ConditionRow GetConditionRow(int32 n) {
    if (s_conditionRows) return n >= 0 && n < s_conditionRowCount ? s_conditionRows[n] : ConditionRow();
    if (n < 0 || n >= kCrewCount) return ConditionRow();
    const ZovaCrewDef& crew = kZovaCrew[n];
    ConditionRow row;
    row.bundle = crew.bundle;
    row.condition = crew.fillOrder;
    row.palettes[0] = crew.palette;
    row.palettes[1] = crew.secondPalette;
    row.palettes[2] = crew.palette;
    return row;
}

bool IsConditionMet(int32 n) {
    if (s_conditionRows) {
        return n >= 0 && n < s_conditionRowCount && n < 32 && (s_metMask & (1u << n)) != 0;
    }
    return IsConditionMetAt(n, 0);
}

void SetConditionRows(const ConditionRow* rows, int32 count, uint32 metMask) {
    s_conditionRows = rows;
    s_conditionRowCount = rows ? count : 0;
    s_metMask = rows ? metMask : 0;
}

// --- Completion -----------------------------------------------------------------------------------------

int32 CountMapGoals() {
    int32 total = 0;
    for (const ZovaMapNodeRecord& row : kZovaMapNodes) {
        if (ZovaCountsAsGoal(row)) total += row.secretExit ? 2 : 1;
    }
    return total;
}

int32 CountCompletedMapGoals() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    int32 done = 0;
    for (const ZovaMapNodeRecord& row : kZovaMapNodes) {
        if (!ZovaCountsAsGoal(row)) continue;
        if (row.stageFlag == 1) {
            if (ZovaWithin(row.progressMask, slot.uProgressFlags)) ++done;
            if (row.secretExit && ZovaWithin(row.progressMask, slot.uProgressSecretFlags)) ++done;
        } else if (ZovaWithinEncounters(row.progressMask, slot.uMapEncounterFlags)) {
            ++done;
        }
    }
    return done;
}

f32 GetMapCompletion(int32 world) {
    const SaveData& slot = SaveManager::GetSaveSlot();
    int32 total = 0, done = 0;
    for (const ZovaMapNodeRecord& row : kZovaMapNodes) {
        if (row.kind == ZovaNodeKind::kKind_Plain || row.kind == ZovaNodeKind::kKind_Home ||
            row.kind == ZovaNodeKind::kKind_CardHouse) {
            continue;
        }
        if (world != 0 && row.world != world) continue;
        ++total;
        if (row.stageFlag == 1) {
            if (ZovaWithin(row.progressMask, slot.uProgressFlags)) ++done;
            if (row.secretExit) {
                ++total;
                if (ZovaWithin(row.progressMask, slot.uProgressSecretFlags)) ++done;
            }
        } else if (ZovaWithinEncounters(row.progressMask, slot.uMapEncounterFlags)) {
            ++done;
        }
    }
    for (const ZovaMapEncounterRecord& row : kZovaMapEncounters) {
        if (row.encounterBit == 0 || (world != 0 && row.world != world)) continue;
        ++total;
        if ((slot.uMapEncounterFlags & row.encounterBit) != 0) ++done;
    }
    if (total == 0) return 0.0f;
    const f32 ratio = f32(done) / f32(total);
    tbLog("-Map Completion: %i (%i) - %f\n", done, total, double(ratio * 100.0f));
    return ratio;
}

f32 GetCardCompletion() { return SaveManager::GetSaveSlot().GetCardCompletion(); }

bool IsMapComplete() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    for (int32 i = 2; i < kZovaMapNodeCount; ++i) {
        const ZovaMapNodeRecord& row = kZovaMapNodes[i];
        const uint64 mask = row.progressMask;
        // The home node, the first plains stage, the card tables and one screen event are left out.
        if (mask == 0 || (uint32(mask) & 0x04000801u) != 0 || (uint32(mask >> 32) & 0x420u) != 0) continue;
        if (row.stageFlag == 1) {
            if ((mask & slot.uProgressFlags) == 0) return false;
            if (row.secretExit && (mask & slot.uProgressSecretFlags) == 0) return false;
        } else if ((uint32(mask) & slot.uMapEncounterFlags) == 0) {
            return false;
        }
    }
    for (const ZovaMapEncounterRecord& row : kZovaMapEncounters) {
        if (row.encounterBit != 0 && (slot.uMapEncounterFlags & row.encounterBit) == 0) return false;
    }
    return true;
}

void CheckMapAchievement() {
    if (!IsMapComplete() || (SaveManager::GetSaveSlot().uMapEncounterFlags & 0x100000u) == 0) return;
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kAchievement_CartographyZova, 0.0f, false);
}

}  // namespace ZovaDefines
