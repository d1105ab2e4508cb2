#pragma once

#include "core/tbTypes.h"

/// What one constructor argument of an entity type is: a value of the spawn request, or a
/// constant of the row.
enum EntityArgKind : uint8 {
    kEntityArg_None = 0,  ///< ends a row's list
    kEntityArg_Screen,
    kEntityArg_SpawnPoint,
    kEntityArg_Position,
    kEntityArg_Extents,
    kEntityArg_Rotation,
    kEntityArg_StoredValue,
    kEntityArg_TypeId,
    /// 1 when the extents' x is below zero (placed mirrored), else 0.
    kEntityArg_Mirrored,
    kEntityArg_ZeroVector,
    kEntityArg_Int,
    kEntityArg_Float,
};

struct EntityArg {
    EntityArgKind kind;
    int32 intValue;
    f32 floatValue;
};

constexpr int32 kMaxEntityArgs = 10;
constexpr int32 kEntityTypeCount = 468;
constexpr int32 kEntityType_Player = 1;
/// The king campaign's variant of this boss is built instead of the row's class.
constexpr int32 kEntityType_DaveravEruzarBoss = 124;

/// One entity type: the class its id builds and that class's constructor arguments in order.
/// A row without a class builds nothing.
struct EntityTypeRow {
    int32 id;
    const char* className;
    EntityArg args[kMaxEntityArgs];
};

/// Ids 1 to 468 in order: row i has id i + 1.
extern const EntityTypeRow g_entityTypes[kEntityTypeCount];
/// The spawner built for a spawn point that hands its type to an endless spawner.
extern const EntityTypeRow g_entityRedirectRow;
/// Id 124 in the king campaign.
extern const EntityTypeRow g_entityKingBossRow;
