#pragma once

#include "core/tbTypes.h"

/// What one preload item makes resident.
enum PreloadKind : uint8 {
    kPreload_End = 0,
    /// Object archive `index` (0-12), held until the level's preloading ends.
    kPreload_ObjectPak,
    /// Archive `name`: its animation list, the archive held to the end of the row.
    kPreload_AnimList,
    /// Archive `name` held to the end of the row, for the bundles after it.
    kPreload_Archive,
    /// Bundle `name`, without a palette.
    kPreload_Bundle,
    /// The entity row of type `index`.
    kPreload_Entity,
};

/// When an item applies.
enum PreloadWhen : uint8 {
    kWhen_Always = 0,
    /// The reaper or the king campaign (uPlayerType 2 or 3).
    kWhen_ReaperOrKing,
    kWhen_NotReaperOrKing,
    /// The alchemist campaign, or the alchemist's armory challenge state.
    kWhen_AlchemistOrArmoryChallenge,
    /// The gear levels: states 19, 22, 151 and 174.
    kWhen_GearworkStates,
    /// The session's flying-rat word is 0.
    kWhen_FlyingRatsFree,
    /// The king campaign's passer-by states 68 and 78.
    kWhen_PasserbyStates,
    /// The airship hub states 79 and 250.
    kWhen_AirshipStates,
    // The hero list's editions.
    kWhen_AlchemistEdition,
    kWhen_ReaperEdition,
    kWhen_KingEdition,
    kWhen_KingOrReaperEdition,
};

struct PreloadItem {
    PreloadKind kind;
    PreloadWhen when;
    int32 index;
    const char* name;
};

/// Keys first to last. The first range of a row always counts; a later {0, 0} ends the list.
struct PreloadKeyRange {
    int32 first;
    int32 last;
};

constexpr int32 kMaxPreloadKeys = 10;
constexpr int32 kMaxPreloadItems = 20;

/// One row: the keys that share it and what it makes resident, in order.
struct PreloadRow {
    PreloadKeyRange keys[kMaxPreloadKeys];
    PreloadItem items[kMaxPreloadItems];
};

constexpr int32 kPlayerPakEntryCount = 19;
constexpr int32 kEntityPreloadRowCount = 90;
constexpr int32 kStatePreloadRowCount = 71;
constexpr int32 kEndingPreloadRowCount = 4;
constexpr int32 kEatingBossCount = 8;

/// The hero archives, row i for entry i, run at boot.
extern const PreloadRow g_playerPakRows[kPlayerPakEntryCount];
/// By entity type id.
extern const PreloadRow g_entityPreloadRows[kEntityPreloadRowCount];
/// By game state.
extern const PreloadRow g_statePreloadRows[kStatePreloadRowCount];
/// The ending's assets, row i for hero type i.
extern const PreloadRow g_endingPreloadRows[kEndingPreloadRowCount];

/// The tower hub's eating bosses in choice order: the progress bit that makes one a candidate
/// and its bundle.
struct EatingBoss {
    uint64 progressBit;
    const char* bundle;
};
extern const EatingBoss g_eatingBosses[kEatingBossCount];
/// The archive the eating bosses' bundles come from.
extern const char* const g_eatingBossArchive;

/// The airship hub's backdrop archive by the backdrop level it shows.
struct AirshipBackdrop {
    int32 state;
    const char* archive;
};
constexpr int32 kAirshipBackdropCount = 15;
extern const AirshipBackdrop g_airshipBackdrops[kAirshipBackdropCount];
/// Any backdrop level outside the table.
extern const char* const g_airshipBackdropDefault;

/// The tower hub's encounter boss by the encounter state the session names.
extern const PreloadRow g_towerEncounterRows[2];

/// The row whose keys hold `key`, or null.
const PreloadRow* FindPreloadRow(const PreloadRow* rows, int32 count, int32 key);
