#pragma once

#include "core/tbTypes.h"

/// The name-cheat table: one entry per modifier flag, matched by the name hash a player types
/// (the names themselves are not shipped). Entries from kFirstCombination on also apply the
/// entries listed as their members.
struct CheatTable {
    static constexpr int32 kEntryCount = 415;
    static constexpr int32 kFirstCombination = 263;

    enum EntryFlags : uint32 {
        kDisabled = 0x01,
        kUnused = 0x02,
        kNeedsBattle = 0x04,
        kNeedsDevedid = 0x08,
        kNeedsZovaAndDevedid = 0x10,
        kNeedsDevove = 0x20,
        kKeepsAchievements = 0x40,
        kDemoMode = 0x80,
    };

    struct Entry {
        uint32 flags;
        uint32 nameHash;
    };
    struct MemberRun {
        int16 first;
        int16 count;
    };

    static const Entry kEntries[kEntryCount];
    static const int16 kMembers[];
    static const MemberRun kMemberRuns[kEntryCount - kFirstCombination];

    static bool IsCombination(int32 entry) { return entry >= kFirstCombination && entry < kEntryCount; }
    /// The members of a combination entry; count 0 for single entries.
    static const int16* GetMembers(int32 entry, int32* count);
};
