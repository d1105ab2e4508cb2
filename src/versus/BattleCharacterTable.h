#pragma once

#include "core/tbTypes.h"

/// A character's row of "battle/characterAttributes.stb", read by key: its base health, its hit
/// type and the movement values a fighter runs and jumps with. A key the row lacks reads 0.
struct BattleCharacterAttributes {
    enum Key : int32 {
        kHealth = 0,
        kHitType,
        kWalkSpeed,
        kWalkAccel,
        kWalkDecel,
        kSkidDecel,
        kSkidTime,
        kDashSpeed,
        kJumpVel,
        kJumpBreakVel,
        kJumpHoldMin,
        kJumpHoldMax,
        kAirJumpCount,
        kAirJumpVel,
        kJumpHoldFloat,
        kKeyCount
    };
    /// The column names, in key order.
    static const char* const kKeyNames[kKeyCount];

    f32 values[kKeyCount] = {};
    f32 Get(Key key) const { return values[key]; }
};

/// The versus character tables: "battle/characterEntry.stb" (a row per character entry: the
/// fighters 0 to 19, then the two random entries; its columns "Speaker" (the speaker key),
/// "Portrait" (the large art and the dialogue portrait), "Anim" (the fighter's bundle, whose
/// "Default" is its grid portrait), "FairyAnim" (the bundle of its fairy form), "IconAnim" (the
/// small select icon), "Enable" (0 hides the entry) and "ID" (the number the unlock table names
/// it by)) and
/// "battle/characterAttributes.stb" (a row for none, then a row per character index 1 to 20 -
/// character entry + 1 - a column per attribute key).
namespace BattleCharacterTable {

constexpr const char* kEntryTable = "battle/characterEntry.stb";
constexpr const char* kAttributeTable = "battle/characterAttributes.stb";
constexpr const char* kAnimColumn = "Anim";
/// The bundle a fighter of the character becomes in the fairy form.
constexpr const char* kFairyAnimColumn = "FairyAnim";
constexpr const char* kSpeakerColumn = "Speaker";
constexpr const char* kPortraitColumn = "Portrait";
constexpr const char* kIconColumn = "IconAnim";
constexpr const char* kEnableColumn = "Enable";
constexpr const char* kIdColumn = "ID";

/// Rows of the entry table; 0 when it is not there.
int32 GetEntryCount();
/// Whether the entry table has the column.
bool HasEntryColumn(const char* column);
/// A cell of character entry `entry` (its row); null when the table, row or column is missing or
/// the cell is empty.
const char* GetEntryCell(int32 entry, const char* column);

/// The animation bundle of character index 1 to 20 (entry index + 1); null when the table, the row or the cell
/// is missing or empty (logged).
const char* GetAnimBundle(int32 characterIndex);
/// The fairy-form bundle of character index 1 to 20, the same way.
const char* GetFairyBundle(int32 characterIndex);
/// Fills `out` from the row of character index 1 to 20: every key of the row by name, the
/// others 0. False (logged, `out` untouched) when the table or the row is missing.
bool LoadAttributes(int32 characterIndex, BattleCharacterAttributes* out);
/// Lets go of the tables (they are read again on the next question).
void Release();

}  // namespace BattleCharacterTable
