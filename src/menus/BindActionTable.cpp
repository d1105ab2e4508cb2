#include "menus/BindActionTable.h"

#include "core/tbAssert.h"
#include "framework/GameEdition.h"
#include "framework/HeroTypeDefs.h"
#include "framework/InputConfig.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"

namespace BindActionTable {
namespace {

constexpr BindAction kBindActions[kBindActionCount] = {
    {"controls_dir_up", "up", nullptr, "up", 0, true, false},
    {"controls_dir_down", "down", nullptr, "down", 1, true, false},
    {"controls_dir_left", "left", nullptr, "left", 2, true, false},
    {"controls_dir_right", "right", nullptr, "right", 3, true, false},
    {"controls_button_jump", "a", nullptr, "buttonA", 4, true, true},
    {"controls_button_attack", "b", nullptr, "buttonB", 5, true, true},
    {"controls_button_subweapon", "blank", "c", "buttonC", 6, true, true},
    {"controls_button_subweapon_l", "blank", "l", "buttonL", 9, true, true},
    {"controls_button_subweapon_r", "blank", "r", "buttonR", 10, true, true},
    {"controls_button_inventory", "select", nullptr, "select", 7, true, true},
    {"controls_button_pause", "start", nullptr, "start", 8, true, true},
};

// Raw key indices of the engine key table: Escape, F1 to F14, the two logo keys, Backspace,
// Scroll Lock, Home, Menu, Print Screen, Pause and Application.
constexpr int32 kReservedKeys[kReservedKeyCount] = {
    5, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 121, 122, 0, 114, 93, 131, 128, 4, 126,
};
// The touch slots.
constexpr int32 kReservedPadButtons[kReservedPadButtonCount] = {26, 27, 28, 29, 30, 31};

// y, u, i, o, p, l, k, h, b, n, m.
constexpr int32 kSpareKeys[] = {68, 64, 52, 58, 59, 55, 54, 51, 45, 57, 56};
constexpr int32 kSparePadButtons[] = {4, 7, 6, 5, 8, 11, 9, 12};

InputConfig* Config() { return SaveManager::Exists() ? &SaveManager::GetInstance()->GetInputConfig() : nullptr; }

bool QuickSelect() { return g_saveRecord.uRelicQuickSelect != 0; }

bool CountsRow(int32 row) { return IsRowPresent(row); }

/// Whether an action other than `exceptRow` uses `input` in either slot.
bool UsedElsewhere(bool keyboard, const tbController* controller, int32 exceptRow, int32 input) {
    if (input < 0) return false;
    for (int32 row = 0; row < kBindActionCount; ++row) {
        if (row == exceptRow || !CountsRow(row)) continue;
        for (int32 n = 0; n < kSlotCount; ++n)
            if (controller->GetBindingCode(kBindActions[row].action, keyboard, n) == input) return true;
    }
    return false;
}

int32 RowOfBindId(uint32 bindId) {
    for (int32 row = 0; row < kBindActionCount; ++row)
        if (kBindActions[row].bindId == bindId) return row;
    return -1;
}

}  // namespace

const BindAction* GetBindActionTable() { return kBindActions; }
int32 GetBindActionCount() { return kBindActionCount; }

const char* GetBindActionText(int32 row) {
    if (row < 0 || row >= kBindActionCount) return "";
    if (kBindActions[row].bindId == kBindId_SubWeapon) return "controls_button_attack2";
    if (kBindActions[row].bindId == kBindId_SubWeaponL) return "controls_button_parry";
    return kBindActions[row].textKey;
}

const int32* GetReservedKeys() { return kReservedKeys; }
int32 GetReservedKeyCount() { return kReservedKeyCount; }
const int32* GetReservedPadButtons() { return kReservedPadButtons; }

bool IsReserved(bool keyboard, int32 input) {
    const int32* list = keyboard ? kReservedKeys : kReservedPadButtons;
    const int32 count = keyboard ? kReservedKeyCount : kReservedPadButtonCount;
    for (int32 i = 0; i < count; ++i)
        if (list[i] == input) return true;
    return false;
}

bool IsRowPresent(int32 row) {
    if (row < 0 || row >= kBindActionCount) return false;
    const uint32 id = kBindActions[row].bindId;
    return (id != kBindId_SubWeaponL && id != kBindId_SubWeaponR) || QuickSelect();
}

uint32 EmptyInput(bool keyboard) { return keyboard ? InputConfig::kNoKey : InputConfig::kNoPadInput; }

uint32 CleanInput(bool keyboard, int32 input) {
    const int32 count = keyboard ? kKeyInputCount : kPadInputCount;
    return input >= 0 && input < count ? uint32(input) : EmptyInput(keyboard);
}

bool StoreBinding(uint32 bindId, uint32 slot, uint32 input, bool keyboard) {
    InputConfig* config = Config();
    if (!config || bindId > uint32(kMaxBindId) || slot >= uint32(kSlotCount)) return false;
    uint32* target = keyboard ? (slot == 0 ? config->uInputKeyboard : config->uInputKeyboardAlt)
                              : (slot == 0 ? config->uInputGamepad : config->uInputGamepadAlt);
    target[bindId] = input;
    return true;
}

void SaveBindingsFromController(bool keyboard, const tbController* controller) {
    if (!controller) return;
    for (const BindAction& row : kBindActions) {
        for (int32 n = 0; n < kSlotCount; ++n) {
            const int32 code = controller->GetBindingCode(row.action, keyboard, n);
            StoreBinding(row.bindId, uint32(n), CleanInput(keyboard, code), keyboard);
        }
    }
}

int32 FindFreeInput(bool keyboard, const tbController* controller) {
    if (!controller) return -1;
    const int32* list = keyboard ? kSpareKeys : kSparePadButtons;
    const int32 count = keyboard ? int32(sizeof kSpareKeys / sizeof kSpareKeys[0])
                                 : int32(sizeof kSparePadButtons / sizeof kSparePadButtons[0]);
    for (int32 i = 0; i < count; ++i)
        if (!UsedElsewhere(keyboard, controller, -1, list[i])) return list[i];
    return -1;
}

void ResolveBindingConflicts(bool keyboard, tbController* controller, uint32 bindId) {
    const int32 row = RowOfBindId(bindId);
    if (!controller || row < 0) return;
    const char* action = kBindActions[row].action;
    const int32 primary = controller->GetBindingCode(action, keyboard, 0);
    if (!UsedElsewhere(keyboard, controller, row, primary)) return;
    const int32 spare = FindFreeInput(keyboard, controller);
    const uint32 moved = CleanInput(keyboard, spare);
    controller->SetBinding(action, int32(moved), keyboard, 0, false);
    StoreBinding(bindId, 0, moved, keyboard);
    const int32 alternate = controller->GetBindingCode(action, keyboard, 1);
    if (UsedElsewhere(keyboard, controller, row, alternate)) {
        const uint32 empty = EmptyInput(keyboard);
        controller->SetBinding(action, int32(empty), keyboard, 1, false);
        StoreBinding(bindId, 1, empty, keyboard);
    }
}

void ApplyControllerModeBindings(tbController* controller) {
    if (!controller || !tbInput::Exists() || !tbInput::GetDevice()) return;
    const int32 channel = int32(controller->GetChannel());
    if (channel < 0 || channel >= TB_CONTROLLERS_MAX) return;
    if (tbInput::GetDevice()->GetControllerKind(channel) != kAdaptedDeviceKind) return;
    controller->SetBinding("buttonB", int32(InputConfig::kNoPadInput), false, 1, false);
    controller->SetBinding("buttonR", 7, false, 0, false);
}

bool AnyHeroUsesStandardRelicInput() {
    // The collection holds every campaign, a single-campaign edition its own, versus none.
    if (g_gameEdition == kGameEdition_Battle) return false;
    for (uint32 hero = 0; hero < uint32(HeroTypeDefs::kHeroTypeCount); ++hero) {
        const bool inEdition = !IsSingleCampaignEdition() || GetEditionHeroType() == hero;
        if (inEdition && !(g_saveRecord.uRelicInputType & (1u << hero))) return true;
    }
    return false;
}

}  // namespace BindActionTable
