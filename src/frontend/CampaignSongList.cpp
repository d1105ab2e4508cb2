#include "frontend/CampaignSongList.h"

#include <cstdio>

#include "core/tbAssert.h"
#include "framework/SongTables.h"

namespace {

using CampaignSongList::Record;

constexpr const char* kNameFormats[CampaignSongList::kNameKindCount] = {
    "songscroll_%i_name",     "songscroll_pl_%i_name",     "songscroll_ddvk_%i_name",
    "songscroll_zvk_%i_name", "songscroll_battle_%i_name", "songscroll_brakkle_%i_name"};

/// The longest list (the versus list of the single-campaign editions).
constexpr int32 kCampaignSongListMax = 128;

using SongAt = const SongEntry& (*)(int32);
using SongCount = int32 (*)();

struct CampaignSongListSource {
    SongAt at;
    SongCount count;
};

const CampaignSongListSource kCampaignSongListSources[CampaignSongList::kKindCount] = {
    {&SongTables::GetGorvinRuzezeSong, &SongTables::GetGorvinRuzezeSongCount},
    {&SongTables::GetRidizoZedoveSong, &SongTables::GetRidizoZedoveSongCount},
    {&SongTables::GetDaveravEruzarSong, &SongTables::GetDaveravEruzarSongCount},
    {&SongTables::GetDoroDoduzuSong, &SongTables::GetDoroDoduzuSongCount},
    {&SongTables::GetBattleSong, &SongTables::GetBattleSongCount},
};

Record s_campaignSongLists[CampaignSongList::kKindCount][kCampaignSongListMax];

}  // namespace

namespace CampaignSongList {

const Record* GetList(int32 kind, int32* count) {
    *count = 0;
    if (kind < 0 || kind >= kKindCount) return nullptr;
    // The king's and the versus lists follow the edition, so the records are read each time.
    const CampaignSongListSource& source = kCampaignSongListSources[kind];
    const int32 n = source.count();
    TB_ASSERT(n <= kCampaignSongListMax);
    Record* out = s_campaignSongLists[kind];
    for (int32 i = 0; i < n && i < kCampaignSongListMax; ++i) {
        const SongEntry& entry = source.at(i);
        out[i] = {entry.musicId, entry.songSet, entry.songNumber};
    }
    *count = n < kCampaignSongListMax ? n : kCampaignSongListMax;
    return out;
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
