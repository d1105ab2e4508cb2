// The sound test over the sample data: its song lists and tabs, the play modes' next song and
// shuffle, the progress of a song, and the screen driven by keys: tabs, pages, playing,
// pausing, modes and leaving.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/SoundTables.h"
#include "frontend/CampaignSongList.h"
#include "frontend/SongMenu.h"
#include "frontend/SoundTestEnv.h"
#include "frontend/SoundTestQueue.h"
#include "math/tbRandom.h"
#include "platform/tbSoundEventSystem.h"
#include "sound/tbSoundManager.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace SoundTestEnvTests {

namespace {

constexpr f32 kSongLength = 2.0f;

TEST(CampaignSongListTest, ListsNameKeysAndSearch) {
    int32 count = 0;
    const CampaignSongList::Record* first = CampaignSongList::GetList(CampaignSongList::kKind_First, &count);
    ASSERT_EQ(count, 46);
    EXPECT_EQ(first[0].event, 52);
    EXPECT_EQ(first[45].event, 19);
    // Every campaign lists its songs; the king's and the versus lists are the short ones of
    // the collection edition.
    const struct {
        int32 kind, count, lastEvent, lastNameKind;
    } lists[] = {{CampaignSongList::kKind_Alchemist, 48, 19, CampaignSongList::kName_First},
                 {CampaignSongList::kKind_Reaper, 41, 19, CampaignSongList::kName_First},
                 {CampaignSongList::kKind_King, 37, 19, CampaignSongList::kName_First},
                 {CampaignSongList::kKind_Versus, 7, 71, CampaignSongList::kName_Versus}};
    for (const auto& l : lists) {
        const CampaignSongList::Record* list = CampaignSongList::GetList(l.kind, &count);
        ASSERT_NE(list, nullptr) << l.kind;
        ASSERT_EQ(count, l.count) << l.kind;
        EXPECT_EQ(list[count - 1].event, l.lastEvent) << l.kind;
        EXPECT_EQ(list[count - 1].nameKind, l.lastNameKind) << l.kind;
    }
    const CampaignSongList::Record* reaper = CampaignSongList::GetList(CampaignSongList::kKind_Reaper, &count);
    char reaperKey[64] = "";
    ASSERT_TRUE(CampaignSongList::FormatNameKey(reaper[3], reaperKey, sizeof(reaperKey)));
    EXPECT_STREQ(reaperKey, "songscroll_ddvk_21_name") << "music 760 is the reaper's song 20";
    EXPECT_EQ(CampaignSongList::GetList(9, &count), nullptr);
    EXPECT_EQ(count, 0);

    const struct {
        int32 event;
        bool found;
        const char* key;
    } cases[] = {{52, true, "songscroll_1_name"},
                 {19, true, "songscroll_46_name"},
                 {537, true, "songscroll_pl_4_name"},
                 {36, true, "songscroll_2_name"},  // the first list wins
                 {596, false, ""},
                 {608, false, ""},
                 {-1, false, ""}};
    for (const auto& c : cases) {
        char key[64] = "x";
        EXPECT_EQ(CampaignSongList::FindSongNameKey(key, sizeof(key), c.event), c.found) << c.event;
        EXPECT_STREQ(key, c.key) << c.event;
    }
    char tiny[4] = "x";
    EXPECT_FALSE(CampaignSongList::FindSongNameKey(tiny, sizeof(tiny), 52));
    EXPECT_STREQ(tiny, "");
}

TEST(SoundTestTablesTest, CampaignTabsAndSpecialSongs) {
    EXPECT_EQ(SoundTestEnv::GetCampaignSongCount(SoundTestEnv::kTab_First), 51);
    EXPECT_EQ(SoundTestEnv::GetCampaignSongCount(SoundTestEnv::kTab_Alchemist), 48);
    EXPECT_EQ(SoundTestEnv::GetCampaignSongCount(SoundTestEnv::kTab_King), 37);
    const struct {
        int32 tab, index, event;
        const char* key;
    } cases[] = {{0, 0, 52, "songscroll_1_name"},
                 {0, 45, 19, "songscroll_46_name"},
                 {0, 46, 596, "songscroll_brakkle_1_name"},
                 {0, 50, 592, "songscroll_brakkle_5_name"},
                 {0, 51, -1, ""},
                 {1, 46, 542, "songscroll_pl_15_name"},
                 {1, 48, -1, ""},
                 {2, 0, 52, "songscroll_1_name"},
                 {2, 41, -1, ""},
                 {0, -1, -1, ""}};
    for (const auto& c : cases) {
        char key[64] = "x";
        EXPECT_EQ(SoundTestEnv::GetCampaignSong(c.tab, c.index, key, sizeof(key)), c.event) << c.tab << " " << c.index;
        EXPECT_STREQ(key, c.key) << c.tab << " " << c.index;
    }
}

TEST(SoundTestTablesTest, ProgressThroughLengthThenLoop) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const struct {
        f32 p, l, s, e, share;
    } cases[] = {{45.0f, 90.0f, 0.0f, 90.0f, 0.5f},    {0.0f, 90.0f, 0.0f, 90.0f, 0.0f},
                 {100.0f, 90.0f, 10.0f, 30.0f, 0.5f},                                   // 10 s into a 20 s loop
                 {125.0f, 90.0f, 10.0f, 30.0f, 0.75f}, {5.0f, 0.0f, 0.0f, 0.0f, 0.0f},  // no length
                 {95.0f, 90.0f, 20.0f, 20.0f, 0.0f},                                    // an empty loop
                 {95.0f, 90.0f, 30.0f, 20.0f, 0.0f},  // a loop that ends before it starts
                 {nan, 90.0f, 0.0f, 90.0f, 0.0f},      {-3.0f, 90.0f, 0.0f, 90.0f, 0.0f}};
    for (const auto& c : cases) {
        const f32 share = SoundTestEnv::ComputeProgress(c.p, c.l, c.s, c.e);
        EXPECT_NEAR(share, c.share, 1e-5f) << c.p << " " << c.l << " " << c.s << " " << c.e;
    }
}

/// The songs a run plays from `start`, following Next until the list ends (at most `limit`).
std::vector<int32> PlayRun(int32 mode, int32 start, int32 count, int32 limit) {
    SoundTestQueue queue;
    queue.Start(mode, start, count);
    std::vector<int32> played = {queue.GetCurrent()};
    while (int32(played.size()) < limit && queue.HasNext()) {
        queue.Next();
        if (queue.HasListEnded()) break;
        played.push_back(queue.GetCurrent());
    }
    return played;
}

TEST(SoundTestQueueTest, NextSongPerMode) {
    // Play all in order from song 10 of 51 wraps through the end and stops after song 9.
    const std::vector<int32> inOrder = PlayRun(SoundTestQueue::kMode_PlayAllInOrder, 9, 51, 200);
    ASSERT_EQ(inOrder.size(), 51u);
    EXPECT_EQ(inOrder.front(), 9);
    EXPECT_EQ(inOrder[42], 0);
    EXPECT_EQ(inOrder.back(), 8);
    EXPECT_EQ(PlayRun(SoundTestQueue::kMode_LoopSingle, 4, 51, 10), std::vector<int32>{4});
    EXPECT_EQ(PlayRun(SoundTestQueue::kMode_PlaySingle, 4, 51, 10), std::vector<int32>{4});
    EXPECT_EQ(PlayRun(SoundTestQueue::kMode_RepeatAll, 2, 3, 7), (std::vector<int32>{2, 0, 1, 2, 0, 1, 2}));
    // An empty list has nothing next and ends rather than dividing by its length.
    for (int32 mode = 0; mode < SoundTestQueue::kModeCount; ++mode) {
        SoundTestQueue queue;
        queue.Start(mode, 0, 0);
        EXPECT_FALSE(queue.HasNext()) << mode;
        queue.Next();
        EXPECT_TRUE(queue.HasListEnded()) << mode;
    }
    EXPECT_STREQ(SoundTestQueue::GetModeKey(5), "soundTest_RepeatAllShuffled");
    EXPECT_EQ(SoundTestQueue::GetModeKey(6), nullptr);
}

TEST(SoundTestQueueTest, ShuffleKeepsEverySongOnceWithTheCurrentFirst) {
    tbRandom::Seed(1234);
    const std::vector<int32> shuffled = PlayRun(SoundTestQueue::kMode_PlayAllShuffle, 7, 20, 100);
    ASSERT_EQ(shuffled.size(), 20u);
    EXPECT_EQ(shuffled.front(), 7);
    std::vector<int32> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    for (int32 i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);
    std::vector<int32> identity(20);
    for (int32 i = 0; i < 20; ++i) identity[i] = i;
    EXPECT_NE(shuffled, identity);
    // Repeat all shuffled runs on past the end of the order, reshuffling with a new first song.
    const std::vector<int32> repeated = PlayRun(SoundTestQueue::kMode_RepeatAllShuffled, 3, 5, 23);
    ASSERT_EQ(repeated.size(), 23u);
    for (int32 round = 0; round < 4; ++round) {
        std::vector<int32> part(repeated.begin() + 5 * round, repeated.begin() + 5 * round + 5);
        std::sort(part.begin(), part.end());
        EXPECT_EQ(part, (std::vector<int32>{0, 1, 2, 3, 4})) << round;
    }
    // The same seed gives the same order.
    tbRandom::Seed(1234);
    EXPECT_EQ(PlayRun(SoundTestQueue::kMode_PlayAllShuffle, 7, 20, 100), shuffled);
}

// ---- the screen ----------------------------------------------------------------------------

tbSoundEventDesc s_descs[kSoundEventCount];
const tbSoundGroupDesc kGroups[] = {{"all", -1}};
tbSoundGroupEntry s_groups[1];
constexpr char kProject[] = "soundtest.fev";

class SoundTestEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        for (int32 i = 0; i < kSoundEventCount; ++i) {
            const bool music = std::strstr(g_soundEvents[i].name, "MUSIC") != nullptr;
            s_descs[i] = {g_soundEvents[i].name, 0, music ? kSongLength : 0.1f, 0.0f, 0.0f, 0, 4, 0, 0.0f, 1};
        }
        static const tbSoundProjectDesc project = {kGroups, 1, s_descs, kSoundEventCount};
        tbSoundEventSystem::RegisterProject(kProject, &project);
        s_groups[0] = {"ALL", tbHash::HashString("ALL"), 0, 2, nullptr};
        tbSoundInitData init = {};
        init.project = kProject;
        init.sceneCount = 3;
        init.events = g_soundEvents;
        init.eventCount = kSoundEventCount;
        init.groups = s_groups;
        init.groupCount = 1;
        init.eventChannels = 32;
        tbSoundManager::GetInstance().Init(&init);
        m_savedCleared = g_saveRecord.uCampaignsCleared;
    }
    void TearDown() override {
        SampleGameTest::TearDown();
        tbSoundManager::GetInstance().Shutdown();
        g_saveRecord.uCampaignsCleared = m_savedCleared;
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbSoundManager& sound = tbSoundManager::GetInstance();
            if (sound.IsInitialised()) sound.UpdateEventSystem(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(2);
    }
    SoundTestEnv* Open(uint32 cleared) {
        g_saveRecord.uCampaignsCleared = cleared;
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
        Enter(GAMESTATE_MENU_SOUNDTEST, 60, kFrame);
        return CurrentScreen<SoundTestEnv>();
    }
    uint32 m_savedCleared = 0;
};

TEST_F(SoundTestEnvTest, OneClearedCampaignOpensInTheListAndCancelLeaves) {
    SoundTestEnv* screen = Open(1u);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetTabCount(), 1);
    EXPECT_FALSE(screen->IsTabMode());
    EXPECT_EQ(screen->GetSongCount(), 51);
    EXPECT_EQ(screen->GetPageCount(), 3);
    EXPECT_STREQ(screen->GetSlotLabel(0), "No.1");
    // Up from the top row turns back to the last page, which shows entries 37 to 51.
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(screen->GetPage(), 2);
    EXPECT_STREQ(screen->GetSlotLabel(0), "No.37");
    EXPECT_TRUE(screen->IsSlotShown(14));
    EXPECT_FALSE(screen->IsSlotShown(15));
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(screen->GetPage(), 0);
    Press(SDL_SCANCODE_J);
    Frames(60);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
}

TEST_F(SoundTestEnvTest, PlayingPausingAndThePerformers) {
    SoundTestEnv* screen = Open(1u);
    ASSERT_NE(screen, nullptr);
    // With nothing chosen the screen loops its current song: the menu music, song 2.
    EXPECT_EQ(screen->GetPlayingEvent(), 36);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(screen->GetSelectedSlot(), 2);
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(screen->GetPlayingEvent(), 47);
    EXPECT_EQ(screen->GetQueue().GetCurrent(), 2);
    EXPECT_FALSE(screen->IsPaused());
    Frames(30);
    EXPECT_GT(screen->GetProgress(), 0.2f);
    EXPECT_FALSE(screen->GetBard()->IsPlaying("idle"));
    EXPECT_FALSE(screen->GetDancer()->IsPlaying("idle"));
    Press(SDL_SCANCODE_K);
    EXPECT_TRUE(screen->IsPaused());
    Frames(2);
    EXPECT_TRUE(screen->GetBard()->IsPlaying("idle"));
    EXPECT_TRUE(screen->GetDancer()->IsPlaying("idle"));
    EXPECT_STREQ(screen->GetPlayControlText()->GetText(), "Resume");
    Press(SDL_SCANCODE_K);
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_STREQ(screen->GetPlayControlText()->GetText(), "Pause");
    // Loop one keeps the song past its end.
    Frames(int32(kSongLength * 60.0f) + 20);
    EXPECT_EQ(screen->GetPlayingEvent(), 47);
    // An empty slot plays nothing: the last page's third row ends at entry 51.
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(screen->GetPage(), 2);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_FALSE(screen->IsSlotShown(screen->GetSelectedSlot()));
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(screen->GetPlayingEvent(), 47);
}

TEST_F(SoundTestEnvTest, ModesPlayOnThroughTheList) {
    SoundTestEnv* screen = Open(1u);
    ASSERT_NE(screen, nullptr);
    Press(SDL_SCANCODE_M);
    EXPECT_EQ(screen->GetChosenMode(), SoundTestQueue::kMode_PlaySingle);
    EXPECT_STREQ(screen->GetModeText()->GetText(), "Mode: Play one");
    Press(SDL_SCANCODE_M);
    ASSERT_EQ(screen->GetChosenMode(), SoundTestQueue::kMode_PlayAllInOrder);
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(screen->GetPlayingEvent(), 52);
    // At the song's end the next one starts; start skips ahead at once.
    Frames(int32(kSongLength * 60.0f) + 10);
    EXPECT_EQ(screen->GetQueue().GetCurrent(), 1);
    EXPECT_EQ(screen->GetPlayingEvent(), 36);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(screen->GetQueue().GetCurrent(), 2);
    EXPECT_EQ(screen->GetPlayingEvent(), 47);
    // A mode chosen now applies to the next song started, not the one playing.
    Press(SDL_SCANCODE_M);
    EXPECT_EQ(screen->GetQueue().GetMode(), SoundTestQueue::kMode_PlayAllInOrder);
}

TEST_F(SoundTestEnvTest, TabsOfClearedCampaignsAndTheAllList) {
    SoundTestEnv* screen = Open(0x3u);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetTabCount(), 3);
    EXPECT_EQ(screen->GetTab(0), SoundTestEnv::kTab_First);
    EXPECT_EQ(screen->GetTab(1), SoundTestEnv::kTab_Alchemist);
    EXPECT_EQ(screen->GetTab(2), SoundTestEnv::kTab_All);
    EXPECT_TRUE(screen->IsTabMode());
    // The all list holds each music event once: the alchemist shares five with the first list.
    ASSERT_EQ(screen->GetAllSongCount(), 51 + 10);
    std::vector<int32> events;
    for (int32 i = 0; i < screen->GetAllSongCount(); ++i)
        events.push_back(screen->GetSongEvent(SoundTestEnv::kTab_All, i));
    std::sort(events.begin(), events.end());
    EXPECT_EQ(std::adjacent_find(events.begin(), events.end()), events.end());

    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(screen->GetShownTab(), SoundTestEnv::kTab_All);
    EXPECT_EQ(screen->GetSongCount(), 61);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(screen->GetShownTab(), SoundTestEnv::kTab_Alchemist);
    EXPECT_EQ(screen->GetSongCount(), 48);
    EXPECT_EQ(screen->GetPageCount(), 3);
    Press(SDL_SCANCODE_K);
    EXPECT_FALSE(screen->IsTabMode());
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(screen->GetPlayingEvent(), 52);
    // The song plays on through a change of tab; cancel goes back to the tabs, then leaves.
    Press(SDL_SCANCODE_E);
    EXPECT_EQ(screen->GetShownTab(), SoundTestEnv::kTab_All);
    EXPECT_FALSE(screen->IsTabMode());
    EXPECT_EQ(screen->GetPlayingEvent(), 52);
    EXPECT_EQ(screen->GetPlayTab(), SoundTestEnv::kTab_Alchemist);
    Press(SDL_SCANCODE_J);
    EXPECT_TRUE(screen->IsTabMode());
    Press(SDL_SCANCODE_J);
    Frames(60);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
}

}  // namespace

}  // namespace SoundTestEnvTests
