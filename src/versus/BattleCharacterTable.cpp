#include "versus/BattleCharacterTable.h"

#include <cstdlib>

#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "data/tbStringTable.h"
#include "data/tbStringTableFormat.h"
#include "system/tbPlatform.h"

const char* const BattleCharacterAttributes::kKeyNames[kKeyCount] = {
    "Health",        "Hit Type",      "Walk Speed",     "Walk Accel",   "Walk Decel",
    "Skid Decel",    "Skid Time",     "Dash Speed",     "Jump Vel",     "Jump Break Vel",
    "Jump Hold Min", "Jump Hold Max", "Air Jump Count", "Air Jump Vel", "Jump Hold Float"};

namespace BattleCharacterTable {
namespace {

tbStringTable s_entries;
tbStringTable s_attributes;

/// The table loaded on first use; null (logged once per miss) when the file is not there.
const tbStringTableFormat* TableOf(tbStringTable& table, const char* path) {
    if (!table.IsLoaded()) {
        if (!tbFileReader::IsAvailable(path)) {
            tbLog("BattleCharacterTable: no \"%s\"\n", path);
            return nullptr;
        }
        table.Load(path, tbPlatform::GetInstance().GetLanguage());
    }
    return table.IsLoaded() ? table.GetFormat() : nullptr;
}

bool HasRow(const tbStringTableFormat* table, int32 row) { return row >= 1 && uint32(row) < table->GetRowCount(); }

}  // namespace

int32 GetEntryCount() {
    const tbStringTableFormat* table = TableOf(s_entries, kEntryTable);
    return table ? int32(table->GetRowCount()) : 0;
}

bool HasEntryColumn(const char* column) {
    const tbStringTableFormat* table = TableOf(s_entries, kEntryTable);
    return table && column && table->FindColumn(column) != tbStringTableFormat::kInvalidIndex;
}

const char* GetEntryCell(int32 entry, const char* column) {
    const tbStringTableFormat* table = TableOf(s_entries, kEntryTable);
    if (!table || entry < 0 || uint32(entry) >= table->GetRowCount() || !HasEntryColumn(column)) return nullptr;
    const char* cell = table->GetStringByColumnName(entry, column);
    return (cell && cell[0] && !tbStringTableFormat::IsErrorString(cell)) ? cell : nullptr;
}

namespace {

/// A bundle path of the entry table's `column` for character index 1 to 20 (entry + 1); null
/// (logged) when the row or the column is missing.
const char* EntryBundle(int32 characterIndex, const char* column) {
    const int32 entry = characterIndex - 1;
    if (GetEntryCount() == 0) return nullptr;
    if (entry < 0 || entry >= GetEntryCount()) {
        tbLog("BattleCharacterTable: \"%s\" has no row for character index %d\n", kEntryTable, characterIndex);
        return nullptr;
    }
    if (!HasEntryColumn(column)) {
        tbLog("BattleCharacterTable: \"%s\" has no \"%s\" column\n", kEntryTable, column);
        return nullptr;
    }
    return GetEntryCell(entry, column);
}

}  // namespace

const char* GetAnimBundle(int32 characterIndex) { return EntryBundle(characterIndex, kAnimColumn); }

const char* GetFairyBundle(int32 characterIndex) { return EntryBundle(characterIndex, kFairyAnimColumn); }

bool LoadAttributes(int32 characterIndex, BattleCharacterAttributes* out) {
    const tbStringTableFormat* table = TableOf(s_attributes, kAttributeTable);
    if (!table || !out) return false;
    if (!HasRow(table, characterIndex)) {
        tbLog("BattleCharacterTable: \"%s\" has no row %d\n", kAttributeTable, characterIndex);
        return false;
    }
    BattleCharacterAttributes row;
    for (int32 key = 0; key < BattleCharacterAttributes::kKeyCount; ++key) {
        const char* name = BattleCharacterAttributes::kKeyNames[key];
        if (table->FindColumn(name) == tbStringTableFormat::kInvalidIndex) continue;
        const char* text = table->GetStringByColumnName(characterIndex, name);
        if (text && tbStringTableFormat::IsErrorString(text)) text = nullptr;
        char* end = nullptr;
        const f32 value = text ? f32(std::strtod(text, &end)) : 0.0f;
        if (text && text[0] && end == text) {
            tbLog("BattleCharacterTable: row %d's \"%s\" of \"%s\" is no number; it reads 0\n", characterIndex, name,
                  text);
        }
        row.values[key] = (text && end != text) ? value : 0.0f;
    }
    *out = row;
    return true;
}

void Release() {
    s_entries.Release();
    s_attributes.Release();
}

}  // namespace BattleCharacterTable
