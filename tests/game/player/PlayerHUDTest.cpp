// The player HUD: its mode from the save slot, the border files and captions, the money count-up,
// the potion counter, and the read-outs each mode places and fills for a test hero.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkTimerSource.h"
#include "player/HealthHUD.h"
#include "player/MeterHUD.h"
#include "player/PlayerHUD.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "system/tbPlatform.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleHud.h"
#include "tbSamplePrompts.h"
#include "tbToolFiles.h"
#include "text/tbTextComponent.h"

namespace PlayerHUDTests {

namespace {

SaveData Slot(uint32 heroType, uint32 completed) {
    SaveData slot;
    slot.Reset(false);
    slot.uPlayerType = heroType;
    slot.uGameCompleteCount = completed;
    return slot;
}

TEST(PlayerHUDTest, TheModeComesFromTheSlotUnlessTheScreenGivesOne) {
    const struct {
        int32 given;
        uint32 heroType, completed;
        bool paletteOverride;
        int32 mode;
    } cases[] = {
        {0, kPlayerType_Gorvin, 3, false, PlayerHUD::kMode_FirstHero},
        {0, kPlayerType_Devove, 0, false, PlayerHUD::kMode_Alchemist},
        {0, kPlayerType_Devedid, 0, false, PlayerHUD::kMode_Reaper},
        {0, kPlayerType_Devedid, 1, false, PlayerHUD::kMode_ReaperPlus},
        {0, kPlayerType_Devedid, 1, true, PlayerHUD::kMode_FirstHero},
        {0, kPlayerType_Zova, 0, false, PlayerHUD::kMode_King},
        {0, kPlayerType_Zova, 2, false, PlayerHUD::kMode_KingPlus},
        {7, kPlayerType_Zova, 2, false, PlayerHUD::kMode_Coop},
        {1, kPlayerType_Devove, 0, false, PlayerHUD::kMode_Arena},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerHUD::ResolveMode(c.given, Slot(c.heroType, c.completed), c.paletteOverride), c.mode)
            << c.given << " " << c.heroType << " " << c.completed;
    }
}

TEST(PlayerHUDTest, BordersAndCaptionsByModeLayoutAndLanguage) {
    EXPECT_STREQ(PlayerHUD::GetBorderFile(0, true), "HUD/HUD_border.anb");
    EXPECT_STREQ(PlayerHUD::GetBorderFile(1, false), "HUD/HUD_border5_3.anb");
    EXPECT_STREQ(PlayerHUD::GetBorderFile(4, true), "HUD/HUD_border_devedidNGPlus.anb");
    EXPECT_STREQ(PlayerHUD::GetBorderFile(6, false), "HUD/HUD_border5_3_zovaNGPlus.anb");
    EXPECT_STREQ(PlayerHUD::GetBorderFile(7, true), "HUD/HUD_border_coop.anb");
    EXPECT_STREQ(PlayerHUD::GetBorderFile(7, false), "HUD/HUD_border5_3.anb") << "co-op has no 5:3 border of its own";
    EXPECT_STREQ(PlayerHUD::GetBorderSequence(true, false), "Border");
    EXPECT_STREQ(PlayerHUD::GetBorderSequence(false, true), "Border_3DS_Fancy");
    EXPECT_STREQ(PlayerHUD::GetCaptionSequence(3, false), "GER");
    EXPECT_STREQ(PlayerHUD::GetCaptionSequence(10, false), "ENG");
    EXPECT_STREQ(PlayerHUD::GetCaptionSequence(10, true), "CHS_Fancy");
    EXPECT_STREQ(PlayerHUD::GetCaptionSequence(42, false), "ENG") << "a language out of range reads as the first";
}

TEST(PlayerHUDTest, MoneyCountsUpInStepsAndDropsAtOnce) {
    // 12,345 gained: 1111 while more than 10,000 short, then 111, 11 and 1.
    int32 shown = 0, frames = 0;
    int32 steps[4] = {};
    while (shown != 12345 && frames < 1000) {
        const int32 next = PlayerHUD::NextShownMoney(shown, 12345);
        const int32 step = next - shown;
        steps[step == 1111 ? 0 : step == 111 ? 1 : step == 11 ? 2 : 3]++;
        ASSERT_TRUE(step == 1111 || step == 111 || step == 11 || step == 1) << step;
        shown = next;
        ++frames;
    }
    EXPECT_EQ(shown, 12345);
    EXPECT_EQ(steps[0], 3) << "12,345, 11,234 and 10,123 short: three steps of 1111";
    EXPECT_GT(steps[1], 0);
    EXPECT_GT(steps[2], 0);
    EXPECT_GT(steps[3], 0);
    EXPECT_EQ(PlayerHUD::NextShownMoney(0, 10000), 111) << "exactly 10,000 short is not below -10,000";
    EXPECT_EQ(PlayerHUD::NextShownMoney(0, 10001), 1111);
    EXPECT_EQ(PlayerHUD::NextShownMoney(0, 100), 1);
    EXPECT_EQ(PlayerHUD::NextShownMoney(5000, 20), 20) << "a loss shows at once";
}

TEST(PlayerHUDTest, PotionCounterFrames) {
    const struct {
        uint32 potions, heroType, meals;
        int32 mode, frame;
    } cases[] = {
        {0, kPlayerType_Devove, 1, 2, -1}, {1, kPlayerType_Devove, 1, 2, 0},   {10, kPlayerType_Devove, 1, 2, 9},
        {11, kPlayerType_Devove, 1, 2, 9}, {200, kPlayerType_Devove, 0, 2, 9}, {5, kPlayerType_Devove, 0, 2, 10},
        {5, kPlayerType_Devove, 3, 2, 4},  {5, kPlayerType_Zova, 0, 2, 4},     {0x105, kPlayerType_Devove, 1, 2, 4},
    };
    for (const auto& c : cases) {
        SaveData slot = Slot(c.heroType, 0);
        slot.uPlayerPotion = c.potions;
        slot.uMealsToServe = c.meals;
        EXPECT_EQ(PlayerHUD::GetPotionFrame(slot, c.mode), c.frame) << c.potions << " " << c.meals;
    }
    for (const auto& [w, lives] : {std::pair<int32, int32>{0, 1}, {1, 1}, {2, 2}, {7, 4}, {8, 5}}) {
        EXPECT_EQ(PlayerHUD::LivesFor(w), lives) << w;
    }
}

class PlayerHUDScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(2.0f, 3.0f, 0.0f));
        m_watch = std::make_unique<tbActorWatch>(m_hero);
    }
    std::unique_ptr<PlayerHUD> Make(int32 kind, int32 slot, uint32 heroType, uint32 completed) {
        g_saveSlot.uPlayerType = heroType;
        g_saveSlot.uGameCompleteCount = completed;
        auto hud = std::make_unique<PlayerHUD>(m_watch->IsDeleted() ? nullptr : m_hero, kind, false, slot);
        g_saveSlot.uPlayerType = kPlayerType_Gorvin;
        g_saveSlot.uGameCompleteCount = 0;
        return hud;
    }

    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
    std::unique_ptr<tbActorWatch> m_watch;
};

// No render device: the 5:3 layout, whose texts and bubbles sit 0.3 higher.
TEST_F(PlayerHUDScreenTest, EachModePlacesItsReadOuts) {
    const struct {
        const char* what;
        int32 kind, slot;
        uint32 heroType, completed;
        int32 mode;
        const char* border;
        int32 bubbleKind;  // -1: no bubbles
        f32 bubbleX, bubbleY;
        bool money, collect, magicShown, magicMeter, healthMeter, potions, revive;
        f32 magicX;
        f32 targetX;  // the screen is in the first stage's state, whose bosses have their own bars
    } cases[] = {
        {"first hero", 0, 0, kPlayerType_Gorvin, 0, 0, "HUD/HUD_border5_3.anb", 0, -4.0f, 9.6f, true, false, true,
         false, false, false, false, -11.0f, 14.7f},
        {"alchemist", 0, 0, kPlayerType_Devove, 0, 2, "HUD/HUD_border5_3_devove.anb", 0, -3.4f, 9.6f, true, true, false,
         true, false, true, false, -11.0f, 14.7f},
        {"reaper", 0, 0, kPlayerType_Devedid, 0, 3, "HUD/HUD_border5_3_devedid.anb", 4, -3.4f, 9.6f, true, true, false,
         true, false, false, false, -11.0f, 12.8f},
        {"reaper plus", 0, 0, kPlayerType_Devedid, 1, 4, "HUD/HUD_border5_3_devedidNGPlus.anb", -1, 0.0f, 0.0f, true,
         true, false, false, true, false, false, -11.0f, 12.8f},
        {"king", 0, 0, kPlayerType_Zova, 0, 5, "HUD/HUD_border5_3_zova.anb", 5, -3.4f, 9.6f, true, true, true, false,
         false, false, false, -11.7f, 14.7f},
        {"king plus", 0, 0, kPlayerType_Zova, 1, 6, "HUD/HUD_border5_3_zovaNGPlus.anb", 7, 1.0f, 9.56f, true, true,
         false, false, false, false, false, -11.0f, 14.7f},
        {"co-op first", 7, 0, kPlayerType_Gorvin, 0, 7, "HUD/HUD_border5_3.anb", 2, -11.6f, 10.25f, true, false, true,
         false, false, false, false, -11.0f, 14.7f},
        {"co-op second", 7, 1, kPlayerType_Gorvin, 0, 7, nullptr, 3, -1.7f, 9.95f, false, false, true, false, false,
         false, false, -1.1f, 14.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PlayerHUD> hud = Make(c.kind, c.slot, c.heroType, c.completed);
        EXPECT_EQ(hud->GetMode(), c.mode);
        if (c.border) {
            EXPECT_STREQ(hud->GetBorderPath(), c.border);
            ASSERT_NE(hud->GetBorder(), nullptr);
            hud->Update(0.0f);
            EXPECT_GT(hud->GetBorder()->GetPosition().y, 9.0f) << "along the top of the screen, not across its middle";
        } else {
            EXPECT_EQ(hud->GetBorder(), nullptr) << "a second HUD has no border";
            EXPECT_EQ(hud->GetPauseMenu(), nullptr);
        }
        if (c.bubbleKind < 0) {
            EXPECT_EQ(hud->GetHealthBubbles(), nullptr);
        } else {
            ASSERT_NE(hud->GetHealthBubbles(), nullptr);
            EXPECT_EQ(hud->GetHealthBubbles()->GetKind(), c.bubbleKind);
            EXPECT_NEAR(hud->GetHealthBubbles()->GetBubblePosition(0).x, c.bubbleX, 1e-4f);
            EXPECT_NEAR(hud->GetHealthBubbles()->GetBubblePosition(0).y, c.bubbleY, 1e-4f);
            EXPECT_EQ(hud->GetHealthBubbles()->GetCount(), (m_hero->GetMaxHealth() + 1) / 2);
        }
        EXPECT_EQ(hud->GetMoneyText() != nullptr, c.money);
        EXPECT_EQ(hud->GetCollectText() != nullptr, c.collect);
        EXPECT_EQ(hud->GetMagicMeter() != nullptr, c.magicMeter);
        EXPECT_EQ(hud->GetHealthMeter() != nullptr, c.healthMeter);
        EXPECT_EQ(hud->GetPotionCount() != nullptr, c.potions);
        EXPECT_EQ(hud->GetReviveText() != nullptr, c.revive || c.mode == PlayerHUD::kMode_Coop);
        hud->Update(PlayerTestScreen::kStep);
        EXPECT_EQ(hud->GetMagicText()->IsVisible(), c.magicShown);
        EXPECT_NEAR(hud->GetMagicText()->GetPosition().x, c.magicX, 1e-4f);
        ASSERT_NE(hud->GetTargetHealth(), nullptr);
        EXPECT_NEAR(hud->GetTargetHealth()->GetBubblePosition(0).x, c.targetX, 1e-4f);
        EXPECT_EQ(hud->GetTargetHealth()->GetCount(), c.targetX < 13.0f ? 8 : 6);
    }
}

TEST_F(PlayerHUDScreenTest, ReadOutsFollowTheHero) {
    std::unique_ptr<PlayerHUD> hud = Make(0, 0, kPlayerType_Gorvin, 0);
    m_hero->SetMoney(500, false);
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_STREQ(hud->GetMoneyText()->GetText(), "500") << "the first update snaps to the true value";
    m_hero->SetMoney(12845, false);
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_STREQ(hud->GetMoneyText()->GetText(), "1611");
    m_hero->SetMoney(123456, false);
    for (int32 i = 0; i < 400; ++i) hud->Update(PlayerTestScreen::kStep);
    EXPECT_EQ(hud->GetShownMoney(), m_hero->GetMoney());
    EXPECT_STREQ(hud->GetMoneyText()->GetText(),
                 std::to_string(m_hero->GetMoney() > 99999 ? 99999 : m_hero->GetMoney()).c_str());
    m_hero->SetMoney(0, false);
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_STREQ(hud->GetMoneyText()->GetText(), std::to_string(m_hero->GetMoney()).c_str()) << "a loss shows at once";

    m_hero->SetMagic(250);
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_STREQ(hud->GetMagicText()->GetText(),
                 std::to_string(m_hero->GetMagic() > 200 ? 200 : m_hero->GetMagic()).c_str());

    // The clock counts the run timer down.
    hud->StartRunTimer(180.0f);
    ASSERT_NE(hud->GetTimerText(), nullptr);
    EXPECT_STREQ(hud->GetTimerText()->GetText(), "3:00");
    for (int32 i = 0; i < 61; ++i) hud->Update(1.0f);
    EXPECT_STREQ(hud->GetTimerText()->GetText(), "1:59");
    for (int32 i = 0; i < 200; ++i) hud->Update(1.0f);
    EXPECT_STREQ(hud->GetTimerText()->GetText(), "0:00") << "never below zero";

    // A max health change reaches the bubbles; a refill flashes and settles them.
    m_hero->SetMaxHealth(12);
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_EQ(hud->GetHealthBubbles()->GetCount(), 6);
    hud->PlayHealthRefillEffect();
    EXPECT_FLOAT_EQ(hud->GetFlashTime(), 1.0f);
    EXPECT_TRUE(hud->IsHealthSettled());
}

TEST_F(PlayerHUDScreenTest, TheTargetRowShowsOnlyWhileItFollowsATarget) {
    std::unique_ptr<PlayerHUD> hud = Make(0, 0, kPlayerType_Gorvin, 0);
    HealthHUD* row = hud->GetTargetHealth();
    ASSERT_NE(row, nullptr);
    ASSERT_GT(row->GetCount(), 0);
    const auto shownBubbles = [row] {
        int32 shown = 0;
        for (int32 i = 0; i < row->GetCount(); ++i) shown += row->IsBubbleShown(i) ? 1 : 0;
        return shown;
    };
    for (int32 i = 0; i < 3; ++i) hud->Update(PlayerTestScreen::kStep);
    EXPECT_EQ(shownBubbles(), 0) << "a level without a boss has no row of empty slots";

    // The fight points the row at its target (the hero stands in for a boss with a combat core).
    hud->SetHealthTarget(m_hero);
    for (int32 i = 0; i < 200; ++i) hud->Update(PlayerTestScreen::kStep);
    EXPECT_EQ(shownBubbles(), row->GetCount());
    EXPECT_EQ(row->GetFrame(0), HealthHUD::kFrame_Full) << "and the row fills to the target's health";

    hud->ClearHealthTarget();
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_EQ(shownBubbles(), 0) << "the fight over, the row goes";
}

TEST_F(PlayerHUDScreenTest, TheDisplayFlagsHideAndFreezeTheReadOuts) {
    std::unique_ptr<PlayerHUD> hud = Make(0, 0, kPlayerType_Gorvin, 0);
    m_hero->SetMoney(500, false);
    hud->Update(PlayerTestScreen::kStep);
    ASSERT_TRUE(hud->GetMoneyText()->IsVisible());
    ASSERT_TRUE(hud->GetMagicText()->IsVisible());
    hud->SetDisplayFlags(true, true);
    m_hero->SetMoney(700, false);
    for (int32 i = 0; i < 3; ++i) hud->Update(PlayerTestScreen::kStep);
    EXPECT_FALSE(hud->GetMoneyText()->IsVisible());
    EXPECT_FALSE(hud->GetMagicText()->IsVisible()) << "hidden though its own update shows it each frame";
    EXPECT_STREQ(hud->GetMoneyText()->GetText(), "500") << "frozen";
    hud->SetDisplayFlags(false, false);
    for (int32 i = 0; i < 200; ++i) hud->Update(PlayerTestScreen::kStep);
    EXPECT_TRUE(hud->GetMoneyText()->IsVisible());
    EXPECT_TRUE(hud->GetMagicText()->IsVisible());
    EXPECT_STREQ(hud->GetMoneyText()->GetText(), "700");
}

TEST_F(PlayerHUDScreenTest, TheMiniGameCounterBlinksInAndOut) {
    std::unique_ptr<PlayerHUD> hud = Make(0, 0, kPlayerType_Gorvin, 0);
    MiniGameCounter& counter = g_sessionManager.GetMiniGameCounter();
    counter = MiniGameCounter{1234, 1, 0};
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_EQ(hud->GetCounterText(), nullptr) << "active but not shown: no text";
    counter.m_shown = 1;
    // Visibility per 0.1 s: four toggles 0.7 s apart starting at once, then it stays.
    std::string seen;
    for (int32 i = 0; i < 35; ++i) {
        hud->Update(0.1f);
        if (i % 7 == 3) seen += hud->GetCounterText()->IsVisible() ? 'X' : '.';
    }
    EXPECT_EQ(seen, "X.X.X");
    EXPECT_STREQ(hud->GetCounterText()->GetText(), "999") << "capped";
    counter.m_count = 7;
    hud->Update(0.1f);
    EXPECT_STREQ(hud->GetCounterText()->GetText(), "7");
    // Switched off, it blinks four times more and ends hidden.
    counter.m_active = 0;
    seen.clear();
    for (int32 i = 0; i < 35; ++i) {
        hud->Update(0.1f);
        if (i % 7 == 3) seen += hud->GetCounterText()->IsVisible() ? 'X' : '.';
    }
    EXPECT_EQ(seen, ".X.X.");
    counter = MiniGameCounter{};
}

TEST_F(PlayerHUDScreenTest, AnAttachedTimerSourceDrivesTheClock) {
    struct Source : gkTimerSource {
        bool running = true;
        f32 elapsed = 75.5f;
        bool IsTimerRunning() const override { return running; }
        f32 GetTimerElapsed() const override { return elapsed; }
    } source, second;
    std::unique_ptr<PlayerHUD> hud = Make(0, 0, kPlayerType_Gorvin, 0);
    hud->AttachTimerSource(&source);
    ASSERT_NE(hud->GetTimerText(), nullptr) << "a running source brings the clock";
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_STREQ(hud->GetTimerText()->GetText(), "1:15");
    source.elapsed = -3.0f;
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_STREQ(hud->GetTimerText()->GetText(), "0:00");
    second.elapsed = 10.0f;
    hud->AttachTimerSource(&second);
    hud->Update(PlayerTestScreen::kStep);
    EXPECT_STREQ(hud->GetTimerText()->GetText(), "0:00") << "only the first source counts";

    // A source that is not running when attached brings no clock.
    std::unique_ptr<PlayerHUD> idle = Make(0, 0, kPlayerType_Gorvin, 0);
    source.running = false;
    idle->AttachTimerSource(&source);
    EXPECT_EQ(idle->GetTimerText(), nullptr);
}

TEST_F(PlayerHUDScreenTest, CaptionFollowsTheLanguageAndTheHeroMayGo) {
    tbPlatform& platform = tbPlatform::GetInstance();
    const int32 before = platform.GetLanguage();
    std::unique_ptr<PlayerHUD> hud = Make(0, 0, kPlayerType_Gorvin, 0);
    platform.SetLanguage(10);
    hud->CheckLanguage();
    EXPECT_EQ(hud->GetLanguage(), 10);
    EXPECT_FALSE(hud->GetBorderCaption()->IsVisible()) << "language 10 shows no caption on a plain HUD";
    platform.SetLanguage(3);
    hud->CheckLanguage();
    EXPECT_TRUE(hud->GetBorderCaption()->IsVisible());
    platform.SetLanguage(before);

    // The hero goes: the HUD forgets it and keeps running.
    m_hero->SetFlag(tbActor::kFlag_DestroyPending);
    for (int32 i = 0; i < 3; ++i) m_screen.Frame();
    hud->Update(PlayerTestScreen::kStep);
    ASSERT_TRUE(m_watch->IsDeleted());
    EXPECT_EQ(hud->GetPlayer(), nullptr);
}

// A drawn frame of each layout: the sample "HUD/HUD.anb" (every picture in one texture) under
// the HUD pass, read back where the hero's bubbles sit.
class PlayerHUDFrameTest : public ::testing::TestWithParam<bool> {
protected:
    static constexpr uint32 kBackground = 0xff202020u;
    void SetUp() override {
        const bool cropped = GetParam();
        m_gl.Device()->SetCroppedHeight(cropped);
        m_gl.Device()->SetGameResolution(400, cropped ? 225 : 240);
        tbRenderPass::SetupScreenCamera();
        tbRenderPass::SetScreenClearColor(kBackground);
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write("HUD/HUD.anb", tbSamplePrompts::HudBundle(), &error)) << error;
        m_hero = m_screen.AddHero(0);
        m_watch = std::make_unique<tbActorWatch>(m_hero);
    }
    void Frame(PlayerHUD& hud) {
        // The bubbles write their slots after the shared renderer uploaded this frame's.
        for (int32 i = 0; i < 2; ++i) hud.Update(PlayerTestScreen::kStep);
        m_gl.Device()->Render(PlayerTestScreen::kStep);
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
    }
    /// 20 target pixels a unit, the screen centre at the origin.
    uint32 At(const tbVector3& p) const {
        const int32 h = GetParam() ? 225 : 240;
        return tbGLTestContext::ReadPixel(int32(400.0f + p.x * 20.0f), int32(f32(h) + p.y * 20.0f));
    }

    tbGLTestContext m_gl{800, GetParam() ? 450 : 480};
    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST_P(PlayerHUDFrameTest, BubblesShowTheHerosHealth) {
    m_hero->SetMaxHealth(8);
    m_hero->SetCombatHealth(5.0f);
    PlayerHUD hud(m_hero, 0, false, 0);
    ASSERT_NE(hud.GetIcons(), nullptr) << "the sample bundle is one texture";
    HealthHUD* bubbles = hud.GetHealthBubbles();
    ASSERT_NE(bubbles, nullptr);
    bubbles->SnapToFollowed();
    Frame(hud);
    ASSERT_EQ(bubbles->GetCount(), 4);
    EXPECT_NEAR(bubbles->GetBubblePosition(0).y, GetParam() ? 9.3f : 9.6f, 1e-4f) << "5:3 sits 0.3 higher";
    const struct {
        int32 bubble;
        f32 dx;
        uint32 colour;
    } cases[] = {
        {0, 0.0f, tbSampleHud::kBubbleColor},      {1, 0.0f, tbSampleHud::kBubbleColor},
        {2, -0.2f, tbSampleHud::kBubbleColor},     {2, 0.25f, tbSampleHud::kBubbleEmptyColor},  // half: its left half
        {3, 0.0f, tbSampleHud::kBubbleEmptyColor},                                              // empty: a dark slot
    };
    for (const auto& c : cases) {
        EXPECT_EQ(At(bubbles->GetBubblePosition(c.bubble) + tbVector3(c.dx, 0.0f, 0.0f)), c.colour)
            << "bubble " << c.bubble << " at " << c.dx;
    }
    EXPECT_EQ(At(bubbles->GetBubblePosition(3) + tbVector3(0.9f, 0.0f, 0.0f)), kBackground) << "no fifth bubble";

    // Hidden bubbles leave the frame.
    bubbles->SetBubblesVisible(false);
    Frame(hud);
    EXPECT_EQ(At(bubbles->GetBubblePosition(0)), kBackground);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlayerHUDFrameTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Tall"; });

}  // namespace

}  // namespace PlayerHUDTests
