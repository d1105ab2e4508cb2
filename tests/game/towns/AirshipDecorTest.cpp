// The airship's decor rules: the painting's frame by hub flags, payout and stored values; the
// card champions on deck; the war-room table's room; the bow; the flag stands' rows; and the
// war-room banners' start states by the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "core/tbHash.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"
#include "towns/AirshipBow.h"
#include "towns/AirshipCardBoss.h"
#include "towns/AirshipCardFlag.h"
#include "towns/AirshipFlag.h"
#include "towns/AirshipPainting.h"
#include "towns/AirshipTable.h"

namespace AirshipDecorTests {

namespace {

const char* Text(const char* s) { return s ? s : "(none)"; }

TEST(AirshipDecorRules, ThePaintingsFrameByFlagsPayoutAndStoredValues) {
    const uint32 all = 0x40 | 0x80 | 0x100;
    struct Case {
        uint32 hub, payout;
        f32 override, plain;
        const char* frame;
        int32 pictures;
    };
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f, "frame1", 0},
        {0x40, 0, 0.0f, 0.0f, "frame2", 1},
        {all, 0, 0.0f, 0.0f, "frame4", 3},
        // The alternate pictures once the payout passed two, while no revision or revert is set.
        {all, 3, 0.0f, 0.0f, "frame7", 3},
        {all | 0x800, 3, 0.0f, 0.0f, "frame4", 3},
        // The revert bit and a cleared override (stored -2) both take one picture away.
        {all | 0x200, 3, 0.0f, 0.0f, "frame3", 2},
        {0x40 | 0x80, 0, AirshipPainting::kNoPaint, 0.0f, "frame2", 1},
        // A stored override counts instead of the flags; a stored plain look drops the alternate.
        {0, 0, 2.0f, 0.0f, "frame3", 2},
        {all, 3, 0.0f, 1.0f, "frame4", 3},
        // Below zero no frame is chosen (the spawn's own stays).
        {0, 0, AirshipPainting::kNoPaint, 0.0f, nullptr, -1},
    };
    for (const Case& c : cases) {
        int32 pictures = 99;
        const char* frame = AirshipPainting::ChooseFrame(c.hub, c.payout, c.override, c.plain, &pictures);
        EXPECT_STREQ(Text(frame), Text(c.frame)) << std::hex << c.hub << " " << c.override;
        EXPECT_EQ(pictures, c.pictures) << std::hex << c.hub;
    }
}

TEST(AirshipDecorRules, ChampionsOnDeckTheTablesRoomAndTheBow) {
    // The second champion's decor turns to its dog version once the third is beaten too.
    EXPECT_EQ(AirshipCardBoss::ChooseLook(AirshipCardBoss::kKind_Vudi, false, false, false), nullptr);
    EXPECT_STREQ(AirshipCardBoss::ChooseLook(AirshipCardBoss::kKind_Vudi, true, false, false), "vudiIdle");
    EXPECT_STREQ(AirshipCardBoss::ChooseLook(AirshipCardBoss::kKind_Vudi, true, true, false), "vudiDogIdle");
    EXPECT_STREQ(AirshipCardBoss::ChooseLook(AirshipCardBoss::kKind_Vudi, false, true, false), "dogAloneIdle");
    EXPECT_STREQ(AirshipCardBoss::ChooseLook(AirshipCardBoss::kKind_Dogs, false, true, false), "dogsIdle");
    EXPECT_EQ(AirshipCardBoss::ChooseLook(AirshipCardBoss::kKind_Zavodo, true, true, false), nullptr);
    EXPECT_STREQ(AirshipCardBoss::ChooseLook(AirshipCardBoss::kKind_Zavodo, false, false, true), "zavodo");

    EXPECT_EQ(AirshipTable::ChooseRoom(0, 0, 0), 1);
    EXPECT_EQ(AirshipTable::ChooseRoom(~uint64(0), 0, 0), 4);
    EXPECT_EQ(AirshipTable::ChooseRoom(0, ~uint64(0) & 0xffffffffull, 0), AirshipTable::ChooseRoom(0xffffffffull, 0, 0))
        << "the secret flags count like the progress flags below the fourth room";

    EXPECT_FALSE(AirshipBow::IsShown(0, 0, 0));

    // A stand whose spawn name is no row's is the first row.
    EXPECT_EQ(AirshipCardFlag::FindStand(tbHash::HashString("nobody")), 0);
    for (int32 row = 0; row < AirshipCardFlag::kStandCount; ++row) {
        EXPECT_EQ(AirshipCardFlag::FindStand(tbHash::HashString(AirshipCardFlag::GetStand(row).spawnName)), row);
    }
}

class AirshipBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_saveSlot;
        g_saveSlot = SaveData();
        g_sessionManager.SetDevSceneSelector(0);
        std::string error;
        ASSERT_TRUE(tbToolFiles::MakeDirs("levels/tilesets/shipHub/animatedTiles", &error)) << error;
        ObjectTestScreen::WriteDecor(AirshipFlag::kWinBannerBundle);
        ObjectTestScreen::WriteDecor("banner.anb");
    }
    void TearDown() override {
        m_screen.reset();
        g_saveSlot = m_saved;
    }
    tbGLTestContext m_gl;
    SaveData m_saved;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(AirshipBannerTest, ABannerStartsWonWhenTheNextIsOpenAndClosedBeforeItsStory) {
    struct Case {
        uint32 hub, dialogue;
        int32 states[AirshipFlag::kBannerCount];
    };
    const Case cases[] = {
        {0, 0, {AirshipFlag::kState_Closed, AirshipFlag::kState_Closed, AirshipFlag::kState_Closed}},
        // The ship's introduction opens the first; the smith's the second, winning the first.
        {0x1, 0, {AirshipFlag::kState_Open, AirshipFlag::kState_Closed, AirshipFlag::kState_Closed}},
        {0x1, 0x40, {AirshipFlag::kState_OpenWin, AirshipFlag::kState_Open, AirshipFlag::kState_Closed}},
        {0x1,
         0x40 | 0x80 | 0x100,
         {AirshipFlag::kState_OpenWin, AirshipFlag::kState_OpenWin, AirshipFlag::kState_OpenWin}},
    };
    for (const Case& c : cases) {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        g_saveSlot.uHubFlags = c.hub;
        g_saveSlot.uDialogueFlags = c.dialogue;
        AirshipFlag* banners[AirshipFlag::kBannerCount];
        for (int32 i = 0; i < AirshipFlag::kBannerCount; ++i) {
            banners[i] = m_screen->Spawn<AirshipFlag>(
                {{"animResource", "banner.anb"}, {"animSequence", "idle"}, {"INDEX", std::to_string(i)}}, tbVector3(),
                tbVector3(), 0);
        }
        m_screen->Frame();
        for (int32 i = 0; i < AirshipFlag::kBannerCount; ++i) {
            EXPECT_EQ(banners[i]->GetState(), c.states[i])
                << "banner " << i << " hub " << c.hub << " dialogue " << c.dialogue;
            EXPECT_EQ(banners[i]->GetTypeKey(), AirshipFlag::kTypeKey);
        }
    }
}

}  // namespace

}  // namespace AirshipDecorTests
