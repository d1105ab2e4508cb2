#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

class tbComponent;

/// Turns an NPC's "behavior" text into what it names: a few names change the NPC itself (walkers,
/// the hidden godmother, the map hint), the others build one or two behaviour components. Names
/// are compared byte for byte in the table's order and the first equal one decides; a text no
/// row has builds nothing.
class NPCBehaviorFactory {
public:
    using BuildFn = tbComponent* (*)(const NPCBehavior::Context& context);

    enum Result : int32 {
        /// Nothing matched, or the row was applied; the NPC's construction goes on.
        kResult_Continue = 0,
        /// The NPC removed itself; its construction ends at once.
        kResult_Stop = 1,
    };

    /// Applies the name of the context's spawn point ("behavior") to its NPC.
    static Result Apply(const NPCBehavior::Context& context);
    /// Applies `name`; null applies nothing.
    static Result ApplyName(const char* name, const NPCBehavior::Context& context);

    /// The row of the name, -1 when there is none.
    static int32 FindRow(const char* name);
    /// The number of components the row builds once its behaviours exist (0 for the names that
    /// change the NPC instead).
    static int32 GetComponentCount(int32 row);
    /// The row changes the NPC instead of building components.
    static bool ChangesEntity(int32 row);
};
