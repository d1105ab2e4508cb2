#include "framework/SongTables.h"

#include <cstdio>

#include "core/tbHash.h"
#include "framework/GameEdition.h"
#include "math/tbRandom.h"

namespace {

// first campaign (46)
constexpr SongEntry kGorvinRuzezeSongs[] = {
    {52, 0, 0},  {36, 0, 1},  {47, 0, 3},  {30, 0, 2},  {61, 0, 4},  {62, 0, 5},  {63, 0, 6},  {66, 0, 7},
    {67, 0, 8},  {59, 0, 9},  {69, 0, 10}, {37, 0, 11}, {21, 0, 12}, {28, 0, 13}, {27, 0, 14}, {16, 0, 15},
    {17, 0, 16}, {33, 0, 17}, {34, 0, 18}, {40, 0, 19}, {14, 0, 20}, {42, 0, 22}, {32, 0, 23}, {20, 0, 24},
    {48, 0, 25}, {31, 0, 26}, {57, 0, 27}, {10, 0, 28}, {39, 0, 29}, {35, 0, 30}, {38, 0, 31}, {18, 0, 32},
    {51, 0, 33}, {50, 0, 34}, {49, 0, 35}, {41, 0, 36}, {26, 0, 37}, {43, 0, 38}, {53, 0, 39}, {15, 0, 21},
    {54, 0, 40}, {56, 0, 41}, {23, 0, 42}, {22, 0, 43}, {25, 0, 44}, {19, 0, 45},
};
// alchemist (48)
constexpr SongEntry kRidizoZedoveSongs[] = {
    {52, 0, 0},  {36, 0, 1},  {47, 0, 3},  {543, 1, 4}, {61, 0, 4},   {537, 1, 3},  {534, 1, 6},  {533, 1, 7},
    {541, 1, 8}, {549, 1, 9}, {62, 0, 5},  {63, 0, 6},  {66, 0, 7},   {67, 0, 8},   {539, 1, 11}, {21, 0, 12},
    {28, 0, 13}, {16, 0, 15}, {33, 0, 17}, {34, 0, 18}, {40, 0, 19},  {14, 0, 20},  {42, 0, 22},  {32, 0, 23},
    {20, 0, 24}, {48, 0, 25}, {31, 0, 26}, {57, 0, 27}, {10, 0, 28},  {39, 0, 29},  {35, 0, 30},  {38, 0, 31},
    {18, 0, 32}, {51, 0, 33}, {50, 0, 34}, {49, 0, 35}, {41, 0, 36},  {26, 0, 37},  {43, 0, 38},  {53, 0, 39},
    {15, 0, 21}, {54, 0, 40}, {56, 0, 41}, {23, 0, 42}, {538, 1, 12}, {544, 1, 13}, {542, 1, 14}, {19, 0, 45},
};
// reaper (41)
constexpr SongEntry kDaveravEruzarSongs[] = {
    {52, 0, 0},  {36, 0, 1},   {47, 0, 3},  {760, 2, 20}, {750, 2, 17}, {748, 2, 11}, {759, 2, 22},
    {69, 0, 10}, {755, 2, 6},  {0, 2, 12},  {14, 0, 20},  {6, 2, 13},   {32, 0, 23},  {8, 2, 15},
    {48, 0, 25}, {4, 2, 9},    {57, 0, 27}, {2, 2, 7},    {39, 0, 29},  {5, 2, 10},   {38, 0, 31},
    {1, 2, 5},   {51, 0, 33},  {50, 0, 34}, {7, 2, 14},   {41, 0, 36},  {3, 2, 8},    {43, 0, 38},
    {749, 2, 4}, {752, 2, 3},  {9, 2, 16},  {15, 0, 21},  {56, 0, 41},  {23, 0, 42},  {769, 2, 24},
    {753, 2, 1}, {758, 2, 18}, {754, 2, 0}, {768, 2, 19}, {762, 2, 21}, {19, 0, 45},
};
// king, collection edition (37)
constexpr SongEntry kDoroDoduzuSongsCollection[] = {
    {52, 0, 0},   {36, 0, 1},   {47, 0, 3},   {667, 3, 0},  {644, 3, 1},  {636, 3, 2},  {647, 3, 3},  {635, 3, 4},
    {664, 3, 5},  {652, 3, 6},  {665, 3, 7},  {640, 3, 8},  {629, 3, 9},  {631, 3, 10}, {630, 3, 11}, {656, 3, 12},
    {653, 3, 13}, {657, 3, 14}, {654, 3, 15}, {659, 3, 16}, {638, 3, 17}, {663, 3, 18}, {642, 3, 19}, {661, 3, 20},
    {643, 3, 21}, {660, 3, 22}, {634, 3, 23}, {639, 3, 24}, {637, 3, 25}, {649, 3, 26}, {650, 3, 27}, {641, 3, 28},
    {648, 3, 29}, {23, 0, 42},  {651, 3, 30}, {669, 3, 31}, {19, 0, 45},
};
// king, single-campaign editions (70)
constexpr SongEntry kDoroDoduzuSongsSingle[] = {
    {52, 0, 0},   {36, 0, 1},   {47, 0, 3},   {667, 3, 0},  {644, 3, 1},  {636, 3, 2},  {647, 3, 3},  {635, 3, 4},
    {664, 3, 5},  {652, 3, 6},  {665, 3, 7},  {640, 3, 8},  {629, 3, 9},  {631, 3, 10}, {630, 3, 11}, {656, 3, 12},
    {653, 3, 13}, {657, 3, 14}, {654, 3, 15}, {659, 3, 16}, {638, 3, 17}, {663, 3, 18}, {642, 3, 19}, {661, 3, 20},
    {643, 3, 21}, {660, 3, 22}, {634, 3, 23}, {639, 3, 24}, {637, 3, 25}, {649, 3, 26}, {650, 3, 27}, {641, 3, 28},
    {648, 3, 29}, {40, 0, 19},  {0, 2, 12},   {42, 0, 22},  {6, 2, 13},   {32, 0, 23},  {20, 0, 24},  {8, 2, 15},
    {48, 0, 25},  {31, 0, 26},  {4, 2, 9},    {57, 0, 27},  {10, 0, 28},  {2, 2, 7},    {39, 0, 29},  {35, 0, 30},
    {5, 2, 10},   {38, 0, 31},  {18, 0, 32},  {1, 2, 5},    {51, 0, 33},  {50, 0, 34},  {49, 0, 35},  {7, 2, 14},
    {41, 0, 36},  {26, 0, 37},  {3, 2, 8},    {43, 0, 38},  {27, 0, 14},  {21, 0, 12},  {53, 0, 39},  {9, 2, 16},
    {54, 0, 40},  {56, 0, 41},  {23, 0, 42},  {651, 3, 30}, {669, 3, 31}, {19, 0, 45},
};
// versus, collection edition (7)
constexpr SongEntry kBattleSongsCollection[] = {
    {853, 4, 0}, {848, 4, 1}, {846, 4, 2}, {851, 4, 3}, {847, 4, 4}, {849, 4, 5}, {71, 4, 6},
};
// versus, single-campaign editions (103)
constexpr SongEntry kBattleSongsSingle[] = {
    {853, 4, 0},  {848, 4, 1},  {846, 4, 2},  {851, 4, 3},  {847, 4, 4},  {849, 4, 5},  {533, 1, 7},  {66, 0, 7},
    {67, 0, 8},   {21, 0, 12},  {541, 1, 8},  {637, 3, 25}, {649, 3, 26}, {17, 0, 16},  {16, 0, 15},  {769, 2, 24},
    {630, 3, 11}, {635, 3, 4},  {664, 3, 5},  {652, 3, 6},  {665, 3, 7},  {629, 3, 9},  {631, 3, 10}, {656, 3, 12},
    {653, 3, 13}, {657, 3, 14}, {654, 3, 15}, {640, 3, 8},  {650, 3, 27}, {23, 0, 42},  {22, 0, 43},  {538, 1, 12},
    {754, 2, 0},  {651, 3, 30}, {54, 0, 40},  {15, 0, 21},  {753, 2, 1},  {50, 0, 34},  {51, 0, 33},  {1, 2, 5},
    {18, 0, 32},  {752, 2, 3},  {53, 0, 39},  {14, 0, 20},  {47, 0, 3},   {39, 0, 29},  {539, 1, 11}, {638, 3, 17},
    {10, 0, 28},  {2, 2, 7},    {537, 1, 3},  {43, 0, 38},  {26, 0, 37},  {3, 2, 8},    {636, 3, 2},  {647, 3, 3},
    {9, 2, 16},   {750, 2, 17}, {57, 0, 27},  {31, 0, 26},  {4, 2, 9},    {48, 0, 25},  {20, 0, 24},  {8, 2, 15},
    {28, 0, 13},  {27, 0, 14},  {38, 0, 31},  {35, 0, 30},  {5, 2, 10},   {40, 0, 19},  {0, 2, 12},   {42, 0, 22},
    {6, 2, 13},   {32, 0, 23},  {749, 2, 4},  {759, 2, 22}, {534, 1, 6},  {542, 1, 14}, {37, 0, 11},  {41, 0, 36},
    {7, 2, 14},   {49, 0, 35},  {56, 0, 41},  {748, 2, 11}, {755, 2, 6},  {639, 3, 24}, {634, 3, 23}, {59, 0, 9},
    {549, 1, 9},  {71, 4, 6},   {61, 0, 4},   {62, 0, 5},   {63, 0, 6},   {644, 3, 1},  {33, 0, 17},  {34, 0, 18},
    {642, 3, 19}, {661, 3, 20}, {643, 3, 21}, {660, 3, 22}, {641, 3, 28}, {36, 0, 1},   {19, 0, 45},
};
constexpr StagePlaylist kStagePlaylists[] = {
    {"Armorer", {{533, 4}, {66, 2}, {67, 2}, {21, 4}, {541, 1}, {-1, 0}}},
    {"Hawfel", {{637, 4}, {649, 4}, {652, 3}, {653, 2}, {-1, 0}}},
    {"Campfire", {{17, 4}, {16, 4}, {769, 2}, {-1, 0}}},
    {"CardHouse",
     {{630, 4},
      {635, 4},
      {664, 2},
      {652, 2},
      {665, 2},
      {629, 2},
      {631, 2},
      {656, 2},
      {653, 2},
      {657, 2},
      {654, 2},
      {640, 2},
      {-1, 0}}},
    {"CelestialPlane",
     {{650, 4},
      {23, 2},
      {22, 3},
      {538, 4},
      {754, 4},
      {651, 4},
      {54, 2},
      {15, 2},
      {753, 2},
      {769, 2},
      {654, 1},
      {-1, 0}}},
    {"GearworkSpire", {{50, 1}, {51, 1}, {1, 1}, {18, 1}, {-1, 0}}},
    {"Colosseum", {{849, 4}, {752, 2}, {53, 2}, {54, 1}, {14, 2}, {15, 2}, {769, 2}, {47, 2}, {-1, 0}}},
    {"Blastworks", {{39, 2}, {539, 2}, {638, 2}, {10, 2}, {2, 2}, {537, 1}, {-1, 0}}},
    {"SkyGalleon", {{43, 4}, {26, 2}, {3, 2}, {-1, 0}}},
    {"SkyGalleonSkiffs", {{26, 3}, {3, 3}, {43, 2}, {636, 2}, {647, 2}, {-1, 0}}},
    {"GigaMirror",
     {{753, 4}, {754, 4}, {23, 3}, {22, 4}, {538, 3}, {651, 3}, {15, 2}, {769, 3}, {9, 1}, {54, 1}, {750, 2}, {-1, 0}}},
    {"BrassNarwhal", {{57, 3}, {31, 2}, {4, 2}, {-1, 0}}},
    {"Ossuary", {{48, 4}, {20, 3}, {8, 3}, {28, 1}, {27, 2}, {-1, 0}}},
    {"CinderCitadel", {{38, 4}, {35, 2}, {5, 2}, {664, 1}, {656, 1}, {-1, 0}}},
    {"Plains", {{14, 5}, {40, 4}, {0, 3}, {15, 3}, {21, 2}, {749, 1}, {-1, 0}}},
    {"Vuvavaruv", {{42, 2}, {6, 2}, {32, 2}, {630, 1}, {-1, 0}}},
    {"ProvingGrounds", {{21, 3}, {749, 1}, {752, 1}, {759, 1}, {28, 1}, {27, 2}, {-1, 0}}},
    {"Brewhall",
     {{537, 6}, {534, 4}, {542, 4}, {539, 3}, {638, 3}, {541, 1}, {37, 1}, {664, 2}, {10, 1}, {2, 1}, {-1, 0}}},
    {"DerelictFrigate", {{41, 3}, {7, 2}, {49, 2}, {-1, 0}}},
    {"Targets", {{638, 5}, {849, 3}, {40, 2}, {21, 2}, {637, 2}, {-1, 0}}},
    {"TowerHub", {{750, 4}, {749, 3}, {752, 3}, {748, 3}, {759, 3}, {657, 2}, {665, 3}, {753, 1}, {755, 3}, {-1, 0}}},
    {"TowerOfEnd",
     {{23, 3}, {53, 2}, {54, 2}, {9, 2}, {56, 1}, {657, 1}, {665, 2}, {748, 2}, {759, 2}, {769, 2}, {753, 2}, {-1, 0}}},
    {"VevavuzuPond", {{639, 10}, {59, 10}, {549, 10}, {634, 7}, {661, 5}, {71, 1}, {-1, 0}}},
    {"VevavuzuCave", {{634, 11}, {639, 11}, {59, 8}, {549, 8}, {661, 5}, {71, 1}, {-1, 0}}},
    {"Village", {{61, 5}, {62, 3}, {63, 3}, {533, 3}, {21, 3}, {37, 1}, {541, 2}, {644, 3}, {-1, 0}}},
    {"AdventureMap", {{848, 4}, {47, 1}, {33, 2}, {34, 1}, {642, 1}, {661, 1}, {643, 1}, {660, 1}, {-1, 0}}},
};

constexpr MealTicketStage kMealTicketStages[] = {{0, 13}, {1, 14}, {4, 21}, {3, 18}, {2, 17},
                                                 {7, 16}, {8, 19}, {6, 15}, {5, 20}};

constexpr SongEntry kNoSong = {-1, 0, 0};
constexpr StagePlaylist kNoPlaylist = {"",
                                       {{-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0},
                                        {-1, 0}}};
constexpr MealTicketStage kNoMealTicket = {-1, -1};

constexpr const char* kSongNameFormats[] = {"songscroll_%i_name", "songscroll_pl_%i_name", "songscroll_ddvk_%i_name",
                                            "songscroll_zvk_%i_name", "songscroll_battle_%i_name"};

template <typename T, size_t N>
const T& At(const T (&list)[N], int32 index, const T& none) {
    return index >= 0 && size_t(index) < N ? list[index] : none;
}

template <typename T, size_t N>
constexpr int32 Count(const T (&)[N]) {
    return int32(N);
}

}  // namespace

namespace SongTables {

const SongEntry& GetGorvinRuzezeSong(int32 index) { return At(kGorvinRuzezeSongs, index, kNoSong); }
int32 GetGorvinRuzezeSongCount() { return Count(kGorvinRuzezeSongs); }
const SongEntry& GetRidizoZedoveSong(int32 index) { return At(kRidizoZedoveSongs, index, kNoSong); }
int32 GetRidizoZedoveSongCount() { return Count(kRidizoZedoveSongs); }
const SongEntry& GetDaveravEruzarSong(int32 index) { return At(kDaveravEruzarSongs, index, kNoSong); }
int32 GetDaveravEruzarSongCount() { return Count(kDaveravEruzarSongs); }

const SongEntry& GetDoroDoduzuSong(int32 index) {
    return IsSingleCampaignEdition() ? At(kDoroDoduzuSongsSingle, index, kNoSong)
                                     : At(kDoroDoduzuSongsCollection, index, kNoSong);
}
int32 GetDoroDoduzuSongCount() {
    return IsSingleCampaignEdition() ? Count(kDoroDoduzuSongsSingle) : Count(kDoroDoduzuSongsCollection);
}

const SongEntry& GetBattleSong(int32 index) {
    return IsSingleCampaignEdition() ? At(kBattleSongsSingle, index, kNoSong)
                                     : At(kBattleSongsCollection, index, kNoSong);
}
int32 GetBattleSongCount() {
    return IsSingleCampaignEdition() ? Count(kBattleSongsSingle) : Count(kBattleSongsCollection);
}

const StagePlaylist& GetStagePlaylist(int32 index) { return At(kStagePlaylists, index, kNoPlaylist); }
int32 GetStagePlaylistCount() { return Count(kStagePlaylists); }
const MealTicketStage& GetMealTicketStage(int32 index) { return At(kMealTicketStages, index, kNoMealTicket); }
int32 GetMealTicketStageCount() { return Count(kMealTicketStages); }

bool GetSongNameKey(const SongEntry& entry, char* out, size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    if (entry.musicId < 0 || entry.songSet < 0 || entry.songSet >= Count(kSongNameFormats)) return false;
    const int written = std::snprintf(out, size, kSongNameFormats[entry.songSet], int(entry.songNumber + 1));
    return written > 0 && size_t(written) < size;
}

bool FindSongNameKey(int32 musicId, char* out, size_t size) {
    if (out && size > 0) out[0] = '\0';
    if (musicId < 0) return false;
    using Lookup = const SongEntry& (*)(int32);
    using Counter = int32 (*)();
    const struct {
        Lookup get;
        Counter count;
    } lists[] = {{&GetBattleSong, &GetBattleSongCount},
                 {&GetGorvinRuzezeSong, &GetGorvinRuzezeSongCount},
                 {&GetRidizoZedoveSong, &GetRidizoZedoveSongCount},
                 {&GetDaveravEruzarSong, &GetDaveravEruzarSongCount},
                 {&GetDoroDoduzuSong, &GetDoroDoduzuSongCount}};
    for (const auto& list : lists) {
        for (int32 i = 0; i < list.count(); ++i) {
            const SongEntry& entry = list.get(i);
            if (entry.musicId == musicId) return GetSongNameKey(entry, out, size);
        }
    }
    return false;
}

const StagePlaylist* FindStagePlaylist(uint32 nameHash) {
    for (const StagePlaylist& playlist : kStagePlaylists) {
        if (tbHash::HashString(playlist.name) == nameHash) return &playlist;
    }
    return nullptr;
}

namespace {
uint32 TotalWeight(const StagePlaylist& playlist) {
    uint32 sum = 0;
    for (const StagePlaylist::Pair& pair : playlist.pairs) {
        if (pair.musicId >= 0 && pair.weight > 0) sum += uint32(pair.weight);
    }
    return sum;
}
}  // namespace

int32 PickFromPlaylist(const StagePlaylist& playlist, uint32 random) {
    const uint32 sum = TotalWeight(playlist);
    if (sum == 0) return -1;
    uint32 r = random % sum;
    for (const StagePlaylist::Pair& pair : playlist.pairs) {
        if (pair.musicId < 0 || pair.weight <= 0) continue;
        if (uint32(pair.weight) > r) return pair.musicId;
        r -= uint32(pair.weight);
    }
    return -1;
}

int32 PickStageMusic(uint32 nameHash) {
    const StagePlaylist* playlist = FindStagePlaylist(nameHash);
    if (!playlist || TotalWeight(*playlist) == 0) return -1;
    return PickFromPlaylist(*playlist, tbRandom::Next());
}

}  // namespace SongTables
