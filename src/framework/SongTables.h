#pragma once

#include <cstddef>

#include "core/tbTypes.h"

/// One song of the sound test's lists: the music track and the song scroll that names it.
struct SongEntry {
    int32 musicId;  ///< -1: no entry
    int32 songSet;  ///< 0 first campaign, 1 alchemist, 2 reaper, 3 king, 4 versus
    int32 songNumber;
};

/// A stage's music, drawn by weight; a pair with a negative music id is empty.
struct StagePlaylist {
    static constexpr int32 kPairCount = 13;
    struct Pair {
        int32 musicId;
        int32 weight;
    };
    const char* name;
    Pair pairs[kPairCount];
};

/// Which stage's clearing makes a meal ticket obtainable.
struct MealTicketStage {
    int32 ticket;  ///< a bit of uMealTicketCollected
    int32 stage;
};

/// The song lists of the sound test per campaign and edition, the stages' weighted music and
/// the meal-ticket stages. Every accessor takes any index: outside its list it answers an
/// empty entry (music id -1).
namespace SongTables {

const SongEntry& GetGorvinRuzezeSong(int32 index);
int32 GetGorvinRuzezeSongCount();
const SongEntry& GetRidizoZedoveSong(int32 index);
int32 GetRidizoZedoveSongCount();
const SongEntry& GetDaveravEruzarSong(int32 index);
int32 GetDaveravEruzarSongCount();
/// The king's and the versus lists are longer in the single-campaign editions.
const SongEntry& GetDoroDoduzuSong(int32 index);
int32 GetDoroDoduzuSongCount();
const SongEntry& GetBattleSong(int32 index);
int32 GetBattleSongCount();
const StagePlaylist& GetStagePlaylist(int32 index);
int32 GetStagePlaylistCount();
const MealTicketStage& GetMealTicketStage(int32 index);
int32 GetMealTicketStageCount();

/// The string key that names a song ("songscroll_%i_name" and its per-set forms); false and
/// an empty key for an entry without a set.
bool GetSongNameKey(const SongEntry& entry, char* out, size_t size);
/// The name key of the song that plays `musicId`, looked up in the versus list and then the
/// campaigns' lists; false and an empty key when no list has it.
bool FindSongNameKey(int32 musicId, char* out, size_t size);
/// The playlist whose name hashes to `nameHash`; null when none.
const StagePlaylist* FindStagePlaylist(uint32 nameHash);
/// A music id drawn by weight with `random` (a draw of the engine's generator); -1 when the
/// playlist has no weight to draw from.
int32 PickFromPlaylist(const StagePlaylist& playlist, uint32 random);
/// The music of the playlist whose name hashes to `nameHash`, drawn with the engine-wide
/// generator; -1 (and no draw) when no playlist has that name or it has no weight.
int32 PickStageMusic(uint32 nameHash);

}  // namespace SongTables
