// The player label of the menus: box and text placed by kind, the player and pause texts with the
// player number, and a text from the data that holds other conversions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "data/tbStringTable.h"
#include "framework/PlayerIndicator.h"
#include "framework/TiledRectAnim.h"
#include "system/tbPlatform.h"
#include "tbStringTableWriter.h"
#include "tbTempFolder.h"
#include "text/tbTextComponent.h"

namespace PlayerIndicatorTests {

namespace {

class PlayerIndicatorTest : public ::testing::Test {
protected:
    void Write(const char* pauseText) {
        ::mkdir(m_folder.File("loctext").c_str(), 0755);
        tbStringTableWriter master({"Key"});
        tbStringTableWriter english({"Text"});
        for (const char* key : {"menu_player_short", "figlink_pause_player"}) master.AddRow(key, {key}, nullptr);
        english.AddRow("menu_player_short", {"P%i"}, nullptr);
        english.AddRow("figlink_pause_player", {pauseText}, nullptr);
        m_folder.WriteFile("loctext/menus.stm", master.BuildTable());
        m_folder.WriteFile("loctext/menus_eng.stl", english.BuildSegment());
        m_strings.Load("loctext/menus.stb", tbPlatform::GetInstance().GetLanguage());
    }
    void TearDown() override { m_strings.Release(); }

    tbTempFolder m_folder;
    tbStringTable m_strings;
};

TEST_F(PlayerIndicatorTest, KindsPlaceTheirBoxAndTextAndShowTheNumber) {
    Write("Player %i paused (P%i)");
    ASSERT_TRUE(m_strings.IsLoaded());
    const struct {
        int32 kind, width;
        f32 textDrop;
        const char* text;
    } cases[] = {
        {PlayerIndicator::kKind_Player, 6, 0.9f, "P2"},
        {PlayerIndicator::kKind_PlayerSmall, 2, 0.7f, "P2"},
        {PlayerIndicator::kKind_Pause, 6, 0.9f, "Player 2 paused (P2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PlayerIndicator indicator(tbVector3(1.0f, 2.0f, 1.5f), &m_strings, c.kind);
        EXPECT_FALSE(indicator.GetText()->IsVisible()) << "hidden at first";
        EXPECT_EQ(indicator.GetWidth(), c.width);
        indicator.SetPosition(tbVector3(4.0f, 5.0f, 1.5f));
        EXPECT_NEAR(indicator.GetBox()->GetPosition().x, 4.0f - 0.8f * f32(c.width), 1e-4f);
        EXPECT_NEAR(indicator.GetText()->GetPosition().x, 4.1f, 1e-4f);
        EXPECT_NEAR(indicator.GetText()->GetPosition().y, 5.0f - c.textDrop, 1e-4f);
        indicator.Show(true, 1);
        EXPECT_TRUE(indicator.IsShown());
        EXPECT_TRUE(indicator.GetText()->IsVisible());
        EXPECT_TRUE(indicator.GetBox()->IsVisible());
        EXPECT_STREQ(indicator.GetText()->GetText(), c.text);
        indicator.Show(false, 1);
        EXPECT_FALSE(indicator.GetText()->IsVisible());
        EXPECT_FALSE(indicator.GetBox()->IsVisible());
    }
}

TEST_F(PlayerIndicatorTest, ATextWithOtherConversionsShowsThemAsWritten) {
    Write("%s %n %i%%");
    PlayerIndicator indicator(tbVector3(), &m_strings, PlayerIndicator::kKind_Pause);
    indicator.Show(true, 0);
    EXPECT_STREQ(indicator.GetText()->GetText(), "%s %n 1%");
    PlayerIndicator keyOnly(tbVector3(), nullptr, PlayerIndicator::kKind_Player);
    keyOnly.Show(true, 0);
    EXPECT_STREQ(keyOnly.GetText()->GetText(), "menu_player_short") << "no table: the key";
}

}  // namespace

}  // namespace PlayerIndicatorTests
