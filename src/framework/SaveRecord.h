#pragma once

#include <cstddef>

#include "core/tbTypes.h"
#include "framework/SaveData.h"

class tbFileSettings;

constexpr int32 kSaveSlot_Count = 20;
constexpr int32 DEBUG_SLOT_COUNT = 0;
constexpr uint32 kSaveID = 11247750;
constexpr uint32 kSaveVersion = 8;
constexpr int32 kAchievementCount = 138;
constexpr int32 kBattlePresetCount = 9;
constexpr int32 kBattlePresetActions = 9;
constexpr int32 kBattlePresetNameLength = 4;

/// Bits of the global uChallengeUnlocked word: the challenge stages they open.
enum ChallengeUnlock : uint64 {
    kChallengeUnlock_Gorvin = 0x2,  ///< the first campaign's challenges, game states 213 to 215
    kChallengeUnlock_Zova = 0x4,    ///< the king's challenge, game state 262
};

/// Element type codes of the save codec.
enum SaveElementType : int32 {
    kEngineType_f32 = 1,
    kEngineType_f64 = 2,
    kEngineType_u8 = 3,
    kEngineType_u16 = 4,
    kEngineType_u32 = 5,
    kEngineType_u64 = 6,
    kEngineType_s32 = 7,
    kEngineType_char = 8,
};

/// All persistent game data: the global options, achievements, challenge and versus data,
/// followed by the save slots. Free of pointers so a write can snapshot it with one copy.
struct SaveRecord {
    uint32 uSaveID;
    uint32 uSaveVersion;
    uint32 uPauseOnLostFocus;
    int32 uScreenScaleMode;
    uint32 uAchievementPopupAllowed;
    uint32 uAchievementUnlocked[kAchievementCount];
    uint32 uRelicInputType;
    uint32 uRelicQuickSelect;
    uint32 uAlchemyQuickSelect;
    uint32 uTouchEnabled;
    uint32 uRumbleEnabled;
    f32 fVolumeSfx;
    f32 fVolumeMusic;
    int32 sLanguage;
    uint32 uCommunityIconIdx;
    uint32 uSubMenuTabIndex;
    uint32 uMessagePromptsViewed;
    uint32 uScreenEffectType;
    uint32 uProfEntered;
    uint32 uProfCreated;
    uint32 uCampaignsCleared;
    uint32 uGamePlusCampaignsCleared;
    f64 fTotalPlayTime;
    uint64 uChallengeUnlocked;
    uint64 uChallengeGKFlags;
    uint64 uChallengeGKFlags2;
    uint64 uChallengeDVKFlags;
    uint64 uChallengeDVKFlags2;
    uint64 uChallengeDDVKFlags;
    uint64 uChallengeDDVKFlags2;
    uint64 uChallengeZVKFlags;
    uint64 uChallengeZVKFlags2;
    uint32 uLastCampaignTypePlayed;
    uint32 uInputConfirmCancelSwap;
    uint32 uGameTitleLogo;
    // The versus block: sBattleGoal to rBattleInputName.
    int32 sBattleGoal;
    int32 sBattleStock;
    f32 fBattleTimeLimit;
    f64 fMultiplayerTime;
    int32 sSuddenDeath;
    int32 sBattleGems;
    int32 uHazardsEnabled;
    int32 uItemRate;
    uint64 uBattleUnlocked;
    uint64 uBattleMultiUnlocked;
    uint64 uBattleRevealUnlocked;
    uint64 uBattleRevealShown;
    uint64 uBattleRevealUnlocked2;
    uint64 uBattleRevealShown2;
    uint32 uBattleCharsUnlocked;
    uint64 uBattleStagesUnlocked;
    uint64 uBattleStagesReveal;
    uint64 uBattleStagesSeen;
    uint32 uBattlePalettesUnlocked;
    uint32 uBattleCostumesUnlocked;
    uint32 uBattleMessagesUnlocked;
    uint32 uBattleStageMusic;
    uint32 uBattleArcadeCharsClearedEasy;
    uint32 uBattleArcadeCharsClearedMedium;
    uint32 uBattleArcadeCharsClearedHard;
    f32 uBattleArcadeBestTimes[20];
    uint32 uBattleTargetBestScores[21];
    uint32 rBattleStats[5];
    uint32 uBattleItemUsed;
    uint32 uBattleRouletteSeen;
    int32 sBattleInputConfig;
    uint32 uBattleHUDEnabled;
    uint32 uBattleMiniHUDEnabled;
    uint32 uBattleGameTitleLogo;
    int32 rBattleInputKey[kBattlePresetCount * kBattlePresetActions];
    int32 rBattleInputKey2[kBattlePresetCount * kBattlePresetActions];
    int32 rBattleInputType[kBattlePresetCount];
    /// Three letters and "-" per preset, with no terminator between (or after) them.
    char rBattleInputName[kBattlePresetCount * kBattlePresetNameLength];

    SaveData rSaveSlots[kSaveSlot_Count + DEBUG_SLOT_COUNT];

    /// Stores a named layout in the first free place: the place, or -1 for a null name, a name
    /// another layout has, or when all nine places are in use. The input arrays follow the
    /// bind action table of the controls options (11 actions).
    int32 AddBattleInputLayout(const char* name, int32 type, const int32* first, const int32* second);
    /// Empties a place; false for a place outside 0-8.
    bool DeleteBattleInputLayout(int32 place);
    /// The two inputs a layout stores for an action code; -2 for both when the action is not
    /// one of the nine stored ones or the place does not hold a usable layout.
    void GetBattleInputBinding(int32 place, int32 actionCode, int32* first, int32* second) const;
    /// A place holds a layout that may be loaded and listed: a place 0-8 whose device kind is -1
    /// or more and whose stored inputs lie in the device's range (or are -1/-2). The words come
    /// from disk; anything else counts as empty (and may still be deleted).
    bool IsBattleInputLayoutUsable(int32 place) const;
    /// The layout's three-letter name, copied with its terminator; "" for an unusable place.
    void GetBattleInputLayoutName(int32 place, char out[kBattlePresetNameLength]) const;
    static bool IsBattlePresetFree(int32 type) { return type < -1; }
};

/// One key of "saveData.bin": its field's element type, count (0 for a scalar, the capacity
/// for text), name and place in the record or slot.
struct SaveKey {
    int32 type;
    int32 count;
    const char* name;
    size_t offset;
    size_t size;
    /// Survives SaveData::Reset(true).
    bool kept;
};

/// The keys of the global part and of one slot, in file order.
const SaveKey* GetGlobalSaveKeys(int32* count);
const SaveKey* GetSlotSaveKeys(int32* count);

/// The live record, defaults applied during static initialisation.
extern SaveRecord g_saveRecord;

/// The bindable-action identifiers the preset binding arrays are indexed by, in order.
extern const int32 kBindableActionIds[];
extern const int32 kBindableActionCount;

// The element codec: slotNumber 0 names a global key, 1 and up a slot key ("name_N");
// count 0 is a scalar.
void WriteSaveElement(tbFileSettings& settings, int32 typeCode, const char* name, int32 slotNumber, const void* data,
                      int32 count);
/// Keeps the element's current value when the key is missing or does not parse.
void ReadSaveElement(tbFileSettings& settings, int32 typeCode, const char* name, int32 slotNumber, void* data,
                     int32 count);
bool SaveElementsEqual(int32 typeCode, const char* name, int32 slotNumber, const void* a, const void* b, int32 count);

/// Every key in file order: the global part, then slots 1 to 20, then the extra slot as
/// number 21 when one is given. The text is sealed (SealSaveText) once every key is in.
void WriteSaveRecord(tbFileSettings& settings, const SaveRecord& record, const SaveData* extraSlot);
void ReadSaveRecord(tbFileSettings& settings, SaveRecord& record, SaveData* extraSlot);
bool SaveRecordsEqual(const SaveRecord& a, const SaveRecord& b);

/// A save text's seal (tbFileSettings::Seal): the key kSaveCheckKey, first after the header,
/// holding the number of the text's other entries and a hash over them. A file cut short or
/// changed outside the game no longer matches its seal, nor does one whose seal line is gone.
/// A save that carries no seal at all (written before the seal existed, or with both of its
/// marks taken out) is unusable too: the save manager refuses it as it refuses a damaged one.
constexpr const char* kSaveCheckKey = "uSaveCheck";
/// Every save holds its id: a text without it is no save, whatever else it holds.
constexpr const char* kSaveIDKey = "uSaveID";
enum SaveTextCheck : int32 { kSaveText_Unsealed, kSaveText_Whole, kSaveText_Damaged };
void SealSaveText(tbFileSettings& settings);
SaveTextCheck CheckSaveText(tbFileSettings& settings);

/// optionsOnly resets the title screen's subset of options and nothing else.
void SetSaveDefaults(SaveRecord& record, bool optionsOnly);
void ResetBattleSettings(SaveRecord& record);
void UpgradeSaveRecord(SaveRecord& record, uint32 loadedVersion);
/// Clamps and repairs after a load or a reset. Returns how many card rewards were granted,
/// so the caller can run the collection checks on the main thread.
int32 ValidateSaveRecord(SaveRecord& record);
/// slotNumber (1 to 20; 0 for a slot outside the record) names the slot in the log.
int32 ValidateSlot(SaveData& slot, int32 slotNumber = 0);
int32 FixZovaCardRewards(SaveData& slot);

/// The byte range of the versus block, for the save manager's backup.
constexpr size_t kBattleBlockOffset = offsetof(SaveRecord, sBattleGoal);
constexpr size_t kBattleBlockSize =
    offsetof(SaveRecord, rBattleInputName) + sizeof(SaveRecord::rBattleInputName) - kBattleBlockOffset;
