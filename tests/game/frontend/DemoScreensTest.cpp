// The demo's own screens over the sample data: the selection's options per edition, its
// language and time-limit switches and its way to the splash; the demo end's title per
// edition and its hand-over from the upsell.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/DemoEndEnv.h"
#include "frontend/DemoSelectEnv.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace DemoScreensTests {

namespace {

constexpr int32 kDemoFlag = 233;

class DemoScreensTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_language = tbPlatform::GetInstance().GetLanguage();
    }
    void TearDown() override {
        g_gameEdition = kGameEdition_Collection;
        tbPlatform::GetInstance().SetLanguage(m_language);
        g_sessionManager.SetDemoUnlimitedTime(false);
        g_sessionManager.SetDemoType(0);
        g_sessionManager.ClearFlags();
        SampleGameTest::TearDown();
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(1);
    }

    int32 m_language = 0;
};

std::vector<int32> Offered() {
    std::vector<int32> out;
    for (int32 i = 0; i < DemoSelectEnv::kOptionCount; ++i) {
        if (DemoSelectEnv::IsOptionOffered(i)) out.push_back(i);
    }
    return out;
}

TEST_F(DemoScreensTest, OptionsPerEdition) {
    const struct {
        int32 edition;
        std::vector<int32> options;
    } cases[] = {
        {kGameEdition_Collection, {0, 1, 2, 3, 4, 5, 6, 7}},
        {kGameEdition_Gorvin, {1, 2}},
        {kGameEdition_Devove, {3}},
        {kGameEdition_Zova, {5, 6}},
        {kGameEdition_Battle, {7}},
    };
    for (const auto& c : cases) {
        g_gameEdition = c.edition;
        EXPECT_EQ(Offered(), c.options) << c.edition;
        // Stepping never leaves the offered options and stays put on a single one.
        const int32 first = c.options.front();
        EXPECT_EQ(DemoSelectEnv::StepOption(first, -1), c.options.back()) << c.edition;
        EXPECT_EQ(DemoSelectEnv::StepOption(c.options.back(), 1), first) << c.edition;
    }
}

TEST_F(DemoScreensTest, LanguageStepsSkipWhatIsNotOfferedAndStopAtTheFirst) {
    tbPlatform& platform = tbPlatform::GetInstance();
    bool saved[kLanguage_Count];
    for (int32 l = 0; l < kLanguage_Count; ++l) saved[l] = platform.IsLanguageAvailable(l);
    for (int32 l = 1; l < kLanguage_Count; ++l) platform.SetLanguageAvailable(l, l == 3);
    EXPECT_EQ(DemoSelectEnv::StepLanguage(0, 1), 3);
    EXPECT_EQ(DemoSelectEnv::StepLanguage(3, 1), 0);
    EXPECT_EQ(DemoSelectEnv::StepLanguage(0, -1), 3);
    for (int32 l = 1; l < kLanguage_Count; ++l) platform.SetLanguageAvailable(l, false);
    EXPECT_EQ(DemoSelectEnv::StepLanguage(0, 1), 0);
    EXPECT_EQ(DemoSelectEnv::StepLanguage(0, -1), 0);
    for (int32 l = 0; l < kLanguage_Count; ++l) platform.SetLanguageAvailable(l, saved[l]);
}

TEST_F(DemoScreensTest, SelectionSwitchesAndGoesToTheSplashInTheChosenLanguage) {
    g_gameEdition = kGameEdition_Gorvin;
    g_sessionManager.SetFlag(kDemoFlag, true);
    tbPlatform& platform = tbPlatform::GetInstance();
    platform.SetLanguageAvailable(1, true);
    Enter(GAMESTATE_MENU_DEMOSELECT, 60, kFrame);
    DemoSelectEnv* select = CurrentScreen<DemoSelectEnv>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetSelection(), 1);
    EXPECT_EQ(select->GetOptionText(0), nullptr);
    EXPECT_NE(std::string(select->GetTimeText()->GetText()).find("8 minutes"), std::string::npos);
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(select->GetSelection(), 2);
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(select->GetSelection(), 1);
    Press(SDL_SCANCODE_L);
    EXPECT_TRUE(g_sessionManager.IsDemoUnlimitedTime());
    EXPECT_NE(std::string(select->GetTimeText()->GetText()).find("Unlimited"), std::string::npos);
    const int32 before = platform.GetLanguage();
    Press(SDL_SCANCODE_E);
    const int32 chosen = platform.GetLanguage();
    EXPECT_NE(chosen, before);
    EXPECT_EQ(select->GetLanguage(), chosen);
    EXPECT_NE(std::string(select->GetLanguageText()->GetText()).find(platform.GetLanguageName(chosen)),
              std::string::npos);
    // A confirm in the first second is ignored.
    Press(SDL_SCANCODE_K);
    EXPECT_FALSE(select->IsChosen());
    Frames(60);
    Press(SDL_SCANCODE_K);
    EXPECT_TRUE(select->IsChosen());
    RunUntil(GAMESTATE_MENU_SPLASH, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SPLASH);
    EXPECT_EQ(platform.GetLanguage(), chosen);
    EXPECT_EQ(g_sessionManager.GetDemoType(), 1);
}

TEST_F(DemoScreensTest, DemoEndTitlesPerEditionAndLastCampaign) {
    const struct {
        int32 edition;
        uint32 last;
        bool demoVersus;
        const char* sequence;
        bool versus;
    } cases[] = {
        {kGameEdition_Collection, 0, false, "title_gorvin", false},
        {kGameEdition_Collection, 1, false, "title_devove", false},
        {kGameEdition_Collection, 3, false, "title_zova", false},
        {kGameEdition_Collection, 0, true, "title_battle", true},
        {kGameEdition_Battle, 2, false, nullptr, false},
        {kGameEdition_Battle, 0, false, "title_battle", true},
        {kGameEdition_Gorvin, 2, false, nullptr, false},
        {kGameEdition_Devove, 1, false, "title_devove", false},
    };
    for (const auto& c : cases) {
        g_gameEdition = c.edition;
        g_sessionManager.SetFlag(kDemoFlag, c.demoVersus);
        g_sessionManager.SetDemoType(c.demoVersus ? 7 : 0);
        bool versus = false;
        const char* sequence = DemoEndEnv::GetTitleSequence(c.last, &versus);
        EXPECT_EQ(sequence ? std::string(sequence) : std::string(),
                  c.sequence ? std::string(c.sequence) : std::string())
            << c.edition << " " << c.last;
        EXPECT_EQ(versus, c.versus) << c.edition << " " << c.last;
    }
}

TEST_F(DemoScreensTest, UpsellHandsOverWithItsMusicAndTheDemoEndLeavesAlone) {
    g_gameEdition = kGameEdition_Battle;
    Enter(GAMESTATE_MENU_UPSELL, 60, kFrame);
    DemoEndEnv* upsell = CurrentScreen<DemoEndEnv>();
    ASSERT_NE(upsell, nullptr);
    EXPECT_TRUE(upsell->IsUpsell());
    EXPECT_TRUE(upsell->ScrollsTitlePalette());
    ASSERT_NE(upsell->GetTitle(), nullptr);
    EXPECT_TRUE(upsell->GetTitle()->IsPlaying("title_battle"));
    // Input in the first 1.5 s is ignored.
    Press(SDL_SCANCODE_K);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    Frames(90);
    Press(SDL_SCANCODE_K);
    EXPECT_FALSE(upsell->OwnsMusic());
    RunUntil(GAMESTATE_MENU_DEMOEND, 100, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_DEMOEND);
    DemoEndEnv* end = CurrentScreen<DemoEndEnv>();
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->IsUpsell());
    EXPECT_TRUE(end->OwnsMusic());
    for (int32 k = 0; k < DemoEndEnv::kParticleCount; ++k) {
        EXPECT_FALSE(end->GetParticle(k).bubbles) << k;
        EXPECT_NE(end->GetParticle(k).effect, nullptr) << "the stars rise behind the title " << k;
    }
    Frames(int32(24.5f * 60.0f));
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_DEMOEND);
    RunUntil(GAMESTATE_MENU_SPLASH, 120, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SPLASH);
}

}  // namespace

}  // namespace DemoScreensTests
