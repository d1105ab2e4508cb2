#include <gtest/gtest.h>

#include "core/tbHash.h"
#include "framework/GameEdition.h"
#include "framework/SongTables.h"
#include "math/tbRandom.h"

namespace SongTablesTests {

namespace {

using namespace SongTables;

class SongTablesTest : public ::testing::Test {
protected:
    void SetUp() override { m_edition = g_gameEdition; }
    void TearDown() override { g_gameEdition = m_edition; }
    int32 m_edition = 0;
};

void ExpectSong(const SongEntry& e, int32 id, int32 set, int32 number) {
    EXPECT_EQ(e.musicId, id);
    EXPECT_EQ(e.songSet, set);
    EXPECT_EQ(e.songNumber, number);
}

TEST_F(SongTablesTest, ListsPerCampaignAndEdition) {
    g_gameEdition = kGameEdition_Collection;
    EXPECT_EQ(GetGorvinRuzezeSongCount(), 46);
    EXPECT_EQ(GetRidizoZedoveSongCount(), 48);
    EXPECT_EQ(GetDaveravEruzarSongCount(), 41);
    EXPECT_EQ(GetDoroDoduzuSongCount(), 37);
    EXPECT_EQ(GetBattleSongCount(), 7);
    ExpectSong(GetDoroDoduzuSong(36), 19, 0, 45);
    ExpectSong(GetBattleSong(6), 71, 4, 6);
    ExpectSong(GetGorvinRuzezeSong(39), 15, 0, 21);
    ExpectSong(GetRidizoZedoveSong(3), 543, 1, 4);
    ExpectSong(GetDaveravEruzarSong(9), 0, 2, 12);
    g_gameEdition = kGameEdition_Zova;
    EXPECT_EQ(GetDoroDoduzuSongCount(), 70);
    EXPECT_EQ(GetBattleSongCount(), 103);
    ExpectSong(GetDoroDoduzuSong(33), 40, 0, 19);
    ExpectSong(GetBattleSong(102), 19, 0, 45);
    ExpectSong(GetBattleSong(6), 533, 1, 7);
}

TEST_F(SongTablesTest, AnyIndexAnswersAnEntry) {
    for (int32 index : {-1, 46, 1000}) EXPECT_EQ(GetGorvinRuzezeSong(index).musicId, -1) << index;
    EXPECT_EQ(GetBattleSong(7).musicId, -1);
    EXPECT_STREQ(GetStagePlaylist(26).name, "");
    EXPECT_EQ(GetStagePlaylist(-3).pairs[0].musicId, -1);
    EXPECT_EQ(GetMealTicketStage(9).ticket, -1);
    EXPECT_EQ(GetStagePlaylistCount(), 26);
    EXPECT_EQ(GetMealTicketStageCount(), 9);
    const MealTicketStage pairs[] = {{0, 13}, {1, 14}, {4, 21}, {3, 18}, {2, 17}, {7, 16}, {8, 19}, {6, 15}, {5, 20}};
    for (int32 i = 0; i < 9; ++i) {
        EXPECT_EQ(GetMealTicketStage(i).ticket, pairs[i].ticket);
        EXPECT_EQ(GetMealTicketStage(i).stage, pairs[i].stage);
    }
}

TEST_F(SongTablesTest, SongNameKeys) {
    char key[64];
    const struct {
        SongEntry entry;
        const char* key;
    } cases[] = {
        {{853, 4, 0}, "songscroll_battle_1_name"}, {{52, 0, 0}, "songscroll_1_name"},
        {{543, 1, 4}, "songscroll_pl_5_name"},     {{0, 2, 12}, "songscroll_ddvk_13_name"},
        {{667, 3, 0}, "songscroll_zvk_1_name"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(GetSongNameKey(c.entry, key, sizeof(key)));
        EXPECT_STREQ(key, c.key);
    }
    EXPECT_FALSE(GetSongNameKey(GetGorvinRuzezeSong(-1), key, sizeof(key)));
    EXPECT_STREQ(key, "");
    EXPECT_FALSE(GetSongNameKey({853, 4, 0}, key, 8));  // does not fit: refused, not cut short
}

TEST_F(SongTablesTest, PlaylistsEndAtTheirFirstEmptyPair) {
    const StagePlaylist* plains = FindStagePlaylist(tbHash::HashString("Plains"));
    ASSERT_NE(plains, nullptr);
    const StagePlaylist::Pair want[] = {{14, 5}, {40, 4}, {0, 3}, {15, 3}, {21, 2}, {749, 1}, {-1, 0}};
    for (int32 i = 0; i < 7; ++i) {
        EXPECT_EQ(plains->pairs[i].musicId, want[i].musicId);
        EXPECT_EQ(plains->pairs[i].weight, want[i].weight);
    }
    EXPECT_EQ(FindStagePlaylist(tbHash::HashString("Nowhere")), nullptr);
    EXPECT_EQ(PickStageMusic(tbHash::HashString("Nowhere")), -1);
    EXPECT_STREQ(GetStagePlaylist(3).name, "CardHouse");
    EXPECT_EQ(GetStagePlaylist(3).pairs[11].musicId, 640);
}

TEST_F(SongTablesTest, DrawsFollowTheWeights) {
    const StagePlaylist& spire = *FindStagePlaylist(tbHash::HashString("GearworkSpire"));
    // Each draw value lands on the pair whose weight range holds it.
    const int32 spireIds[] = {50, 51, 1, 18};
    for (uint32 r = 0; r < 8; ++r) EXPECT_EQ(PickFromPlaylist(spire, r), spireIds[r % 4]) << r;
    const StagePlaylist& pond = *FindStagePlaylist(tbHash::HashString("VevavuzuPond"));
    EXPECT_EQ(PickFromPlaylist(pond, 42), 71);  // the last of 43
    EXPECT_EQ(PickFromPlaylist(pond, 41), 661);
    EXPECT_EQ(PickFromPlaylist(pond, 0), 639);
    // No weight to draw from: no music, and no division by zero.
    const StagePlaylist silent = {"Silent", {{5, 0}, {-1, 0}}};
    EXPECT_EQ(PickFromPlaylist(silent, 7), -1);
    EXPECT_EQ(PickFromPlaylist(GetStagePlaylist(99), 7), -1);
}

TEST_F(SongTablesTest, SeededPickIsRepeatableAndFromThePlaylist) {
    const uint32 hash = tbHash::HashString("Plains");
    tbRandom::Seed(1234);
    int32 first[16];
    for (int32& id : first) id = PickStageMusic(hash);
    tbRandom::Seed(1234);
    int counts[1000] = {};
    for (int32 i = 0; i < 16; ++i) {
        const int32 id = PickStageMusic(hash);
        EXPECT_EQ(id, first[i]);
        ASSERT_TRUE(id == 14 || id == 40 || id == 0 || id == 15 || id == 21 || id == 749) << id;
        ++counts[id];
    }
    // Over many draws the heaviest tune comes up most.
    for (int32 i = 0; i < 1800; ++i) ++counts[PickStageMusic(hash)];
    EXPECT_GT(counts[14], counts[21]);
    EXPECT_GT(counts[21], counts[749]);
}

}  // namespace

}  // namespace SongTablesTests
