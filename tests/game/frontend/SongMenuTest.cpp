// The song sheet over the sample data: its pages and labels, which songs may be heard, the
// count, the alchemist's thresholds, and the sheet driven by keys through its states.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "SampleGameTest.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "frontend/SongMenu.h"
#include "tbTestFrame.h"

namespace SongMenuTests {

namespace {

uint64 Bits(int32 first, int32 last) {
    uint64 mask = 0;
    for (int32 b = first; b <= last; ++b) mask |= uint64(1) << b;
    return mask;
}

class SongMenuTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
        m_saved = g_saveSlot;
    }
    void TearDown() override {
        m_menu.reset();
        g_saveSlot = m_saved;
        SampleGameTest::TearDown();
    }
    SongMenu* Make(uint8 playerType, uint64 collected, uint64 turnedIn, uint32 dialogueFlags) {
        g_saveSlot.uPlayerType = playerType;
        g_saveSlot.uSongScrollsCollected = collected;
        g_saveSlot.uSongScrollsTurnedIn = turnedIn;
        g_saveSlot.uSongScrollsPlayed = 0;
        g_saveSlot.uDialogueFlags = dialogueFlags;
        m_menu.reset(new SongMenu());
        Frames(1);
        return m_menu.get();
    }
    /// Opens the sheet and runs until its page is up.
    void OpenSheet() {
        m_menu->Open();
        for (int32 i = 0; i < 240 && m_menu->GetState() != SongMenu::kState_Open; ++i) Frames(1);
        Frames(1);
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            if (m_menu) m_menu->Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(2);
    }
    std::unique_ptr<SongMenu> m_menu;
    SaveData m_saved;
};

TEST_F(SongMenuTest, PagesOfEightWithTheSpecialSongsAfterTheRegular) {
    const struct {
        uint32 flags;
        int32 songs, pages;
        const char* lastPage[8];
    } cases[] = {
        {0, 46, 6, {"No.41", "No.42", "No.43", "No.44", "No.45", "No.46", "", ""}},
        {SongMenu::kSpecialSongsFlag, 51, 7, {"Sp.3", "Sp.4", "Sp.5", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SongMenu* menu = Make(0, Bits(1, 46), Bits(1, 46), c.flags);
        EXPECT_EQ(menu->GetSongCount(), c.songs);
        ASSERT_EQ(menu->GetPageCount(), c.pages);
        OpenSheet();
        ASSERT_EQ(menu->GetState(), SongMenu::kState_Open);
        Press(SDL_SCANCODE_Q);
        EXPECT_EQ(menu->GetPage(), c.pages - 1);
        for (int32 s = 0; s < 8; ++s) {
            EXPECT_STREQ(menu->GetSlotLabel(s), c.lastPage[s]) << s;
            EXPECT_EQ(menu->GetSlotLook(s) == SongMenu::kLook_None, c.lastPage[s][0] == '\0') << s;
        }
        if (c.flags) {
            Press(SDL_SCANCODE_Q);
            EXPECT_STREQ(menu->GetSlotLabel(6), "Sp.1");
            EXPECT_STREQ(menu->GetSlotLabel(7), "Sp.2");
            EXPECT_EQ(menu->GetSlotEvent(6), 596);
        }
        // Right from the last column of the last page lands on the first page.
        while (menu->GetPage() != c.pages - 1) Press(SDL_SCANCODE_E);
        for (int32 i = 0; i < 3; ++i) Press(SDL_SCANCODE_RIGHT);
        ASSERT_EQ(menu->GetLastSlot(), 3);
        Press(SDL_SCANCODE_RIGHT);
        EXPECT_EQ(menu->GetPage(), 0);
        EXPECT_EQ(menu->GetLastSlot(), 0);
    }
}

TEST_F(SongMenuTest, OnlyTurnedInSongsPlayAndTheCountIsOfScrollsCollected) {
    SongMenu* menu = Make(0, Bits(1, 12), Bits(1, 5), 0);
    OpenSheet();
    EXPECT_STREQ(menu->GetCountText(), "12/46");
    for (int32 s = 0; s < 8; ++s) {
        const bool turnedIn = s < 5;
        EXPECT_EQ(menu->GetSlotLook(s), turnedIn ? SongMenu::kLook_Scroll : SongMenu::kLook_Question) << s;
        EXPECT_EQ(menu->GetSlotEvent(s) >= 0, turnedIn) << s;
    }
    EXPECT_EQ(menu->GetSlotEvent(2), 30);
    // A song not turned in has empty texts and plays nothing.
    for (int32 i = 0; i < 2; ++i) Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(menu->GetLastSlot(), 4);
    EXPECT_STREQ(menu->GetTitleText(), "Song songscroll_5");
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(menu->GetLastSlot(), 5);
    EXPECT_STREQ(menu->GetTitleText(), " ");
    EXPECT_STREQ(menu->GetDescriptionText(), " ");
    Press(SDL_SCANCODE_K);
    EXPECT_FALSE(menu->WasSongPlayed());
    Press(SDL_SCANCODE_LEFT);
    Press(SDL_SCANCODE_K);
    EXPECT_TRUE(menu->WasSongPlayed());
    EXPECT_EQ(menu->GetLastPlayedIndex(), 4);
    EXPECT_NE(g_saveSlot.uSongScrollsPlayed & (uint64(1) << 5), 0u);
}

TEST_F(SongMenuTest, AlchemistSongsUnlockByScrollsTurnedIn) {
    SongMenu* menu = Make(1, 0, Bits(0, 9), 0);
    EXPECT_TRUE(menu->IsAlchemistMode());
    EXPECT_EQ(menu->GetPageCount(), 2);
    for (int32 n = 1; n <= 15; ++n) EXPECT_EQ(menu->IsSongAvailable(n), n <= 7) << n;
    EXPECT_FALSE(menu->IsSongAvailable(0));
    EXPECT_FALSE(menu->IsSongAvailable(16));
    EXPECT_EQ(menu->CountCollectedSongs(), 7);
    OpenSheet();
    EXPECT_STREQ(menu->GetCountText(), "07/15");
    EXPECT_EQ(menu->GetSlotEvent(3), 537);
    EXPECT_EQ(menu->GetSlotEvent(7), -1);
    // The alchemist asks for no performance.
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(menu->GetState(), SongMenu::kState_Open);
}

TEST_F(SongMenuTest, PerformReopensAndCloseEndsClosed) {
    SongMenu* menu = Make(0, Bits(1, 46), Bits(1, 46), SongMenu::kSpecialSongsFlag);
    EXPECT_TRUE(menu->IsClosed());
    OpenSheet();
    for (int32 i = 0; i < 3; ++i) Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(menu->IsPerformRequested());
    EXPECT_EQ(menu->GetRequestedSong(), 4);
    EXPECT_STREQ(menu->GetPerformPrefix(), "");
    for (int32 i = 0; i < 240 && menu->GetState() != SongMenu::kState_Open; ++i) Frames(1);
    EXPECT_EQ(menu->GetState(), SongMenu::kState_Open);
    // The sheet opens again where it was: the last column's slot turns no page on the way.
    EXPECT_EQ(menu->GetPage(), 0);
    EXPECT_EQ(menu->GetLastSlot(), 3);
    menu->ClearPerformRequest();
    EXPECT_EQ(menu->GetRequestedSong(), -1);
    // A special song is asked for by its own number.
    Press(SDL_SCANCODE_Q);
    Press(SDL_SCANCODE_Q);
    ASSERT_EQ(menu->GetPage(), 5);
    for (int32 i = 0; i < 8 && menu->GetLastSlot() != 6; ++i) {
        const int32 slot = menu->GetLastSlot();
        Press(slot < 4 ? SDL_SCANCODE_DOWN : (slot % 4 < 2 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT));
    }
    ASSERT_EQ(menu->GetLastSlot(), 6);
    ASSERT_EQ(menu->GetPage(), 5);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(menu->GetRequestedSong(), 1);
    EXPECT_STREQ(menu->GetPerformPrefix(), "brakkle_");
    for (int32 i = 0; i < 240 && menu->GetState() != SongMenu::kState_Open; ++i) Frames(1);
    Press(SDL_SCANCODE_J);
    for (int32 i = 0; i < 240 && !menu->IsClosed(); ++i) Frames(1);
    EXPECT_TRUE(menu->IsClosed());
    EXPECT_EQ(menu->GetPage(), 0);
    EXPECT_EQ(menu->GetMenuManager(), nullptr);
}

}  // namespace

}  // namespace SongMenuTests
