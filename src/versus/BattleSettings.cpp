#include "versus/BattleSettings.h"

#include "math/tbRandom.h"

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
/// has none.
constexpr int32 kCharacterPalettes[BattleSettings::kCharacterCount] = {
    1279, 1323, 1327, 1296, 1309, 1283, 1305, 1291, 1318, 1301,
    1313, 1287, 1331, 1337, 1167, 1184, 1150, 1037, -1,   -1};

int32 BattleSettingsWrap(int32 value, int32 count) { return ((value % count) + count) % count; }

constexpr int32 kTeamPalettes[BattleSettings::kSlotCount] = {780, 779, 782, 781, 1076, 1077, 1078, 1079};
constexpr int32 kOverheadPalettes[BattleSettings::kSlotCount] = {1352, 1351, 1354, 1353, 1355, 1356, 1357, 1358};
constexpr int32 kWrapPalettes[BattleSettings::kSlotCount] = {971, 970, 973, 972, 1084, 1085, 1086, 1087};
constexpr int32 kBombPalettes[BattleSettings::kSlotCount] = {1023, 1022, 1025, 1024, 1089, 1090, 1091, 1092};

}  // namespace

int32 BattleSettings::s_mode = 0;
int32 BattleSettings::s_battleMode = 0;
bool BattleSettings::s_teamsOn = false;
bool BattleSettings::s_displayOn = true;
BattleSettings::PracticeOptions BattleSettings::s_practice;

int32 BattleSettings::GetTeamOrSlot(int32 index) {
    const Slot* slot = GetSlot(index);
    if (!slot) return 0;
    return s_teamsOn ? slot->team : index;
}

int32 BattleSettings::GetTeamPalette(int32 index) { return kTeamPalettes[GetTeamOrSlot(index)]; }
int32 BattleSettings::GetOverheadPalette(int32 index) { return kOverheadPalettes[GetTeamOrSlot(index)]; }
int32 BattleSettings::GetWrapPalette(int32 index) { return kWrapPalettes[GetTeamOrSlot(index)]; }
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

void BattleSettings::SetSlotCharacter(int32 index, int32 character) {
    Slot* slot = GetSlot(index);
    if (!slot) return;
    slot->character = (character >= 0 && character < kCharacterCount) ? character : kNoCharacter;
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
    s_teamsOn = false;
    s_displayOn = true;
    s_practice = PracticeOptions();
    for (int32 i = 0; i < kSlotCount; ++i) {
        s_slots[i] = Slot();
        s_slots[i].color = i;
    }
}

int32 BattleSettings::GetStockCount(int32 index) {
    const Slot* slot = GetSlot(index);
    return slot ? slot->stock : 0;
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
    if (count) *count = 0;
    return nullptr;
}
