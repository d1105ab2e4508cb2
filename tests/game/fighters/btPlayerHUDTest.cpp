// The fighter plates of a versus match: the row and column table, the gem counter, the respawn
// countdown, the stock texts, the hit shake and the plate's life with its fighter in the battle gym.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SampleGameTest.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btPlayerHUD.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "anim/tbAnimComponent.h"
#include "player/HealthHUD.h"
#include "text/tbTextComponent.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace btPlayerHUDTests {

namespace {

TEST(btPlayerHUDTableTest, RowByWidthAndJoinedCount) {
    const struct {
        int32 width, height, joined;
        f32 x, y, step, gap;
    } cases[] = {
        {400, 240, 2, -15.3f, 12.0f - 3.2f, 8.2f, 6.9f}, {512, 288, 4, -18.6f, 14.4f - 1.6f, 9.8f, 8.75f},
        {512, 288, 5, -21.7f, 14.4f - 1.6f, 7.3f, 7.4f}, {608, 342, 3, -22.0f, 17.1f - 1.6f, 11.3f, 11.1f},
        {608, 342, 7, -25.5f, 17.1f - 1.6f, 8.6f, 8.6f}, {608, 342, 8, -27.0f, 17.1f - 1.6f, 6.7f, 7.3f},
        {640, 360, 2, -15.0f, 18.0f - 1.6f, 8.3f, 6.1f},
    };
    for (const auto& c : cases) {
        const btPlayerHUD::Row row = btPlayerHUD::GetRow(c.width, c.height, c.joined);
        EXPECT_FLOAT_EQ(row.x, c.x) << c.width << " " << c.joined;
        EXPECT_FLOAT_EQ(row.y, c.y) << c.width << " " << c.joined;
        EXPECT_FLOAT_EQ(row.z, 2.0f);
        EXPECT_FLOAT_EQ(row.step, c.step) << c.width << " " << c.joined;
        EXPECT_FLOAT_EQ(row.gap, c.gap) << c.width << " " << c.joined;
    }
}

TEST(btPlayerHUDTableTest, TwoPlayersSitInColumnsOneAndTwoAcrossTheSnappedGap) {
    const btPlayerHUD::Row row = btPlayerHUD::GetRow(400, 240, 2);
    const int32 first = btPlayerHUD::GetColumn(false, false, 0, 2, false);
    const int32 second = btPlayerHUD::GetColumn(false, false, 3, 2, true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    const f32 pixels = 10.0f * 400.0f / 240.0f;
    EXPECT_FLOAT_EQ(btPlayerHUD::GetColumnX(row, first, 2, pixels), row.x + row.step) << "left half: no gap, no snap";
    const f32 raw = row.x + 2.0f * row.step + row.gap;
    const f32 snapped = btPlayerHUD::GetColumnX(row, second, 2, pixels);
    EXPECT_FLOAT_EQ(snapped, std::floor(raw * pixels + 0.5f) / pixels);
    EXPECT_NEAR(snapped, raw, 0.5f / pixels);

    // The fight layout: two players take columns 0 and 1, a boss 2; otherwise the slot is the column.
    EXPECT_EQ(btPlayerHUD::GetColumn(true, false, 0, 2, false), 0);
    EXPECT_EQ(btPlayerHUD::GetColumn(true, false, 1, 2, true), 1);
    EXPECT_EQ(btPlayerHUD::GetColumn(true, false, 2, 3, true), 1);
    EXPECT_EQ(btPlayerHUD::GetColumn(true, true, -1, 2, false), 2);
    EXPECT_EQ(btPlayerHUD::GetColumn(false, false, 3, 4, true), 3);
    // Eight players keep four columns on the left before the gap.
    const btPlayerHUD::Row wide = btPlayerHUD::GetRow(608, 342, 8);
    EXPECT_FLOAT_EQ(btPlayerHUD::GetColumnX(wide, 3, 8, 0.0f), wide.x + 3.0f * wide.step);
    EXPECT_FLOAT_EQ(btPlayerHUD::GetColumnX(wide, 4, 8, 0.0f), wide.x + 4.0f * wide.step + wide.gap);
}

TEST(btPlayerHUDTableTest, CounterDropsAtOnceAndClimbsInShrinkingSteps) {
    // A rise of 250: 11 a frame until within 100, then 1 a frame.
    int32 counted = 0, frames = 0;
    while (counted < 250 && frames < 1000) {
        const int32 next = btPlayerHUD::StepCounter(counted, 250);
        EXPECT_EQ(next - counted, 250 - counted > 100 ? 11 : 1) << counted;
        counted = next;
        ++frames;
    }
    EXPECT_EQ(counted, 250);
    EXPECT_EQ(frames, 14 + 96);
    const struct {
        int32 from, to, next;
    } steps[] = {{0, 20000, 1111}, {0, 5000, 111}, {9000, 9001, 9001}, {300, 40, 40}, {40, 40, 40}};
    for (const auto& c : steps) EXPECT_EQ(btPlayerHUD::StepCounter(c.from, c.to), c.next) << c.from << "->" << c.to;
}

TEST(btPlayerHUDTableTest, RespawnCountdownNumbers) {
    const struct {
        f32 t;
        int32 shown;
    } cases[] = {{4.01f, 0}, {4.0f, 5}, {3.99f, 4}, {2.5f, 3}, {1.0f, 2}, {0.01f, 1}, {0.0f, 0}, {-1.0f, 0}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(btPlayerHUD::GetRespawnNumber(c.t), c.shown) << c.t;
}

class btPlayerHUDTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        for (int32 slot = 0; slot < 2; ++slot) BattleSettings::SetSlotCharacter(slot, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    void EnterGym() {
        Enter(GAMESTATE_BATTLE_GYM);
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
    }
    btPlayerHUD* Plate(int32 slot) { return dynamic_cast<btPlayerHUD*>(m_manager->GetHud(slot)); }
    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    static const char* Text(const tbTextComponent* text) { return text ? text->GetText() : ""; }

    BattleManager* m_manager = nullptr;
};

TEST_F(btPlayerHUDTest, EveryFighterGetsAPlateThatCountsItsTeamGems) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
    EnterGym();
    for (int32 slot = 0; slot < 2; ++slot) {
        ASSERT_NE(Plate(slot), nullptr) << slot;
        EXPECT_EQ(Plate(slot)->GetFighter(), Fighter(slot));
    }
    EXPECT_EQ(Plate(2), nullptr) << "a slot without a fighter has no plate";
    EXPECT_STREQ(Text(Plate(1)->GetNameText()), "CPU 2") << "a computer slot's tag";
    // Every part comes from a bundle the plate names, the portrait from the fighter's own.
    EXPECT_FALSE(m_log.Contains("btPlayerHUD: no")) << m_log.Text();
    ASSERT_NE(Plate(0)->GetPortraitPath(), nullptr);
    EXPECT_STREQ(Plate(0)->GetPortraitPath(), BattleCharacterTable::GetAnimBundle(1));

    // The computer's blows would knock gems out of the person and move the count under test.
    Fighter(0)->ExtendInvulnerability(60.0f);
    m_manager->SetScore(BattleSettings::GetTeamOrSlot(0), 250);
    EXPECT_GT(Plate(0)->GetGemFlashTimer(), 0.0f) << "a gain flashes the gems";
    StepFrames(1);
    EXPECT_EQ(Plate(0)->GetGemShown(), 11);
    EXPECT_EQ(Plate(0)->GetGemIconPalette(), btPlayerHUD::kGemGainPalette);
    StepFrames(120);
    EXPECT_EQ(Plate(0)->GetGemShown(), 250);
    EXPECT_STREQ(Text(Plate(0)->GetGemText()), "250");
    EXPECT_EQ(Plate(0)->GetGemIconPalette(), btPlayerHUD::kBubblePalette) << "the flash has run out";
    m_manager->SetScore(BattleSettings::GetTeamOrSlot(0), 100000);
    StepFrames(400);
    EXPECT_STREQ(Text(Plate(0)->GetGemText()), "99999") << "the count is capped";
    m_manager->SetScore(BattleSettings::GetTeamOrSlot(0), 3);
    StepFrames(1);
    EXPECT_STREQ(Text(Plate(0)->GetGemText()), "3") << "a drop shows at once";
}

TEST_F(btPlayerHUDTest, ThreeFightersTakeAColumnEach) {
    // The session seats two players for any versus match: a third fighter's plate must still
    // stand in a column of its own, not under the second's.
    BattleSettings::SetSlotCharacter(2, 0);
    BattleSettings::SetSlotComputerLevel(2, 1);
    const int32 kept = g_sessionManager.GetPlayerCount();
    g_sessionManager.SetPlayerCount(2);
    EnterGym();
    g_sessionManager.SetPlayerCount(kept);
    int32 columns[3] = {-1, -1, -1};
    for (int32 slot = 0; slot < 3; ++slot) {
        ASSERT_NE(Fighter(slot), nullptr) << slot;
        ASSERT_NE(Plate(slot), nullptr) << slot;
        columns[slot] = Plate(slot)->GetColumn();
    }
    EXPECT_EQ(columns[0], 0);
    EXPECT_EQ(columns[1], 1);
    EXPECT_EQ(columns[2], 2);
}

TEST_F(btPlayerHUDTest, StockTextsFollowDeathsAndUnlimitedStock) {
    EnterGym();
    // The gym plays on no stock; these lives are the match's own count, which the plates read.
    m_manager->DealLives(0, 3);
    m_manager->DealLives(1, -1);
    ASSERT_NE(Plate(0), nullptr);
    ASSERT_NE(Plate(1), nullptr);
    StepFrames(1);
    EXPECT_EQ(Plate(0)->GetStockLeft(), 3);
    EXPECT_TRUE(Plate(0)->GetStockText()->IsVisible());
    EXPECT_STREQ(Text(Plate(1)->GetStockText()), "x--") << "unlimited stock, whatever the deaths";
    EXPECT_TRUE(Plate(1)->GetStockText()->IsVisible());
}

TEST_F(btPlayerHUDTest, HitShakesThePlateAndItsBubblesFlashOnlyAtTwoHealth) {
    EnterGym();
    btPlayerHUD* plate = Plate(0);
    ASSERT_NE(plate, nullptr);
    btPlayer* fighter = Fighter(0);
    ASSERT_NE(fighter, nullptr);
    fighter->GetCombat().SetHealth(5.0f);
    plate->OnHit();
    EXPECT_FLOAT_EQ(plate->GetShakeTimer(), btPlayerHUD::kShakeTime);
    StepFrames(1);
    EXPECT_GT(plate->GetShakeTimer(), 0.0f);
    EXPECT_EQ(plate->GetBubblePalette(), btPlayerHUD::kBubblePalette) << "no flash with more than 2 health";
    fighter->GetCombat().SetHealth(2.0f);
    plate->OnHit();
    StepFrames(1);
    EXPECT_EQ(plate->GetBubblePalette(), btPlayerHUD::kBubbleLowPalette);
    EXPECT_GT(plate->GetBubbleFlash(), 0.0f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(plate->GetShakeTimer(), 0.0f);
    EXPECT_EQ(plate->GetBubblePalette(), btPlayerHUD::kBubblePalette);
    EXPECT_FLOAT_EQ(plate->GetBubbleFlash(), 0.0f);
}

TEST_F(btPlayerHUDTest, AKnockedOutFightersPortraitTurnsGreyAndComesBackInItsColours) {
    EnterGym();
    btPlayerHUD* plate = Plate(0);
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(plate->GetPortrait(), nullptr);
    const tbTexture* own = plate->GetPortrait()->GetRenderObject().m_palette;
    ASSERT_NE(own, nullptr);
    Fighter(0)->GetCombat().SetHealth(0.0f);
    StepFrames(1);
    ASSERT_TRUE(plate->IsPortraitDefeated());
    const tbTexture* drawn = plate->GetPortrait()->GetRenderObject().m_palette;
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(drawn, own);
    int32 coloured = 0;
    for (int32 i = 1; i < PaletteManager::GetUsedWidth(drawn); ++i) {
        const uint32 c = PaletteManager::GetTextureColor(drawn, i);
        const uint32 r = c & 0xFFu, g = (c >> 8) & 0xFFu, b = (c >> 16) & 0xFFu;
        if (PaletteManager::GetTextureColor(own, i) != 0u) {
            EXPECT_TRUE(r == g && g == b) << "colour " << i;
        }
        coloured += PaletteManager::GetTextureColor(own, i) != c ? 1 : 0;
    }
    EXPECT_GT(coloured, 0) << "the portrait's own colours are replaced";
    Fighter(0)->GetCombat().SetHealth(5.0f);
    StepFrames(1);
    EXPECT_EQ(plate->GetPortrait()->GetRenderObject().m_palette, own);
}

TEST_F(btPlayerHUDTest, PlateOfAGoneFighterReadsNothingMore) {
    EnterGym();
    btPlayerHUD* plate = Plate(0);
    ASSERT_NE(plate, nullptr);
    Fighter(0)->Destroy();
    plate->Update(0.016f);
    EXPECT_EQ(plate->GetFighter(), nullptr);
    EXPECT_FALSE(plate->GetNameText()->IsVisible());
    EXPECT_EQ(plate->GetStockLeft(), 0);
    EXPECT_EQ(plate->GetTeamScore(), 0);
    plate->Update(0.016f);
    EXPECT_FALSE(plate->GetNameText()->IsVisible());
}

}  // namespace

}  // namespace btPlayerHUDTests
