#include "framework/SaveRecord.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbFileSettings.h"
#include "framework/GameEdition.h"
#include "framework/SaveHooks.h"
#include "system/tbPlatform.h"

SaveRecord g_saveRecord;

namespace {

uint64* ChallengeWord(int32 campaign, int32 slot) {
    TB_ASSERT(slot >= 0 && slot < 128, "slot < 128");
    if (slot < 0 || slot >= 128) return nullptr;
    const bool high = slot >= 64;
    switch (campaign) {
        case 0: return high ? &g_saveRecord.uChallengeGKFlags2 : &g_saveRecord.uChallengeGKFlags;
        case 1: return high ? &g_saveRecord.uChallengeDVKFlags2 : &g_saveRecord.uChallengeDVKFlags;
        case 2: return high ? &g_saveRecord.uChallengeDDVKFlags2 : &g_saveRecord.uChallengeDDVKFlags;
        case 3: return high ? &g_saveRecord.uChallengeZVKFlags2 : &g_saveRecord.uChallengeZVKFlags;
        default: return nullptr;
    }
}

}  // namespace

bool SaveData::IsChallengeCleared(int32 campaign, int32 slot) {
    const uint64* word = ChallengeWord(campaign, slot);
    return word && (*word & (uint64(1) << (slot % 64))) != 0;
}

void SaveData::SetChallengeCleared(bool set, int32 campaign, int32 slot) {
    uint64* word = ChallengeWord(campaign, slot);
    if (!word) return;
    const uint64 bit = uint64(1) << (slot % 64);
    *word = set ? (*word | bit) : (*word & ~bit);
}

// Ids of the bindable actions, in the row order of the control-binding prompt's table.
const int32 kBindableActionIds[] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 7, 8};
const int32 kBindableActionCount = int32(TB_ARRAY_SIZE(kBindableActionIds));

namespace {

constexpr int32 kKeyLength = 256;
constexpr int32 kExtraSlotNumber = kSaveSlot_Count + 1;
constexpr int32 kSaveRecordLanguageCount = 12;
// The victory achievements of the four campaigns, by hero type.
constexpr int32 kCampaignVictoryAchievements[kPlayerTypeCount] = {0, 45, 65, 85};
// The battle actions of a preset, as bindable-action ids.
constexpr int32 kBattlePresetActionIds[kBattlePresetActions] = {0, 1, 2, 3, 4, 5, 6, 9, 8};
constexpr uint32 kFreeBattleInputBytes = 0xFE;

// This build runs on the PC platform kind, which keeps confirm and cancel apart by default.
constexpr bool kPlatformSwapsConfirmCancel = false;

template <typename T>
struct ElementOf;
template <>
struct ElementOf<f32> {
    static constexpr int32 type = kEngineType_f32;
    static constexpr int32 count = 0;
};
template <>
struct ElementOf<f64> {
    static constexpr int32 type = kEngineType_f64;
    static constexpr int32 count = 0;
};
template <>
struct ElementOf<uint32> {
    static constexpr int32 type = kEngineType_u32;
    static constexpr int32 count = 0;
};
template <>
struct ElementOf<uint64> {
    static constexpr int32 type = kEngineType_u64;
    static constexpr int32 count = 0;
};
template <>
struct ElementOf<int32> {
    static constexpr int32 type = kEngineType_s32;
    static constexpr int32 count = 0;
};
template <typename T, size_t N>
struct ElementOf<T[N]> {
    static constexpr int32 type = ElementOf<T>::type;
    static constexpr int32 count = int32(N);
};
template <size_t N>
struct ElementOf<char[N]> {
    static constexpr int32 type = kEngineType_char;
    static constexpr int32 count = int32(N);
};

#define SAVE_KEY(Record, field, kept)                                                                \
    SaveKey {                                                                                        \
        ElementOf<decltype(Record::field)>::type, ElementOf<decltype(Record::field)>::count, #field, \
            offsetof(Record, field), sizeof(Record::field), kept                                     \
    }
#define GLOBAL_KEY(field) SAVE_KEY(SaveRecord, field, false)
#define SLOT_KEY(field) SAVE_KEY(SaveData, field, false)
#define KEPT_KEY(field) SAVE_KEY(SaveData, field, true)

// The global part in file order.
const SaveKey kGlobalKeys[] = {
    GLOBAL_KEY(uSaveID),
    GLOBAL_KEY(uSaveVersion),
    GLOBAL_KEY(uPauseOnLostFocus),
    GLOBAL_KEY(uScreenScaleMode),
    GLOBAL_KEY(uAchievementPopupAllowed),
    GLOBAL_KEY(uAchievementUnlocked),
    GLOBAL_KEY(uRelicInputType),
    GLOBAL_KEY(uRelicQuickSelect),
    GLOBAL_KEY(uAlchemyQuickSelect),
    GLOBAL_KEY(uTouchEnabled),
    GLOBAL_KEY(uRumbleEnabled),
    GLOBAL_KEY(fVolumeSfx),
    GLOBAL_KEY(fVolumeMusic),
    GLOBAL_KEY(sLanguage),
    GLOBAL_KEY(uCommunityIconIdx),
    GLOBAL_KEY(uSubMenuTabIndex),
    GLOBAL_KEY(uMessagePromptsViewed),
    GLOBAL_KEY(uScreenEffectType),
    GLOBAL_KEY(uProfEntered),
    GLOBAL_KEY(uProfCreated),
    GLOBAL_KEY(uCampaignsCleared),
    GLOBAL_KEY(uGamePlusCampaignsCleared),
    GLOBAL_KEY(fTotalPlayTime),
    GLOBAL_KEY(uChallengeUnlocked),
    GLOBAL_KEY(uChallengeGKFlags),
    GLOBAL_KEY(uChallengeGKFlags2),
    GLOBAL_KEY(uChallengeDVKFlags),
    GLOBAL_KEY(uChallengeDVKFlags2),
    GLOBAL_KEY(uChallengeDDVKFlags),
    GLOBAL_KEY(uChallengeDDVKFlags2),
    GLOBAL_KEY(uChallengeZVKFlags),
    GLOBAL_KEY(uChallengeZVKFlags2),
    GLOBAL_KEY(uLastCampaignTypePlayed),
    GLOBAL_KEY(uInputConfirmCancelSwap),
    GLOBAL_KEY(uGameTitleLogo),
    GLOBAL_KEY(sBattleGoal),
    GLOBAL_KEY(sBattleStock),
    GLOBAL_KEY(fBattleTimeLimit),
    GLOBAL_KEY(fMultiplayerTime),
    GLOBAL_KEY(sSuddenDeath),
    GLOBAL_KEY(sBattleGems),
    GLOBAL_KEY(uHazardsEnabled),
    GLOBAL_KEY(uItemRate),
    GLOBAL_KEY(uBattleUnlocked),
    GLOBAL_KEY(uBattleMultiUnlocked),
    GLOBAL_KEY(uBattleRevealUnlocked),
    GLOBAL_KEY(uBattleRevealShown),
    GLOBAL_KEY(uBattleRevealUnlocked2),
    GLOBAL_KEY(uBattleRevealShown2),
    GLOBAL_KEY(uBattleCharsUnlocked),
    GLOBAL_KEY(uBattleStagesUnlocked),
    GLOBAL_KEY(uBattleStagesReveal),
    GLOBAL_KEY(uBattleStagesSeen),
    GLOBAL_KEY(uBattlePalettesUnlocked),
    GLOBAL_KEY(uBattleCostumesUnlocked),
    GLOBAL_KEY(uBattleMessagesUnlocked),
    GLOBAL_KEY(uBattleStageMusic),
    GLOBAL_KEY(uBattleArcadeCharsClearedEasy),
    GLOBAL_KEY(uBattleArcadeCharsClearedMedium),
    GLOBAL_KEY(uBattleArcadeCharsClearedHard),
    GLOBAL_KEY(uBattleArcadeBestTimes),
    GLOBAL_KEY(uBattleTargetBestScores),
    GLOBAL_KEY(rBattleStats),
    GLOBAL_KEY(uBattleItemUsed),
    GLOBAL_KEY(uBattleRouletteSeen),
    GLOBAL_KEY(sBattleInputConfig),
    GLOBAL_KEY(uBattleHUDEnabled),
    GLOBAL_KEY(uBattleMiniHUDEnabled),
    GLOBAL_KEY(uBattleGameTitleLogo),
    GLOBAL_KEY(rBattleInputKey),
    GLOBAL_KEY(rBattleInputKey2),
    GLOBAL_KEY(rBattleInputType),
    GLOBAL_KEY(rBattleInputName),
};

// One slot in file order.
const SaveKey kSlotKeys[] = {
    KEPT_KEY(uGameCompleteCount),
    KEPT_KEY(fPlayTime),
    SLOT_KEY(uProgressFlags),
    SLOT_KEY(uProgressSecretFlags),
    KEPT_KEY(uDialogueFlags),
    KEPT_KEY(uInfoFlags),
    SLOT_KEY(uMapEncounterFlags),
    SLOT_KEY(uCurrentMapNode),
    SLOT_KEY(uPreviousMapNode),
    SLOT_KEY(uMapActionState),
    SLOT_KEY(rRirozudoFlags),
    KEPT_KEY(m_rPlayerName),
    KEPT_KEY(m_rCheatName),
    KEPT_KEY(uPlayerType),
    KEPT_KEY(uPlayerHealthUpgrade),
    KEPT_KEY(uPlayerHealthSpecial),
    KEPT_KEY(uPlayerPotion),
    KEPT_KEY(uPlayerMoney),
    KEPT_KEY(uPlayerMagicCurrent),
    KEPT_KEY(uPlayerMagicUpgrade),
    KEPT_KEY(uPlayerWeapon),
    KEPT_KEY(uPlayerArmor),
    KEPT_KEY(uPlayerUpgrades),
    KEPT_KEY(uPlayerUpgradesActive),
    KEPT_KEY(uPlayerSubWeaponCurrent),
    KEPT_KEY(uPlayerSubWeaponSlotCurrent),
    KEPT_KEY(uSubWeaponCollected),
    KEPT_KEY(uSubWeaponTurnedIn),
    KEPT_KEY(rSubWeaponUpgradeLevel),
    KEPT_KEY(uArmorCollected),
    KEPT_KEY(rChaliceContents),
    KEPT_KEY(uSongScrollsCollected),
    KEPT_KEY(uSongScrollsTurnedIn),
    KEPT_KEY(uSongScrollsPlayed),
    KEPT_KEY(uMealTicketCollected),
    KEPT_KEY(uMealTicketTurnedIn),
    KEPT_KEY(uMealsToServe),
    SLOT_KEY(uGhostRoomsCleared),
    KEPT_KEY(uHontatLinesHeard),
    KEPT_KEY(uHontatLinesHeard2),
    KEPT_KEY(uSambisLinesHeard),
    KEPT_KEY(uLumbenLinesHeard),
    KEPT_KEY(uLumbenLinesHeard2),
    KEPT_KEY(uFishingSpotsFished),
    KEPT_KEY(uIchorsSampled),
    KEPT_KEY(uSubweaponTypeKill),
    SLOT_KEY(rEncounterIndex),
    SLOT_KEY(rEncounterPosX),
    SLOT_KEY(rEncounterPosY),
    KEPT_KEY(rStats),
    SLOT_KEY(uPlayCoinCount),
    SLOT_KEY(uCheckPointBreakAll),
    SLOT_KEY(uDeathPitCount),
    SLOT_KEY(uMoneySpent),
    SLOT_KEY(uMoneyLost),
    SLOT_KEY(uDeathCount),
    SLOT_KEY(uDeathScreenCount),
    SLOT_KEY(rStageTimes),
    SLOT_KEY(rStageDeaths),
    SLOT_KEY(rStageMoney),
    SLOT_KEY(rStageCompletedCount),
    SLOT_KEY(uPassByWins),
    SLOT_KEY(uPassByLosses),
    SLOT_KEY(uPassByDraws),
    KEPT_KEY(uAlchemyRecipeLevel),
    KEPT_KEY(uCoinCollectables),
    KEPT_KEY(uCoinCollectablesTurnedIn),
    KEPT_KEY(rPlayerEquipment),
    KEPT_KEY(rPlayerEquipmentCollected),
    KEPT_KEY(rStageCollectables),
    SLOT_KEY(uKeyItemFlags),
    KEPT_KEY(uBrakklePayout),
    KEPT_KEY(uBodyType),
    KEPT_KEY(uBodyTypeP2),
    KEPT_KEY(uBodyTextType),
    KEPT_KEY(uBodyTextTypeNeutral),
    SLOT_KEY(uProgressFlagsRecruitReward),
    KEPT_KEY(uPowdersSampled),
    KEPT_KEY(uEquipmentNotify),
    KEPT_KEY(uAltModesPlayed),
    KEPT_KEY(uLastVillage),
    KEPT_KEY(uTowerFlags),
    KEPT_KEY(uHubFlags),
    KEPT_KEY(uDonation),
    KEPT_KEY(rCardsDeck),
    KEPT_KEY(rCardsCollected),
    SLOT_KEY(rCardBattleWon),
    KEPT_KEY(rCardsCheat),
    KEPT_KEY(rCardStolen),
    KEPT_KEY(rCardsLost),
    KEPT_KEY(rCardNPCOwns),
    KEPT_KEY(uWiltopPurchases),
    SLOT_KEY(uProgressCoinFlags),
    SLOT_KEY(uMapReached),
    SLOT_KEY(uFavoriteFairy),
    // Keys added later read as 0 from a file written before them.
    KEPT_KEY(uPhaseMoney),
    KEPT_KEY(uHealthFishEaten),
};

#undef KEPT_KEY
#undef SLOT_KEY
#undef GLOBAL_KEY
#undef SAVE_KEY

static_assert(TB_ARRAY_SIZE(kGlobalKeys) == 73, "the global part has 73 keys");
static_assert(TB_ARRAY_SIZE(kSlotKeys) == 97, "a slot has 97 keys");

}  // namespace

const SaveKey* GetGlobalSaveKeys(int32* count) {
    *count = int32(TB_ARRAY_SIZE(kGlobalKeys));
    return kGlobalKeys;
}

const SaveKey* GetSlotSaveKeys(int32* count) {
    *count = int32(TB_ARRAY_SIZE(kSlotKeys));
    return kSlotKeys;
}

namespace {

const char* FormatKey(char* buffer, const char* name, int32 slotNumber) {
    if (slotNumber == 0) return name;
    std::snprintf(buffer, kKeyLength, "%s_%i", name, slotNumber);
    return buffer;
}

void CheckArrayType(int32 typeCode, int32 count) {
    if (count != 0 && typeCode != kEngineType_u32 && typeCode != kEngineType_f32 && typeCode != kEngineType_char &&
        typeCode != kEngineType_s32) {
        TB_ASSERT_TEXT(
            "type == kEngineType_u32 || type == kEngineType_f32 || type == kEngineType_char || "
            "type == kEngineType_s32");
    }
}

void WriteKeys(tbFileSettings& settings, const SaveKey* keys, size_t keyCount, const void* base, int32 slotNumber) {
    const uint8* bytes = static_cast<const uint8*>(base);
    for (size_t i = 0; i < keyCount; ++i) {
        WriteSaveElement(settings, keys[i].type, keys[i].name, slotNumber, bytes + keys[i].offset, keys[i].count);
    }
}

void ReadKeys(tbFileSettings& settings, const SaveKey* keys, size_t keyCount, void* base, int32 slotNumber) {
    uint8* bytes = static_cast<uint8*>(base);
    for (size_t i = 0; i < keyCount; ++i) {
        ReadSaveElement(settings, keys[i].type, keys[i].name, slotNumber, bytes + keys[i].offset, keys[i].count);
    }
}

bool KeysEqual(const SaveKey* keys, size_t keyCount, const void* a, const void* b, int32 slotNumber) {
    const uint8* x = static_cast<const uint8*>(a);
    const uint8* y = static_cast<const uint8*>(b);
    for (size_t i = 0; i < keyCount; ++i) {
        if (!SaveElementsEqual(keys[i].type, keys[i].name, slotNumber, x + keys[i].offset, y + keys[i].offset,
                               keys[i].count)) {
            return false;
        }
    }
    return true;
}

template <typename T>
bool ArraysEqual(const void* a, const void* b, int32 count) {
    const T* x = static_cast<const T*>(a);
    const T* y = static_cast<const T*>(b);
    for (int32 i = 0; i < (count ? count : 1); ++i) {
        if (!(x[i] == y[i])) return false;
    }
    return true;
}

}  // namespace

void WriteSaveElement(tbFileSettings& settings, int32 typeCode, const char* name, int32 slotNumber, const void* data,
                      int32 count) {
    CheckArrayType(typeCode, count);
    char keyBuffer[kKeyLength];
    const char* key = FormatKey(keyBuffer, name, slotNumber);
    switch (typeCode) {
        case kEngineType_f32:
            if (count) {
                settings.SetFloatArray(key, static_cast<const f32*>(data), count);
            } else {
                settings.SetFloat(key, *static_cast<const f32*>(data));
            }
            break;
        case kEngineType_f64: settings.SetDouble(key, *static_cast<const f64*>(data)); break;
        case kEngineType_u8: settings.SetInt(key, int32(*static_cast<const uint8*>(data))); break;
        case kEngineType_u16: settings.SetInt(key, int32(*static_cast<const uint16*>(data))); break;
        case kEngineType_u32:
            if (count) {
                settings.SetUIntArray(key, static_cast<const uint32*>(data), count);
            } else {
                settings.SetUInt(key, *static_cast<const uint32*>(data));
            }
            break;
        case kEngineType_u64: settings.SetU64(key, *static_cast<const uint64*>(data)); break;
        case kEngineType_s32:
            if (count) {
                settings.SetIntArray(key, static_cast<const int32*>(data), count);
            } else {
                settings.SetInt(key, *static_cast<const int32*>(data));
            }
            break;
        case kEngineType_char: {
            // A full buffer has no terminator (the preset names): never read past it.
            const char* text = static_cast<const char*>(data);
            char copy[kKeyLength];
            const size_t capacity = count > 0 ? size_t(count) : 1;
            const size_t length = strnlen(text, capacity < sizeof(copy) ? capacity : sizeof(copy) - 1);
            std::memcpy(copy, text, length);
            copy[length] = '\0';
            settings.SetString(key, copy);
            break;
        }
        default: TB_ASSERT_TEXT("NULL", "uh, not supported!"); break;
    }
}

void ReadSaveElement(tbFileSettings& settings, int32 typeCode, const char* name, int32 slotNumber, void* data,
                     int32 count) {
    CheckArrayType(typeCode, count);
    char keyBuffer[kKeyLength];
    const char* key = FormatKey(keyBuffer, name, slotNumber);
    switch (typeCode) {
        case kEngineType_f32:
            // A value that is not a finite number (a damaged or edited file) keeps its default.
            if (count) {
                f32* values = static_cast<f32*>(data);
                std::vector<f32> stored(values, values + count);
                settings.GetFloatArray(key, stored.data(), count);
                for (int32 i = 0; i < count; ++i) {
                    if (std::isfinite(stored[size_t(i)])) {
                        values[i] = stored[size_t(i)];
                    } else {
                        tbLog("saveData.bin: element %i of %s is not a finite number; its default is kept\n", i, key);
                    }
                }
            } else {
                f32* value = static_cast<f32*>(data);
                const f32 stored = settings.GetFloat(key, *value);
                if (std::isfinite(stored)) {
                    *value = stored;
                } else {
                    tbLog("saveData.bin: %s is not a finite number; its default is kept\n", key);
                }
            }
            break;
        case kEngineType_f64: {
            f64* value = static_cast<f64*>(data);
            const f64 stored = settings.GetDouble(key, *value);
            if (std::isfinite(stored)) {
                *value = stored;
            } else {
                tbLog("saveData.bin: %s is not a finite number; its default is kept\n", key);
            }
            break;
        }
        case kEngineType_u8: {
            uint8* value = static_cast<uint8*>(data);
            *value = uint8(settings.GetInt(key, int32(*value)));
            break;
        }
        case kEngineType_u16: {
            uint16* value = static_cast<uint16*>(data);
            *value = uint16(settings.GetInt(key, int32(*value)));
            break;
        }
        case kEngineType_u32:
            if (count) {
                settings.GetUIntArray(key, static_cast<uint32*>(data), count);
            } else {
                uint32* value = static_cast<uint32*>(data);
                *value = settings.GetUInt(key, *value);
            }
            break;
        case kEngineType_u64: {
            uint64* value = static_cast<uint64*>(data);
            *value = settings.GetU64(key, *value);
            break;
        }
        case kEngineType_s32:
            if (count) {
                settings.GetIntArray(key, static_cast<int32*>(data), count);
            } else {
                int32* value = static_cast<int32*>(data);
                *value = settings.GetInt(key, *value);
            }
            break;
        case kEngineType_char: {
            char* buffer = static_cast<char*>(data);
            const char* text = settings.GetString(key);
            if (!text || text == buffer || count <= 0) break;
            const size_t length = strnlen(text, size_t(count - 1));
            std::memmove(buffer, text, length);
            std::memset(buffer + length, 0, size_t(count) - length);
            break;
        }
        default: TB_ASSERT_TEXT("NULL", "uh, not supported!"); break;
    }
}

bool SaveElementsEqual(int32 typeCode, const char* name, int32 slotNumber, const void* a, const void* b, int32 count) {
    (void)name;
    (void)slotNumber;
    CheckArrayType(typeCode, count);
    switch (typeCode) {
        case kEngineType_f32: return ArraysEqual<f32>(a, b, count);
        case kEngineType_f64: return ArraysEqual<f64>(a, b, 0);
        case kEngineType_u8: return ArraysEqual<uint8>(a, b, 0);
        case kEngineType_u16: return ArraysEqual<uint16>(a, b, 0);
        case kEngineType_u32: return ArraysEqual<uint32>(a, b, count);
        case kEngineType_u64: return ArraysEqual<uint64>(a, b, 0);
        case kEngineType_s32: return ArraysEqual<int32>(a, b, count);
        case kEngineType_char: {
            const size_t capacity = count > 0 ? size_t(count) : 1;
            return std::strncmp(static_cast<const char*>(a), static_cast<const char*>(b), capacity) == 0;
        }
        default: TB_ASSERT_TEXT("NULL", "uh, not supported!"); return false;
    }
}

void WriteSaveRecord(tbFileSettings& settings, const SaveRecord& record, const SaveData* extraSlot) {
    WriteKeys(settings, kGlobalKeys, TB_ARRAY_SIZE(kGlobalKeys), &record, 0);
    for (int32 s = 0; s < kSaveSlot_Count + DEBUG_SLOT_COUNT; ++s) {
        WriteKeys(settings, kSlotKeys, TB_ARRAY_SIZE(kSlotKeys), &record.rSaveSlots[s], s + 1);
    }
    if (extraSlot) WriteKeys(settings, kSlotKeys, TB_ARRAY_SIZE(kSlotKeys), extraSlot, kExtraSlotNumber);
    SealSaveText(settings);
}

void SealSaveText(tbFileSettings& settings) { settings.Seal(kSaveCheckKey); }

SaveTextCheck CheckSaveText(tbFileSettings& settings) {
    switch (settings.CheckSeal(kSaveCheckKey)) {
        case tbFileSettings::kSeal_Whole: return kSaveText_Whole;
        case tbFileSettings::kSeal_None: return kSaveText_Unsealed;
        default: return kSaveText_Damaged;
    }
}

void ReadSaveRecord(tbFileSettings& settings, SaveRecord& record, SaveData* extraSlot) {
    ReadKeys(settings, kGlobalKeys, TB_ARRAY_SIZE(kGlobalKeys), &record, 0);
    for (int32 s = 0; s < kSaveSlot_Count + DEBUG_SLOT_COUNT; ++s) {
        ReadKeys(settings, kSlotKeys, TB_ARRAY_SIZE(kSlotKeys), &record.rSaveSlots[s], s + 1);
    }
    if (extraSlot) ReadKeys(settings, kSlotKeys, TB_ARRAY_SIZE(kSlotKeys), extraSlot, kExtraSlotNumber);
}

bool SaveRecordsEqual(const SaveRecord& a, const SaveRecord& b) {
    if (!KeysEqual(kGlobalKeys, TB_ARRAY_SIZE(kGlobalKeys), &a, &b, 0)) return false;
    for (int32 s = 0; s < kSaveSlot_Count + DEBUG_SLOT_COUNT; ++s) {
        if (!KeysEqual(kSlotKeys, TB_ARRAY_SIZE(kSlotKeys), &a.rSaveSlots[s], &b.rSaveSlots[s], s + 1)) {
            return false;
        }
    }
    return true;
}

void SaveData::Reset(bool keepProgress) {
    if (keepProgress) {
        uint8* bytes = reinterpret_cast<uint8*>(this);
        for (const SaveKey& key : kSlotKeys) {
            if (!key.kept) std::memset(bytes + key.offset, 0, key.size);
        }
    } else {
        std::memset(this, 0, sizeof(*this));
        uPlayerArmor = 1;
        uArmorCollected = 1;
    }
    uMapReached = 1;
    uFavoriteFairy = 0;
    if (IsSingleCampaignEdition()) uPlayerType = GetEditionHeroType();
}

void SetSaveDefaults(SaveRecord& record, bool optionsOnly) {
    record.uAchievementPopupAllowed = 1;
    if (optionsOnly) {
        record.uRelicInputType = 4;
        record.fVolumeSfx = 0.5f;
        record.fVolumeMusic = 0.5f;
        record.uRelicQuickSelect = 0;
        record.uInputConfirmCancelSwap = 0;
        record.uTouchEnabled = 0;
        record.uCommunityIconIdx = 0;
        record.uSubMenuTabIndex = 0;
        record.uScreenEffectType = 0;
    } else {
        std::memset(&record, 0, offsetof(SaveRecord, rSaveSlots));
        record.uSaveID = kSaveID;
        record.uSaveVersion = kSaveVersion;
        record.uPauseOnLostFocus = 1;
        record.uAchievementPopupAllowed = 1;
        record.uRelicInputType = 12;
        record.uRelicQuickSelect = 1;
        record.uAlchemyQuickSelect = 1;
        record.uTouchEnabled = 1;
        record.uRumbleEnabled = 1;
        record.fVolumeSfx = 0.5f;
        record.fVolumeMusic = 0.5f;
        record.sLanguage = -1;
        record.uMessagePromptsViewed = 4;
        record.uGameTitleLogo = 1;
        for (SaveData& slot : record.rSaveSlots) slot.Reset(false);
        ResetBattleSettings(record);
    }
    if (kPlatformSwapsConfirmCancel) record.uInputConfirmCancelSwap = 1;
}

void ResetBattleSettings(SaveRecord& record) {
    // Everything of the versus block starts at zero but the few settings below.
    std::memset(reinterpret_cast<uint8*>(&record) + kBattleBlockOffset, 0, kBattleBlockSize);
    record.sBattleStock = 5;
    record.sSuddenDeath = 1;
    record.uHazardsEnabled = 1;
    record.uItemRate = 2;
    record.uBattleHUDEnabled = 1;
    record.uBattleMiniHUDEnabled = 1;
    std::memset(record.rBattleInputKey, kFreeBattleInputBytes, sizeof(record.rBattleInputKey));
    std::memset(record.rBattleInputKey2, kFreeBattleInputBytes, sizeof(record.rBattleInputKey2));
    std::memset(record.rBattleInputType, kFreeBattleInputBytes, sizeof(record.rBattleInputType));
    record.uMessagePromptsViewed &= ~((1u << 19) | (1u << 20) | (1u << 23));
}

void UpgradeSaveRecord(SaveRecord& record, uint32 loadedVersion) {
    if (loadedVersion <= 5) {
        if (record.uRelicInputType & 1u) record.uRelicInputType |= 2u;
        record.uRelicInputType |= 4u;
        if (record.uCampaignsCleared & 1u) record.uMessagePromptsViewed |= 0x80u;
        if (record.uCampaignsCleared & 2u) record.uMessagePromptsViewed |= 0x100u;
    }
    if (loadedVersion <= 6) record.uRelicInputType |= 8u;
    if (loadedVersion <= 7) {
        record.uChallengeUnlocked |= kChallengeUnlock_Gorvin;
        record.uMessagePromptsViewed &= ~4u;
    }
}

namespace {

// Values out of range come from a damaged or edited file (or one of another build): each is
// put back in range or to its default, and the log says what the file held.
void LogRepair(const char* key, int32 slotNumber, const char* held, const char* now) {
    if (slotNumber > 0) {
        tbLog("saveData.bin: %s_%i of %s is out of range; %s\n", key, slotNumber, held, now);
    } else {
        tbLog("saveData.bin: %s of %s is out of range; %s\n", key, held, now);
    }
}

void RepairInt(const char* key, int32 slotNumber, int32& value, int32 low, int32 high, int32 replacement) {
    if (value >= low && value <= high) return;
    char held[16], now[32];
    std::snprintf(held, sizeof(held), "%i", value);
    std::snprintf(now, sizeof(now), "now %i", replacement);
    LogRepair(key, slotNumber, held, now);
    value = replacement;
}

void RepairUInt(const char* key, int32 slotNumber, uint32& value, uint32 high, uint32 replacement) {
    if (value <= high) return;
    char held[16], now[32];
    std::snprintf(held, sizeof(held), "%u", value);
    std::snprintf(now, sizeof(now), "now %u", replacement);
    LogRepair(key, slotNumber, held, now);
    value = replacement;
}

// A play time is a duration: a negative one is no time played.
template <typename T>
void RepairDuration(const char* key, int32 slotNumber, T& value) {
    if (!(value < T(0))) return;
    char held[32];
    std::snprintf(held, sizeof(held), "%g", double(value));
    LogRepair(key, slotNumber, held, "now 0");
    value = T(0);
}

}  // namespace

int32 ValidateSaveRecord(SaveRecord& record) {
    // A value that is not a number never leaves the reader (it keeps its default).
    auto clampVolume = [](const char* key, f32& volume) {
        if (volume >= 0.0f && volume <= 1.0f) return;
        char held[32], now[32];
        std::snprintf(held, sizeof(held), "%g", double(volume));
        volume = std::isnan(volume) ? 0.5f : (volume < 0.0f ? 0.0f : 1.0f);
        std::snprintf(now, sizeof(now), "now %g", double(volume));
        LogRepair(key, 0, held, now);
    };
    clampVolume("fVolumeMusic", record.fVolumeMusic);
    clampVolume("fVolumeSfx", record.fVolumeSfx);

    RepairInt("sLanguage", 0, record.sLanguage, -1, kSaveRecordLanguageCount - 1,
              record.sLanguage < -1 ? -1 : kSaveRecordLanguageCount - 1);
    if (record.sLanguage >= 0 && !tbPlatform::GetInstance().IsLanguageAvailable(record.sLanguage)) {
        tbLog("saveData.bin: sLanguage %i is not offered here; the platform's language is used\n", record.sLanguage);
        record.sLanguage = -1;
    }

    if (record.uAchievementPopupAllowed) record.uAchievementPopupAllowed = 1;
    if (record.uTouchEnabled) record.uTouchEnabled = 1;
    RepairDuration("fTotalPlayTime", 0, record.fTotalPlayTime);
    RepairDuration("fMultiplayerTime", 0, record.fMultiplayerTime);
    RepairDuration("fBattleTimeLimit", 0, record.fBattleTimeLimit);

    int32 granted = 0;
    for (int32 s = 0; s < kSaveSlot_Count + DEBUG_SLOT_COUNT; ++s) granted += ValidateSlot(record.rSaveSlots[s], s + 1);

    for (uint32 type = 0; type < kPlayerTypeCount; ++type) {
        if (record.uAchievementUnlocked[kCampaignVictoryAchievements[type]]) record.uCampaignsCleared |= 1u << type;
    }

    if (g_gameEdition >= kGameEdition_Devove && g_gameEdition <= kGameEdition_Zova) {
        record.uLastCampaignTypePlayed = GetEditionHeroType();
    } else {
        // Picks a campaign's screens and data: a value from a damaged file falls back.
        RepairUInt("uLastCampaignTypePlayed", 0, record.uLastCampaignTypePlayed, kPlayerTypeCount - 1, 0);
    }

    RepairInt("uScreenScaleMode", 0, record.uScreenScaleMode, 0, 1, record.uScreenScaleMode < 0 ? 0 : 1);
    return granted;
}

int32 ValidateSlot(SaveData& slot, int32 slotNumber) {
    // Hero type, name and play count come from the file and index tables and buffers.
    RepairUInt("uPlayerType", slotNumber, slot.uPlayerType, kPlayerTypeCount - 1,
               IsSingleCampaignEdition() ? GetEditionHeroType() : 0u);
    slot.m_rPlayerName[SaveData::kPlayerNameLength - 1] = '\0';
    RepairUInt("uGameCompleteCount", slotNumber, slot.uGameCompleteCount, SaveData::kMaxGameCompleteCount,
               SaveData::kMaxGameCompleteCount);
    RepairDuration("fPlayTime", slotNumber, slot.fPlayTime);

    const SaveHooks& hooks = SaveHooks::Get();
    const int32 cheat = hooks.findCheat ? hooks.findCheat(slot.m_rCheatName) : -1;
    if (cheat >= 0) {
        slot.uAltModesPlayed |= 1u;
        if (slot.uPlayerType == kPlayerType_Zova && cheat == 266) slot.uPlayerType = kPlayerType_Gorvin;
    }
    return FixZovaCardRewards(slot);
}

int32 FixZovaCardRewards(SaveData& slot) {
    if (slot.uPlayerType != kPlayerType_Zova) return 0;
    static const uint32 kRewards[][2] = {{5, 26}, {12, 94}, {20, 127}};
    int32 granted = 0;
    for (const auto& reward : kRewards) {
        if (!(slot.rCardBattleWon & (uint64(1) << reward[0]))) continue;
        if (slot.HasCard(reward[1])) continue;
        slot.rCardsCollected[reward[1]] = 1;
        ++granted;
    }
    return granted;
}

namespace {
// The input ranges of the devices a layout is made on: keys of the engine's key table and
// mouse (keyboard), buttons (controllers).
constexpr int32 kLayoutKeyboardInputs = 139;
constexpr int32 kLayoutControllerInputs = 32;
constexpr int32 kLayoutKeyboardKind = -1;
constexpr int32 kLayoutNoInput = -2;
}  // namespace

bool SaveRecord::IsBattleInputLayoutUsable(int32 place) const {
    if (place < 0 || place >= kBattlePresetCount) return false;
    const int32 type = rBattleInputType[place];
    if (type < kLayoutKeyboardKind) return false;
    const int32 range = type == kLayoutKeyboardKind ? kLayoutKeyboardInputs : kLayoutControllerInputs;
    for (int32 j = 0; j < kBattlePresetActions; ++j) {
        for (const int32* keys : {rBattleInputKey, rBattleInputKey2}) {
            const int32 input = keys[place * kBattlePresetActions + j];
            if (input < kLayoutNoInput || input >= range) return false;
        }
    }
    return true;
}

void SaveRecord::GetBattleInputLayoutName(int32 place, char out[kBattlePresetNameLength]) const {
    out[0] = '\0';
    if (!IsBattleInputLayoutUsable(place)) return;
    // The record keeps "-" in the fourth byte; the copy ends there instead.
    std::memcpy(out, rBattleInputName + place * kBattlePresetNameLength, kBattlePresetNameLength - 1);
    out[kBattlePresetNameLength - 1] = '\0';
}

int32 SaveRecord::AddBattleInputLayout(const char* name, int32 type, const int32* first, const int32* second) {
    if (!name || !first || !second) return -1;
    int32 target = -1;
    for (int32 p = 0; p < kBattlePresetCount; ++p) {
        if (IsBattleInputLayoutUsable(p)) {
            if (std::strncmp(rBattleInputName + p * kBattlePresetNameLength, name, 3) == 0) return -1;
        } else if (target < 0) {
            target = p;
        }
    }
    if (target < 0) return -1;

    char* entryName = rBattleInputName + target * kBattlePresetNameLength;
    const size_t length = strnlen(name, 3);
    std::memset(entryName, 0, 3);
    std::memcpy(entryName, name, length);
    entryName[3] = '-';
    for (int32 j = 0; j < kBattlePresetActions; ++j) {
        int32 a = -1, b = -1;
        for (int32 k = 0; k < kBindableActionCount; ++k) {
            if (kBindableActionIds[k] != kBattlePresetActionIds[j]) continue;
            a = first[k];
            b = second[k];
            break;
        }
        rBattleInputKey[target * kBattlePresetActions + j] = a;
        rBattleInputKey2[target * kBattlePresetActions + j] = b;
    }
    rBattleInputType[target] = type;
    return target;
}

bool SaveRecord::DeleteBattleInputLayout(int32 place) {
    if (place < 0 || place >= kBattlePresetCount) return false;
    rBattleInputType[place] = kLayoutNoInput;
    return true;
}

void SaveRecord::GetBattleInputBinding(int32 place, int32 actionCode, int32* first, int32* second) const {
    *first = kLayoutNoInput;
    *second = kLayoutNoInput;
    if (!IsBattleInputLayoutUsable(place)) return;
    for (int32 j = 0; j < kBattlePresetActions; ++j) {
        if (kBattlePresetActionIds[j] != actionCode) continue;
        *first = rBattleInputKey[place * kBattlePresetActions + j];
        *second = rBattleInputKey2[place * kBattlePresetActions + j];
        return;
    }
}

namespace {
// A game without a save file runs on the defaults.
struct SaveRecordDefaults {
    SaveRecordDefaults() {
        for (SaveData& slot : g_saveRecord.rSaveSlots) slot.Reset(false);
        SetSaveDefaults(g_saveRecord, false);
    }
} s_saveRecordDefaults;
}  // namespace
