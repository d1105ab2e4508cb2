#include "frontend/CampaignSongList.h"

#include <cstdio>

#include "core/tbAssert.h"
#include "frontend/SongMenu.h"

namespace {

using CampaignSongList::Record;

constexpr const char* kNameFormats[CampaignSongList::kNameKindCount] = {
    "songscroll_%i_name",     "songscroll_pl_%i_name",     "songscroll_ddvk_%i_name",
    "songscroll_zvk_%i_name", "songscroll_battle_%i_name", "songscroll_brakkle_%i_name"};

template <int32 N>
struct RecordTable {
    Record rows[N];
};

constexpr RecordTable<SongMenu::kRegularSongCount> MakeFirst() {
    RecordTable<SongMenu::kRegularSongCount> t{};
    for (int32 i = 0; i < SongMenu::kRegularSongCount; ++i)
        t.rows[i] = {SongMenu::s_songEvents[i], CampaignSongList::kName_First, i};
    return t;
}

constexpr RecordTable<SongMenu::kAlchemistSongCount> MakeAlchemist() {
    RecordTable<SongMenu::kAlchemistSongCount> t{};
    for (int32 i = 0; i < SongMenu::kAlchemistSongCount; ++i) {
        t.rows[i] = {SongMenu::s_specialSongEvents[SongMenu::kFirstAlchemistEvent + i],
                     CampaignSongList::kName_Alchemist, i};
    }
    return t;
}

constexpr RecordTable<SongMenu::kRegularSongCount> kFirst = MakeFirst();
constexpr RecordTable<SongMenu::kAlchemistSongCount> kAlchemist = MakeAlchemist();

bool s_emptyListLogged[CampaignSongList::kKindCount] = {};

}  // namespace

namespace CampaignSongList {

const Record* GetList(int32 kind, int32* count) {
    *count = 0;
    switch (kind) {
        case kKind_First: *count = SongMenu::kRegularSongCount; return kFirst.rows;
        case kKind_Alchemist: *count = SongMenu::kAlchemistSongCount; return kAlchemist.rows;
        case kKind_Reaper:
        case kKind_King:
        case kKind_Versus:
            if (!s_emptyListLogged[kind]) {
                s_emptyListLogged[kind] = true;
                tbLog("CampaignSongList: list %d holds no songs yet\n", kind);
            }
            return nullptr;
        default: return nullptr;
    }
}

bool FormatNameKey(const Record& record, char* out, int32 size) {
    if (!out || size <= 0) return false;
    out[0] = '\0';
    if (record.nameKind < 0 || record.nameKind >= kNameKindCount) return false;
    const int32 written = std::snprintf(out, size_t(size), kNameFormats[record.nameKind], record.nameNumber + 1);
    if (written < 0 || written >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool FindSongNameKey(char* out, int32 size, int32 event) {
    if (out && size > 0) out[0] = '\0';
    for (int32 kind = 0; kind < kKindCount; ++kind) {
        int32 count = 0;
        const Record* list = GetList(kind, &count);
        for (int32 i = 0; i < count; ++i) {
            if (list[i].event == event) return FormatNameKey(list[i], out, size);
        }
    }
    return false;
}

}  // namespace CampaignSongList
