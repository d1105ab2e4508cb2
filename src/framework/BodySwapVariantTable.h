#pragma once

#include "core/tbTypes.h"

/// One animation bundle whose look follows a character's body-swap setting or costume: the base
/// path in column 0 and up to four variant paths, with the name hash of each (0 where a column
/// is empty).
struct BodySwapVariantRecord {
    static constexpr int32 kColumnCount = 5;
    static constexpr int32 kMaxPathLength = 64;

    int32 index;
    /// The character (0-17) whose settings choose the variant.
    int32 character;
    /// Set exactly when at least one variant column has a path.
    uint8 hasVariants;
    /// Null where a column is empty.
    const char* paths[kColumnCount];
    uint32 hashes[kColumnCount];
};

/// The 122 bundles whose look depends on a character's body or costume. Game code names records
/// by index; the body swap also finds them by the name hash of a path. Every variant path is the
/// base path without ".anb", a column's suffix and ".anb"; the table is made by that rule with
/// the program's other static data and is read-only afterwards.
class BodySwapVariantTable {
public:
    static constexpr int32 kRecordCount = 122;

    /// Column 1 shows the other body, 2 and 3 the costumes.
    enum Column : int32 { kColumn_Base = 0, kColumn_Swap = 1, kColumn_Costume = 2, kColumn_Fish = 3 };

    /// Null for an index outside 0-121.
    static const BodySwapVariantRecord* GetRecord(int32 index);
    /// The suffix a variant column gets for a character ("BSwap", "FArm", "Fish" and the
    /// exceptions of characters 6 and 17); null for column 0 and columns past 3.
    static const char* GetSuffix(int32 column, int32 character);
    /// The first record whose base path has the hash; with anyColumn, the first whose paths of
    /// any column have it. -1 for none or a hash of 0.
    static int32 FindByHash(uint32 hash, bool anyColumn);
};
