#pragma once

#include "core/tbTypes.h"

/// The music of each campaign as the sound test lists it: per song its music event and the
/// string key its name is read under, from the song tables (the king's and the versus lists
/// by the edition).
namespace CampaignSongList {

/// List kinds, in the sound test's tab order.
enum Kind : int32 {
    kKind_First = 0,
    kKind_Alchemist = 1,
    kKind_Reaper = 2,
    kKind_King = 3,
    kKind_Versus = 4,
    kKindCount = 5,
};

/// Name-key formats of the records: one per campaign list, and the special songs' own.
enum NameKind : int32 {
    kName_First = 0,
    kName_Alchemist = 1,
    kName_Reaper = 2,
    kName_King = 3,
    kName_Versus = 4,
    kName_Special = 5,
    kNameKindCount = 6,
};

struct Record {
    int32 event;
    int32 nameKind;
    /// The key holds this number + 1.
    int32 nameNumber;
};

/// The records of list `kind` and their count (0 and null for an unknown kind).
const Record* GetList(int32 kind, int32* count);
/// The name key of a record ("songscroll_%i_name" and its kin) into `out`; false (and an empty
/// text) for an unknown name kind or a buffer too small.
bool FormatNameKey(const Record& record, char* out, int32 size);
/// Searches the five lists for `event` and writes its name key; false when no list has it.
bool FindSongNameKey(char* out, int32 size, int32 event);

}  // namespace CampaignSongList
