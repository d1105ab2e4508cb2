#include "versus/BattleSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleResults.h"
#include "versus/BattleRouletteEffects.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleCostumeTable.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleUnlocks.h"

int32 g_battleHazards = 1;
int32 BattleSettings::s_hazardOption = BattleSettings::kHazards_On;

void BattleSettings::SetHazardOption(int32 option) {
    s_hazardOption = (option >= kHazards_Off && option <= kHazards_Random) ? option : kHazards_On;
}

void BattleSettings::ResolveHazards() {
    g_battleHazards = s_hazardOption == kHazards_Random ? int32(tbRandom::Next() % 2) : s_hazardOption;
}

bool BattleSettings::AreHazardsOn() { return g_battleHazards != 0; }

namespace {

constexpr const char* kModeNames[BattleSettings::kModeCount] = {"Multiplayer", "Practice", "Targets", "Story"};
constexpr uint32 kVersusColors[BattleSettings::kColorCount] = {0xfffc7800u, 0xff0010acu, 0xff00b800u, 0xff00b8fcu,
                                                               0xff48a0fcu, 0xffe4e800u, 0xffd400dcu, 0xff9cf858u};
/// The second colour of each entry: a lighter shade of the first, so that what a fighter throws
/// stands apart from the fighter itself.
constexpr uint32 kVersusColors2[BattleSettings::kColorCount] = {0xfffcb070u, 0xff5868fcu, 0xff70f070u, 0xff90e8fcu,
                                                                0xffa8d0fcu, 0xfff8f890u, 0xfff070f0u, 0xffd0fcb0u};
/// Each fighter's own battle palette (the first of its slot palettes), -1 for a fighter that
/// has none: the palette table holds no battle palettes of the thrust knight's.
constexpr int32 kCharacterPalettes[BattleSettings::kCharacterCount] = {1279, 1323, 1327, 1296, 1309, 1283, 1305,
                                                                       1291, 1318, 1301, 1313, 1287, 1331, 1337,
                                                                       1167, 1184, 1150, 1037, -1,   975};

int32 BattleSettingsWrap(int32 value, int32 count) { return ((value % count) + count) % count; }

constexpr int32 kTeamPalettes[BattleSettings::kSlotCount] = {780, 779, 782, 781, 1076, 1077, 1078, 1079};
constexpr int32 kOverheadPalettes[BattleSettings::kSlotCount] = {1352, 1351, 1354, 1353, 1355, 1356, 1357, 1358};
constexpr int32 kWrapPalettes[BattleSettings::kSlotCount] = {971, 970, 973, 972, 1084, 1085, 1086, 1087};
constexpr int32 kBombPalettes[BattleSettings::kSlotCount] = {1023, 1022, 1025, 1024, 1089, 1090, 1091, 1092};

}  // namespace

int32 BattleSettings::s_mode = 0;
int32 BattleSettings::s_battleMode = 0;
int32 BattleSettings::s_unlockShowReturnState = GAMESTATE_BATTLE_SETUP;
bool BattleSettings::s_teamsOn = false;
bool BattleSettings::s_displayOn = true;
BattleSettings::PracticeOptions BattleSettings::s_practice;
BattleSettings::OpponentGroup BattleSettings::s_lineUp;

bool BattleSettings::HasOpponentsLeft() {
    if (s_mode != kKind_Story) return false;
    for (int32 i = s_lineUp.current; i >= 0 && i < s_lineUp.count && i < kLineUpGroupMax; ++i) {
        const OpponentEntry& entry = s_lineUp.entries[i];
        if (!entry.beaten && !entry.skipped && !entry.ally) return true;
    }
    return false;
}

int32 BattleSettings::GetTeamOrSlot(int32 index) {
    const Slot* slot = GetSlot(index);
    if (!slot) return 0;
    return s_teamsOn ? slot->team : index;
}

int32 BattleSettings::GetTeamPalette(int32 index) { return kTeamPalettes[GetTeamOrSlot(index)]; }
bool BattleSettings::IsMirrorSlot(int32 index) {
    const Slot* slot = GetSlot(index);
    return slot && slot->temporary == kSlotAttribute_Mirror && tbGameFlow::GetState() == GAMESTATE_BATTLE_GIGA_MIRROR;
}

int32 BattleSettings::GetOverheadPalette(int32 index) {
    return IsMirrorSlot(index) ? kMirrorOverheadPalette : kOverheadPalettes[GetTeamOrSlot(index)];
}

int32 BattleSettings::GetWrapPalette(int32 index) {
    return IsMirrorSlot(index) ? kMirrorWrapPalette : kWrapPalettes[GetTeamOrSlot(index)];
}
int32 BattleSettings::GetBombPalette(int32 index) { return kBombPalettes[GetTeamOrSlot(index)]; }
BattleSettings::Slot BattleSettings::s_slots[kSlotCount] = {
    {kNoCharacter, 0, 0, 0}, {kNoCharacter, 0, 0, 1}, {kNoCharacter, 0, 0, 2}, {kNoCharacter, 0, 0, 3},
    {kNoCharacter, 0, 0, 4}, {kNoCharacter, 0, 0, 5}, {kNoCharacter, 0, 0, 6}, {kNoCharacter, 0, 0, 7}};

void BattleSettings::SetMode(int32 mode) {
    s_mode = BattleSettingsWrap(mode, kModeCount);
    // The practice mode plays in the practice battle mode.
    s_battleMode = s_mode == 1 ? kBattleMode_Practice : 0;
}

int32 BattleSettings::GetHealthAdjustment(int32 index) {
    const Slot* slot = GetSlot(index);
    return slot ? slot->healthAdjustment : 0;
}

int32 BattleSettings::GetSecondAdjustment(int32 index) {
    const Slot* slot = GetSlot(index);
    return slot ? slot->secondAdjustment : 0;
}

void BattleSettings::SetAdjustments(int32 index, int32 health, int32 second) {
    Slot* slot = GetSlot(index);
    if (!slot) return;
    const auto clamp = [](int32 v) { return v > 0 ? 0 : (v < -3 ? -3 : v); };
    slot->healthAdjustment = clamp(health);
    slot->secondAdjustment = clamp(second);
}

const char* BattleSettings::GetModeName(int32 mode) { return (mode >= 0 && mode < kModeCount) ? kModeNames[mode] : ""; }

BattleSettings::Slot* BattleSettings::GetSlot(int32 index) {
    return (index >= 0 && index < kSlotCount) ? &s_slots[index] : nullptr;
}

bool BattleSettings::IsSlotPlaying(int32 index, bool computerPlayers) {
    const Slot* slot = GetSlot(index);
    if (!slot || slot->character == kNoCharacter) return false;
    return computerPlayers || slot->computerLevel == 0;
}

bool BattleSettings::IsRirozudoType(int32 typeKey) {
    return typeKey == 11 || typeKey == 12 || typeKey == 89 || typeKey == 137 || typeKey == 302;
}

int32 BattleSettings::CountPlayingSlots(bool computerPlayers) {
    int32 count = 0;
    for (int32 i = 0; i < kSlotCount; ++i) count += IsSlotPlaying(i, computerPlayers) ? 1 : 0;
    return count;
}

int32 BattleSettings::SelectStoryPlayers(int32* partner) {
    constexpr int32 kStorySlots = 2;
    int32 lead = -1;
    int32 second = -1;
    for (int32 slot = 0; slot < kStorySlots; ++slot) {
        if (!IsSlotPlaying(slot, false)) continue;
        if (lead < 0)
            lead = slot;
        else
            second = slot;
    }
    if (partner) *partner = second;
    return lead < 0 ? 0 : lead;
}

void BattleSettings::ResetControllers() {
    if (!tbInput::Exists()) return;
    static bool s_toldReset = false;
    tbLogOnce(s_toldReset, "BattleSettings: every controller takes the default action map\n");
    for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel) {
        tbController* controller = tbInput::GetController(channel);
        if (controller && !controller->LoadActionMap(tbInput::kActionMapFile))
            tbLog("BattleSettings: \"%s\" could not be loaded for channel %d\n", tbInput::kActionMapFile, channel);
    }
}

void BattleSettings::SetSlotCharacter(int32 index, int32 character) {
    Slot* slot = GetSlot(index);
    if (!slot) return;
    slot->character = (character >= 0 && character < s_entryCount) ? character : kNoCharacter;
}

bool BattleSettings::SetSlotCostume(int32 index, int32 costume) {
    Slot* slot = GetSlot(index);
    if (!slot) return false;
    if (costume != BattleCostumeTable::kNoCostume && !BattleCostumeTable::Fits(costume, slot->character)) return false;
    slot->costume = costume;
    return true;
}

int32 BattleSettings::GetSlotCostume(int32 index) {
    const Slot* slot = GetSlot(index);
    return slot ? slot->costume : BattleCostumeTable::kNoCostume;
}

int32 BattleSettings::GetSlotAltPalette(int32 index) {
    const Slot* slot = GetSlot(index);
    if (!slot || !BattleCostumeTable::Fits(slot->costume, slot->character)) return 0;
    return BattleCostumeTable::Get(slot->costume).altPalette;
}

int32 BattleSettings::GetCostumeValue(int32 costume) {
    return (costume >= 0 && costume < BattleCostumeTable::kCostumeCount) ? BattleCostumeTable::Get(costume).altPalette
                                                                         : 0;
}

bool BattleSettings::IsSlotWearing(int32 index, int32 costume) {
    const int32 value = GetSlotAltPalette(index);
    return value != 0 && value == GetCostumeValue(costume);
}

const char* BattleSettings::GetCostumeNameKey(int32 costume) {
    return (costume >= 0 && costume < BattleCostumeTable::kCostumeCount) ? BattleCostumeTable::Get(costume).textKey
                                                                         : "";
}

void BattleSettings::SetSlotComputerLevel(int32 index, int32 level) {
    Slot* slot = GetSlot(index);
    if (slot) slot->computerLevel = (level >= 0 && level <= kMaxComputerLevel) ? level : 0;
}

void BattleSettings::SetSlotTeam(int32 index, int32 team) {
    Slot* slot = GetSlot(index);
    if (slot) slot->team = BattleSettingsWrap(team, kTeamCount);
}

void BattleSettings::NextColor(int32 index) {
    Slot* slot = GetSlot(index);
    if (slot) slot->color = BattleSettingsWrap(slot->color + 1, kColorCount);
}

void BattleSettings::StepSlot(int32 index) {
    Slot* slot = GetSlot(index);
    if (!slot) return;
    SetSlotCharacter(index, slot->character);
    SetSlotComputerLevel(index, slot->computerLevel);
    SetSlotTeam(index, slot->team);
}

void BattleSettings::ApplyTeams() {
    for (int32 i = 0; i < kSlotCount; ++i) SetSlotTeam(i, s_slots[i].team);
}

void BattleSettings::Reset() {
    s_mode = 0;
    s_battleMode = 0;
    s_unlockShowReturnState = GAMESTATE_BATTLE_SETUP;
    s_teamsOn = false;
    s_displayOn = true;
    s_practice = PracticeOptions();
    s_lineUp = OpponentGroup();
    for (int32 i = 0; i < kSlotCount; ++i) {
        s_slots[i] = Slot();
        s_slots[i].color = i;
    }
    s_options = Options();
    s_savedTeamsValid = false;
    // The last match's counts go with the set-up they were played on.
    BattleResults::Reset();
}

int32 BattleSettings::GetStockCount(int32 index) {
    const BattleResults::Record* record = BattleResults::Get(index);
    return record ? record->lives : 0;
}

bool BattleSettings::HasSlotWon(int32 index) {
    const Slot* slot = GetSlot(index);
    return slot && slot->won;
}

int32 BattleSettings::GetColorIndex(int32 index) {
    const Slot* slot = GetSlot(index);
    if (!slot) return 0;
    return BattleSettingsWrap(s_teamsOn ? slot->team : slot->color, kColorCount);
}

uint32 BattleSettings::GetPlayerColor(int32 index) { return kVersusColors[GetColorIndex(index)]; }

uint32 BattleSettings::GetPlayerColor2(int32 index) { return kVersusColors2[GetColorIndex(index)]; }

bool BattleSettings::IsPlayerActive(int32 index) {
    const Slot* slot = GetSlot(index);
    return slot && slot->character != kNoCharacter;
}

int32 BattleSettings::GetCharacterPalette(int32 character) {
    return (character >= 0 && character < kCharacterCount) ? kCharacterPalettes[character] : -1;
}

const BattleSettings::RivalRecord* BattleSettings::GetRivalTable(int32* count) {
    // A slot per fighter: its rival comes from the story run table, and the bonus numbers pair
    // the two rivals of each pair (one above the other).
    static RivalRecord s_rivals[kCharacterCount];
    static bool s_built = false;
    if (!s_built) {
        for (int32 c = 0; c < kCharacterCount; ++c) {
            RivalRecord& row = s_rivals[c];
            row.kind = c;
            row.fighter = c;
            row.bonus = c;
            for (int32& candidate : row.candidates) candidate = kNoCandidate;
            row.candidates[0] = BattleStoryRecord::GetRival(c);
        }
        s_built = true;
    }
    if (count) *count = kCharacterCount;
    return s_rivals;
}

void BattleSettings::ClearMatchStats() { BattleResults::Reset(); }

// ---- the versus set-up of the setup screen ------------------------------------------------

BattleSettings::Options BattleSettings::s_options;
int32 BattleSettings::s_availability[kCharacterEntryMax] = {};
int32 BattleSettings::s_characterIds[kCharacterEntryMax] = {};
int32 BattleSettings::s_entryCount = BattleSettings::kDefaultEntryCount;
int32 BattleSettings::s_savedTeams[kSlotCount] = {};
bool BattleSettings::s_savedTeamsValid = false;

namespace {

/// The health icons of the HUD bundle by the slot's colour entry.
constexpr const char* kHealthIcons[BattleSettings::kJoinSlotCount] = {"healthP1", "healthP2", "healthP3", "healthP4"};

bool IsRandomEntry(int32 character) {
    return character == BattleSettings::kRandomEntry || character == BattleSettings::kRandomAllEntry;
}

int32 RandomKindOf(int32 character) {
    if (character == BattleSettings::kRandomEntry) return 1;
    if (character == BattleSettings::kRandomAllEntry) return 2;
    return 0;
}

}  // namespace

void BattleSettings::ResetOptions() {
    Options& o = s_options;
    for (uint32& word : o.cheats) word = 0;
    o.timeLimit = 0.0f;
    s_battleMode = kGameMode_Treasure;
    o.gems = 0;
    o.leaderRule = kLeader_First;
    o.autoBalance = false;
    SetHazardOption(kHazards_On);
}

void BattleSettings::ResetForVisit() {
    ResetOptions();
    for (int32& stage : s_options.recentStages) stage = -1;
    s_options.recentStageCount = 0;
}

void BattleSettings::LoadSavedOptions() {
    if (s_options.rouletteRule != 0 || s_mode != kKind_Versus) return;
    const SaveRecord& save = g_saveRecord;
    s_battleMode =
        (save.sBattleGoal >= kGameMode_Treasure && save.sBattleGoal <= kGameMode_Roulette) ? save.sBattleGoal : 0;
    s_options.stock = save.sBattleStock;
    s_options.timeLimit = save.fBattleTimeLimit;
    s_options.suddenDeath = save.sSuddenDeath;
    s_options.gems = save.sBattleGems;
    SetHazardOption(save.uHazardsEnabled);
    s_options.itemFrequency = (save.uItemRate >= 0 && save.uItemRate <= 3) ? save.uItemRate : 2;
}

bool BattleSettings::StoreOptionsInSave(bool save) {
    if (s_mode != kKind_Versus) return false;
    SaveRecord& record = g_saveRecord;
    const int32 mode = s_options.rouletteRule != 0 ? int32(kGameMode_Roulette) : s_battleMode;
    // A roulette rule's changes are the match's, not the player's: the save keeps what they replaced.
    int32 hazards = s_hazardOption;
    const Options o = BattleRouletteEffects::WithoutRule(s_options, &hazards);
    const bool changed = record.sBattleGoal != mode || record.sBattleStock != o.stock ||
                         record.fBattleTimeLimit != o.timeLimit || record.sSuddenDeath != o.suddenDeath ||
                         record.sBattleGems != o.gems || record.uHazardsEnabled != hazards ||
                         record.uItemRate != o.itemFrequency;
    if (!changed) return false;
    record.sBattleGoal = mode;
    record.sBattleStock = o.stock;
    record.fBattleTimeLimit = o.timeLimit;
    record.sSuddenDeath = o.suddenDeath;
    record.sBattleGems = o.gems;
    record.uHazardsEnabled = hazards;
    record.uItemRate = o.itemFrequency;
    if (save && !s_options.noSave) g_saveManager.Save(false);
    return true;
}

void BattleSettings::SaveIfAllowed() {
    if (!s_options.noSave) g_saveManager.Save(false);
}

void BattleSettings::ClearSlot(int32 index, bool keepWins) {
    Slot* slot = GetSlot(index);
    if (!slot) return;
    slot->previousCharacter = slot->character;
    slot->character = kNoCharacter;
    slot->palette = -1;
    for (int32& entry : slot->paletteEntries) entry = -1;
    slot->randomKind = 0;
    slot->computerLevel = 0;
    slot->temporary = 0;
    slot->controllerFlag = 0;
    slot->team = 0;
    slot->lastPlacement = -1;
    slot->lastStoryPlacing = -1;
    slot->activeCharacter = kNoCharacter;
    slot->healthAdjustment = 0;
    slot->secondAdjustment = 0;
    slot->costume = BattleCostumeTable::kNoCostume;
    if (!keepWins) {
        slot->winCount = 0;
        slot->autoBalanceLevel = 0;
        slot->quoteCounter = 0;
    }
}

void BattleSettings::LoadCharacterEntries() {
    const int32 rows = BattleCharacterTable::GetEntryCount();
    s_entryCount = rows > 0 ? (rows < kCharacterEntryMax ? rows : kCharacterEntryMax) : kDefaultEntryCount;
    const bool enableColumn = BattleCharacterTable::HasEntryColumn(BattleCharacterTable::kEnableColumn);
    const bool idColumn = BattleCharacterTable::HasEntryColumn(BattleCharacterTable::kIdColumn);
    for (int32 i = 0; i < kCharacterEntryMax; ++i) {
        s_characterIds[i] = i;
        if (i >= s_entryCount) {
            s_availability[i] = kNotShown;
            continue;
        }
        if (idColumn) {
            const char* id = BattleCharacterTable::GetEntryCell(i, BattleCharacterTable::kIdColumn);
            if (id) s_characterIds[i] = std::atoi(id);
        }
        const char* enable =
            enableColumn ? BattleCharacterTable::GetEntryCell(i, BattleCharacterTable::kEnableColumn) : nullptr;
        if (enable && std::atoi(enable) == 0) {
            s_availability[i] = kNotShown;
        } else if (!IsRandomEntry(i) && BattleUnlocks::IsCharacterLocked(s_characterIds[i])) {
            s_availability[i] = kShownLocked;
        } else {
            s_availability[i] = kAvailable;
        }
    }
    // A slot kept from an earlier table that this one does not reach holds no fighter; choices
    // outside what the record can mean are dropped rather than used as indices.
    for (Slot& slot : s_slots) {
        if (slot.character >= s_entryCount || slot.character < kNoCharacter) slot.character = kNoCharacter;
        if (slot.palette < -1 || slot.palette >= kPaletteChoices) slot.palette = -1;
        for (int32& entry : slot.paletteEntries) {
            if (entry < -1 || entry >= kPaletteChoices) entry = -1;
        }
        if (slot.inputLayout < -1 || slot.inputLayout >= kBattlePresetCount) slot.inputLayout = -1;
    }
    RefreshStageStatus();
}

void BattleSettings::ReleaseCharacterTables() { BattleCharacterTable::Release(); }

int32 BattleSettings::GetCharacterAvailability(int32 entry) {
    return (entry >= 0 && entry < s_entryCount) ? s_availability[entry] : kNotShown;
}

void BattleSettings::SetCharacterAvailability(int32 entry, int32 value) {
    if (entry >= 0 && entry < kCharacterEntryMax && value >= kShownLocked && value <= kAvailable)
        s_availability[entry] = value;
}

void BattleSettings::ResolveRandomCharacter(int32 index, bool final) {
    Slot* slot = GetSlot(index);
    if (!slot) return;
    if (IsRandomEntry(slot->character)) slot->randomKind = RandomKindOf(slot->character);
    if (slot->randomKind == 0 || slot->character == kNoCharacter) return;
    int32 choices[kCharacterEntryMax];
    int32 count = 0;
    for (int32 i = 0; i < s_entryCount; ++i) {
        if (IsRandomEntry(i)) continue;
        const int32 a = s_availability[i];
        if (a == kAvailable || (slot->randomKind == 2 && a == kShownLocked)) choices[count++] = i;
    }
    if (count == 0) return;
    slot->character = choices[tbRandom::Next() % uint32(count)];
    if (final) slot->activeCharacter = slot->character;
}

bool BattleSettings::SetPlayerCharacterData(int32 index, const char** iconBundle, int32* paletteIndex, f32* animSpeed,
                                            bool confirmed) {
    (void)confirmed;
    const Slot* slot = GetSlot(index);
    if (!slot || slot->character == kNoCharacter) return false;
    const int32 c = slot->character;
    if (iconBundle) *iconBundle = BattleCharacterTable::GetEntryCell(c, BattleCharacterTable::kIconColumn);
    if (paletteIndex) *paletteIndex = GetSlotPaletteIndex(index);
    const bool locked = GetCharacterAvailability(c) == kShownLocked;
    if (animSpeed) *animSpeed = locked ? 0.0f : 1.0f;
    return true;
}

const char* BattleSettings::GetSlotArtBundle(int32 index) {
    const Slot* slot = GetSlot(index);
    if (!slot || slot->character == kNoCharacter) return nullptr;
    return BattleCharacterTable::GetEntryCell(slot->character, BattleCharacterTable::kPortraitColumn);
}

const char* BattleSettings::GetCharacterSpeaker(int32 character) {
    return BattleCharacterTable::GetEntryCell(character, BattleCharacterTable::kSpeakerColumn);
}

const char* BattleSettings::PickVictoryLine(int32 index) {
    Slot* slot = GetSlot(index);
    if (!slot || slot->character < 0) return nullptr;
    static char s_lines[kVictoryLineMax][32];
    int32 count = 0;
    for (int32 n = 0; n < kVictoryLineMax; ++n) {
        std::snprintf(s_lines[count], sizeof(s_lines[count]), kVictoryLineKey, int(slot->character), int(n));
        if (DialogueManager::GetInstance().HasRow(s_lines[count])) ++count;
    }
    if (count == 0) return nullptr;
    ++slot->quoteCounter;
    return s_lines[tbRandom::Next() % uint32(count)];
}

const char* BattleSettings::GetCharacterName(int32 character) {
    const char* key = GetCharacterSpeaker(character);
    if (!key) return nullptr;
    const DialogueSpeaker* row = DialogueManager::GetInstance().FindRowByKey(tbHash::HashString(key));
    return (row && row->displayName && row->displayName[0]) ? row->displayName : nullptr;
}

void BattleSettings::GetPaletteCounts(int32 index, int32 character, int32* count, int32* variants, bool teamPlay) {
    (void)index;
    (void)teamPlay;
    const bool fighter = character >= 0 && character < kCharacterCount && GetCharacterPalette(character) >= 0;
    if (count) *count = fighter ? kPaletteChoices : 1;
    if (variants) *variants = 1;
}

int32 BattleSettings::GetSlotPaletteIndex(int32 index) {
    const Slot* slot = GetSlot(index);
    if (!slot || slot->character == kNoCharacter) return 0;
    const int32 base = GetCharacterPalette(slot->character);
    if (base < 0) return -1;
    return base + (slot->palette > 0 ? slot->palette : 0);
}

int32 BattleSettings::GetMatchPaletteIndex(int32 index) {
    const Slot* slot = GetSlot(index);
    if (!slot || slot->character == kNoCharacter) return -1;
    const int32 base = GetCharacterPalette(slot->character);
    if (base < 0) return -1;
    // The choices the lower slots of this fighter end up with, each resolved the same way.
    bool taken[kPaletteChoices] = {};
    int32 choice = 0;
    for (int32 i = 0; i <= index; ++i) {
        const Slot* other = GetSlot(i);
        if (other->character != slot->character) continue;
        choice = other->palette > 0 ? other->palette % kPaletteChoices : 0;
        for (int32 n = 0; n < kPaletteChoices && taken[choice]; ++n) choice = (choice + 1) % kPaletteChoices;
        taken[choice] = true;
    }
    return base + choice;
}

namespace {

/// Whether another slot with the same fighter holds palette choice `choice`.
bool PaletteTaken(int32 index, int32 character, int32 choice) {
    for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
        const BattleSettings::Slot* other = BattleSettings::GetSlot(i);
        if (i == index || other->character != character) continue;
        if ((other->palette < 0 ? 0 : other->palette) == choice) return true;
    }
    return false;
}

}  // namespace

void BattleSettings::RefreshSlotPalette(int32 index, bool confirmed) {
    (void)confirmed;
    Slot* slot = GetSlot(index);
    TB_ASSERT(slot && slot->character >= 0, "nPlayerCharacter[index] >= 0");
    if (!slot || slot->character < 0) return;
    int32 count = 1;
    GetPaletteCounts(index, slot->character, &count, nullptr, AreTeamsActive());
    int32 choice = slot->palette < 0 ? 0 : slot->palette % count;
    for (int32 n = 0; n < count && PaletteTaken(index, slot->character, choice); ++n) choice = (choice + 1) % count;
    slot->palette = choice;
}

bool BattleSettings::StepPalette(int32 index, int32 step, bool keepVariant) {
    (void)keepVariant;
    Slot* slot = GetSlot(index);
    TB_ASSERT(slot && slot->character >= 0, "nPlayerCharacter[index] >= 0");
    if (!slot || slot->character < 0) return false;
    int32 count = 1;
    GetPaletteCounts(index, slot->character, &count, nullptr, AreTeamsActive());
    const int32 start = slot->palette < 0 ? 0 : slot->palette;
    const int32 dir = step < 0 ? -1 : 1;
    int32 choice = start;
    for (int32 n = 0; n < count; ++n) {
        choice = BattleSettingsWrap(choice + dir, count);
        if (choice == start) return false;
        if (!PaletteTaken(index, slot->character, choice)) {
            slot->palette = choice;
            return true;
        }
    }
    return false;
}

bool BattleSettings::StepPaletteVariant(int32 index, int32 step) {
    Slot* slot = GetSlot(index);
    TB_ASSERT(slot && slot->character >= 0, "nPlayerCharacter[index] >= 0");
    if (!slot || slot->character < 0) return false;
    int32 variants = 1;
    GetPaletteCounts(index, slot->character, nullptr, &variants, AreTeamsActive());
    (void)step;
    // Every fighter has one row of palettes: the step has nowhere to go.
    return variants > 1;
}

const char* BattleSettings::GetHealthIconName(int32 index) {
    return kHealthIcons[BattleSettingsWrap(GetColorIndex(index), kJoinSlotCount)];
}

bool BattleSettings::AreTeamsActive() {
    if (!s_teamsOn) return false;
    int32 team = -1;
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (!IsSlotPlaying(i, true)) continue;
        if (team >= 0 && s_slots[i].team != team) return true;
        team = s_slots[i].team;
    }
    return false;
}

bool BattleSettings::IsSlotInTeamPlay(int32 index) {
    const Slot* slot = GetSlot(index);
    if (!slot || !AreTeamsActive()) return false;
    if ((s_mode == kKind_Targets || s_mode == kKind_Story) && slot->character != kNoCharacter) return slot->team != 0;
    return true;
}

void BattleSettings::ShuffleTeams() {
    if (!s_options.teamShuffle) return;
    int32 playing[kJoinSlotCount];
    int32 count = 0;
    for (int32 i = 0; i < kJoinSlotCount; ++i) {
        if (IsSlotPlaying(i, true)) playing[count++] = i;
    }
    if (count < 3) return;
    for (int32 i = 0; i < kSlotCount; ++i) s_savedTeams[i] = s_slots[i].team;
    s_savedTeamsValid = true;
    // Shuffle the playing slots, then deal them into two teams.
    for (int32 i = count - 1; i > 0; --i) {
        const int32 j = int32(tbRandom::Next() % uint32(i + 1));
        const int32 t = playing[i];
        playing[i] = playing[j];
        playing[j] = t;
    }
    for (int32 i = 0; i < count; ++i) s_slots[playing[i]].team = i < count / 2 ? 1 : 2;
    s_teamsOn = true;
}

bool BattleSettings::IsRouletteActive() { return s_options.rouletteRule != 0 || s_battleMode == kGameMode_Roulette; }

void BattleSettings::ResetForRoulette() { EnterRouletteMode(); }

int32 BattleSettings::GetFirstHumanSlot() {
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (IsSlotPlaying(i, false)) return i;
    }
    return 0;
}

int32 BattleSettings::FindStageByState(int32 state) {
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) {
        if (BattleStageTable::GetStage(i).state == state) return i;
    }
    return -1;
}

int32 BattleSettings::GetStageStatus(int32 stage) {
    if (stage < 0 || stage >= BattleStageTable::kStageCount) return 0;
    const BattleStage& record = BattleStageTable::GetStage(stage);
    if (stage == 0) return 1;
    if (record.filterA == 0) return 0;
    return BattleUnlocks::IsStageLocked(record.state) ? 0 : 1;
}

void BattleSettings::RefreshStageStatus() {
    const int32 stage = s_options.selectedStage;
    if (stage < 0 || stage >= BattleStageTable::kStageCount || GetStageStatus(stage) == 0)
        s_options.selectedStage = FindStageByState(GAMESTATE_BATTLE_COLOSSEUM);
}

int32 BattleSettings::PickRandomStage(int32 filterA, int32 filterB) {
    int32 fresh[BattleStageTable::kStageCount], any[BattleStageTable::kStageCount];
    int32 freshCount = 0, anyCount = 0;
    for (int32 i = 1; i < BattleStageTable::kStageCount; ++i) {
        const BattleStage& stage = BattleStageTable::GetStage(i);
        if (GetStageStatus(i) == 0) continue;
        if ((filterA != 0 && stage.filterA != filterA) || (filterB != 0 && stage.filterB != filterB)) continue;
        any[anyCount++] = i;
        bool recent = false;
        for (int32 r = 0; r < s_options.recentStageCount; ++r) recent = recent || s_options.recentStages[r] == i;
        if (!recent) fresh[freshCount++] = i;
    }
    if (freshCount > 0) return fresh[tbRandom::Next() % uint32(freshCount)];
    return anyCount > 0 ? any[tbRandom::Next() % uint32(anyCount)] : -1;
}

void BattleSettings::RecordPlayedStage(int32 stage) {
    if (stage <= 0 || stage >= BattleStageTable::kStageCount) return;
    Options& o = s_options;
    for (int32 i = kRecentStageMax - 1; i > 0; --i) o.recentStages[i] = o.recentStages[i - 1];
    o.recentStages[0] = stage;
    if (o.recentStageCount < kRecentStageMax) ++o.recentStageCount;
}

void BattleSettings::MarkNewCharactersSeen(uint64 mask) {
    g_saveRecord.uBattleCharsUnlocked |= uint32(mask & 0xFFFFFFFFu);
    LoadCharacterEntries();
}

void BattleSettings::MarkNewStagesSeen(uint64 mask) {
    g_saveRecord.uBattleStagesReveal &= ~mask;
    g_saveRecord.uBattleStagesSeen |= mask;
    RefreshStageStatus();
}

void BattleSettings::RecordPlayerChannels() {
    if (!tbInput::Exists()) return;
    for (int32 i = 0; i < kJoinSlotCount; ++i) s_slots[i].channel = tbInput::GetPlayerChannel(i);
}

void BattleSettings::RestoreControllers() {
    if (!tbInput::Exists()) return;
    for (int32 i = 0; i < kJoinSlotCount; ++i) {
        if (s_slots[i].channel >= 0) tbInput::SetPlayerChannel(i, s_slots[i].channel);
    }
}

void BattleSettings::CloseStoryProgress() {
    // The story run starts again from its first stage on the next visit.
    s_options.setupReturn = 0;
}

void BattleSettings::SetDemoOptions() {
    ResetOptions();
    s_battleMode = kGameMode_Treasure;
    s_options.stock = 3;
    s_options.timeLimit = 3.0f;
    s_options.itemFrequency = 2;
    s_options.noSave = true;
}

// ---- teams, roulette rules, items and cheats ------------------------------------------------

void BattleSettings::SaveTeamWords() {
    for (int32 i = 0; i < kSlotCount; ++i) s_savedTeams[i] = s_slots[i].team;
    s_savedTeamsValid = true;
}

void BattleSettings::EnterRouletteMode() {
    BattleRouletteEffects::RestoreSetup();
    if (s_savedTeamsValid) {
        for (int32 i = 0; i < kSlotCount; ++i) s_slots[i].team = s_savedTeams[i];
    }
    s_battleMode = kGameMode_Roulette;
    s_options.rouletteRule = 0;
    for (Slot& slot : s_slots) slot.team = 0;
}

void BattleSettings::ApplyTeamPalettes() {
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (s_slots[i].character >= 0) RefreshSlotPalette(i, true);
    }
}

f32 BattleSettings::GetRouletteRuleWeight(int32 rule) {
    if (!BattleRouletteRules::IsRule(rule)) return 0.0f;
    if (rule == BattleRouletteRules::kRule_Omega) {
        const int32 flat = FindStageByState(GAMESTATE_BATTLE_COLOSSEUM_FLAT);
        const int32 flatSmall = FindStageByState(GAMESTATE_BATTLE_COLOSSEUM_FLAT_SMALL);
        if (GetStageStatus(flat) != 1 && GetStageStatus(flatSmall) != 1) return 0.0f;
    }
    return BattleRouletteRules::Get(rule).weight;
}

int32 BattleSettings::GetRouletteRuleUses(int32 rule) {
    if (rule < 0 || rule >= kRouletteRuleCount) return 0;
    return s_options.rouletteUses[rule];
}

const char* BattleSettings::GetRouletteRuleKey(int32 rule) { return BattleRouletteRules::Get(rule).key; }

void BattleSettings::SetRouletteRule(int32 rule) {
    s_options.rouletteRule = BattleRouletteRules::IsRule(rule) ? rule : 0;
    ApplyRouletteRule();
}

void BattleSettings::ApplyRouletteRule() { BattleRouletteEffects::ApplySetup(s_options.rouletteRule); }

bool BattleSettings::IsItemEnabled(int32 itemId) {
    if (itemId < 0 || itemId >= 32) return false;
    const uint32 bit = 1u << uint32(itemId);
    return (s_options.itemEnableMask & bit) && (s_options.itemAvailableMask & bit);
}

void BattleSettings::SetItemEnabled(int32 itemId, bool on) {
    if (itemId < 0 || itemId >= 32) return;
    const uint32 bit = 1u << uint32(itemId);
    s_options.itemEnableMask = on ? (s_options.itemEnableMask | bit) : (s_options.itemEnableMask & ~bit);
}

bool BattleSettings::IsCheatSet(int32 bit) {
    if (bit < 0 || bit >= kCheatBitCount) return false;
    return (s_options.cheats[bit / 32] >> uint32(bit % 32)) & 1u;
}

void BattleSettings::SetCheat(int32 bit, bool on) {
    if (bit < 0 || bit >= kCheatBitCount) return;
    const uint32 mask = 1u << uint32(bit % 32);
    uint32& word = s_options.cheats[bit / 32];
    word = on ? (word | mask) : (word & ~mask);
}

bool BattleSettings::IsAnyCheatSet() {
    for (uint32 word : s_options.cheats) {
        if (word) return true;
    }
    return false;
}

void BattleSettings::ClearCheats() {
    for (uint32& word : s_options.cheats) word = 0;
}

uint32 BattleSettings::s_sessionTargetScores[BattleSettings::kTargetScoreCount] = {};

uint32 BattleSettings::GetTargetHighScore(int32 index, bool saved) {
    if (index < 0 || index >= kTargetScoreCount) return 0;
    return saved ? g_saveRecord.uBattleTargetBestScores[index] : s_sessionTargetScores[index];
}

void BattleSettings::SetTargetHighScore(int32 index, bool saved, uint32 value) {
    if (index < 0 || index >= kTargetScoreCount) return;
    if (saved)
        g_saveRecord.uBattleTargetBestScores[index] = value;
    else
        s_sessionTargetScores[index] = value;
}
