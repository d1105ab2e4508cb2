#pragma once

#include "core/tbTypes.h"

struct SaveData;

/// What the save data needs of the session, the heroes and the card game. The game installs
/// them at boot; each one left null gives the answer of a game without that subsystem.
struct SaveHooks {
    /// The name-cheat table index of a name hash in any edition, -1 when it is none.
    int32 (*findCheat)(uint32 nameHash) = nullptr;
    /// A slot became the working slot: player hero types, name-cheat flags, body swap.
    void (*onSlotActivated)(const SaveData& slot) = nullptr;
    /// Card rewards were granted to a slot; runs on the main thread (collection checks).
    void (*onCardsGranted)() = nullptr;
    /// The game-wide health-upgrade total of the first hero (0) or the king (3); left null, the
    /// totals keep their starting 6, which the completion rate counts against.
    uint32 (*getHealthUpgradeTotal)(uint32 heroType) = nullptr;

    static SaveHooks& Get();
};
