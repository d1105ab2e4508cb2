#pragma once

#include "core/tbTypes.h"

class tbSpawnPoint;

/// One row of the catch table: what a fishing spot can yield.
struct FishCatchDef {
    /// Matched against the spot's "FISH" and "DVK_FISH" keys.
    const char* name;
    /// Sequence in "objects/fish.anb".
    const char* animation;
    /// Seconds the line waits before a bite.
    f32 waitMin, waitMax;
    /// Seconds a bite lasts.
    f32 biteMin, biteMax;
    /// 0 when the catch is not an item.
    int32 itemId;
};

/// The catches of fishing spots.
class FishingDefines {
public:
    static constexpr int32 kCatchCount = 16;
    /// No catch.
    static constexpr int32 kCatch_None = kCatchCount;
    static constexpr int32 kCatch_Golden = 3;
    static constexpr int32 kCatch_SongScroll = 8;
    static constexpr int32 kHealthPotionItem = 65;

    /// The catch a spot's keys select: "SONG" the song scroll; in the alchemist campaign the
    /// row named by "DVK_FISH"; else the row named by "FISH" (a health potion is a golden fish
    /// outside the alchemist campaign); kCatch_None without a match.
    static int32 GetCatchKind(const tbSpawnPoint* spot);
    /// Null for kinds outside 0 to 15.
    static const FishCatchDef* GetCatchDef(int32 kind);
};

extern const FishCatchDef s_fishCatchDefs[FishingDefines::kCatchCount];
