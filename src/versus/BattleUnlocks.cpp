#include "versus/BattleUnlocks.h"

#include <cstdio>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"

namespace BattleUnlocks {
namespace {

bool s_contentUnlocked = false;
constexpr int32 kPracticeKind = 1;
constexpr int32 kNoRecordStateA = 348, kNoRecordStateB = 349;
constexpr int32 kNoRecordSessionFlag = 233;

constexpr int32 kFirstCharacterEntry = 0, kFirstCostumeEntry = 12, kFirstPaletteEntry = 15, kFirstStageEntry = 35;
/// The fighters that the first entries open: the last twelve of the twenty.
constexpr int32 kFirstUnlockedCharacter = 8;

constexpr Entry Row(int32 index, int32 category, int32 value, int32 what, int32 amount, int32 who) {
    return {index, amount, index, category, value, category != kCategory_Other, {what, amount, who}, index};
}
constexpr Entry Character(int32 index) {
    return Row(index, kCategory_Character, kFirstUnlockedCharacter + index - kFirstCharacterEntry,
               kCondition_StoryClears, index + 1, -1);
}
constexpr Entry Costume(int32 index) {
    return Row(index, kCategory_Costume, index - kFirstCostumeEntry, kCondition_StoryClearWith, 1,
               index - kFirstCostumeEntry);
}
constexpr Entry Palette(int32 index) {
    return Row(index, kCategory_Palette, index - kFirstPaletteEntry, kCondition_MatchesPlayed,
               10 * (index - kFirstPaletteEntry + 1), -1);
}
constexpr Entry Stage(int32 index, int32 state) {
    return Row(index, kCategory_Stage, state, kCondition_MatchesPlayed, 3 * (index - kFirstStageEntry + 1), -1);
}
constexpr Entry Other(int32 index, int32 what, int32 amount) {
    return Row(index, kCategory_Other, index - kFirstOtherEntry, what, amount, -1);
}

constexpr Entry kEntries[kUnlockEntryCount] = {
    Character(0),
    Character(1),
    Character(2),
    Character(3),
    Character(4),
    Character(5),
    Character(6),
    Character(7),
    Character(8),
    Character(9),
    Character(10),
    Character(11),
    Costume(12),
    Costume(13),
    Costume(14),
    Palette(15),
    Palette(16),
    Palette(17),
    Palette(18),
    Palette(19),
    Palette(20),
    Palette(21),
    Palette(22),
    Palette(23),
    Palette(24),
    Palette(25),
    Palette(26),
    Palette(27),
    Palette(28),
    Palette(29),
    Palette(30),
    Palette(31),
    Palette(32),
    Palette(33),
    Palette(34),
    Stage(35, GAMESTATE_BATTLE_VUVAVARUV2),
    Stage(36, GAMESTATE_BATTLE_VUVAVARUV),
    Stage(37, GAMESTATE_BATTLE_VILLAGE_OF_DEATH),
    Stage(38, GAMESTATE_BATTLE_VEVAVUZU_POND),
    Stage(39, GAMESTATE_BATTLE_VEVAVUZU_UNDERGROUND),
    Stage(40, GAMESTATE_BATTLE_ARMORY),
    Stage(41, GAMESTATE_BATTLE_BREWHALL),
    Stage(42, GAMESTATE_BATTLE_ALCHEMY_LAB),
    Stage(43, GAMESTATE_BATTLE_CINDER_CITADEL),
    Stage(44, GAMESTATE_BATTLE_CINDER_CITADEL_CAVES),
    Stage(45, GAMESTATE_BATTLE_BRASS_NARWHAL),
    Stage(46, GAMESTATE_BATTLE_DERELICT_FRIGATE),
    Stage(47, GAMESTATE_BATTLE_PLAINS_TRANSFORM),
    Stage(48, GAMESTATE_BATTLE_GEARWORK_SPIRE),
    Stage(49, GAMESTATE_BATTLE_GEARWORK_SPIRE2),
    Stage(50, GAMESTATE_BATTLE_HAWFEL),
    Stage(51, GAMESTATE_BATTLE_SKY_GALLEON),
    Stage(52, GAMESTATE_BATTLE_SKY_GALLEON_SKIFFS),
    Stage(53, GAMESTATE_BATTLE_TOWERHUB),
    Stage(54, GAMESTATE_BATTLE_TOWER3),
    Stage(55, GAMESTATE_BATTLE_GIGA_MIRROR_ROOM),
    Other(56, kCondition_UnlockCount, 10),
    Other(57, kCondition_UnlockCount, 20),
    Other(58, kCondition_UnlockCount, 55),
    Other(59, kCondition_TargetsCleared, 10),
    Other(60, kCondition_TargetsCleared, 20),
    Other(61, kCondition_KnockOuts, 100),
    Other(62, kCondition_KnockOuts, 500),
};
static_assert(kEntries[kFirstCostumeEntry - 1].category == kCategory_Character, "twelve fighters");
static_assert(kEntries[kFirstPaletteEntry].category == kCategory_Palette, "three costumes, then palettes");
static_assert(kEntries[kFirstStageEntry].category == kCategory_Stage, "twenty palettes, then stages");
static_assert(kEntries[kFirstOtherEntry].category == kCategory_Other, "twenty-one stages, then the rest");
static_assert(kEntries[kUnlockEntryCount - 1].index == kUnlockEntryCount - 1, "a row per entry, in order");

constexpr const char* kCategoryKeys[] = {"battle_unlock_category_none",    "battle_unlock_category_character",
                                         "battle_unlock_category_stage",   "battle_unlock_category_palette",
                                         "battle_unlock_category_costume", "battle_unlock_category_other"};

uint64 Bit(int32 n) { return uint64(1) << uint32(n & 63); }
bool IsOther(int32 index) { return index >= kFirstOtherEntry && index < kUnlockEntryCount; }
bool Valid(int32 index) { return index >= 0 && index < kUnlockEntryCount; }

void SetContent(const Entry& entry, bool on) {
    auto apply32 = [on](uint32& word, int32 bit) {
        if (bit < 0 || bit > 31) return;
        if (on)
            word |= 1u << uint32(bit);
        else
            word &= ~(1u << uint32(bit));
    };
    switch (entry.category) {
        case kCategory_Costume: apply32(g_saveRecord.uBattleCostumesUnlocked, entry.value); break;
        case kCategory_Palette: apply32(g_saveRecord.uBattlePalettesUnlocked, entry.value); break;
        case kCategory_Other: apply32(g_saveRecord.uBattleMessagesUnlocked, entry.value); break;
        case kCategory_Stage: {
            const int32 stage = BattleSettings::FindStageByState(entry.value);
            if (stage < 0) break;
            if (on)
                g_saveRecord.uBattleStagesUnlocked |= Bit(stage);
            else
                g_saveRecord.uBattleStagesUnlocked &= ~Bit(stage);
            break;
        }
        default: break;
    }
}

void WriteUnlocked(int32 index, bool on) {
    const uint64 bit = Bit(index);
    if (on) {
        g_saveRecord.uBattleUnlocked |= bit;
        g_saveRecord.uBattleRevealUnlocked |= bit;
    } else {
        g_saveRecord.uBattleUnlocked &= ~bit;
        g_saveRecord.uBattleRevealUnlocked &= ~bit;
    }
    if (IsOther(index)) {
        const uint64 second = Bit(index - kFirstOtherEntry);
        if (on)
            g_saveRecord.uBattleRevealUnlocked2 |= second;
        else
            g_saveRecord.uBattleRevealUnlocked2 &= ~second;
    }
    SetContent(kEntries[index], on);
}

}  // namespace

const Entry* GetEntry(int32 index) { return Valid(index) ? &kEntries[index] : nullptr; }

NameConditions GetNameConditions(int32 index) {
    (void)index;
    return {-2, -2};
}

int32 GetDescriptionCondition(int32 index) {
    (void)index;
    return -1;
}

bool IsListed(int32 index) { return Valid(index) && kEntries[index].counted; }

int32 GetEntryCount() { return kUnlockEntryCount; }

void GetEntryName(int32 index, char* out, int32 size) {
    if (!out || size <= 0) return;
    snprintf(out, size_t(size), "battle_unlock_%i", Valid(index) ? index : 0);
}

const char* GetCategoryKey(int32 category) {
    return (category >= 0 && category <= kCategory_Other) ? kCategoryKeys[category] : kCategoryKeys[0];
}

bool IsUnlocked(int32 n) { return n >= 0 && n < kUnlockCount && (g_saveRecord.uBattleUnlocked & Bit(n)) != 0; }

bool IsEntryUnlocked(int32 index) {
    if (!Valid(index)) return false;
    if (IsOther(index)) return (g_saveRecord.uBattleRevealUnlocked2 & Bit(index - kFirstOtherEntry)) != 0;
    return IsUnlocked(index);
}

bool IsUnlockMet(int32 condition) { return IsEntryUnlocked(condition); }

bool IsRevealed(int32 index) {
    if (!Valid(index)) return false;
    if (IsOther(index)) return (g_saveRecord.uBattleRevealShown2 & Bit(index - kFirstOtherEntry)) != 0;
    return (g_saveRecord.uBattleRevealShown & Bit(index)) != 0;
}

bool IsCompleted(int32 index) { return Valid(index) && (g_saveRecord.uBattleMultiUnlocked & Bit(index)) != 0; }

bool IsCompletedMulti(uint64 entries) { return (g_saveRecord.uBattleMultiUnlocked & entries) != 0; }

bool Unlock(int32 index, bool force) {
    if (!Valid(index)) {
        tbLog("BattleUnlocks: there is no unlock entry %d\n", index);
        return false;
    }
    if (!kEntries[index].counted && !force) return false;
    WriteUnlocked(index, true);
    return true;
}

void MarkSeen(int32 index) {
    if (!Valid(index)) return;
    if (IsOther(index))
        g_saveRecord.uBattleRevealShown2 |= Bit(index - kFirstOtherEntry);
    else
        g_saveRecord.uBattleRevealShown |= Bit(index);
}

int32 FindUnrevealed(int32 start, int32 category) {
    for (int32 i = start < 0 ? 0 : start; i < kUnlockEntryCount; ++i) {
        if (category != kCategory_None && kEntries[i].category != category) continue;
        if (IsEntryUnlocked(i) && !IsRevealed(i)) return i;
    }
    return -1;
}

bool HasUnseenUnlock() { return FindUnrevealed(0, kCategory_None) >= 0; }

void LeaveThroughReveal(int32 target) {
    constexpr f32 kRevealHold = 0.3f;
    if (HasUnseenUnlock()) {
        BattleSettings::SetUnlockShowReturnState(target);
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_UNLOCKS_SHOW, kTransition_BoxOpen, kTransition_SidesClose, -1.0f,
                                -1.0f, kRevealHold);
    } else {
        tbGameFlow::ChangeState(target, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f);
    }
}

bool AreAllUnlocked() {
    for (const Entry& entry : kEntries) {
        if (entry.counted && !IsEntryUnlocked(entry.index)) return false;
    }
    return true;
}

bool AreAllCompleted() {
    for (const Entry& entry : kEntries) {
        if (entry.counted && !IsCompleted(entry.index)) return false;
    }
    return true;
}

uint64 GetNewCharacterMask() {
    uint64 mask = 0;
    for (int32 i = kFirstCharacterEntry; i < kFirstCostumeEntry; ++i) {
        const int32 character = kEntries[i].value;
        if (IsEntryUnlocked(i) && (g_saveRecord.uBattleCharsUnlocked & (1u << uint32(character & 31))) == 0)
            mask |= Bit(character);
    }
    return mask;
}

uint64 GetNewStageMask() {
    uint64 mask = 0;
    for (int32 i = kFirstStageEntry; i < kFirstOtherEntry; ++i) {
        const int32 stage = BattleSettings::FindStageByState(kEntries[i].value);
        if (stage >= 0 && IsEntryUnlocked(i) && (g_saveRecord.uBattleStagesSeen & Bit(stage)) == 0) mask |= Bit(stage);
    }
    return mask;
}

bool IsCharacterLocked(int32 character) {
    if (s_contentUnlocked) return false;
    for (int32 i = kFirstCharacterEntry; i < kFirstCostumeEntry; ++i) {
        if (kEntries[i].value == character) return !IsEntryUnlocked(i);
    }
    return false;
}

bool IsStageLocked(int32 state) {
    if (s_contentUnlocked) return false;
    for (int32 i = kFirstStageEntry; i < kFirstOtherEntry; ++i) {
        if (kEntries[i].value == state) return !IsEntryUnlocked(i);
    }
    return false;
}

bool IsContentUnlockedForRun() { return s_contentUnlocked; }

void SetContentUnlockedForRun(bool on) { s_contentUnlocked = on; }

bool AreAllFightersUnlocked() {
    for (int32 i = kFirstCharacterEntry; i < kFirstCostumeEntry; ++i) {
        if (!IsEntryUnlocked(i)) return false;
    }
    return true;
}

bool MayRecord() {
    const int32 state = tbGameFlow::GetState();
    return BattleSettings::GetMode() != kPracticeKind && state != kNoRecordStateA && state != kNoRecordStateB &&
           !g_sessionManager.IsFlagSet(kNoRecordSessionFlag);
}

bool Grant(int32 entry, bool earned, int32 player) {
    (void)player;
    if (!Valid(entry)) {
        tbLog("BattleUnlocks: there is no unlock entry %d; nothing is granted\n", entry);
        return false;
    }
    if (!MayRecord()) return false;
    WriteUnlocked(entry, earned);
    return true;
}

}  // namespace BattleUnlocks
