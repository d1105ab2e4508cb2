#pragma once

#include "core/tbTypes.h"

class tbController;

/// One bindable game action of the controls page.
struct BindAction {
    const char* textKey;
    const char* glyphSequence;
    const char* letterSequence;  ///< null on rows without a letter anim
    const char* action;          ///< the controller's action name
    uint32 bindId;               ///< index into the input configuration's arrays
    bool hasAlternate;
    bool alwaysAccepts;  ///< binding this row alone may take an input another row uses
};

/// The bindable actions, the reserved inputs and the helpers that keep the controller's
/// bindings and the saved input configuration ("input.bin") in step.
namespace BindActionTable {

constexpr int32 kBindActionCount = 11;
constexpr int32 kReservedKeyCount = 24;
constexpr int32 kReservedPadButtonCount = 6;
constexpr int32 kMaxBindId = 10;
constexpr int32 kSlotCount = 2;
constexpr int32 kPadInputCount = 32;
constexpr int32 kKeyInputCount = 139;
constexpr int32 kWheelUp = 137;
constexpr int32 kWheelDown = 138;
constexpr uint32 kBindId_Attack = 5;
constexpr uint32 kBindId_SubWeapon = 6;
constexpr uint32 kBindId_SubWeaponL = 9;
constexpr uint32 kBindId_SubWeaponR = 10;
/// The controller device kind whose bindings ApplyControllerModeBindings adapts.
constexpr int32 kAdaptedDeviceKind = 3;

const BindAction* GetBindActionTable();
int32 GetBindActionCount();
/// The row's text key; the versus menus' names for bind ids 6 and 9.
const char* GetBindActionText(int32 row);
const int32* GetReservedKeys();
int32 GetReservedKeyCount();
const int32* GetReservedPadButtons();
bool IsReserved(bool keyboard, int32 input);
/// Rows with bind ids 9 and 10 exist only while the quick select is on.
bool IsRowPresent(int32 row);
uint32 EmptyInput(bool keyboard);
/// An input code read from a controller or a file: outside the device's range it is empty.
uint32 CleanInput(bool keyboard, int32 input);

/// Writes one input into the input configuration; false for a bind id above 10 or a slot
/// above 1 (nothing written).
bool StoreBinding(uint32 bindId, uint32 slot, uint32 input, bool keyboard);
/// Copies the controller's first two inputs of every action into the input configuration.
void SaveBindingsFromController(bool keyboard, const tbController* controller);
/// The first spare input no action uses, or -1.
int32 FindFreeInput(bool keyboard, const tbController* controller);
/// Moves the action's inputs off those that other actions use (stored and applied).
void ResolveBindingConflicts(bool keyboard, tbController* controller, uint32 bindId);
void ApplyControllerModeBindings(tbController* controller);
bool AnyHeroUsesStandardRelicInput();

}  // namespace BindActionTable
