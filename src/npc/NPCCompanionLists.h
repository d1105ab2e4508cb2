#pragma once

#include "core/tbTypes.h"

class tbActor;

/// Which of the fairy companion's watched records an NPC fills, by the bundle its sprite shows:
/// the characters the companion flies to, one of each kind at a time.
class NPCCompanionLists {
public:
    static constexpr int32 kNoList = -1;

    /// The record for the bundle in that game state; kNoList for any other bundle.
    static int32 FindList(const char* bundle, int32 gameState);
    /// Makes the NPC its record's character, replacing the one there; nothing for other bundles.
    static void Register(tbActor* npc, const char* bundle, int32 gameState);
};
